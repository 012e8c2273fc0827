/*
 * Keeps one node of the store's in-memory tree, where each child lists its parent and caches its
 * row in the parent's list. The list edits (append, set, take, clear) renumber the rows they
 * touch, so GetRow stays constant-time. Each node builds two paths by walking up to the root: a
 * display path from item names, and a disk path from the store root plus the items' file names.
 * Size, time and permissions are read from the disk path on each call, never cached. The ordering
 * operators put directories before files and then compare names.
 */
#include "store/EncryptedFileSystemNode.h"

#include "store/StoreHost.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QFileInfo>

namespace vora::vaultora {

EncryptedFileSystemNode::EncryptedFileSystemNode() = default;

// A file has no children to load, so it starts populated; a directory starts unpopulated. A child
// takes its parent's icon provider.
EncryptedFileSystemNode::EncryptedFileSystemNode(const FolderManifestItem& item, EncryptedFileSystemNode* parent)
    : m_item(item)
    , m_parent(parent)
    , m_populated(!item.IsDirectory())
    , m_iconProvider(parent ? parent->m_iconProvider : nullptr)
{
}

EncryptedFileSystemNode::~EncryptedFileSystemNode()
{
    ClearChildren();
}

EncryptedFileSystemNode* EncryptedFileSystemNode::GetChild(int row) const
{
    // An out-of-range row, negative or past the end, gives nullptr.
    if (row < 0 || row >= m_children.size())
        return nullptr;
    return m_children.at(row);
}

int EncryptedFileSystemNode::GetRow() const
{
    // The root is in no list, so it reports row 0.
    return m_parent ? m_row : 0;
}

void EncryptedFileSystemNode::AppendChild(EncryptedFileSystemNode* node)
{
    // The row is the list's size before the append, so the new node's row equals its index.
    node->m_row = static_cast<int>(m_children.size());
    m_children.append(node);
    m_populated = true;
}

void EncryptedFileSystemNode::AppendChildren(const QList<EncryptedFileSystemNode*>& nodes)
{
    m_children.reserve(m_children.size() + nodes.size());
    for (EncryptedFileSystemNode* node : nodes) {
        node->m_row = static_cast<int>(m_children.size());
        m_children.append(node);
    }
    m_populated = true;
}

void EncryptedFileSystemNode::SetChildren(const QList<EncryptedFileSystemNode*>& children)
{
    // Every row is renumbered, because the new list's order decides each node's index.
    m_children = children;
    for (int row = 0; row < m_children.size(); ++row)
        m_children.at(row)->m_row = row;
    m_populated = true;
}

QList<EncryptedFileSystemNode*> EncryptedFileSystemNode::TakeChildren(int first, int count)
{
    // mid clamps count at the list's end, so remove uses the number actually taken. Example: with
    // five children, TakeChildren(1, 2) takes rows 1 and 2, and the old rows 3 and 4 become 1 and
    // 2.
    const QList<EncryptedFileSystemNode*> taken = m_children.mid(first, count);
    m_children.remove(first, taken.size());
    for (EncryptedFileSystemNode* node : taken)
        node->m_row = -1;
    for (int row = first; row < m_children.size(); ++row)
        m_children.at(row)->m_row = row;
    return taken;
}

void EncryptedFileSystemNode::ClearChildren()
{
    // The list is moved out before deletion, so this node already has no children while each
    // child's destructor clears its own subtree.
    const QList<EncryptedFileSystemNode*> children = std::move(m_children);
    m_children.clear();
    qDeleteAll(children);
    // Marked unpopulated, so the children can be loaded again.
    m_populated = false;
}

void EncryptedFileSystemNode::SetIconProvider(QAbstractFileIconProvider* provider)
{
    m_iconProvider = provider;
    // Only the direct children are updated; grandchildren keep the provider they had.
    for (EncryptedFileSystemNode* child : std::as_const(m_children))
        child->m_iconProvider = provider;
}

QString EncryptedFileSystemNode::GetName() const
{
    if (!m_parent)
        return QStringLiteral("Encrypted");
    return QString::fromStdWString(m_item.GetName());
}

QString EncryptedFileSystemNode::GetDisplayPath() const
{
    // This recurses up to the root. Example: item b in folder a gives "Encrypted/a/b".
    return m_parent ? m_parent->GetDisplayPath() + QLatin1Char('/') + GetName() : GetName();
}

QString EncryptedFileSystemNode::GetDiskName() const
{
    if (!m_parent)
        return GetStoreRoot();
    return QString::fromStdWString(m_item.ItemFileName());
}

QString EncryptedFileSystemNode::GetDiskPath() const
{
    // The same walk with the store root and the items' file names, which can differ from the
    // display names.
    return m_parent ? m_parent->GetDiskPath() + QLatin1Char('/') + GetDiskName() : GetDiskName();
}

QString EncryptedFileSystemNode::GetTypeName() const
{
    return IsDirectory() ? QCoreApplication::translate("EncryptedFileSystemNode", "Directory")
                         : QCoreApplication::translate("EncryptedFileSystemNode", "File");
}

qint64 EncryptedFileSystemNode::GetSize() const
{
    return QFileInfo(GetDiskPath()).size();
}

QDateTime EncryptedFileSystemNode::GetLastModified() const
{
    return QFileInfo(GetDiskPath()).lastModified();
}

QFile::Permissions EncryptedFileSystemNode::GetPermissions() const
{
    return QFileInfo(GetDiskPath()).permissions();
}

bool EncryptedFileSystemNode::IsReadable() const
{
    return QFileInfo(GetDiskPath()).isReadable();
}

bool EncryptedFileSystemNode::IsWritable() const
{
    return QFileInfo(GetDiskPath()).isWritable();
}

QIcon EncryptedFileSystemNode::GetIcon() const
{
    if (!m_parent)
        return QIcon(QStringLiteral(":/Images/EncryptedFileSystemIcon.png"));
    if (!m_iconProvider)
        return QIcon();
    return m_iconProvider->icon(IsDirectory() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

bool EncryptedFileSystemNode::operator==(const EncryptedFileSystemNode& other) const
{
    return IsDirectory() == other.IsDirectory() && m_item.GetName() == other.m_item.GetName();
}

bool EncryptedFileSystemNode::operator<(const EncryptedFileSystemNode& other) const
{
    // Kinds differ: the directory sorts first, so directory "z" comes before file "a".
    if (IsDirectory() != other.IsDirectory())
        return IsDirectory();
    return QString::fromStdWString(m_item.GetName()) < QString::fromStdWString(other.m_item.GetName());
}

} // namespace vora::vaultora
