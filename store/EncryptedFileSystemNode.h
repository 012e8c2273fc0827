#pragma once

#include "store/FolderManifest.h"

#include <QDateTime>
#include <QFile>
#include <QIcon>
#include <QList>
#include <QString>

class QAbstractFileIconProvider;

namespace vora::vaultora {

// One node of the in-memory tree that mirrors the store: the root, or one manifest entry. It holds a copy of the
// item and its children and asks the file system for the entry's properties on every call.
class EncryptedFileSystemNode
{
public:
    EncryptedFileSystemNode();
    EncryptedFileSystemNode(const FolderManifestItem& item, EncryptedFileSystemNode* parent);
    ~EncryptedFileSystemNode();
    EncryptedFileSystemNode(const EncryptedFileSystemNode&) = delete;
    EncryptedFileSystemNode& operator=(const EncryptedFileSystemNode&) = delete;

    EncryptedFileSystemNode* GetParent() const { return m_parent; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    EncryptedFileSystemNode* GetChild(int row) const;
    QList<EncryptedFileSystemNode*> GetChildren() const { return m_children; }
    // Kept with the node as the list changes: the views ask for it at every parent index.
    int GetRow() const;
    void AppendChild(EncryptedFileSystemNode* node);
    void AppendChildren(const QList<EncryptedFileSystemNode*>& nodes);
    void SetChildren(const QList<EncryptedFileSystemNode*>& children);
    // Hands count children from first on to the caller, who deletes them; they keep their parent for the paths
    // asked while their removal is announced.
    QList<EncryptedFileSystemNode*> TakeChildren(int first, int count);
    void ClearChildren();
    bool IsPopulated() const { return m_populated; }
    void SetPopulated(bool populated) { m_populated = populated; }
    // This node and its direct children; the provider is not owned.
    void SetIconProvider(QAbstractFileIconProvider* provider);

    const FolderManifestItem& GetItem() const { return m_item; }
    // The entry's record as its folder lists it now (a write-back gives a stored file a new time).
    void SetItem(const FolderManifestItem& item) { m_item = item; }
    bool IsDirectory() const { return m_item.IsDirectory(); }
    bool IsFile() const { return !m_item.IsDirectory(); }
    QString GetName() const;
    QString GetDisplayPath() const;
    QString GetDiskName() const;
    QString GetDiskPath() const;
    QString GetTypeName() const;
    static bool IsCaseSensitive() { return true; }

    qint64 GetSize() const;
    QDateTime GetLastModified() const;
    QFile::Permissions GetPermissions() const;
    bool IsReadable() const;
    bool IsWritable() const;

    QIcon GetIcon() const;

    bool operator==(const EncryptedFileSystemNode& other) const;
    bool operator!=(const EncryptedFileSystemNode& other) const { return !(*this == other); }
    bool operator<(const EncryptedFileSystemNode& other) const;
    bool operator<=(const EncryptedFileSystemNode& other) const { return *this < other || *this == other; }
    bool operator>(const EncryptedFileSystemNode& other) const { return !(*this <= other); }
    bool operator>=(const EncryptedFileSystemNode& other) const { return !(*this < other); }

private:
    FolderManifestItem m_item;
    EncryptedFileSystemNode* m_parent = nullptr;
    QList<EncryptedFileSystemNode*> m_children;
    // The position in the parent's list; -1 while in none.
    int m_row = -1;
    bool m_populated = false;
    QAbstractFileIconProvider* m_iconProvider = nullptr;
};

} // namespace vora::vaultora
