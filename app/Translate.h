#pragma once

#include <QString>

namespace vora::vaultora {

// A text shared by several classes, translated in the context "MainPrj".
QString Translate(const char* sourceText);

} // namespace vora::vaultora
