#include "DroppedFiles.h"

#include "base/LocalPath.h"

#include <QMimeData>
#include <QUrl>

std::optional<QStringList> DroppedLocalFiles(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.isEmpty())
        return std::nullopt;
    QStringList paths;
    paths.reserve(urls.size());
    for (const QUrl &url : urls) {
        if (!url.isLocalFile() || url.path().isEmpty())
            return std::nullopt;
        // The URL carries the name's bytes percent-encoded; toLocalFile() would read them as
        // UTF-8 and lose a Latin-1 name's.
        const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
        paths << PathFromLocalBytes(QByteArray::fromPercentEncoding(encoded));
    }
    return paths;
}
