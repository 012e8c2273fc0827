/*
 * Compares paths as text. Each rule is one template shared by the QStringView and std::string_view
 * overloads, and the two Prefix helpers give both text types the same way to take a leading slice.
 */
#include "util/Paths.h"

namespace vora::util {

namespace {

QStringView Prefix(QStringView text, qsizetype size)
{
    return text.first(size);
}

std::string_view Prefix(std::string_view text, std::size_t size)
{
    return text.substr(0, size);
}

template<typename Text> Text Trimmed(Text path)
{
    auto size = path.size();
    // Stops at one character, so "///" becomes "/" while an empty path stays empty.
    while (size > 1 && path[size - 1] == '/')
        --size;
    return Prefix(path, size);
}

template<typename Text> bool Inside(Text path, Text folder, bool orSame)
{
    path = Trimmed(path);
    folder = Trimmed(folder);
    // An empty folder contains nothing, and a path shorter than the folder cannot lie inside it.
    if (folder.empty() || path.size() < folder.size() || Prefix(path, folder.size()) != folder)
        return false;
    if (path.size() == folder.size())
        return orSame;
    // The prefix ends at a separator: "/" itself, or a '/' right after the folder.
    return folder.back() == '/' || path[folder.size()] == '/';
}

} // namespace

QString WithoutTrailingSeparator(const QString& path)
{
    return Trimmed(QStringView(path)).toString();
}

std::string_view WithoutTrailingSeparator(std::string_view path)
{
    return Trimmed(path);
}

bool IsSameOrInside(const QString& path, const QString& folder)
{
    return Inside(QStringView(path), QStringView(folder), true);
}

bool IsStrictlyInside(const QString& path, const QString& folder)
{
    return Inside(QStringView(path), QStringView(folder), false);
}

bool IsSameOrInside(std::string_view path, std::string_view folder)
{
    return Inside(path, folder, true);
}

bool IsStrictlyInside(std::string_view path, std::string_view folder)
{
    return Inside(path, folder, false);
}

} // namespace vora::util
