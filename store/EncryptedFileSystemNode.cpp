#include "store/EncryptedFileSystemNode.h"

#include "store/StoreHost.h"

#include <QAbstractFileIconProvider>
#include <QCoreApplication>
#include <QFileInfo>

namespace vora::vaultora {

EncryptedFileSystemNode::EncryptedFileSystemNode() = default;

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
    if (row < 0 || row >= m_children.size())
        return nullptr;
    return m_children.at(row);
}

int EncryptedFileSystemNode::GetRow() const
{
    if (!m_parent)
        return 0;
    return static_cast<int>(m_parent->m_children.indexOf(const_cast<EncryptedFileSystemNode*>(this)));
}

void EncryptedFileSystemNode::AppendChild(EncryptedFileSystemNode* node)
{
    m_children.append(node);
    m_populated = true;
}

void EncryptedFileSystemNode::SetChildren(const QList<EncryptedFileSystemNode*>& children)
{
    m_children = children;
    m_populated = true;
}

void EncryptedFileSystemNode::ClearChildren()
{
    const QList<EncryptedFileSystemNode*> children = std::move(m_children);
    m_children.clear();
    qDeleteAll(children);
    m_populated = false;
}

void EncryptedFileSystemNode::SetIconProvider(QAbstractFileIconProvider* provider)
{
    m_iconProvider = provider;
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
    if (IsDirectory() != other.IsDirectory())
        return IsDirectory();
    return QString::fromStdWString(m_item.GetName()) < QString::fromStdWString(other.m_item.GetName());
}

} // namespace vora::vaultora
