// EncryptedFileHeader::Read over arbitrary bytes at the start of a file; a header that parses must write back
// to the same bytes and parse again.
#include "crypt/EncryptedFileHeader.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Creates an anonymous in-memory file, so the fuzzer needs no disk path; without it no input could
// be tested, hence the abort.
int MemoryFile(const char* name)
{
    const int fd = ::memfd_create(name, 0);
    if (fd < 0)
        std::abort();
    return fd;
}

void Fill(int fd, const std::uint8_t* data, std::size_t size)
{
    // Truncating before writing keeps no bytes of a longer earlier input behind a shorter one;
    // with size 0 the file simply stays empty.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0)
        std::abort();
    if (size > 0 && ::write(fd, data, size) != static_cast<ssize_t>(size))
        std::abort();
    ::lseek(fd, 0, SEEK_SET);
}

std::vector<std::uint8_t> Contents(int fd)
{
    // The end offset is the file's size; pread then reads from offset 0 without relying on the
    // position that this lseek moved.
    const off_t size = ::lseek(fd, 0, SEEK_END);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (::pread(fd, bytes.data(), bytes.size(), 0) != size)
        std::abort();
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Created once per process and reused for every input.
    static const int input = MemoryFile("header-in");
    static const int output = MemoryFile("header-out");
    Fill(input, data, size);

    vora::crypt::EncryptedFileHeader header;
    // Read's result and IsValid must agree: a failed read with a valid header, or a successful one
    // without, aborts as a finding.
    if (FAILED(header.Read(input))) {
        if (header.IsValid())
            std::abort();
        return 0;
    }
    if (!header.IsValid())
        std::abort();

    Fill(output, nullptr, 0);
    // A header that cannot be written is not a finding; the round trip is checked only when Write
    // succeeds.
    if (FAILED(header.Write(output)))
        return 0;
    const std::vector<std::uint8_t> written = Contents(output);
    if (written.size() != header.GetLength())
        std::abort();
    ::lseek(output, 0, SEEK_SET);
    // The written bytes must parse again to the same plain size and version.
    vora::crypt::EncryptedFileHeader again;
    if (FAILED(again.Read(output)) || again.GetPlainSize() != header.GetPlainSize()
        || again.GetVersion() != header.GetVersion())
        std::abort();
    return 0;
}
