/*
 * Builds replace-confirmation texts. The first "%s" of a format becomes "%1", and the placeholders
 * are filled with paths in native separators.
 */
#include "util/Question.h"

#include <QDir>

namespace vora::util {

namespace {

QString WithFirstPlaceholder(const QString& format)
{
    QString text = format;
    // Only the first "%s" is changed; any later one stays as literal text.
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0)
        text.replace(at, 2, QLatin1String("%1"));
    return text;
}

} // namespace

QString ReplaceQuestionText(const QString& format, const QString& target)
{
    return WithFirstPlaceholder(format).arg(QDir::toNativeSeparators(target));
}

QString ReplaceQuestionText(const QString& format, const QString& target, const QString& source)
{
    return WithFirstPlaceholder(format).arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(source));
}

} // namespace vora::util
