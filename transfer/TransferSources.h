#pragma once

#include <QString>
#include <QUrl>

namespace vora::vaultora {

// The local path of a transfer's source, without a trailing '/' (unless it is the root).
inline QString SourcePath(const QUrl& url)
{
    QString path = url.toLocalFile();
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace vora::vaultora
