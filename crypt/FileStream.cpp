#include "crypt/FileStream.h"

#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/WideString.h"

#include <unistd.h>

#include <locale>
#include <vector>

namespace vora::vaultora {

namespace {

constexpr std::uint32_t CreateBlockLength = 4096;

} // namespace

FileStream::FileStream() = default;

FileStream::~FileStream()
{
    if (m_stream.is_open())
        m_stream.close();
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
        std::ofstream create(narrow, std::ios::binary | std::ios::out | std::ios::trunc);
        const std::vector<char> zeros(CreateBlockLength, 0);
        std::uint32_t left = size;
        while (create && left > 0) {
            const std::uint32_t n = left < CreateBlockLength ? left : CreateBlockLength;
            if (!create.write(zeros.data(), n))
                break;
            left -= n;
        }
        create.close();
    }
    // A second Open replaces the first file instead of leaving the stream failed.
    if (m_stream.is_open())
        m_stream.close();
    m_stream.clear();
    m_stream.open(narrow, std::ios::binary | std::ios::in | std::ios::out);
    if (!m_stream.is_open())
        return E_FAIL;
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

HRESULT FileStream::Read(void* buffer, std::uint32_t length, std::uint32_t* bytesRead)
{
    if (bytesRead)
        *bytesRead = 0;
    if (!m_stream.is_open() || (buffer == nullptr && length > 0))
        return E_STREAM_READ_FAILED;
    m_stream.read(static_cast<char*>(buffer), length);
    const auto got = static_cast<std::uint32_t>(m_stream.gcount());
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
    if (!m_stream.is_open() || (buffer == nullptr && length > 0))
        return E_STREAM_WRITE_FAILED;
    m_stream.write(static_cast<const char*>(buffer), length);
    const std::uint32_t count = m_stream.bad() || m_stream.fail() ? 0 : length;
    if (bytesWritten) {
        *bytesWritten = count;
        return S_OK;
    }
    return count == length ? S_OK : E_STREAM_WRITE_FAILED;
}

HRESULT FileStream::Seek(std::int64_t offset, std::uint32_t origin, std::uint64_t* newPosition)
{
    std::ios::seekdir direction = std::ios::cur;
    if (origin == STREAM_SEEK_SET)
        direction = std::ios::beg;
    else if (origin == STREAM_SEEK_END)
        direction = std::ios::end;
    // Files below 4 GiB: the low half of the offset, unsigned.
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(offset) & 0xFFFFFFFFu);
    m_stream.seekg(static_cast<std::streamoff>(low), direction);
    // Both positions are the one position of the file buffer: the write position follows to the same absolute
    // place, so that a move from the current position is not made twice.
    if (m_stream.good())
        m_stream.seekp(m_stream.tellg());
    if (!m_stream.good())
        return E_FAIL;
    const std::streamoff readPosition = m_stream.tellg();
    const std::streamoff writePosition = m_stream.tellp();
    if (readPosition < 0 || readPosition != writePosition)
        return E_FAIL;
    if (newPosition) {
        const std::uint64_t high = static_cast<std::uint64_t>(offset) & 0xFFFFFFFF00000000ull;
        *newPosition = high | (static_cast<std::uint64_t>(readPosition) & 0xFFFFFFFFu);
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

HRESULT FileStream::Commit(std::uint32_t)
{
    m_stream.flush();
    return m_stream.good() ? S_OK : E_STREAM_WRITE_FAILED;
}

HRESULT FileStream::Revert()
{
    return E_NOTIMPL;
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
