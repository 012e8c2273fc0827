// ApplicationPropertyBag reads over an arbitrary record area held in a real file.
#include "crypt/ApplicationPropertyBag.h"
#include "crypt/FileStream.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string g_narrowPath;

void RemoveTempFile()
{
    std::remove(g_narrowPath.c_str());
}

std::wstring TempPath()
{
    g_narrowPath = "/dev/shm/fuzz_propertybag_" + std::to_string(::getpid());
    std::atexit(RemoveTempFile);
    return std::wstring(g_narrowPath.begin(), g_narrowPath.end());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::wstring path = TempPath();
    const std::string narrow(path.begin(), path.end());
    FILE* file = std::fopen(narrow.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        std::abort();
    std::fclose(file);

    auto* stream = new vora::vaultora::FileStream;
    if (FAILED(stream->Open(path.c_str(), 0)))
        std::abort();
    vora::vaultora::ApplicationPropertyBag bag;
    bag.Initialize(stream, 0, 512, 50);
    for (std::uint32_t index = 0; index < 50; ++index) {
        std::uint8_t buffer[500];
        std::uint32_t length = index % 2 ? sizeof(buffer) : 16;
        const HRESULT hr = bag.ReadProperty(index, &length, buffer);
        if (SUCCEEDED(hr) && length > 500)
            std::abort();
    }
    int value = 0;
    bag.ReadIntProperty(0, &value);
    std::wstring text;
    bag.ReadStringProperty(2, &text);
    if (text.size() > 125)
        std::abort();
    stream->Release();
    return 0;
}
