#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace vora::util {

// Reads a whole text file (default codec, byte-order mark detected). False when the path is not a readable
// regular file.
bool ReadTextFile(const QString& path, QString* text);

// Sets the style sheet read from path, after the current one when append is set. False, and the sheet left as
// it was, when the file cannot be read.
bool ApplyApplicationStyleSheet(QApplication* application, const QString& path, bool append);
bool ApplyWidgetStyleSheet(QWidget* widget, const QString& path, bool append);

} // namespace vora::util
