#include "browser/FileSystemModel.h"

#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/PanelRequests.h"
#include "util/FileSystem.h"
#include "util/Paths.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileIconProvider>
#include <QLocale>
#include <QMimeData>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

namespace vora::vaultora {

namespace {

// The toolkit answers the display roles under its own file name and file path roles.
int MapRole(int role)
{
    if (role == VirtualFileSystemModel::DisplayFileNameRole)
        return QFileSystemModel::FileNameRole;
    if (role == VirtualFileSystemModel::DisplayFilePathRole)
        return QFileSystemModel::FilePathRole;
    return role;
}

// See the store model: a folder dropped on itself or inside itself is refused.
bool TargetInsideSources(const QString& target, const QList<QUrl>& sources)
{
    return std::any_of(sources.begin(), sources.end(), [&target](const QUrl& url) {
        const QString source = url.toLocalFile();
        return !source.isEmpty() && util::IsSameOrInside(target, source);
    });
}

// The store panel's words for the units, which both panels use.
const char kSizeContext[] = "vora::vaultora::EncryptedFileSystemModel";

QMutex& ReaderHookMutex()
{
    static QMutex mutex;
    return mutex;
}

std::function<void(const QString&)>& ReaderHook()
{
    static std::function<void(const QString&)> hook;
    return hook;
}

} // namespace

QString FileSizeText(qint64 bytes)
{
    constexpr qint64 kb = 1024;
    constexpr qint64 mb = kb * 1024;
    constexpr qint64 gb = mb * 1024;
    constexpr qint64 tb = gb * 1024;
    const QLocale locale;
    const auto text = [](const char* unit, const QString& number) {
        return QCoreApplication::translate(kSizeContext, unit).arg(number);
    };
    if (bytes >= tb)
        return text(QT_TRANSLATE_NOOP("vora::vaultora::EncryptedFileSystemModel", "%1 TB"),
                    locale.toString(static_cast<double>(bytes) / tb, 'f', 3));
    if (bytes >= gb)
        return text(QT_TRANSLATE_NOOP("vora::vaultora::EncryptedFileSystemModel", "%1 GB"),
                    locale.toString(static_cast<double>(bytes) / gb, 'f', 2));
    if (bytes >= mb)
        return text(QT_TRANSLATE_NOOP("vora::vaultora::EncryptedFileSystemModel", "%1 MB"),
                    locale.toString(static_cast<double>(bytes) / mb, 'f', 1));
    if (bytes >= kb)
        return text(QT_TRANSLATE_NOOP("vora::vaultora::EncryptedFileSystemModel", "%1 KB"),
                    locale.toString(bytes / kb));
    return text(QT_TRANSLATE_NOOP("vora::vaultora::EncryptedFileSystemModel", "%1 bytes"), locale.toString(bytes));
}

FileSystemModel::FileSystemModel(QObject* parent)
    : VirtualFileSystemModel(parent)
    , m_iconProvider(std::make_unique<QFileIconProvider>())
{
    // The toolkit's model starts read-only; this one renames, makes folders and deletes.
    QFileSystemModel::setReadOnly(false);
    // The toolkit's own provider knows only the desktop's icon theme: without one, folders and files would
    // look alike.
    QFileSystemModel::setIconProvider(m_iconProvider.get());
}

FileSystemModel::~FileSystemModel() = default;

// Item model

QModelIndex FileSystemModel::index(int row, int column, const QModelIndex& parent) const
{
    return QFileSystemModel::index(row, column, parent);
}

QModelIndex FileSystemModel::parent(const QModelIndex& child) const
{
    return QFileSystemModel::parent(child);
}

int FileSystemModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return QFileSystemModel::rowCount(parent);
}

int FileSystemModel::columnCount(const QModelIndex& parent) const
{
    return parent.column() <= 0 ? 4 : 0;
}

bool FileSystemModel::hasChildren(const QModelIndex& parent) const
{
    return QFileSystemModel::hasChildren(parent);
}

QString FileSystemModel::ToolTip(const QModelIndex& index) const
{
    const QFileInfo info = fileInfo(index);
    QString tip;
    const QString typeText = type(index);
    if (!typeText.isEmpty())
        tip += tr("Type: %1").arg(typeText);
    const QString created = info.birthTime().toString(Qt::TextDate);
    if (!created.isEmpty())
        tip += tr("\nCreated: %1").arg(created);
    const QString modified = info.lastModified().toString(Qt::TextDate);
    if (!modified.isEmpty())
        tip += tr("\nLast Modified: %1").arg(modified);
    const QString read = info.lastRead().toString(Qt::TextDate);
    if (!read.isEmpty())
        tip += tr("\nLast Read: %1").arg(read);
    tip += tr("\nSize: %1").arg(QString::number(info.size()));
    const QString owner = info.owner();
    if (!owner.isEmpty())
        tip += tr("\nOwner: %1").arg(owner);
    return tip;
}

QVariant FileSystemModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::ToolTipRole) {
        if (index.isValid() && index.model() == this && fileInfo(index).isFile())
            return ToolTip(index);
        return QVariant();
    }
    // The toolkit writes sizes and dates in the system's locale, its sizes in units of its own; the panel speaks
    // the interface language, which is the default locale, and writes sizes as the store panel does.
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.isValid() && index.model() == this) {
        if (index.column() == 1 && !isDir(index))
            return FileSizeText(size(index));
        if (index.column() == 3)
            return QLocale().toString(lastModified(index), QLocale::ShortFormat);
    }
    return QFileSystemModel::data(index, MapRole(role));
}

bool FileSystemModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    return QFileSystemModel::setData(index, value, MapRole(role));
}

QVariant FileSystemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return QFileSystemModel::headerData(section, orientation, MapRole(role));
}

QStringList FileSystemModel::mimeTypes() const
{
    return QFileSystemModel::mimeTypes();
}

QMimeData* FileSystemModel::mimeData(const QModelIndexList& indexes) const
{
    return QFileSystemModel::mimeData(indexes);
}

bool FileSystemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int, const QModelIndex& parent)
{
    if (!data)
        return false;
    const bool fromStore = data->hasFormat(QString::fromLatin1(kStoreMimeType));
    if (!fromStore && !data->hasFormat(QString::fromLatin1(kUrlListMimeType)))
        return false;
    if (isReadOnly() || (action != Qt::CopyAction && action != Qt::MoveAction)
        || !(flags(parent) & Qt::ItemIsDropEnabled))
        return false;

    // Store items by their on-disk paths, read as bytes (a payload of another process is a plain QMimeData);
    // the main window decrypts them straight into the folder, not through the payload's temporary copies.
    QList<QUrl> urls = fromStore
        ? EncryptedFileSystemMimeData::DecodeStoreUrls(data->data(QString::fromLatin1(kStoreMimeType)))
        : data->urls();
    if (urls.isEmpty())
        return true;
    std::sort(urls.begin(), urls.end());
    const QString target = filePath(parent);
    if (!fromStore && TargetInsideSources(target, urls))
        return false;
    IPanelRequests* commands = IPanelRequests::FromActivationWindow();
    if (!commands)
        return false;
    if (fromStore) {
        return action == Qt::CopyAction ? commands->CopyFromDevice(urls, target, false)
                                        : commands->MoveFromDevice(urls, target, false);
    }
    return action == Qt::CopyAction ? commands->CopyOnHost(urls, target, false)
                                    : commands->MoveOnHost(urls, target, false);
}

Qt::DropActions FileSystemModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions FileSystemModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

bool FileSystemModel::removeRows(int, int, const QModelIndex&)
{
    return false;
}

void FileSystemModel::fetchMore(const QModelIndex& parent)
{
    QFileSystemModel::fetchMore(parent);
}

bool FileSystemModel::canFetchMore(const QModelIndex& parent) const
{
    return QFileSystemModel::canFetchMore(parent);
}

Qt::ItemFlags FileSystemModel::flags(const QModelIndex& index) const
{
    return QFileSystemModel::flags(index);
}

void FileSystemModel::sort(int column, Qt::SortOrder order)
{
    QFileSystemModel::sort(column, order);
}

// File-system interface

QModelIndex FileSystemModel::index(const QString& path, int column) const
{
    return QFileSystemModel::index(path, column);
}

QModelIndex FileSystemModel::setRootPath(const QString& path)
{
    return QFileSystemModel::setRootPath(path);
}

QString FileSystemModel::rootPath() const
{
    return QFileSystemModel::rootPath();
}

QDir FileSystemModel::rootDirectory() const
{
    return QFileSystemModel::rootDirectory();
}

QVariant FileSystemModel::myComputer(int role) const
{
    return QFileSystemModel::myComputer(MapRole(role));
}

void FileSystemModel::setIconProvider(QAbstractFileIconProvider* provider)
{
    QFileSystemModel::setIconProvider(provider);
}

QAbstractFileIconProvider* FileSystemModel::iconProvider() const
{
    return QFileSystemModel::iconProvider();
}

void FileSystemModel::setFilter(QDir::Filters filters)
{
    QFileSystemModel::setFilter(filters);
}

QDir::Filters FileSystemModel::filter() const
{
    return QFileSystemModel::filter();
}

void FileSystemModel::setReadOnly(bool enable)
{
    QFileSystemModel::setReadOnly(enable);
}

bool FileSystemModel::isReadOnly() const
{
    return QFileSystemModel::isReadOnly();
}

QString FileSystemModel::filePath(const QModelIndex& index) const
{
    return QFileSystemModel::filePath(index);
}

bool FileSystemModel::isDir(const QModelIndex& index) const
{
    return QFileSystemModel::isDir(index);
}

qint64 FileSystemModel::size(const QModelIndex& index) const
{
    if (const QFileInfo* info = Reread(index))
        return info->size();
    return QFileSystemModel::size(index);
}

QString FileSystemModel::type(const QModelIndex& index) const
{
    return QFileSystemModel::type(index);
}

QDateTime FileSystemModel::lastModified(const QModelIndex& index) const
{
    if (const QFileInfo* info = Reread(index))
        return info->lastModified();
    return QFileSystemModel::lastModified(index);
}

QModelIndex FileSystemModel::mkdir(const QModelIndex& parent, const QString& name)
{
    // The system's reason stays the last error for the caller's box; the toolkit keeps it from mkdir(2).
    util::SetLastErrorCode(0);
    const QModelIndex made = QFileSystemModel::mkdir(parent, name);
    if (!made.isValid() && util::GetLastErrorCode() == 0 && parent.isValid()
        && QFileInfo::exists(QDir(filePath(parent)).filePath(name)))
        util::SetLastErrorCode(EEXIST);
    return made;
}

bool FileSystemModel::rmdir(const QModelIndex& index)
{
    return QDir().rmdir(filePath(index));
}

QString FileSystemModel::fileName(const QModelIndex& index) const
{
    return data(index, Qt::DisplayRole).toString();
}

QIcon FileSystemModel::fileIcon(const QModelIndex& index) const
{
    return qvariant_cast<QIcon>(data(index, Qt::DecorationRole));
}

QFile::Permissions FileSystemModel::permissions(const QModelIndex& index) const
{
    return QFileSystemModel::permissions(index);
}

QFileInfo FileSystemModel::fileInfo(const QModelIndex& index) const
{
    return QFileInfo(filePath(index));
}

bool FileSystemModel::remove(const QModelIndex& index)
{
    return QFileSystemModel::remove(index);
}

QString FileSystemModel::DisplayRootPath() const
{
    return rootPath();
}

QString FileSystemModel::DisplayFilePath(const QModelIndex& index) const
{
    return filePath(index);
}

QString FileSystemModel::DisplayFileName(const QModelIndex& index) const
{
    return fileName(index);
}

void FileSystemModel::RefreshDirectory(const QModelIndex& index)
{
    // The toolkit's model hears from the system when names come and go in a folder, not when a file's content
    // changes: such a file keeps its old size and date until its folder is listed again. The toolkit lists a
    // folder again only once it has been the root and is left, which marks it unread; its rows stay, and the
    // fresh details replace the old ones when the listing thread has them, where their modification times differ.
    if (!index.isValid() || !isDir(index))
        return;
    const QString folder = filePath(index);
    // The whole machine as root reads back as ".".
    const QString root = QFileSystemModel::rootPath();
    const QString keep = root == QLatin1String(".") ? QString() : root;
    if (keep == folder) {
        QFileSystemModel::setRootPath(QString());
        QFileSystemModel::setRootPath(folder);
    } else {
        QFileSystemModel::setRootPath(folder);
        QFileSystemModel::setRootPath(keep);
        fetchMore(this->index(folder, 0));
    }
    RereadDetails(folder);
}

void FileSystemModel::SetReaderHook(std::function<void(const QString& folder)> hook)
{
    const QMutexLocker lock(&ReaderHookMutex());
    ReaderHook() = std::move(hook);
}

void FileSystemModel::RereadDetails(const QString& folder)
{
    FolderReader& reader = m_readers[folder];
    ++reader.requested;
    if (!reader.running)
        StartReader(folder);
}

void FileSystemModel::StartReader(const QString& folder)
{
    FolderReader& state = m_readers[folder];
    state.running = true;
    const unsigned generation = state.requested;
    // Off the interface's thread, as the toolkit reads: a folder on a slow or network disk takes its time.
    auto read = std::make_shared<QHash<QString, QFileInfo>>();
    QThread* reader = QThread::create([folder, read] {
        QDirIterator entries(folder, QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
        while (entries.hasNext()) {
            QFileInfo info = entries.nextFileInfo();
            info.stat();
            read->insert(info.fileName(), info);
        }
        std::function<void(const QString&)> hook;
        {
            const QMutexLocker lock(&ReaderHookMutex());
            hook = ReaderHook();
        }
        if (hook)
            hook(folder);
    });
    // A model gone by then takes nothing: the connection goes with it.
    connect(reader, &QThread::finished, this,
            [this, folder, generation, read] { ReaderDone(folder, generation, *read); });
    connect(reader, &QThread::finished, reader, &QObject::deleteLater);
    reader->start();
}

void FileSystemModel::ReaderDone(const QString& folder, unsigned generation, const QHash<QString, QFileInfo>& read)
{
    FolderReader& state = m_readers[folder];
    state.running = false;
    if (generation != state.requested) {
        StartReader(folder);
        return;
    }
    m_readers.remove(folder);
    TakeRereadDetails(folder, read);
}

void FileSystemModel::TakeRereadDetails(const QString& folder, const QHash<QString, QFileInfo>& read)
{
    // What a refresh read before counts no more; the rows it was shown in are drawn again.
    QSet<QString> before;
    m_reread.removeIf([&](const auto& entry) {
        const bool inFolder = QFileInfo(entry.key()).path() == folder;
        if (inFolder)
            before.insert(entry.key());
        return inFolder;
    });
    const QModelIndex parent = QFileSystemModel::index(folder, 0);
    // Only the rows the toolkit shows: asking it for another path would make it show that one too.
    for (int row = 0, rows = parent.isValid() ? QFileSystemModel::rowCount(parent) : 0; row < rows; ++row) {
        const QModelIndex item = QFileSystemModel::index(row, 0, parent);
        const QString path = QFileSystemModel::filePath(item);
        const auto found = read.constFind(QFileInfo(path).fileName());
        const QDateTime cached = QFileSystemModel::lastModified(item);
        const bool kept = found != read.constEnd() && !QFileSystemModel::isDir(item)
            && (found->size() != QFileSystemModel::size(item) || found->lastModified() != cached);
        if (kept)
            m_reread.insert(path, RereadFile {cached, *found});
        if (kept || before.contains(path))
            Q_EMIT dataChanged(item, item.sibling(row, columnCount(parent) - 1));
    }
}

const QFileInfo* FileSystemModel::Reread(const QModelIndex& index) const
{
    if (m_reread.isEmpty() || !index.isValid())
        return nullptr;
    const auto found = m_reread.constFind(QFileSystemModel::filePath(index));
    if (found == m_reread.constEnd() || found->cachedModified != QFileSystemModel::lastModified(index))
        return nullptr;
    return &found->info;
}

} // namespace vora::vaultora
