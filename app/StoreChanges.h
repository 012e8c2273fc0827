#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace vora::vaultora {

// The store folders, by their on-disk paths, whose listings a job changed: what every store-changing job (a copy or
// move in, out or within the store, a delete, a write-back) returns once it has ended. A folder named here may have
// changed below as well (a folder copied into one of the same name): whoever shows it reads its loaded subfolders
// again too.
class StoreChanges
{
public:
    // Each folder is kept once, without a trailing separator.
    void Add(const QString& folder);
    void Add(const StoreChanges& other);
    bool IsEmpty() const { return m_folders.isEmpty(); }
    bool Contains(const QString& folder) const;
    // In the order they were first added.
    const QStringList& Folders() const { return m_folders; }

private:
    QStringList m_folders;
};

// The one place that tells the windows what a job changed in the store. Each job's runner hands it the job's changes
// once the job has ended, on the GUI thread; the store panel follows its signal, once per folder.
class StoreChangeAnnouncer : public QObject
{
    Q_OBJECT

public:
    static StoreChangeAnnouncer& Instance();

    void Announce(const StoreChanges& changes);

Q_SIGNALS:
    void StoreFolderChanged(const QString& folder);

private:
    StoreChangeAnnouncer() = default;
};

} // namespace vora::vaultora
