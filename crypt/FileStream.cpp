#include "crypt/FileStream.h"

#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/WideString.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

constexpr std::uint32_t CreateBlockLength = 4096;
// The replacement is copied through a buffer of this size.
constexpr std::uint64_t CopyBlockLength = 64 * 1024;

// All of length bytes at offset; false with errno set.
bool WriteAllAt(int fd, const std::uint8_t* data, std::size_t length, std::uint64_t offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, data, length, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
        offset += static_cast<std::uint64_t>(n);
    }
    return true;
}

} // namespace

FileStream::FileStream() = default;

FileStream::~FileStream() = default;

util::ReplaceBesideWriter::TemporaryName FileStream::TemporaryName()
{
    return util::ReplaceBesideWriter::TemporaryName::Suffix(".new");
}

HRESULT FileStream::Open(const wchar_t* path, std::uint32_t size)
{
    if (path == nullptr || *path == 0)
        return E_INVALIDARG;
    // UTF-8, like every other path of the file layer: the default C++ locale cannot convert non-ASCII names.
    const std::string narrow = vora::util::WidePathToNarrow(path);
    // The file lives on the device: a link there is never followed (nor its target created), and a pipe or device
    // node would block the first read. Either is a tampered device.
    const vora::util::EntryKind kind = vora::util::EntryKindOf(narrow.c_str());
    if (kind != vora::util::EntryKind::Missing && kind != vora::util::EntryKind::File)
        return E_STORE_TAMPERED;
    if (vora::util::PathAccess(path, F_OK) != 0) {
        util::UniqueFd create;
        util::CreateFile(narrow.c_str(), O_WRONLY, 0666, &create);
        const std::vector<std::uint8_t> zeros(CreateBlockLength, 0);
        std::uint64_t offset = 0;
        while (create && offset < size) {
            const std::uint32_t n = std::min<std::uint64_t>(size - offset, CreateBlockLength);
            if (!WriteAllAt(create.Get(), zeros.data(), n, offset))
                break;
            offset += n;
        }
    }
    // A second Open replaces the first file instead of leaving the stream failed.
    m_fd.Reset();
    m_held.clear();
    m_position = 0;
    m_failed = false;
    util::UniqueFd fd;
    if (const int error = util::OpenFile(narrow.c_str(), O_RDWR, &fd))
        return util::IsTamperedEntryError(error) ? E_STORE_TAMPERED : E_FAIL;
    m_fd = std::move(fd);
    m_path = path;
    return S_OK;
}

HRESULT FileStream::QueryInterface(const void*, void**)
{
    return E_NOTIMPL;
}

std::uint32_t FileStream::AddRef()
{
    return static_cast<std::uint32_t>(++m_refCount);
}

std::uint32_t FileStream::Release()
{
    const int count = --m_refCount;
    if (count == 0)
        delete this;
    return static_cast<std::uint32_t>(count);
}

std::uint64_t FileStream::Size() const
{
    struct stat st
    {
    };
    std::uint64_t size = ::fstat(m_fd.Get(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    for (const HeldWrite& write : m_held)
        size = std::max<std::uint64_t>(size, write.offset + write.bytes.size());
    return size;
}

std::int64_t FileStream::ReadAt(std::uint64_t offset, std::uint8_t* buffer, std::uint64_t length) const
{
    struct stat st
    {
    };
    if (::fstat(m_fd.Get(), &st) != 0)
        return -1;
    const auto fileSize = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t size = Size();
    const std::uint64_t count = offset >= size ? 0 : std::min(length, size - offset);
    std::memset(buffer, 0, count);
    // What the held writes extend the file by reads as zeros where none of them lies.
    std::uint64_t done = 0;
    const std::uint64_t fromFile = offset >= fileSize ? 0 : std::min(count, fileSize - offset);
    while (done < fromFile) {
        const ssize_t n = ::pread(m_fd.Get(), buffer + done, fromFile - done, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break; // the file shrank meanwhile
        done += static_cast<std::uint64_t>(n);
    }
    for (const HeldWrite& write : m_held) {
        const std::uint64_t begin = std::max(offset, write.offset);
        const std::uint64_t end = std::min(offset + count, write.offset + write.bytes.size());
        if (begin < end)
            std::memcpy(buffer + (begin - offset), write.bytes.data() + (begin - write.offset), end - begin);
    }
    return static_cast<std::int64_t>(count);
}

HRESULT FileStream::Read(void* buffer, std::uint32_t length, std::uint32_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (!m_fd || (buffer == nullptr && length > 0))
        return E_STREAM_READ_FAILED;
    std::uint32_t got = 0;
    if (!m_failed) {
        const std::int64_t n = ReadAt(m_position, static_cast<std::uint8_t*>(buffer), length);
        got = n > 0 ? static_cast<std::uint32_t>(n) : 0;
        m_position += got;
    }
    if (got < length)
        m_failed = true;
    if (bytesRead) {
        *bytesRead = got;
        return S_OK;
    }
    return got == length ? S_OK : E_STREAM_READ_FAILED;
}

HRESULT FileStream::Write(const void* buffer, std::uint32_t length, std::uint32_t* bytesWritten)
{
    if (bytesWritten)
        *bytesWritten = 0;
    if (!m_fd || (buffer == nullptr && length > 0))
        return E_STREAM_WRITE_FAILED;
    std::uint32_t count = 0;
    if (!m_failed) {
        if (length > 0) {
            const auto* bytes = static_cast<const std::uint8_t*>(buffer);
            m_held.push_back(HeldWrite {m_position, std::vector<std::uint8_t>(bytes, bytes + length)});
        }
        m_position += length;
        count = length;
    }
    if (bytesWritten) {
        *bytesWritten = count;
        return S_OK;
    }
    return count == length ? S_OK : E_STREAM_WRITE_FAILED;
}

HRESULT FileStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition)
{
    if (!m_fd || m_failed)
        return E_FAIL;
    // Files below 4 GiB: the low half of the offset, unsigned.
    const auto low = static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu;
    std::uint64_t base = m_position;
    if (origin == STREAM_SEEK_SET)
        base = 0;
    else if (origin == STREAM_SEEK_END)
        base = Size();
    m_position = base + low;
    if (newPosition) {
        const std::uint64_t high = static_cast<std::uint64_t>(offset) & 0xFFFFFFFF00000000ull;
        *newPosition = high | (m_position & 0xFFFFFFFFu);
    }
    return S_OK;
}

HRESULT FileStream::SetSize(std::uint64_t)
{
    return E_NOTIMPL;
}

HRESULT FileStream::CopyTo(IStream*, std::uint64_t, std::uint64_t*, std::uint64_t*)
{
    return E_NOTIMPL;
}

HRESULT FileStream::Commit(std::uint32_t flags)
{
    if (!m_fd || m_failed)
        return E_STREAM_WRITE_FAILED;
    if (m_held.empty())
        return S_OK;
    // A file that has another name too (a hard link to someone else's file) is never written through: it is
    // replaced whole, which leaves the other name as it was.
    const bool linked = util::LookAtOpenFile(m_fd.Get()).HasOtherNames();
    const HRESULT hr = (flags & STGC_OVERWRITE) && !linked ? CommitInPlace() : CommitByReplacing();
    // Written or not, the file now says what the stream holds.
    m_held.clear();
    return hr;
}

HRESULT FileStream::CommitInPlace()
{
    for (const HeldWrite& write : m_held) {
        if (!WriteAllAt(m_fd.Get(), write.bytes.data(), write.bytes.size(), write.offset))
            return util::StatusFromErrorNumber(util::LastErrorNumber());
    }
    if (const int error = util::DurableSteps::Current().SyncFile(m_fd.Get()))
        return util::StatusFromErrorNumber(error);
    return S_OK;
}

HRESULT FileStream::CommitByReplacing()
{
    struct stat st
    {
    };
    const mode_t mode = ::fstat(m_fd.Get(), &st) == 0 ? (st.st_mode & 0777) : 0600;
    util::ReplaceBesideWriter writer(util::WidePathToNarrow(m_path), TemporaryName());
    // Made readable too: once renamed into place it is the file this stream goes on with.
    util::UniqueFd fd;
    int error = writer.CreateBy(
        [&fd, mode](const std::string& path) { return util::CreateFile(path.c_str(), O_RDWR, mode, &fd); });
    if (error != 0)
        return util::StatusFromErrorNumber(error);
    const std::uint64_t size = Size();
    std::vector<std::uint8_t> block(CopyBlockLength);
    for (std::uint64_t offset = 0; offset < size;) {
        const std::int64_t n = ReadAt(offset, block.data(), block.size());
        if (n <= 0)
            return util::StatusFromErrorNumber(n < 0 ? util::LastErrorNumber() : EIO);
        if (!WriteAllAt(fd.Get(), block.data(), static_cast<std::size_t>(n), offset))
            return util::StatusFromErrorNumber(util::LastErrorNumber());
        offset += static_cast<std::uint64_t>(n);
    }
    error = writer.Commit({.replace = true, .durable = true});
    // Once renamed, the new file is the one under the name, also when the folder's flush failed after it: later
    // writes must go there, not into the file that was replaced.
    if (writer.IsCommitted())
        m_fd = std::move(fd);
    return util::StatusFromErrorNumber(error);
}

HRESULT FileStream::Revert()
{
    m_held.clear();
    return S_OK;
}

HRESULT FileStream::LockRegion(std::uint64_t, std::uint64_t, std::uint32_t)
{
    return E_NOTIMPL;
}

HRESULT FileStream::UnlockRegion(std::uint64_t, std::uint64_t, std::uint32_t)
{
    return E_NOTIMPL;
}

HRESULT FileStream::Stat(STATSTG*, std::uint32_t)
{
    return E_NOTIMPL;
}

HRESULT FileStream::Clone(IStream**)
{
    return E_NOTIMPL;
}

} // namespace vora::vaultora
