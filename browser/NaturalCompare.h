#pragma once

#include <QString>

namespace vora::vaultora {

// Orders names as people read them: runs of digits compare as numbers ("file2" before "file10", leading zeros
// ignored), white space is skipped, characters compare by the locale's collation. Texts that only differ in
// what was skipped still get an order from the plain comparison. Negative, zero or positive.
int NaturalCompare(const QString& s1, const QString& s2, Qt::CaseSensitivity cs);

} // namespace vora::vaultora
