/*
 * Presents the encrypted store as a tree shaped like a QFileSystemModel, built from
 * EncryptedFileSystemNode objects under m_root, where each valid index carries its node pointer. A
 * folder's rows come from its manifest: they are read on the first fetch and compared against the
 * manifest again on a refresh. Nothing is read, sorted or refreshed until setRootPath marks the
 * model started. Sorting works on keys computed once per node, inside ChangeLayout, so persistent
 * indexes stay with their nodes. Drags yield EncryptedFileSystemMimeData, and drops become copy or
 * move requests to IPanelRequests, either within the store or from the host.
 */
#include "browser/EncryptedFileSystemModel.h"

#include "app/MessageBox.h"
#include "app/Translate.h"
#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/FileSystemModel.h"
#include "browser/NaturalCompare.h"
#include "browser/PanelRequests.h"
#include "store/EncryptedFileSystemNode.h"
#include "store/FolderManifest.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/Paths.h"

#include <QFileIconProvider>
#include <QHash>
#include <QLocale>
#include <QPair>
#include <QWidget>

#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

// Name, size, type and last modified, matching the column switch in data().
constexpr int kColumnCount = 4;

// Every loaded node below (and including) the given one, so that no node keeps a provider that was deleted.
void HandIconProviderDown(EncryptedFileSystemNode* node, QAbstractFileIconProvider* provider)
{
    // The node is updated before its children, and only folder children are descended into.
    node->SetIconProvider(provider);
    for (EncryptedFileSystemNode* child : node->GetChildren()) {
        if (child->IsDirectory())
            HandIconProviderDown(child, provider);
    }
}

} // namespace

// m_filter starts at the value the constructor then passes to setFilter, so that call returns
// without sorting.
EncryptedFileSystemModel::EncryptedFileSystemModel(QObject* parent)
    : VirtualFileSystemModel(parent)
    , m_root(new EncryptedFileSystemNode())
    , m_filter(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot)
{
    // The model owns this provider. setIconProvider deletes the one it replaces, and the
    // destructor deletes the last one.
    setIconProvider(new QFileIconProvider());
    setFilter(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
    // flags() offers drop targets only while the model is not read-only.
    setReadOnly(false);
}

EncryptedFileSystemModel::~EncryptedFileSystemModel()
{
    // The model owns both the icon provider and the root node.
    delete m_iconProvider;
    delete m_root;
}

// An invalid index stands for the root. A valid one holds the pointer given to createIndex, so a
// node must not be deleted while an index to it may still be used.
EncryptedFileSystemNode* EncryptedFileSystemModel::NodeOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return m_root;
    return static_cast<EncryptedFileSystemNode*>(index.internalPointer());
}

// This is the inverse of NodeOf: null and the root give the invalid index. The row comes from
// GetRow, so it is right only while the node sits in its parent's list.
QModelIndex EncryptedFileSystemModel::IndexOf(EncryptedFileSystemNode* node, int column) const
{
    if (!node || node == m_root)
        return QModelIndex();
    return createIndex(node->GetRow(), column, node);
}

// This widget is the owner of the message boxes; it is null when the parent is not a widget.
QWidget* EncryptedFileSystemModel::ParentWidget() const
{
    return qobject_cast<QWidget*>(QObject::parent());
}

// Tree structure

QModelIndex EncryptedFileSystemModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks the row against rowCount, so an unread folder has no valid child index.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    EncryptedFileSystemNode* node = NodeOf(parent);
    if (!node->IsPopulated())
        return QModelIndex();
    EncryptedFileSystemNode* child = node->GetChild(row);
    if (!child)
        return QModelIndex();
    return createIndex(row, column, child);
}

QModelIndex EncryptedFileSystemModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return QModelIndex();
    // A top-level row's parent is the root, which IndexOf maps to the invalid index.
    return IndexOf(NodeOf(child)->GetParent());
}

// An unread folder reports zero rows while hasChildren is true. Views then show an expander and
// call canFetchMore and fetchMore to fill it.
int EncryptedFileSystemModel::rowCount(const QModelIndex& parent) const
{
    if (!hasChildren(parent))
        return 0;
    const EncryptedFileSystemNode* node = NodeOf(parent);
    return node->IsPopulated() ? node->GetChildCount() : 0;
}

int EncryptedFileSystemModel::columnCount(const QModelIndex& parent) const
{
    // Only the root and first-column indexes have columns below them.
    return parent.column() <= 0 ? kColumnCount : 0;
}

bool EncryptedFileSystemModel::hasChildren(const QModelIndex& parent) const
{
    // Every folder answers true, whether it has been read or not, and whether it is empty or not.
    if (parent.column() > 0)
        return false;
    return NodeOf(parent)->IsDirectory();
}

bool EncryptedFileSystemModel::canFetchMore(const QModelIndex& parent) const
{
    // This is false before setRootPath, so no manifest is read before the start.
    return m_started && hasChildren(parent) && !NodeOf(parent)->IsPopulated();
}

void EncryptedFileSystemModel::fetchMore(const QModelIndex& parent)
{
    // A folder is read once until it is refreshed; reading it again would add its rows twice.
    if (!canFetchMore(parent))
        return;
    EncryptedFileSystemNode* node = NodeOf(parent);
    // Marked first: a slot of the insertion signals or the box's event loop may ask to fetch the folder again.
    node->SetPopulated(true);
    // The manifest path is derived from the folder's on-disk path.
    const std::wstring manifestPath = ManifestPathOf(node->GetDiskPath().toStdWString().c_str());
    const FolderManifest manifest(manifestPath.c_str(), true);
    // The folder stays marked as read and has no rows, so it shows empty until a refresh. A
    // refresh reaches Reread, which tries the manifest again.
    if (!manifest.IsLoaded()) {
        ShowTampered(manifestPath);
        return;
    }

    QList<EncryptedFileSystemNode*> children;
    children.reserve(static_cast<qsizetype>(manifest.Count()));
    for (auto it = manifest.Begin(); it != manifest.End(); ++it)
        children.append(new EncryptedFileSystemNode(*it, node));
    // With an empty manifest no insertion is announced, because a range ending before row 0 is not
    // a valid one.
    if (children.isEmpty())
        return;
    const QModelIndex folder = IndexOf(node);
    // All rows arrive in one announcement, and they are sorted before endInsertRows. Views
    // therefore first see them in order and need no layout change.
    beginInsertRows(folder, 0, static_cast<int>(children.size()) - 1);
    node->SetChildren(children);
    SortChildren(node);
    endInsertRows();
}

void EncryptedFileSystemModel::ShowTampered(const std::wstring& manifestPath)
{
    // The box names the manifest path so the damaged folder can be found.
    MessageBox::ShowCritical(
        ParentWidget(), Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
        Translate(QT_TRANSLATE_NOOP("MainPrj", "Encrypted file system on the device has been tampered with."))
            + tr("\nManifest file: %1").arg(QString::fromStdWString(manifestPath)),
        QMessageBox::Ok);
}

void EncryptedFileSystemModel::RefreshDirectory(const QModelIndex& index)
{
    // A folder not read yet gets its first read. A folder already read is compared against its
    // manifest again, together with its loaded subfolders.
    if (!m_started || !hasChildren(index))
        return;
    EncryptedFileSystemNode* node = NodeOf(index);
    if (node->IsPopulated())
        Reread(node);
    else
        fetchMore(IndexOf(node));
}

void EncryptedFileSystemModel::RefreshFolder(const QString& path)
{
    if (!m_started)
        return;
    // With load false, nothing is read on the way. A path below folders that were never loaded
    // gives null, and nothing is refreshed.
    EncryptedFileSystemNode* node = FindNode(path, false);
    if (node && node->IsDirectory() && node->IsPopulated())
        Reread(node);
}

// What a folder's manifest lists now, against the folder's rows.
struct EncryptedFileSystemModel::Listing
{
    // Every Listing has kept sized to the folder's rows at the time it was read.
    EncryptedFileSystemNode* folder = nullptr;
    // By row: the row's item is still listed.
    std::vector<bool> kept;
    // Listed items that have no row.
    std::vector<FolderManifestItem> added;
    // Set when the manifest could not be read: the folder is shown empty.
    std::wstring unreadManifest;

    // The rows that went lie in more than one run.
    bool Scattered() const
    {
        // Counts the runs of rows that are not kept. For example, kept = [T,F,F,T,F] has runs
        // starting at rows 1 and 4, so it is scattered. [F,F,T,T] has one run, which one removal
        // announcement can cover.
        int runs = 0;
        for (std::size_t row = 0; row < kept.size(); ++row) {
            if (!kept[row] && (row == 0 || kept[row - 1]))
                ++runs;
        }
        return runs > 1;
    }
};

EncryptedFileSystemModel::Listing EncryptedFileSystemModel::ReadListing(EncryptedFileSystemNode* folder)
{
    Listing listing;
    listing.folder = folder;
    const QList<EncryptedFileSystemNode*> rows = folder->GetChildren();
    // Every row starts as gone. If the manifest cannot be read, all rows are removed.
    listing.kept.assign(static_cast<std::size_t>(rows.size()), false);
    const std::wstring manifestPath = ManifestPathOf(folder->GetDiskPath().toStdWString().c_str());
    const FolderManifest manifest(manifestPath.c_str(), true);
    if (!manifest.IsLoaded()) {
        listing.unreadManifest = manifestPath;
        return listing;
    }
    // Maps item number to row, so each manifest entry is matched in one lookup instead of a scan
    // of the rows.
    QHash<std::uint32_t, int> rowOfId;
    rowOfId.reserve(rows.size());
    for (int row = 0; row < rows.size(); ++row)
        rowOfId.insert(rows.at(row)->GetItem().GetId(), row);
    for (auto it = manifest.Begin(); it != manifest.End(); ++it) {
        const auto found = rowOfId.constFind(it->GetId());
        // A number names a place, not an item: the store gives a freed number to the next item it stores, so an
        // item of another name or kind under the same number is a new row.
        if (found != rowOfId.cend()) {
            EncryptedFileSystemNode* node = rows.at(*found);
            const auto row = static_cast<std::size_t>(*found);
            // A row is kept once at most. A second entry with the same number that matches an
            // already kept row becomes an added row. For a kept row, the manifest's current entry
            // replaces the row's item, which refreshes its size and time.
            if (!listing.kept[row] && node->IsDirectory() == it->IsDirectory()
                && node->GetItem().GetName() == it->GetName()) {
                listing.kept[row] = true;
                node->SetItem(*it);
                continue;
            }
        }
        // This is either a number not shown yet, or a reused number with another name or kind. In
        // the second case the old row stays not kept and is removed.
        listing.added.push_back(*it);
    }
    return listing;
}

void EncryptedFileSystemModel::Reread(EncryptedFileSystemNode* top)
{
    // Every listing first, down through the loaded folders still listed: the rows change only once all are known,
    // and a box about a damaged manifest waits until the rows are in place.
    std::vector<Listing> listings;
    // A depth-first walk. Folders that are not kept go with their whole subtree, and folders never
    // read stay unread.
    std::vector<EncryptedFileSystemNode*> pending {top};
    while (!pending.empty()) {
        EncryptedFileSystemNode* folder = pending.back();
        pending.pop_back();
        listings.push_back(ReadListing(folder));
        // This reference is used only before the next push_back into listings, which may move the
        // vector's elements.
        const std::vector<bool>& kept = listings.back().kept;
        // The child count equals kept.size(), because the folder's rows have not changed since
        // ReadListing sized kept from them.
        for (int row = 0; row < folder->GetChildCount(); ++row) {
            EncryptedFileSystemNode* child = folder->GetChild(row);
            if (kept[static_cast<std::size_t>(row)] && child->IsDirectory() && child->IsPopulated())
                pending.push_back(child);
        }
    }

    // The rows that went leave as one block per folder: one announcement, whatever the number of gaps they leave.
    // Scattered ones are moved behind the rows that stay first.
    if (std::any_of(listings.cbegin(), listings.cend(), [](const Listing& listing) { return listing.Scattered(); })) {
        // Only reordering happens inside the layout change. No node is detached, so ChangeLayout
        // can map every persistent index back to its node.
        ChangeLayout([&listings] {
            for (Listing& listing : listings) {
                if (!listing.Scattered())
                    continue;
                const QList<EncryptedFileSystemNode*> rows = listing.folder->GetChildren();
                QList<EncryptedFileSystemNode*> staying;
                QList<EncryptedFileSystemNode*> going;
                for (int row = 0; row < rows.size(); ++row)
                    (listing.kept[static_cast<std::size_t>(row)] ? staying : going).append(rows.at(row));
                listing.folder->SetChildren(staying + going);
                // The kept flags are rebuilt to match the new order. For example, [T,F,T,F]
                // becomes rows 0,2,1,3 with kept = [T,T,F,F].
                listing.kept.assign(static_cast<std::size_t>(staying.size()), true);
                listing.kept.resize(static_cast<std::size_t>(rows.size()), false);
            }
        });
    }
    // Removed nodes are detached here but deleted only at the end.
    QList<EncryptedFileSystemNode*> removed;
    for (const Listing& listing : listings) {
        const auto first = std::find(listing.kept.cbegin(), listing.kept.cend(), false);
        if (first == listing.kept.cend())
            continue;
        // After the regrouping the gone rows form one run. For kept = [T,F,F] this gives from = 1
        // and count = 2, which removes rows 1 to 2.
        const auto last = std::find(first, listing.kept.cend(), true);
        const int from = static_cast<int>(first - listing.kept.cbegin());
        const int count = static_cast<int>(last - first);
        beginRemoveRows(IndexOf(listing.folder), from, from + count - 1);
        // TakeChildren detaches the nodes from the folder without deleting them.
        removed += listing.folder->TakeChildren(from, count);
        endRemoveRows();
    }
    for (const Listing& listing : listings) {
        if (listing.added.empty())
            continue;
        QList<EncryptedFileSystemNode*> nodes;
        nodes.reserve(static_cast<qsizetype>(listing.added.size()));
        for (const FolderManifestItem& item : listing.added)
            nodes.append(new EncryptedFileSystemNode(item, listing.folder));
        // New rows are appended after the existing ones. The sort below puts them in place.
        const int row = listing.folder->GetChildCount();
        beginInsertRows(IndexOf(listing.folder), row, row + static_cast<int>(nodes.size()) - 1);
        listing.folder->AppendChildren(nodes);
        endInsertRows();
    }
    // The order, also of rows whose size or time changed; the views draw every row again.
    SortFrom(m_sortColumn, m_sortOrder, IndexOf(top));
    // Only now, with no view, selection or persistent index left on them.
    qDeleteAll(removed);
    // The boxes come last. Their event loop may run other calls on the model, which by then see
    // the final rows.
    for (const Listing& listing : listings) {
        if (!listing.unreadManifest.empty())
            ShowTampered(listing.unreadManifest);
    }
}

bool EncryptedFileSystemModel::removeRows(int, int, const QModelIndex&)
{
    // Rows change only through fetching, refreshing and mkdir. A view cannot remove them.
    return false;
}

// Data

QString EncryptedFileSystemModel::SizeText(const QModelIndex& index) const
{
    // Folders show "--" in the size column. Files show their size formatted by FileSizeText.
    if (!index.isValid())
        return QString();
    const EncryptedFileSystemNode* node = NodeOf(index);
    if (node->IsDirectory())
        return QStringLiteral("--");
    return FileSizeText(node->GetSize());
}

QString EncryptedFileSystemModel::ToolTip(const QModelIndex& index) const
{
    // Only files get a tooltip, as data() checks. Its size is the raw byte count, not the
    // formatted text of column 1.
    QString tip;
    const QString typeText = type(index);
    if (!typeText.isEmpty())
        tip += tr("Type: %1").arg(typeText);
    // An invalid time gives an empty text, and the line is left out.
    const QString modified = lastModified(index).toString(Qt::TextDate);
    if (!modified.isEmpty())
        tip += tr("\nLast Modified: %1").arg(modified);
    tip += tr("\nSize: %1").arg(QString::number(NodeOf(index)->GetSize()));
    return tip;
}

QVariant EncryptedFileSystemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        switch (index.column()) {
        case 0:
            // The edit role returns the display name. setData refuses every change, so an edit
            // does not persist.
            return DisplayFileName(index);
        case 1:
            return SizeText(index);
        case 2:
            return type(index);
        case 3:
            return lastModified(index);
        default:
            return QVariant();
        }
    case Qt::DecorationRole:
        if (index.column() == 0)
            return fileIcon(index);
        return QVariant();
    case Qt::ToolTipRole:
        if (NodeOf(index)->IsFile())
            return ToolTip(index);
        return QVariant();
    case Qt::TextAlignmentRole:
        // Centred in the row's height like the other columns' texts, as the host panel's sizes are.
        if (index.column() == 1)
            return int(Qt::AlignTrailing | Qt::AlignVCenter);
        return QVariant();
    case QFileSystemModel::FilePathRole:
        // The file path role gives the on-disk store path, while DisplayFilePathRole gives the
        // path as it is shown.
        return filePath(index);
    case QFileSystemModel::FileNameRole:
        return fileName(index);
    case QFileSystemModel::FilePermissions:
        return int(permissions(index));
    case DisplayFileNameRole:
        return DisplayFileName(index);
    case DisplayFilePathRole:
        return DisplayFilePath(index);
    default:
        return QVariant();
    }
}

bool EncryptedFileSystemModel::setData(const QModelIndex&, const QVariant&, int)
{
    // Renames and other edits do not go through the model.
    return false;
}

QVariant EncryptedFileSystemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The model's own display roles are mapped to the base roles, so the base class can answer for
    // them.
    if (role == DisplayFileNameRole)
        role = QFileSystemModel::FileNameRole;
    else if (role == DisplayFilePathRole)
        role = QFileSystemModel::FilePathRole;
    return QFileSystemModel::headerData(section, orientation, role);
}

Qt::ItemFlags EncryptedFileSystemModel::flags(const QModelIndex& index) const
{
    // An invalid index is the root, so an empty area of the view takes drops into the root folder
    // when it is writable. The column of an invalid index is -1, which passes the column test.
    const EncryptedFileSystemNode* node = NodeOf(index);
    const bool dropTarget
        = !m_readOnly && node->IsDirectory() && (node->GetPermissions() & QFile::WriteUser) && index.column() <= 0;
    if (!index.isValid())
        return dropTarget ? Qt::ItemIsDropEnabled : Qt::NoItemFlags;
    // The base class of the toolkit's file-system model: that model's own flags read its private tree.
    Qt::ItemFlags result
        = QAbstractItemModel::flags(index) | Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
    if (dropTarget)
        result |= Qt::ItemIsDropEnabled;
    return result;
}

QStringList EncryptedFileSystemModel::mimeTypes() const
{
    // Both formats are offered: drags from other programs carry only the URL list.
    return {QString::fromLatin1(kUrlListMimeType), QString::fromLatin1(kStoreMimeType)};
}

Qt::DropActions EncryptedFileSystemModel::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

Qt::DropActions EncryptedFileSystemModel::supportedDragActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// File-system interface

QModelIndex EncryptedFileSystemModel::setRootPath(const QString&)
{
    // The path is ignored, because the root is always m_root. The call only marks the start and
    // returns the root's index.
    m_started = true;
    return QModelIndex();
}

QString EncryptedFileSystemModel::rootPath() const
{
    return m_root->GetDiskPath();
}

QDir EncryptedFileSystemModel::rootDirectory() const
{
    QDir dir(rootPath());
    dir.setFilter(m_filter);
    return dir;
}

// The root's name and icon.
QVariant EncryptedFileSystemModel::myComputer(int role) const
{
    switch (role) {
    case Qt::DisplayRole:
        return m_root->GetName();
    case Qt::DecorationRole:
        return m_root->GetIcon();
    default:
        return QVariant();
    }
}

void EncryptedFileSystemModel::setIconProvider(QAbstractFileIconProvider* provider)
{
    // Passing the current pointer again does not delete it. A new provider deletes the old one and
    // is then handed to every loaded node, so none keeps a deleted provider. Null is handed down
    // too.
    if (provider != m_iconProvider) {
        delete m_iconProvider;
        m_iconProvider = provider;
    }
    HandIconProviderDown(m_root, m_iconProvider);
}

QAbstractFileIconProvider* EncryptedFileSystemModel::iconProvider() const
{
    return m_iconProvider;
}

void EncryptedFileSystemModel::setFilter(QDir::Filters filters)
{
    // An equal value does nothing. A change sorts the whole loaded tree again with the current
    // column and order.
    if (filters == m_filter)
        return;
    m_filter = filters;
    sort(m_sortColumn, m_sortOrder);
}

QDir::Filters EncryptedFileSystemModel::filter() const
{
    return m_filter;
}

void EncryptedFileSystemModel::setReadOnly(bool enable)
{
    m_readOnly = enable;
}

bool EncryptedFileSystemModel::isReadOnly() const
{
    return m_readOnly;
}

QString EncryptedFileSystemModel::filePath(const QModelIndex& index) const
{
    // For an invalid index this is the root's disk path.
    return NodeOf(index)->GetDiskPath();
}

bool EncryptedFileSystemModel::isDir(const QModelIndex& index) const
{
    return NodeOf(index)->IsDirectory();
}

qint64 EncryptedFileSystemModel::size(const QModelIndex& index) const
{
    // An invalid index gives 0 here, while the other getters answer for the root.
    return index.isValid() ? NodeOf(index)->GetSize() : 0;
}

QString EncryptedFileSystemModel::type(const QModelIndex& index) const
{
    return NodeOf(index)->GetTypeName();
}

QDateTime EncryptedFileSystemModel::lastModified(const QModelIndex& index) const
{
    return NodeOf(index)->GetLastModified();
}

QString EncryptedFileSystemModel::fileName(const QModelIndex& index) const
{
    return NodeOf(index)->GetDiskName();
}

QIcon EncryptedFileSystemModel::fileIcon(const QModelIndex& index) const
{
    return NodeOf(index)->GetIcon();
}

QFile::Permissions EncryptedFileSystemModel::permissions(const QModelIndex& index) const
{
    return NodeOf(index)->GetPermissions();
}

QFileInfo EncryptedFileSystemModel::fileInfo(const QModelIndex& index) const
{
    // Describes the on-disk store entry, not a decrypted file.
    return QFileInfo(filePath(index));
}

QString EncryptedFileSystemModel::DisplayRootPath() const
{
    return m_root->GetDisplayPath();
}

QString EncryptedFileSystemModel::DisplayFilePath(const QModelIndex& index) const
{
    return NodeOf(index)->GetDisplayPath();
}

QString EncryptedFileSystemModel::DisplayFileName(const QModelIndex& index) const
{
    // The shown name, as opposed to fileName, which gives the on-disk name.
    return NodeOf(index)->GetName();
}

// Paths

EncryptedFileSystemNode* EncryptedFileSystemModel::FindNode(const QString& path, bool load)
{
    if (util::HasPathSeparator(path, true))
        return nullptr;
    // The path is compared against on-disk names, not display names.
    const QString root = m_root->GetDiskPath();
    if (path == root)
        return m_root;
    // "<root>2/5" names a sibling folder of the store, not item 5 in 2.
    if (!util::IsSameOrInside(path, root))
        return nullptr;
    // Before the start, RefreshDirectory does nothing, so the root stays unread and the search
    // finds nothing below it.
    if (!m_root->IsPopulated()) {
        if (!load)
            return nullptr;
        RefreshDirectory(QModelIndex());
    }
    // Strips the root and splits the rest, skipping empty parts. For root "/s/" and path "/s/2/5",
    // the rest is "/2/5", which gives ["2","5"].
    const QStringList parts
        = path.mid(util::WithoutTrailingSeparator(root).size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);

    EncryptedFileSystemNode* node = m_root;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        if (util::HasPathSeparator(part, false))
            return nullptr;
        EncryptedFileSystemNode* match = nullptr;
        for (EncryptedFileSystemNode* child : node->GetChildren()) {
            if (child->GetDiskName() == part) {
                match = child;
                break;
            }
        }
        if (!match)
            return nullptr;
        // The last part may be a file or a folder. Every earlier part must be a folder.
        if (i == parts.size() - 1)
            return match;
        if (!match->IsDirectory())
            return nullptr;
        if (!match->IsPopulated()) {
            if (!load)
                return nullptr;
            // Reads the intermediate folder the way a view opening it would.
            RefreshDirectory(IndexOf(match));
        }
        node = match;
    }
    // This is reached only when nothing follows the root, so the answer is the root itself.
    return node;
}

QModelIndex EncryptedFileSystemModel::index(const QString& path, int column) const
{
    // The lookup loads the folders on its way, as a view opening them would.
    EncryptedFileSystemNode* node = const_cast<EncryptedFileSystemModel*>(this)->FindNode(path);
    // The root has no index of its own in the tree.
    if (!node || node == m_root)
        return QModelIndex();
    const QModelIndex found = IndexOf(node);
    if (column == found.column())
        return found;
    // Builds the requested column through the row and its parent.
    return index(found.row(), column, found.parent());
}

// Changes

QModelIndex EncryptedFileSystemModel::mkdir(const QModelIndex& parent, const QString& name)
{
    // Before the start the parent's rows are not read: a row added now would hide the others for good.
    if (m_readOnly || !m_started || !isDir(parent))
        return QModelIndex();
    // A failure leaves its status as the last error, for the caller's box to give the reason.
    if (util::HasPathSeparator(name, false)) {
        // The status is left for the caller's box to read.
        util::SetLastErrorCode(static_cast<std::uint32_t>(E_INVALID_NAME));
        return QModelIndex();
    }
    // The parent's rows are read first, so the new row joins its full listing.
    if (canFetchMore(parent))
        fetchMore(parent);
    EncryptedFileSystemNode* node = NodeOf(parent);
    std::wstring newPath;
    FolderManifestItem item;
    // Creates the folder in the store. It returns the new on-disk path and the manifest entry for
    // the row.
    const HRESULT hr
        = MakeStoreDirectory(node->GetDiskPath().toStdWString().c_str(), name.toStdWString().c_str(), newPath, item);
    if (FAILED(hr)) {
        util::SetLastErrorCode(static_cast<std::uint32_t>(hr));
        return QModelIndex();
    }
    const int row = node->GetChildCount();
    beginInsertRows(IndexOf(node), row, row);
    // The new row is appended and announced. SortFrom then moves it to its place.
    node->AppendChild(new EncryptedFileSystemNode(item, node));
    endInsertRows();
    SortFrom(m_sortColumn, m_sortOrder, IndexOf(node));
    // The lookup by path finds the row at its sorted position.
    return index(QString::fromStdWString(newPath), 0);
}

bool EncryptedFileSystemModel::rmdir(const QModelIndex&)
{
    // Folders are not removed through the model.
    return false;
}

bool EncryptedFileSystemModel::remove(const QModelIndex&)
{
    // Items are not removed through the model.
    return false;
}

// Sorting

EncryptedFileSystemModelSorter::Key EncryptedFileSystemModelSorter::KeyOf(const EncryptedFileSystemNode* node) const
{
    // Without an open folder, each size or time lookup resolves the full path.
    return KeyOf(node, -1);
}

EncryptedFileSystemModelSorter::Key EncryptedFileSystemModelSorter::KeyOf(const EncryptedFileSystemNode* node,
                                                                          int folderFd) const
{
    // Only the fields the column compares are filled.
    Key key;
    switch (m_column) {
    case 0:
        key.text = node->GetName();
        break;
    case 1:
    case 3: {
        // One stat per node and sort: what the node's size and time queries read, at a fraction of the cost
        // (a large folder is otherwise dominated by them).
        key.directory = node->IsDirectory();
        // Relative to the open folder the kernel looks up one name, not the whole path. An entry of the store
        // that is a link is not followed.
        const util::EntryStatus entry = folderFd >= 0 && node->GetParent()
            ? util::LookAtEntryAt(folderFd, QFile::encodeName(node->GetDiskName()).constData())
            : util::LookAtEntry(node->GetDiskPath());
        if (entry.Exists()) {
            key.size = static_cast<qint64>(entry.size);
            // Milliseconds since the epoch. For example, tv_sec 10 with tv_nsec 2500000 gives
            // 10002.
            key.time = static_cast<qint64>(entry.writeTime.tv_sec) * 1000 + entry.writeTime.tv_nsec / 1000000;
        } else {
            // A missing entry keeps the default size and gets the lowest time, so it comes first
            // in ascending order by time.
            key.time = std::numeric_limits<qint64>::min();
        }
        break;
    }
    case 2:
        key.text = node->GetTypeName();
        break;
    default:
        break;
    }
    return key;
}

bool EncryptedFileSystemModelSorter::Less(const Key& left, const Key& right) const
{
    switch (m_column) {
    case 0:
        // Names are compared with NaturalCompare, ignoring case.
        return NaturalCompare(left.text, right.text, Qt::CaseInsensitive) < 0;
    case 1:
        if (left.directory != right.directory)
            return left.directory;
        return left.size < right.size;
    case 2:
        // Type names are compared as plain strings, which is case-sensitive.
        return left.text < right.text;
    case 3:
        return left.time < right.time;
    default:
        return false;
    }
}

bool EncryptedFileSystemModelSorter::operator()(const EncryptedFileSystemNode* left,
                                                const EncryptedFileSystemNode* right) const
{
    // This reads both keys at every comparison. SortChildren reads each key once instead.
    return Less(KeyOf(left), KeyOf(right));
}

void EncryptedFileSystemModel::SortChildren(EncryptedFileSystemNode* node)
{
    // Unread and empty folders are left as they are, which also ends the recursion at them.
    if (!node->IsPopulated() || node->GetChildCount() == 0)
        return;
    const EncryptedFileSystemModelSorter sorter(m_sortColumn);
    if (sorter.Orders()) {
        // Each node's key is read from the disk once, not at every comparison.
        std::vector<std::pair<EncryptedFileSystemModelSorter::Key, EncryptedFileSystemNode*>> keyed;
        const QList<EncryptedFileSystemNode*> children = node->GetChildren();
        keyed.reserve(static_cast<std::size_t>(children.size()));
        const bool needsDisk = m_sortColumn == 1 || m_sortColumn == 3;
        // The folder is opened only for the columns that read the disk. If the open fails, it
        // gives -1, and KeyOf falls back to full paths.
        const int folderFd = needsDisk
            ? ::open(QFile::encodeName(node->GetDiskPath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
            : -1;
        for (EncryptedFileSystemNode* child : children)
            keyed.emplace_back(sorter.KeyOf(child, folderFd), child);
        if (folderFd >= 0)
            ::close(folderFd);
        // Stable: equal keys keep the manifest order, or that of the previous sort.
        std::stable_sort(keyed.begin(), keyed.end(), [&sorter](const auto& left, const auto& right) {
            return sorter.Less(left.first, right.first);
        });
        QList<EncryptedFileSystemNode*> sorted;
        sorted.reserve(children.size());
        for (const auto& entry : keyed)
            sorted.append(entry.second);
        // Descending is the ascending order reversed, equal keys included.
        if (m_sortOrder == Qt::DescendingOrder)
            std::reverse(sorted.begin(), sorted.end());
        node->SetChildren(sorted);
    } else if (m_sortOrder == Qt::DescendingOrder) {
        // Without key ordering, descending order is the current order reversed.
        QList<EncryptedFileSystemNode*> reversed = node->GetChildren();
        std::reverse(reversed.begin(), reversed.end());
        node->SetChildren(reversed);
    }
    // Every folder below is sorted as well. Unread ones return at once.
    for (EncryptedFileSystemNode* child : node->GetChildren()) {
        if (child->IsDirectory())
            SortChildren(child);
    }
}

void EncryptedFileSystemModel::ChangeLayout(const std::function<void()>& change)
{
    // Rows move within their folders only: a selection follows one index per row, not one per cell.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is recorded as its node and column, so the change must reorder nodes
    // without detaching or deleting them.
    const QModelIndexList before = persistentIndexList();
    QList<QPair<EncryptedFileSystemNode*, int>> recorded;
    recorded.reserve(before.size());
    for (const QModelIndex& index : before)
        recorded.append({NodeOf(index), index.column()});
    change();
    QModelIndexList after;
    after.reserve(recorded.size());
    for (const auto& [node, column] : recorded)
        after.append(IndexOf(node, column));
    // The new index of each node comes from its row after the change.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void EncryptedFileSystemModel::SortFrom(int column, Qt::SortOrder order, const QModelIndex& folder)
{
    if (!m_started)
        return;
    // The column and order apply to the whole model even when only one subtree is sorted. Later
    // fetches, refreshes and mkdir use them.
    ChangeLayout([&] {
        m_sortColumn = column;
        m_sortOrder = order;
        SortChildren(NodeOf(folder));
    });
}

void EncryptedFileSystemModel::sort(int column, Qt::SortOrder order)
{
    // From the root: the whole loaded tree.
    SortFrom(column, order, QModelIndex());
}

// Drag and drop

QMimeData* EncryptedFileSystemModel::mimeData(const QModelIndexList& indexes) const
{
    QList<QUrl> urls;
    for (const QModelIndex& index : indexes) {
        // Only the first column is taken, so a row whose every cell is selected gives one URL.
        // Indexes of other models are ignored.
        if (index.isValid() && index.model() == this && index.column() == 0)
            urls.append(QUrl::fromLocalFile(filePath(index)));
    }
    // With nothing to carry, no drag starts.
    if (urls.isEmpty())
        return nullptr;
    // Sorting makes the list independent of the order in which rows were selected.
    std::sort(urls.begin(), urls.end());
    auto* payload = new EncryptedFileSystemMimeData();
    payload->SetStoreUrls(urls);
    return payload;
}

namespace {

// The target folder is one of the sources or lies inside one: a move would put the items into what it then
// deletes, a copy would nest a folder in itself.
bool TargetInsideSources(const QString& target, const QList<QUrl>& sources)
{
    return std::any_of(sources.begin(), sources.end(), [&target](const QUrl& url) {
        const QString source = url.toLocalFile();
        // A URL that is not a local file gives an empty path and never matches.
        return !source.isEmpty() && util::IsSameOrInside(target, source);
    });
}

} // namespace

bool EncryptedFileSystemModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int, int,
                                            const QModelIndex& parent)
{
    if (!data)
        return false;
    // The model's own payload carries both formats, so the store format is checked first. Asking
    // it for URLs would call for the decrypted answer.
    const bool storeDrop = data->hasFormat(QString::fromLatin1(kStoreMimeType));
    if (!storeDrop && !data->hasUrls())
        return false;
    // A drop onto an invalid index is checked against the root's flags.
    if (m_readOnly || !(supportedDropActions() & action) || !(flags(parent) & Qt::ItemIsDropEnabled))
        return false;
    IPanelRequests* commands = IPanelRequests::FromActivationWindow();
    // Without a window to carry out the request, the drop is refused.
    if (!commands)
        return false;
    return storeDrop ? DropStoreUrls(data, action, parent, commands) : DropHostUrls(data, action, parent, commands);
}

bool EncryptedFileSystemModel::DropHostUrls(const QMimeData* data, Qt::DropAction action, const QModelIndex& parent,
                                            IPanelRequests* commands)
{
    QList<QUrl> urls = data->urls();
    // An empty list is accepted as a drop with nothing to do.
    if (urls.isEmpty())
        return true;
    std::sort(urls.begin(), urls.end());
    const QString target = filePath(parent);
    const QString display = DisplayFilePath(parent);
    switch (action) {
    case Qt::CopyAction:
        // Host files are copied or moved into the store's target folder, which is named by both
        // its on-disk path and its shown path.
        return commands->CopyToDevice(urls, target, display, false);
    case Qt::MoveAction:
        return commands->MoveToDevice(urls, target, display, false);
    default:
        return false;
    }
}

bool EncryptedFileSystemModel::DropStoreUrls(const QMimeData* data, Qt::DropAction action, const QModelIndex& parent,
                                             IPanelRequests* commands)
{
    // Any action other than copy or move is refused before the payload is read.
    if (action != Qt::CopyAction && action != Qt::MoveAction)
        return false;
    // Read as bytes: a payload of another process is a plain QMimeData.
    QList<QUrl> urls = EncryptedFileSystemMimeData::DecodeStoreUrls(data->data(QString::fromLatin1(kStoreMimeType)));
    // A damaged or empty list reads as empty and is accepted with nothing done.
    if (urls.isEmpty())
        return true;
    std::sort(urls.begin(), urls.end());
    const QString target = filePath(parent);
    // A folder cannot be dropped into itself or into one of its own subfolders.
    if (TargetInsideSources(target, urls))
        return false;
    const QString display = DisplayFilePath(parent);
    return action == Qt::CopyAction ? commands->CopyInStore(urls, target, display, false)
                                    : commands->MoveInStore(urls, target, display, false);
}

} // namespace vora::vaultora
