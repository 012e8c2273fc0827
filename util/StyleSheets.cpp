/*
 * Reads a style sheet file as text and applies it to the whole application or to one widget,
 * either replacing the current sheet or appending to it; a failed read leaves the current sheet as
 * it was.
 */
#include "util/StyleSheets.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <QWidget>

namespace vora::util {

bool ReadTextFile(const QString& path, QString* text)
{
    if (!text)
        return false;
    const QFileInfo info(path);
    // A missing path or a folder fails here, before any open is tried.
    if (!info.exists() || !info.isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream stream(&file);
    stream.setAutoDetectUnicode(true);
    *text = stream.readAll();
    // Text may already be filled when this returns false; success needs both the stream and the
    // file to report no error.
    return stream.status() == QTextStream::Ok && file.error() == QFileDevice::NoError;
}

bool ApplyApplicationStyleSheet(QApplication* application, const QString& path, bool append)
{
    if (!application)
        return false;
    QString sheet;
    if (!ReadTextFile(path, &sheet))
        return false;
    application->setStyleSheet(append ? application->styleSheet() + sheet : sheet);
    return true;
}

bool ApplyWidgetStyleSheet(QWidget* widget, const QString& path, bool append)
{
    if (!widget)
        return false;
    QString sheet;
    if (!ReadTextFile(path, &sheet))
        return false;
    widget->setStyleSheet(append ? widget->styleSheet() + sheet : sheet);
    return true;
}

} // namespace vora::util
