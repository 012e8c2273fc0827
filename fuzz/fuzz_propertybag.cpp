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

// A stream over the input file, opened anew for each reader.
vora::vaultora::FileStream* OpenInput(const std::wstring& path)
{
    auto* stream = new vora::vaultora::FileStream;
    if (FAILED(stream->Open(path.c_str(), 0)))
        std::abort();
    return stream;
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

    // The record loop reads past the end of any input libFuzzer makes (4 KiB at most by default, eight records),
    // and a read past the end leaves the stream failed for every later seek: the integer and string readers get
    // streams of their own, or they would never see a record.
    vora::vaultora::FileStream* stream = OpenInput(path);
    vora::vaultora::ApplicationPropertyBag bag;
    bag.Initialize(stream, 0, 512, 50);
    for (std::uint32_t index = 0; index < 50; ++index) {
        std::uint8_t buffer[500];
        std::uint32_t length = index % 2 ? sizeof(buffer) : 16;
        const HRESULT hr = bag.ReadProperty(index, &length, buffer);
        if (SUCCEEDED(hr) && length > 500)
            std::abort();
    }
    stream->Release();

    stream = OpenInput(path);
    bag.Initialize(stream, 0, 512, 50);
    int value = 0;
    bag.ReadIntProperty(0, &value);
    stream->Release();

    stream = OpenInput(path);
    bag.Initialize(stream, 0, 512, 50);
    std::wstring text;
    bag.ReadStringProperty(2, &text);
    if (text.size() > 125)
        std::abort();
    stream->Release();
    return 0;
}
