#pragma once

#include <QString>

#include <string_view>

namespace vora::util {

// Lexical path relations, shared by every check that a path is, or lies below, a folder. A folder is compared
// without its trailing separators (the root "/" stays "/"), and "/media/stick2" never lies inside "/media/stick":
// the prefix must end at a separator. Paths are compared as given; callers that must see through links resolve
// them first.

// path without trailing '/' characters, except that "/" stays "/".
QString WithoutTrailingSeparator(const QString& path);
std::string_view WithoutTrailingSeparator(std::string_view path);

// path equals folder, or continues below it after a separator.
bool IsSameOrInside(const QString& path, const QString& folder);
bool IsSameOrInside(std::string_view path, std::string_view folder);

// path continues below folder after a separator (and is not folder itself).
bool IsStrictlyInside(const QString& path, const QString& folder);
bool IsStrictlyInside(std::string_view path, std::string_view folder);

} // namespace vora::util
