// Decrypted manifest text is device data: parse it whole, then check that what was read writes back and reads
// again to the same items.
#include "store/FolderManifest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using vora::vaultora::FolderManifest;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FolderManifest::Items items;
    FolderManifest::ParseItems(reinterpret_cast<const char*>(data), size, &items);

    const std::string text = FolderManifest::SerializeItems(items);
    FolderManifest::Items again;
    if (FolderManifest::ParseItems(text.data(), text.size(), &again) != S_FALSE || again.size() != items.size())
        std::abort();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (again[i].GetId() != items[i].GetId() || again[i].GetTime() != items[i].GetTime()
            || again[i].IsDirectory() != items[i].IsDirectory() || again[i].GetName() != items[i].GetName())
            std::abort();
    }
    return 0;
}
