/*
 * Wraps QCoreApplication::translate with the one fixed context shared by these texts.
 */
#include "app/Translate.h"

#include <QCoreApplication>

namespace vora::vaultora {

QString Translate(const char* sourceText)
{
    return QCoreApplication::translate("MainPrj", sourceText);
}

} // namespace vora::vaultora
