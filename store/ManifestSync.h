#pragma once

#include "util/StatusCodes.h"

#include <string>
#include <vector>

namespace vora::vaultora {

// Brings a store folder's manifest in line with the numbered entries on disk: items whose entry is gone are
// dropped, entries that no item lists get an item (named from the encrypted file's header, or by their number
// for a folder) and are renamed to its id.
class ManifestSync
{
public:
    struct IdNamePair
    {
        std::wstring id; // the entry's decimal name
        std::wstring name;
        bool isDirectory = false;
    };

    // Names ignoring case; ties by id, so the order is total.
    struct NameComparator
    {
        bool operator()(const IdNamePair& a, const IdNamePair& b) const;
    };

    // The records of a that b lacks and those of b that a lacks. An entry and an item are the same record when
    // id and kind agree: the name of an entry (its header's) need not be the display name.
    static void CompareSequences(const std::vector<IdNamePair>& a, const std::vector<IdNamePair>& b,
                                 std::vector<IdNamePair>* onlyInA, std::vector<IdNamePair>* onlyInB);

    // S_OK when nothing had to change, S_FALSE after a successful save, or a failure.
    static HRESULT Synchronize(const wchar_t* storeFolder);
};

} // namespace vora::vaultora
