#include "browser/EncryptedFileSystemMimeData.h"

#include "app/Application.h"
#include "app/ProgressDialog.h"
#include "app/ProgressRun.h"
#include "app/SingleApplication.h"
#include "store/StoreOperations.h"
#include "transfer/CopyToTempThread.h"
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

constexpr QFile::Permissions kPrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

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
    // caller keeps alive: the payload that asked may be destroyed while the progress dialog runs. names: the
    // items' display names when they were chosen, by store path.
    QVariant Answer(const QList<QUrl>& storeUrls, const QHash<QString, QString>& names);

    // The payload is gone. Its copies go now, or, while this thread runs the decryption, when that ends.
    void Abandon();

    QString Folder()
    {
        QMutexLocker locker(&m_lock);
        return m_folder;
    }

    QList<QUrl> Whole()
    {
        QMutexLocker locker(&m_lock);
        return m_whole;
    }

    bool Complete()
    {
        QMutexLocker locker(&m_lock);
        return m_complete;
    }

private:
    QVariant Extract(const QList<QUrl>& storeUrls, const QHash<QString, QString>& names);

    QMutex m_lock;
    // Guarded by the lock.
    bool m_extracted = false;
    QString m_folder;
    QList<QVariant> m_answer;
    // The copies whose items came out whole, and whether every item did.
    QList<QUrl> m_whole;
    bool m_complete = false;
    // The thread running the decryption while its progress dialog is shown: a request from that same thread
    // (from inside the dialog's event loop) must not wait for itself.
    std::atomic<QThread*> m_extractingThread {nullptr};
    std::atomic<bool> m_abandoned {false};
};

QVariant EncryptedFileSystemMimeData::Extraction::Answer(const QList<QUrl>& storeUrls,
                                                         const QHash<QString, QString>& names)
{
    if (m_extractingThread.load() == QThread::currentThread())
        return QVariant();
    QMutexLocker locker(&m_lock);
    if (m_extracted)
        return m_answer;
    m_extracted = true;
    return Extract(storeUrls, names);
}

QVariant EncryptedFileSystemMimeData::Extraction::Extract(const QList<QUrl>& storeUrls,
                                                          const QHash<QString, QString>& names)
{
    if (storeUrls.isEmpty() || m_abandoned.load())
        return QVariant();
    const QString folder = Application::MakeUniqueTempDirectory();
    if (folder.isEmpty() || util::HasPathSeparator(folder, true))
        return QVariant();
    if (!QFile::setPermissions(folder, kPrivateFolder)) {
        RemoveTree(folder);
        return QVariant();
    }

    bool failed = false;
    bool complete = false;
    QList<QUrl> copied;
    QList<QUrl> whole;
    {
        m_extractingThread.store(QThread::currentThread());
        ProgressDialog dialog(SingleApplication::CurrentActivationWindow());
        dialog.SetPartialBarVisible(true);
        dialog.SetCancelEnabled(true);
        CopyToTempThread thread(&dialog, storeUrls, folder);
        // The plain copies are for this user only, from the moment they exist.
        thread.SetPrivateCopies(true);
        thread.SetChosenNames(names);
        thread.RunAsync();
        const ProgressRunResult run = RunUnderProgress(dialog, thread);
        m_extractingThread.store(nullptr);
        // Items left out (each named by the copy) keep nothing else from coming out, as in a copy out.
        failed = run.cancelled || (run.code < 0 && !thread.FailedOnlyByLeftOutItems());
        complete = run.Succeeded();
        copied = thread.GetCopiedUrls();
        whole = thread.GetWholeCopiedUrls();
    }
    // Copies that no payload owns would stay on the host until the program ends.
    if (failed || copied.isEmpty() || m_abandoned.load()) {
        RemoveTree(folder);
        return QVariant();
    }
    std::sort(copied.begin(), copied.end());
    for (const QUrl& url : copied)
        m_answer.append(QVariant(url));
    m_folder = folder;
    m_whole = whole;
    m_complete = complete;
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
}

EncryptedFileSystemMimeData::~EncryptedFileSystemMimeData()
{
    m_extraction->Abandon();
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
    // Taken now: an item deleted or moved before the paste can still be named as the user knew it.
    std::vector<std::wstring> paths;
    for (const QUrl& url : sorted)
        paths.push_back(SourcePath(url).toStdWString());
    m_names.clear();
    for (const auto& [path, name] : DisplayNamesOf(paths))
        m_names.insert(QString::fromStdWString(path), QString::fromStdWString(name));
}

QHash<QString, QString> EncryptedFileSystemMimeData::ChosenNames() const
{
    return m_names;
}

void EncryptedFileSystemMimeData::AddChosenNames(const QHash<QString, QString>& names)
{
    for (auto it = names.begin(); it != names.end(); ++it) {
        if (!m_names.contains(it.key()))
            m_names.insert(it.key(), it.value());
    }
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

QList<QUrl> EncryptedFileSystemMimeData::WholeExtractedUrls() const
{
    QList<QUrl> urls = m_extraction->Whole();
    std::sort(urls.begin(), urls.end());
    return urls;
}

bool EncryptedFileSystemMimeData::ExtractedAll() const
{
    return m_extraction->Complete();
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

QList<QUrl> EncryptedFileSystemMimeData::ExtractedUrls() const
{
    QList<QUrl> urls;
    const QVariant answer = ExtractedAnswer();
    for (const QVariant& url : answer.toList())
        urls.append(url.toUrl());
    return urls;
}

QVariant EncryptedFileSystemMimeData::ExtractedAnswer() const
{
    // A strong reference for the whole call: the payload itself may be gone when the decryption returns.
    const std::shared_ptr<Extraction> extraction = m_extraction;
    return extraction->Answer(StoreUrls(), m_names);
}

} // namespace vora::vaultora
