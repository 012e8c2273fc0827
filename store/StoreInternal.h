#pragma once

// What the files of the store operations share; nothing outside store/ includes it.

#include "store/StoreOperations.h"
#include "util/Entries.h"
#include "util/FileSystem.h"

#include <QDateTime>

#include <algorithm>
#include <cwchar>
#include <string>

namespace vora::vaultora {

inline bool IsNoSpace(HRESULT hr)
{
    return hr == E_DISK_FULL || hr == E_NO_SPACE || hr == E_NOT_ENOUGH_SPACE;
}

// A full device reaches callers as E_NOT_ENOUGH_SPACE, whichever form it arrived in. Applied once where a status
// leaves the store (a public function's result, a failed source reported to a copy context); inside, statuses
// travel as they came.
inline HRESULT MapNoSpace(HRESULT hr)
{
    return IsNoSpace(hr) ? E_NOT_ENOUGH_SPACE : hr;
}

// Inside the store nothing is reached through a link: a link where a folder should be is a tampered store.
inline bool IsLink(const std::wstring& path)
{
    return util::EntryKindOf(path) == util::EntryKind::Link;
}

// A whole-second write time as the store keeps it.
inline std::uint64_t StoreTimeOf(time_t seconds)
{
    util::_FILETIME time {};
    util::TimeTToFileTime(seconds, &time);
    return util::FileTimeToTicks(time);
}

// Sets the record's name, cut to what it holds.
inline void SetRecordName(FileInfoRecord& record, const std::wstring& name)
{
    const std::size_t n = std::min<std::size_t>(name.size(), std::size(record.name) - 1);
    std::wmemcpy(record.name, name.data(), n);
    record.name[n] = L'\0';
}

} // namespace vora::vaultora
