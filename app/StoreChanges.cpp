/*
 * Keeps an ordered list of store folder paths, each once and without a trailing separator, and
 * relays each one in that order as a signal from a single process-wide announcer.
 */
#include "app/StoreChanges.h"

#include "util/Paths.h"

namespace vora::vaultora {

void StoreChanges::Add(const QString& folder)
{
    // Normalising first makes "/a/b/" and "/a/b" one entry; a path that is or becomes empty is
    // dropped.
    const QString path = util::WithoutTrailingSeparator(folder);
    if (!path.isEmpty() && !m_folders.contains(path))
        m_folders.append(path);
}

void StoreChanges::Add(const StoreChanges& other)
{
    for (const QString& folder : other.m_folders)
        Add(folder);
}

bool StoreChanges::Contains(const QString& folder) const
{
    return m_folders.contains(util::WithoutTrailingSeparator(folder));
}

StoreChangeAnnouncer& StoreChangeAnnouncer::Instance()
{
    static StoreChangeAnnouncer announcer;
    return announcer;
}

void StoreChangeAnnouncer::Announce(const StoreChanges& changes)
{
    for (const QString& folder : changes.Folders())
        emit StoreFolderChanged(folder);
}

} // namespace vora::vaultora
