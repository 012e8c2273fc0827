#pragma once

#include "app/StoreChanges.h"
#include "store/StoreOperations.h"
#include "util/StatusCodes.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vora::util {
class IProgressDlg;
}

namespace vora::vaultora {

// What a progress dialog says while a job deletes.
extern const char kDeletingText[];

// A store item that left the store: its display path below the store root, and whether it was a folder.
struct StoreItemLeft
{
    QString displayPath;
    bool folder = false;
};

// What a store-changing job leaves the windows to follow once it has ended: the folders whose listings it changed,
// and the items that left the store, whose opened copies must not be written back into it.
struct StoreJobEffects
{
    StoreChanges changes;
    std::vector<StoreItemLeft> left;

    void Add(const StoreJobEffects& other);
};

// The end of every store-changing job, on the GUI thread once the job has ended: the opened copies of the items that
// left the store go, then the folders it changed are announced, once.
void EndStoreJob(const StoreJobEffects& effects);

// The store items a job deletes, through the store's deletion (an item leaves its saved listing before its content
// goes): the originals of a move once their copies are on the disk, or the items the user deleted. An item recorded
// with the look taken when it was copied goes only while it is still that item (IsSameStoreItem): its number may
// hold another item by then, which nobody moved. Used by the job's thread.
class MovedStoreItems
{
public:
    // An item to delete as it is now.
    void Add(const std::wstring& path);
    // An item to delete only while it is still the item seen.
    void Add(const std::wstring& path, const StoreItemSeen& seen);
    bool IsEmpty() const { return m_items.empty(); }
    std::size_t Size() const { return m_items.size(); }

    enum class OnFailure { GoOn, Stop };
    // Deletes the items in order. dialog (may be null) is handed to the store's deletion, and a cancel there keeps
    // the items not reached yet. S_OK, or the first failure (E_REQUEST_ABORTED for a cancel).
    HRESULT Remove(util::IProgressDlg* dialog, OnFailure onFailure);

    // Set by Remove: the folders it changed and the items that are no longer in the store (also those that left it
    // before, or whose deletion failed after their listing went).
    const StoreJobEffects& Effects() const { return m_effects; }
    // The position of the item whose deletion failed first; Size() when none failed.
    std::size_t FailedAt() const { return m_failedAt; }
    // An item that was still the item seen could not be deleted. One that changed since stays without a failure.
    bool Failed() const { return m_failedAt < m_items.size(); }

private:
    struct Item
    {
        std::wstring path;
        std::optional<StoreItemSeen> seen;
    };

    std::vector<Item> m_items;
    StoreJobEffects m_effects;
    std::size_t m_failedAt = 0;
};

} // namespace vora::vaultora
