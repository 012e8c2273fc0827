#pragma once

#include <QString>

namespace vora::util {

// The text of the question before an existing item is replaced, naming the items as the user knows them (native
// separators). format names target as its first "%s" (the form of the store's texts) or as "%1", and source as
// "%2".
QString ReplaceQuestionText(const QString& format, const QString& target);
QString ReplaceQuestionText(const QString& format, const QString& target, const QString& source);

} // namespace vora::util
