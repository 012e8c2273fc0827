#pragma once

#include "transfer/MovedStoreItems.h"

#include <cstddef>
#include <string>
#include <vector>

class QWidget;

namespace vora::vaultora {

// How a deletion of store items ended. Its changes to the store have been handed on (EndStoreJob) by then.
struct StoreDeleteOutcome
{
    int code = 0;
    bool cancelled = false;
    // The position of the item whose deletion failed and stopped the job; the number of items when none did.
    std::size_t failedAt = 0;
    StoreJobEffects effects;

    bool Succeeded() const { return !cancelled && code >= 0; }
};

// Deletes store items (by their on-disk paths) in order, on a thread of its own under a progress dialog over
// parent, stopping at the first that fails or at a cancel. Then the opened copies of every item the store no longer
// lists go, also when the job stopped halfway (a later write-back would store them again), and the folders whose
// listings it changed are announced. The dialog says what the job does; the caller says why it stopped.
StoreDeleteOutcome DeleteStoreItems(QWidget* parent, const std::vector<std::wstring>& paths);

} // namespace vora::vaultora
