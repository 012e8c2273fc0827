/*
 * Deletes the store items that a job moved or removed, and collects what the GUI thread must
 * follow once the job ends. Remove looks at every item before deleting anything. It skips an item
 * whose recorded look no longer matches, marks parent folders as changed, and afterwards lists
 * each item the store no longer holds. EndStoreJob then drops opened copies of those items and
 * announces the changed folders in one call.
 */
#include "transfer/MovedStoreItems.h"

#include "app/Application.h"
#include "app/LaunchedFiles.h"
#include "util/Progress.h"

#include <QtGlobal>

namespace vora::vaultora {

const char kDeletingText[] = QT_TRANSLATE_NOOP("MainPrj", "Deleting ...");

// Joins another job's effects onto these; left items are appended as they are, duplicates
// included.
void StoreJobEffects::Add(const StoreJobEffects& other)
{
    changes.Add(other.changes);
    left.insert(left.end(), other.left.begin(), other.left.end());
}

void EndStoreJob(const StoreJobEffects& effects)
{
    if (Application* application = Application::Instance()) {
        for (const StoreItemLeft& item : effects.left)
            application->GetLaunchedFiles().RemoveCopiesOf(item.displayPath, item.folder);
    }
    StoreChangeAnnouncer::Instance().Announce(effects.changes);
}

void MovedStoreItems::Add(const std::wstring& path)
{
    m_items.push_back({path, std::nullopt});
}

void MovedStoreItems::Add(const std::wstring& path, const StoreItemSeen& seen)
{
    m_items.push_back({path, seen});
}

HRESULT MovedStoreItems::Remove(util::IProgressDlg* dialog, OnFailure onFailure)
{
    m_effects = StoreJobEffects();
    // Starting at Size() keeps Failed() false until a deletion fails; the effects are reset so a
    // later Remove reports only its own run.
    m_failedAt = m_items.size();
    std::vector<std::wstring> paths;
    for (const Item& item : m_items)
        paths.push_back(item.path);
    // Taken before anything goes: a listing names its items only until they are deleted.
    const SeenStoreItems before = LookAtStoreItems(paths);
    const std::map<std::wstring, std::wstring> displayPaths = DisplayPathsOf(paths);

    HRESULT result = S_OK;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const Item& item = m_items[i];
        // A cancel keeps the items not reached yet.
        if (util::IsCancelRequested(dialog)) {
            result = E_REQUEST_ABORTED;
            break;
        }
        const auto now = before.find(item.path);
        // A changed or vanished item is skipped without counting as a failure.
        if (item.seen && (now == before.end() || !IsSameStoreItem(now->second, *item.seen)))
            continue;
        // The parent is the path up to the last '/': "a/b/c" marks "a/b" changed; a path without
        // '/' marks nothing.
        const std::size_t slash = item.path.rfind(L'/');
        if (slash != std::wstring::npos)
            m_effects.changes.Add(QString::fromStdWString(item.path.substr(0, slash)));
        const HRESULT hr = DeleteStoreItem(item.path.c_str(), dialog);
        if (SUCCEEDED(hr))
            continue;
        // Only the first failure sets m_failedAt and the result; with GoOn the later items are
        // still tried.
        if (!Failed()) {
            m_failedAt = i;
            result = hr;
        }
        if (onFailure == OnFailure::Stop)
            break;
    }
    // Whatever the store no longer lists has left it, also an item whose content could not go after its listing did.
    for (const Item& item : m_items) {
        const auto shown = displayPaths.find(item.path);
        // Needs a display path, and the store must no longer list the item, whether this run
        // deleted it or it had left before.
        if (shown == displayPaths.end() || !IsUnlistedStorePath(item.path.c_str()))
            continue;
        const auto look = before.find(item.path);
        // Taken from the look made before deleting, since the entry may be gone now.
        const bool folder = look != before.end() && look->second.look.kind == util::EntryKind::Folder;
        m_effects.left.push_back({QString::fromStdWString(shown->second), folder});
    }
    return result;
}

} // namespace vora::vaultora
