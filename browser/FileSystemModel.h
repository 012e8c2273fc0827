#pragma once

#include "browser/VirtualFileSystemModel.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>

#include <functional>
#include <memory>

class QFileIconProvider;

namespace vora::vaultora {

class IPanelRequests;

// A file's size as both panels show it: bytes below 1 KB, then KB, MB, GB and TB of 1024 each, with the numbers in
// the interface language's format.
QString FileSizeText(qint64 bytes);

// The host panel's model: the toolkit's file-system model, which reads and watches the host's folders on its own
// thread, with the display roles, a tool tip for files, and drops that go to the main window's copy and move
// commands (store items out of the store, host items within the host).
class FileSystemModel : public VirtualFileSystemModel
{
    Q_OBJECT

public:
    explicit FileSystemModel(QObject* parent = nullptr);
    ~FileSystemModel() override;

    // Item model
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    using QObject::parent;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;
    Qt::DropActions supportedDropActions() const override;
    // Items are dragged to be copied or moved, never linked.
    Qt::DropActions supportedDragActions() const override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;
    void fetchMore(const QModelIndex& parent) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // File-system interface
    QModelIndex index(const QString& path, int column = 0) const override;
    QModelIndex setRootPath(const QString& path) override;
    QString rootPath() const override;
    QDir rootDirectory() const override;
    QVariant myComputer(int role = Qt::DisplayRole) const override;
    void setIconProvider(QAbstractFileIconProvider* provider) override;
    QAbstractFileIconProvider* iconProvider() const override;
    void setFilter(QDir::Filters filters) override;
    QDir::Filters filter() const override;
    void setReadOnly(bool enable) override;
    bool isReadOnly() const override;
    QString filePath(const QModelIndex& index) const override;
    bool isDir(const QModelIndex& index) const override;
    qint64 size(const QModelIndex& index) const override;
    QString type(const QModelIndex& index) const override;
    QDateTime lastModified(const QModelIndex& index) const override;
    QModelIndex mkdir(const QModelIndex& parent, const QString& name) override;
    bool rmdir(const QModelIndex& index) override;
    QString fileName(const QModelIndex& index) const override;
    QIcon fileIcon(const QModelIndex& index) const override;
    QFile::Permissions permissions(const QModelIndex& index) const override;
    QFileInfo fileInfo(const QModelIndex& index) const override;
    bool remove(const QModelIndex& index) override;

    QString DisplayRootPath() const override;
    QString DisplayFilePath(const QModelIndex& index) const override;
    QString DisplayFileName(const QModelIndex& index) const override;
    void RefreshDirectory(const QModelIndex& index) override;

    // For tests: runs on a refresh's reader thread once it has read its folder, before it hands the details over.
    static void SetReaderHook(std::function<void(const QString& folder)> hook);

private:
    QString ToolTip(const QModelIndex& index) const;
    // Reads the folder's files on a thread of its own; the details that differ from the toolkit's are shown.
    void RereadDetails(const QString& folder);
    void StartReader(const QString& folder);
    void ReaderDone(const QString& folder, unsigned generation, const QHash<QString, QFileInfo>& read);
    void TakeRereadDetails(const QString& folder, const QHash<QString, QFileInfo>& read);
    // The details a refresh read of the file shown at index, while the toolkit has nothing newer.
    const QFileInfo* Reread(const QModelIndex& index) const;

    // The toolkit takes a file's new details only when its modification time (to the millisecond), permissions
    // or type changed: a file written again within the same tick of the system's clock, or given back its old
    // time, keeps its old size however often its folder is listed. A refresh reads such details itself; they
    // count while the toolkit still has the modification time it had then.
    struct RereadFile
    {
        QDateTime cachedModified;
        QFileInfo info;
    };
    QHash<QString, RereadFile> m_reread;
    // One reader per folder at a time. A refresh asked for while one reads counts its request: that reader's
    // details are older than the request and are dropped, and one more read follows, so the newest request wins
    // however the threads finish.
    struct FolderReader
    {
        unsigned requested = 0;
        bool running = false;
    };
    QHash<QString, FolderReader> m_readers;

    // Icons from the desktop's theme, else the style's folder and file icons (the store panel's provider).
    std::unique_ptr<QFileIconProvider> m_iconProvider;
};

} // namespace vora::vaultora
