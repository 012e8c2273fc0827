#pragma once

#include "browser/VirtualFileSystemModel.h"

#include <QString>

#include <functional>
#include <string>

namespace vora::vaultora {

class EncryptedFileSystemNode;
class IPanelRequests;

// Orders store nodes by one column: 0 name (natural order, case ignored, folders and files mixed), 1 size (folders
// before files), 2 type text, 3 modification time; any other column keeps the order.
class EncryptedFileSystemModelSorter
{
public:
    // What one node is compared by; gathered once per node and sort, since size and time come from the disk.
    struct Key
    {
        QString text;
        bool directory = false;
        qint64 size = 0;
        // Milliseconds since the epoch, as the toolkit's times compare; the least value when there is none.
        qint64 time = 0;
    };

    explicit EncryptedFileSystemModelSorter(int column)
        : m_column(column)
    {
    }

    bool operator()(const EncryptedFileSystemNode* left, const EncryptedFileSystemNode* right) const;
    Key KeyOf(const EncryptedFileSystemNode* node) const;
    // The same for a child of the folder open as folderFd (-1: looked up by its whole path).
    Key KeyOf(const EncryptedFileSystemNode* node, int folderFd) const;
    bool Less(const Key& left, const Key& right) const;
    // False for a column that orders nothing.
    bool Orders() const { return m_column >= 0 && m_column <= 3; }

private:
    int m_column;
};

// The store panel's model over the tree of store nodes. A folder's children are read from its manifest the first
// time a view asks for them and again when the folder is refreshed; paths are the numbered paths on disk, the
// display roles give the names the user chose. The root has no index of its own: the invalid index stands for it.
class EncryptedFileSystemModel : public VirtualFileSystemModel
{
    Q_OBJECT

public:
    explicit EncryptedFileSystemModel(QObject* parent = nullptr);
    ~EncryptedFileSystemModel() override;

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
    // A folder not loaded yet is loaded. A loaded one is read again in place with every loaded folder below it: the
    // items still listed stay the same rows (the views' current items, selections and open folders stay on them),
    // the others are removed and the new ones added, then the order is restored.
    void RefreshDirectory(const QModelIndex& index) override;
    // The same for the folder at an on-disk path, when it is loaded; a path that names no loaded folder changes
    // nothing, and nothing is loaded to find it.
    void RefreshFolder(const QString& path);

private:
    struct Listing;

    // Runs a change of the rows' order, with the persistent indexes moved along with their items.
    void ChangeLayout(const std::function<void()>& change);
    // The listing of one loaded folder as its manifest gives it now, matched against the folder's rows.
    Listing ReadListing(EncryptedFileSystemNode* folder);
    void Reread(EncryptedFileSystemNode* folder);
    void ShowTampered(const std::wstring& manifestPath);
    // Sorts the folder's loaded subtree and moves the persistent indexes with their items; before the start
    // nothing happens.
    void SortFrom(int column, Qt::SortOrder order, const QModelIndex& folder);
    // One folder's children and every loaded folder below, by the current sort state; no layout signals.
    void SortChildren(EncryptedFileSystemNode* node);
    bool DropHostUrls(const QMimeData* data, Qt::DropAction action, const QModelIndex& parent,
                      IPanelRequests* commands);
    bool DropStoreUrls(const QMimeData* data, Qt::DropAction action, const QModelIndex& parent,
                       IPanelRequests* commands);
    EncryptedFileSystemNode* NodeOf(const QModelIndex& index) const;
    QModelIndex IndexOf(EncryptedFileSystemNode* node, int column = 0) const;
    // The node at an on-disk path, loading the folders on the way (without load: only through loaded folders);
    // null when nothing is there.
    EncryptedFileSystemNode* FindNode(const QString& path, bool load = true);
    QString SizeText(const QModelIndex& index) const;
    QString ToolTip(const QModelIndex& index) const;
    QWidget* ParentWidget() const;

    EncryptedFileSystemNode* m_root;
    bool m_started = false;
    bool m_readOnly = false;
    QAbstractFileIconProvider* m_iconProvider = nullptr;
    QDir::Filters m_filter;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace vora::vaultora
