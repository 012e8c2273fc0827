// SecurityParameters::Unlock over arbitrary security records, with the password of the seed records.
#include "crypt/SecurityParameters.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // "Fixture pass 1" as UTF-16LE code units.
    static const char16_t password[] = u"Fixture pass 1";
    const std::vector<std::uint8_t> record(data, data + size);
    vora::crypt::SecurityParameters parameters;
    const HRESULT hr
        = parameters.Unlock(password, (sizeof(password) / 2 - 1) * 2, record.empty() ? nullptr : record.data(),
                            static_cast<std::uint32_t>(record.size()));
    if (SUCCEEDED(hr) != (parameters.GetMasterKey() != nullptr))
        std::abort();
    if (SUCCEEDED(hr) && !parameters.VerifyPassword(password, (sizeof(password) / 2 - 1) * 2))
        std::abort();
    return 0;
}
