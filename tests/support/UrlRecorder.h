#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

// Receives what the program hands to the desktop, once set as a scheme's handler:
// QDesktopServices::setUrlHandler(scheme, &recorder, "Open").
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> urls;

public Q_SLOTS:
    void Open(const QUrl& url) { urls.append(url); }
};
