#include "browser/EncryptedFileSystemMimeData.h"

#include "app/SingleApplication.h"
#include "store/StoreOperations.h"
#include "transfer/TransferJobs.h"
#include "transfer/TransferSources.h"
#include "util/FileSystem.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIODevice>
#include <QMutex>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

namespace vora::vaultora {

namespace {

std::atomic<EncryptedFileSystemMimeData::MouseButtonsQuery> g_mouseButtons {nullptr};

Qt::MouseButtons MouseButtons()
{
    const EncryptedFileSystemMimeData::MouseButtonsQuery query = g_mouseButtons.load();
    return query ? query() : QGuiApplication::mouseButtons();
}

// The payloads that exist, oldest first. GUI thread.
std::vector<const EncryptedFileSystemMimeData*>& LivePayloads()
{
    static std::vector<const EncryptedFileSystemMimeData*> payloads;
    return payloads;
}

void RemoveTree(const QString& folder)
{
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        util::DeleteDirectoryTree(folder.toStdWString().c_str());
}

} // namespace

class EncryptedFileSystemMimeData::Extraction
{
public:
    // Decrypts the store items once; later calls give the same answer. Uses nothing but this state, which the
    // caller keeps alive: the payload that asked may be destroyed while the progress dialog runs. seen: the items
    // as they were chosen.
    QVariant Answer(const QList<QUrl>& storeUrls, const SeenStoreItems& seen);

    // The payload is gone. Its copies go now, or, while this thread runs the decryption, when that ends.
    void Abandon();

    QString Folder()
    {
        QMutexLocker locker(&m_lock);
        return m_folder;
    }

private:
    QVariant Extract(const QList<QUrl>& storeUrls, const SeenStoreItems& seen);

    QMutex m_lock;
    // Guarded by the lock.
    bool m_extracted = false;
    QString m_folder;
    QList<QVariant> m_answer;
    // The thread running the decryption while its progress dialog is shown: a request from that same thread
    // (from inside the dialog's event loop) must not wait for itself.
    std::atomic<QThread*> m_extractingThread {nullptr};
    std::atomic<bool> m_abandoned {false};
};

QVariant EncryptedFileSystemMimeData::Extraction::Answer(const QList<QUrl>& storeUrls, const SeenStoreItems& seen)
{
    if (m_extractingThread.load() == QThread::currentThread())
        return QVariant();
    QMutexLocker locker(&m_lock);
    if (m_extracted)
        return m_answer;
    m_extracted = true;
    return Extract(storeUrls, seen);
}

QVariant EncryptedFileSystemMimeData::Extraction::Extract(const QList<QUrl>& storeUrls, const SeenStoreItems& seen)
{
    if (storeUrls.isEmpty() || m_abandoned.load())
        return QVariant();
    m_extractingThread.store(QThread::currentThread());
    const PlainCopies plain = MakePlainCopies(SingleApplication::CurrentActivationWindow(), storeUrls, seen);
    m_extractingThread.store(nullptr);
    // Copies that no payload owns would stay on the host until the program ends.
    if (plain.folder.isEmpty() || m_abandoned.load()) {
        RemoveTree(plain.folder);
        return QVariant();
    }
    for (const QUrl& url : plain.copies)
        m_answer.append(QVariant(url));
    m_folder = plain.folder;
    return m_answer;
}

void EncryptedFileSystemMimeData::Extraction::Abandon()
{
    m_abandoned.store(true);
    if (m_extractingThread.load() == QThread::currentThread())
        return;
    QMutexLocker locker(&m_lock);
    RemoveTree(m_folder);
    m_folder.clear();
}

EncryptedFileSystemMimeData::EncryptedFileSystemMimeData()
    : m_extraction(std::make_shared<Extraction>())
{
    LivePayloads().push_back(this);
}

EncryptedFileSystemMimeData::~EncryptedFileSystemMimeData()
{
    std::erase(LivePayloads(), this);
    m_extraction->Abandon();
}

SeenStoreItems EncryptedFileSystemMimeData::SeenItemsOf(const QList<QUrl>& items)
{
    const auto& payloads = LivePayloads();
    for (auto payload = payloads.rbegin(); payload != payloads.rend(); ++payload) {
        const SeenStoreItems& noted = (*payload)->m_seen;
        SeenStoreItems seen;
        for (const QUrl& item : items) {
            const auto found = noted.find(SourcePath(item).toStdWString());
            if (found == noted.end())
                break;
            seen.insert(*found);
        }
        if (seen.size() == static_cast<std::size_t>(items.size()))
            return seen;
    }
    return {};
}

void EncryptedFileSystemMimeData::SetMouseButtonsQuery(MouseButtonsQuery query)
{
    g_mouseButtons.store(query);
}

QByteArray EncryptedFileSystemMimeData::EncodeStoreUrls(const QList<QUrl>& urls)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << static_cast<quint32>(urls.size());
    for (const QUrl& url : urls)
        stream << url.toEncoded();
    return bytes;
}

QList<QUrl> EncryptedFileSystemMimeData::DecodeStoreUrls(const QByteArray& bytes)
{
    QDataStream stream(bytes);
    quint32 count = 0;
    stream >> count;
    QList<QUrl> urls;
    // The count is not trusted for a reservation: a payload may come from another process.
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        QByteArray encoded;
        stream >> encoded;
        if (stream.status() == QDataStream::Ok)
            urls.append(QUrl::fromEncoded(encoded));
    }
    if (stream.status() != QDataStream::Ok)
        return {};
    return urls;
}

void EncryptedFileSystemMimeData::SetStoreUrls(const QList<QUrl>& urls)
{
    setUrls({QUrl::fromLocalFile(QStringLiteral("MimeDataDummyUrl"))});
    QList<QUrl> sorted = urls;
    std::sort(sorted.begin(), sorted.end());
    setData(QString::fromLatin1(kStoreMimeType), EncodeStoreUrls(sorted));
    // Taken now: an item deleted or replaced before the paste is named as the user knew it, and its number, which
    // another item may take meanwhile, is not taken for it.
    std::vector<std::wstring> paths;
    for (const QUrl& url : sorted)
        paths.push_back(SourcePath(url).toStdWString());
    m_seen = LookAtStoreItems(paths);
}

QList<QUrl> EncryptedFileSystemMimeData::StoreUrls() const
{
    if (!HasStoreUrls())
        return {};
    QList<QUrl> urls = DecodeStoreUrls(data(QString::fromLatin1(kStoreMimeType)));
    std::sort(urls.begin(), urls.end());
    return urls;
}

bool EncryptedFileSystemMimeData::HasStoreUrls() const
{
    return hasFormat(QString::fromLatin1(kStoreMimeType));
}

QString EncryptedFileSystemMimeData::ExtractionFolder() const
{
    return m_extraction->Folder();
}

QVariant EncryptedFileSystemMimeData::retrieveData(const QString& format, QMetaType type) const
{
    if (format != QLatin1String(kUrlListMimeType) || !HasStoreUrls())
        return QMimeData::retrieveData(format, type);
    // A target that inspects the payload during the drag gets a stand-in: decrypting is only worth it once the
    // items are really dropped.
    if (MouseButtons() & Qt::LeftButton)
        return QVariantList {QUrl::fromLocalFile(QStringLiteral("MimeData3rdPartyBugDummyUrl"))};
    return ExtractedAnswer();
}

QVariant EncryptedFileSystemMimeData::ExtractedAnswer() const
{
    // A strong reference for the whole call: the payload itself may be gone when the decryption returns.
    const std::shared_ptr<Extraction> extraction = m_extraction;
    const SeenStoreItems seen = m_seen;
    return extraction->Answer(StoreUrls(), seen);
}

} // namespace vora::vaultora
