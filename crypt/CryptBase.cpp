#include "crypt/CryptBase.h"

#include "crypt/EncryptedFileHeader.h"
#include "util/FileSystem.h"
#include "util/Platform.h"
#include "util/WideString.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>

namespace vora::crypt {

using namespace vora::util;

namespace {

constexpr HRESULT StatusAccessDenied = MakeStatus(0x80070000u | EACCES);
constexpr HRESULT StatusSharingViolation = MakeStatus(0x80070020u);
constexpr int OpenRetries = 5;
constexpr unsigned RetryDelayMicroseconds = 200000;

HRESULT LastErrorStatus()
{
    return StatusFromErrorCode(GetLastErrorCode());
}

// The header writer's form: a last error that is not positive is passed unchanged.
HRESULT LastErrorStatusSigned()
{
    const auto error = static_cast<std::int32_t>(GetLastErrorCode());
    if (error <= 0)
        return error;
    return MakeStatus(0x80070000u | (static_cast<std::uint32_t>(error) & 0xFFFFu));
}

// Zeroed before release: the working buffer holds plain text.
struct WipedBuffer
{
    explicit WipedBuffer(std::size_t n)
        : size(n)
        , data(new (std::nothrow) std::uint8_t[n])
    {
    }
    ~WipedBuffer()
    {
        if (data) {
            volatile std::uint8_t* p = data;
            for (std::size_t i = 0; i < size; ++i)
                p[i] = 0;
            delete[] data;
        }
    }
    WipedBuffer(const WipedBuffer&) = delete;
    WipedBuffer& operator=(const WipedBuffer&) = delete;
    std::size_t size;
    std::uint8_t* data;
};

void Wipe(void* data, std::size_t size)
{
    volatile auto* p = static_cast<volatile std::uint8_t*>(data);
    for (std::size_t i = 0; i < size; ++i)
        p[i] = 0;
}

// Reads until count bytes arrived or the file ended, so that only the true end of the file makes a short chunk.
bool ReadChunk(int fd, std::uint8_t* buffer, std::uint32_t count, std::uint32_t* got)
{
    *got = 0;
    while (*got < count) {
        std::uint32_t n = 0;
        if (!ReadFromFile(fd, buffer + *got, count - *got, &n))
            return false;
        if (n == 0)
            break;
        *got += n;
    }
    return true;
}

// Opens a destination for writing; when access is denied, resets its attributes and retries, waiting while the
// file is locked by another process.
HRESULT OpenDestination(const wchar_t* path, int reserved, int* fd, std::uint32_t* attributes)
{
    *attributes = EncryptedFileHeader::AttributeNormal;
    *fd = OpenForWrite(path, reserved);
    if (*fd >= 0)
        return S_OK;
    HRESULT hr = LastErrorStatus();
    if (hr != StatusAccessDenied)
        return hr;
    const std::uint32_t current = GetPathAttributes(path);
    *attributes = current == kInvalidPathAttributes ? EncryptedFileHeader::AttributeNormal : current;
    for (int attempt = 0; attempt < OpenRetries; ++attempt) {
        SetPathAttributes(path, EncryptedFileHeader::AttributeNormal);
        *fd = OpenForWrite(path, reserved);
        if (*fd >= 0)
            return S_OK;
        hr = LastErrorStatus();
        if (hr != StatusSharingViolation)
            return hr;
        SleepMicroseconds(RetryDelayMicroseconds);
    }
    return hr;
}

// Writes one chunk, on a helper thread when asked, while the caller reads and transforms the next one. The CBC
// chain is serial, so overlapping the I/O with it is what keeps the file loop near the cipher's own speed. The
// thread starts with the first asynchronous write and serves the whole operation.
class ChunkWriter
{
public:
    explicit ChunkWriter(int fd)
        : m_fd(fd)
    {
    }
    ~ChunkWriter()
    {
        if (m_thread.joinable()) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_stop = true;
            }
            m_wake.notify_all();
            m_thread.join();
        }
    }
    ChunkWriter(const ChunkWriter&) = delete;
    ChunkWriter& operator=(const ChunkWriter&) = delete;

    bool IsPending() const { return m_pending; }

    // The data must stay untouched until Finish.
    void Start(const std::uint8_t* data, std::uint32_t count, bool async)
    {
        m_pending = true;
        if (async && StartThread()) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                m_data = data;
                m_count = count;
                m_queued = true;
            }
            m_wake.notify_all();
            return;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        Write(data, count);
    }

    HRESULT Finish(std::uint32_t* written)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_wake.wait(lock, [this] { return !m_queued; });
        m_pending = false;
        *written = m_written;
        return m_error == 0 ? S_OK : StatusFromErrorCode(m_error);
    }

private:
    bool StartThread()
    {
        if (m_thread.joinable())
            return true;
        try {
            m_thread = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false; // no thread to spare: write on the caller's thread
        }
        return true;
    }

    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_queued || m_stop; });
            if (m_stop)
                return;
            const std::uint8_t* data = m_data;
            const std::uint32_t count = m_count;
            lock.unlock();
            std::uint32_t written = 0;
            std::uint32_t error = 0;
            if (count > 0 && !WriteToFile(m_fd, data, count, &written))
                error = GetLastErrorCode() != 0 ? GetLastErrorCode() : static_cast<std::uint32_t>(EIO);
            lock.lock();
            m_written = written;
            m_error = error;
            m_queued = false;
            m_wake.notify_all();
        }
    }

    // Called with the mutex held.
    void Write(const std::uint8_t* data, std::uint32_t count)
    {
        m_written = 0;
        m_error = 0;
        if (count > 0 && !WriteToFile(m_fd, data, count, &m_written))
            m_error = GetLastErrorCode() != 0 ? GetLastErrorCode() : static_cast<std::uint32_t>(EIO);
    }

    int m_fd;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_pending = false; // touched by the caller's thread only
    bool m_queued = false;
    bool m_stop = false;
    const std::uint8_t* m_data = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_written = 0;
    std::uint32_t m_error = 0;
};

std::wstring BaseName(const wchar_t* path)
{
    const wchar_t* slash = std::wcsrchr(path, L'/');
    return slash ? std::wstring(slash + 1) : std::wstring();
}

} // namespace

CryptBase::CryptBase()
{
    m_versions[CryptAlgorithmAes256] = 4;
    m_versions[CryptAlgorithmAes128] = 5;
}

CryptBase::~CryptBase()
{
    m_versions.clear();
}

int CryptBase::AddRef()
{
    return ++m_refCount;
}

int CryptBase::Release()
{
    const int count = --m_refCount;
    if (count == 0)
        delete this;
    return count;
}

std::uint16_t CryptBase::VersionForAlgorithm(CryptAlgorithm algorithm) const
{
    const auto it = m_versions.find(algorithm);
    return it == m_versions.end() ? 0 : it->second;
}

HRESULT CryptBase::BeginEncrypt(KeyBlob*, std::uint32_t* blobLength, std::uint32_t)
{
    if (blobLength)
        *blobLength = 0;
    return S_OK;
}

HRESULT CryptBase::BeginDecrypt(const KeyBlob*, std::uint32_t)
{
    return S_OK;
}

HRESULT CryptBase::EndEncrypt()
{
    return S_OK;
}

HRESULT CryptBase::EndDecrypt()
{
    return S_OK;
}

HRESULT CryptBase::EncryptFile(const wchar_t* sourcePath, const wchar_t* destinationPath,
                               CryptProgressCallback callback, void* userData, int reserved)
{
    return RunFileLoop(sourcePath, destinationPath, callback, userData, reserved, true);
}

HRESULT CryptBase::DecryptFile(const wchar_t* sourcePath, const wchar_t* destinationPath,
                               CryptProgressCallback callback, void* userData, int reserved)
{
    return RunFileLoop(sourcePath, destinationPath, callback, userData, reserved, false);
}

HRESULT CryptBase::RunFileLoop(const wchar_t* sourcePath, const wchar_t* destinationPath,
                               CryptProgressCallback callback, void* userData, int reserved, bool encrypt)
{
    if (sourcePath == nullptr || destinationPath == nullptr || *sourcePath == 0 || *destinationPath == 0) {
        if (callback) {
            callback(0, 0, CryptPhaseStart, userData);
            callback(0, 0, CryptPhaseEnd, userData);
        }
        return E_INVALIDARG;
    }

    HRESULT hr = S_OK;
    std::uint64_t total = 0;
    int source = OpenForRead(sourcePath);
    int destination = -1;
    bool destinationOpened = false;
    std::uint32_t attributes = EncryptedFileHeader::AttributeNormal;
    if (source < 0) {
        hr = LastErrorStatus();
    } else {
        if (!GetOpenFileSize(source, &total)) {
            hr = LastErrorStatus();
            total = 0;
        }
        if (SUCCEEDED(hr)) {
            hr = OpenDestination(destinationPath, reserved, &destination, &attributes);
            destinationOpened = destination >= 0;
        }
    }

    const std::uint32_t chunk = GetChunkLength();
    const std::uint32_t capacity = chunk + m_blockLength;
    std::unique_ptr<WipedBuffer> buffer;
    if (SUCCEEDED(hr)) {
        // Two chunk slots: one is written while the next is read and run through the cipher.
        buffer = std::make_unique<WipedBuffer>(2 * static_cast<std::size_t>(capacity));
        if (buffer->data == nullptr)
            hr = E_OUTOFMEMORY;
    }

    if (callback)
        callback(total, 0, CryptPhaseStart, userData);

    EncryptedFileHeader header;
    bool begun = false;
    if (SUCCEEDED(hr)) {
        if (encrypt) {
            std::uint8_t blob[BlobBufferLength] = {};
            std::uint32_t blobLength = 0;
            hr = BeginEncrypt(KeyBlob::At(blob), &blobLength, sizeof(blob));
            begun = SUCCEEDED(hr);
            if (begun) {
                const std::wstring name = BaseName(sourcePath);
                const Utf16String units = WideToUtf16(name);
                std::uint8_t nameBuffer[NameBufferLength] = {};
                std::uint32_t nameLength
                    = static_cast<std::uint32_t>(std::min<std::size_t>(units.size() * 2, NameBufferLength));
                for (std::uint32_t i = 0; i < nameLength / 2; ++i) {
                    nameBuffer[2 * i] = static_cast<std::uint8_t>(units[i] & 0xFF);
                    nameBuffer[2 * i + 1] = static_cast<std::uint8_t>(units[i] >> 8);
                }
                if (nameLength > 0)
                    hr = EncryptBlock(nameBuffer, &nameLength, NameBufferLength, true);
                if (SUCCEEDED(hr)) {
                    header.SetVersion(VersionForAlgorithm(GetAlgorithm()));
                    header.SetPlainSize(static_cast<std::uint32_t>(total), static_cast<std::uint32_t>(total >> 32));
                    header.SetAttributes(GetPathAttributes(sourcePath));
                    _FILETIME access {}, write {};
                    GetHandleFileTimes(source, nullptr, &access, &write);
                    header.SetCreationTime(nullptr);
                    header.SetAccessTime(&access);
                    header.SetWriteTime(&write);
                    header.SetKeyBlob(blob, blobLength);
                    header.SetName(nameBuffer, nameLength, static_cast<std::uint32_t>(name.size()));
                    hr = header.GetVersion() == 0 ? E_UNEXPECTED : WriteHeader(destination, &header);
                }
                Wipe(nameBuffer, sizeof(nameBuffer));
                Wipe(blob, sizeof(blob));
            }
        } else {
            hr = ReadHeader(source, &header);
            if (SUCCEEDED(hr) && !header.IsValid())
                hr = E_CRYPT_INVALID_HEADER;
            if (SUCCEEDED(hr) && header.GetVersion() != VersionForAlgorithm(GetAlgorithm()))
                hr = E_CRYPT_ALGORITHM_MISMATCH;
            if (SUCCEEDED(hr)) {
                const std::uint8_t* blob = nullptr;
                std::uint32_t blobLength = 0;
                header.GetKeyBlob(&blob, &blobLength);
                hr = BeginDecrypt(KeyBlob::At(blob), blobLength);
                begun = SUCCEEDED(hr);
            }
            std::uint32_t nameLength = 0;
            const std::uint8_t* name = header.GetName(&nameLength, nullptr);
            if (SUCCEEDED(hr) && name) {
                std::uint8_t nameBuffer[NameBufferLength] = {};
                std::uint32_t length = std::min(nameLength, NameBufferLength);
                std::memcpy(nameBuffer, name, length);
                hr = DecryptBlock(nameBuffer, &length, false);
                Wipe(nameBuffer, sizeof(nameBuffer));
            }
        }
    }

    if (SUCCEEDED(hr)) {
        const std::uint64_t plainSize = header.GetPlainSize();
        std::uint64_t read = 0; // bytes of the source consumed by the loop
        std::uint64_t produced = 0; // decrypted bytes so far
        std::uint64_t done = 0;
        std::uint8_t* const chunkSlots[2] = {buffer->data, buffer->data + capacity};
        int slot = 0;
        ChunkWriter writer(destination);
        // Waits for the chunk in flight and reports it; the callback runs on the calling thread only.
        auto completeWrite = [&]() -> HRESULT {
            std::uint32_t written = 0;
            const HRESULT status = writer.Finish(&written);
            if (FAILED(status))
                return status;
            done += written;
            if (callback) {
                const int answer = callback(total, std::min(done, total), CryptPhaseProgress, userData);
                if (answer == 1 || answer == 2)
                    return E_REQUEST_ABORTED;
            }
            return S_OK;
        };
        bool last = false;
        while (!last) {
            std::uint8_t* data = chunkSlots[slot];
            std::uint32_t count = 0;
            if (!ReadChunk(source, data, chunk, &count)) {
                hr = LastErrorStatus();
                break;
            }
            last = count < chunk;
            read += count;
            if (count == 0)
                break;
            if (encrypt) {
                hr = EncryptBlock(data, &count, capacity, last);
            } else {
                hr = DecryptBlock(data, &count, last);
                produced += count;
                if (produced > plainSize) {
                    count -= static_cast<std::uint32_t>(produced - plainSize);
                    produced = plainSize;
                    last = true;
                }
            }
            if (FAILED(hr))
                break;
            if (writer.IsPending()) {
                hr = completeWrite();
                if (FAILED(hr))
                    break;
            }
            // The last chunk has nothing to overlap with and is written on this thread.
            writer.Start(data, count, !last);
            slot ^= 1;
        }
        if (writer.IsPending()) {
            const HRESULT status = completeWrite();
            if (SUCCEEDED(hr))
                hr = status;
        }
        // A source that ends before its stored (or announced) size would leave a short file reported as whole.
        if (SUCCEEDED(hr)) {
            if (encrypt ? read < total : produced < plainSize)
                hr = E_CRYPT_READ_FILE_FAILED;
        }
    }

    if (begun) {
        if (encrypt)
            EndEncrypt();
        else
            EndDecrypt();
    }

    buffer.reset();
    if (source >= 0)
        CloseFile(source);
    if (destinationOpened) {
        if (SUCCEEDED(hr) && !encrypt)
            SetFileTimes(destinationPath, nullptr, header.GetAccessTime(), header.GetWriteTime());
        if (!CloseFile(destination) && SUCCEEDED(hr))
            hr = LastErrorStatus();
    }

    if (FAILED(hr)) {
        if (destinationOpened)
            DeleteFileIfPresent(destinationPath);
    } else {
        SetPathAttributes(destinationPath, encrypt ? (attributes | kAttributeHidden) : header.GetAttributes());
    }

    if (callback)
        callback(total, total, CryptPhaseEnd, userData);
    return hr;
}

HRESULT CryptBase::EncryptMemoryToFile(const void* data, std::uint32_t size, const wchar_t* path, int reserved)
{
    if (path == nullptr || *path == 0 || (data == nullptr && size > 0))
        return E_INVALIDARG;
    int fd = -1;
    std::uint32_t attributes = EncryptedFileHeader::AttributeNormal;
    HRESULT hr = OpenDestination(path, reserved, &fd, &attributes);
    if (FAILED(hr))
        return hr;

    const std::uint32_t chunk = GetChunkLength();
    const std::uint32_t capacity = chunk + m_blockLength;
    WipedBuffer buffer(capacity);
    bool begun = false;
    if (buffer.data == nullptr)
        hr = E_OUTOFMEMORY;

    if (SUCCEEDED(hr)) {
        std::uint8_t blob[BlobBufferLength] = {};
        std::uint32_t blobLength = 0;
        hr = BeginEncrypt(KeyBlob::At(blob), &blobLength, sizeof(blob));
        begun = SUCCEEDED(hr);
        if (begun) {
            EncryptedFileHeader header;
            header.SetVersion(VersionForAlgorithm(GetAlgorithm()));
            header.SetPlainSize(size, 0);
            header.SetAttributes(EncryptedFileHeader::AttributeNormal);
            _FILETIME access {}, write {};
            GetHandleFileTimes(fd, nullptr, &access, &write);
            header.SetCreationTime(nullptr);
            header.SetAccessTime(&access);
            header.SetWriteTime(&write);
            header.SetKeyBlob(blob, blobLength);
            hr = header.GetVersion() == 0 ? E_UNEXPECTED : WriteHeader(fd, &header);
        }
        Wipe(blob, sizeof(blob));
    }

    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::uint32_t remaining = size;
    bool last = false;
    while (SUCCEEDED(hr) && !last) {
        std::uint32_t count = std::min(remaining, chunk);
        last = count < chunk;
        if (count > 0)
            std::memcpy(buffer.data, bytes + (size - remaining), count);
        remaining -= count;
        if (count > 0)
            hr = EncryptBlock(buffer.data, &count, capacity, last);
        if (SUCCEEDED(hr) && count > 0) {
            std::uint32_t written = 0;
            if (!WriteToFile(fd, buffer.data, count, &written))
                hr = LastErrorStatus();
        }
    }

    if (begun)
        EndEncrypt();
    if (!CloseFile(fd) && SUCCEEDED(hr))
        hr = LastErrorStatus();
    SetPathAttributes(path, attributes | kAttributeHidden);
    return hr;
}

HRESULT CryptBase::DecryptFileToMemory(const wchar_t* path, void** data, std::uint32_t* size)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (path == nullptr || *path == 0 || data == nullptr || size == nullptr)
        return E_INVALIDARG;

    const int fd = OpenForRead(path);
    if (fd < 0)
        return LastErrorStatus();

    HRESULT hr = S_OK;
    const std::uint32_t chunk = GetChunkLength();
    WipedBuffer buffer(chunk + m_blockLength);
    EncryptedFileHeader header;
    bool begun = false;
    std::uint64_t fileSize = 0;
    if (buffer.data == nullptr)
        hr = E_OUTOFMEMORY;
    if (SUCCEEDED(hr) && !GetOpenFileSize(fd, &fileSize))
        hr = LastErrorStatus();
    if (SUCCEEDED(hr)) {
        hr = ReadHeader(fd, &header);
        if (SUCCEEDED(hr) && !header.IsValid())
            hr = E_CRYPT_INVALID_HEADER;
    }
    if (SUCCEEDED(hr) && header.GetVersion() != VersionForAlgorithm(GetAlgorithm()))
        hr = E_CRYPT_ALGORITHM_MISMATCH;
    if (SUCCEEDED(hr)) {
        const std::uint8_t* blob = nullptr;
        std::uint32_t blobLength = 0;
        header.GetKeyBlob(&blob, &blobLength);
        hr = BeginDecrypt(KeyBlob::At(blob), blobLength);
        begun = SUCCEEDED(hr);
    }
    // A name, when the file has one, is the start of the CBC stream: step over it.
    if (SUCCEEDED(hr)) {
        std::uint32_t nameLength = 0;
        const std::uint8_t* name = header.GetName(&nameLength, nullptr);
        if (name) {
            std::uint8_t nameBuffer[NameBufferLength] = {};
            std::uint32_t length = std::min(nameLength, NameBufferLength);
            std::memcpy(nameBuffer, name, length);
            hr = DecryptBlock(nameBuffer, &length, false);
            Wipe(nameBuffer, sizeof(nameBuffer));
        }
    }

    const std::uint64_t plainSize = header.GetPlainSize();
    std::uint8_t* output = nullptr;
    if (SUCCEEDED(hr)) {
        if (plainSize >= 0x100000000ull)
            hr = E_OUTOFMEMORY;
        // The header is outside input: never allocate for more plain bytes than the file can hold.
        else if (plainSize > fileSize - std::min<std::uint64_t>(fileSize, header.GetLength()))
            hr = E_CRYPT_READ_FILE_FAILED;
    }
    if (SUCCEEDED(hr)) {
        *size = static_cast<std::uint32_t>(plainSize);
        output = new (std::nothrow) std::uint8_t[plainSize > 0 ? plainSize : 1]();
        if (output == nullptr)
            hr = E_OUTOFMEMORY;
    }

    if (SUCCEEDED(hr)) {
        std::uint64_t produced = 0;
        bool last = false;
        while (!last) {
            std::uint32_t count = 0;
            if (!ReadChunk(fd, buffer.data, chunk, &count)) {
                hr = LastErrorStatus();
                break;
            }
            last = count < chunk;
            if (count == 0)
                break;
            hr = DecryptBlock(buffer.data, &count, last);
            if (FAILED(hr))
                break;
            const std::uint64_t room = plainSize - produced;
            if (count >= room) {
                count = static_cast<std::uint32_t>(room);
                last = true;
            }
            std::memcpy(output + produced, buffer.data, count);
            produced += count;
        }
        if (SUCCEEDED(hr) && produced < plainSize)
            hr = E_CRYPT_READ_FILE_FAILED;
    }

    if (begun)
        EndDecrypt();
    CloseFile(fd);
    *data = output;
    return hr;
}

HRESULT CryptBase::IsEncryptedFile(const wchar_t* path, int* result)
{
    if (result)
        *result = 0;
    if (path == nullptr || result == nullptr)
        return E_INVALIDARG;
    const int fd = OpenForRead(path);
    if (fd < 0)
        return LastErrorStatusSigned();
    EncryptedFileHeader header;
    const HRESULT hr = ReadHeader(fd, &header);
    if (SUCCEEDED(hr))
        *result = IsHeaderValid(&header) ? 1 : 0;
    CloseFile(fd);
    return hr;
}

int CryptBase::GetOriginalFileName(const wchar_t* path, wchar_t* buffer, std::uint32_t capacity)
{
    if (capacity == 0 || buffer == nullptr)
        return 0;
    std::wmemset(buffer, 0, capacity);
    if (path == nullptr)
        return 0;
    const wchar_t* slash = std::wcsrchr(path, L'/');
    // Store files are named by their decimal item id.
    if (slash == nullptr || WideToInt(slash + 1) == 0)
        return 0;

    const int fd = OpenForRead(path);
    if (fd < 0)
        return 0;
    int result = 0;
    EncryptedFileHeader header;
    HRESULT hr = ReadHeader(fd, &header);
    if (SUCCEEDED(hr) && IsHeaderValid(&header)) {
        const std::uint8_t* blob = nullptr;
        std::uint32_t blobLength = 0;
        header.GetKeyBlob(&blob, &blobLength);
        hr = BeginDecrypt(KeyBlob::At(blob), blobLength);
        if (SUCCEEDED(hr)) {
            std::uint32_t nameLength = 0;
            const std::uint8_t* name = header.GetName(&nameLength, nullptr);
            if (name) {
                std::uint8_t nameBuffer[NameBufferLength] = {};
                std::uint32_t length = std::min(nameLength, NameBufferLength);
                std::memcpy(nameBuffer, name, length);
                if (SUCCEEDED(DecryptBlock(nameBuffer, &length, false))) {
                    Utf16String units;
                    for (std::uint32_t i = 0; i + 1 < length && units.size() + 1 < capacity; i += 2) {
                        const auto unit = static_cast<std::uint16_t>(nameBuffer[i] | (nameBuffer[i + 1] << 8));
                        if (unit == 0)
                            break;
                        units.push_back(unit);
                    }
                    const std::wstring text = Utf16ToWide(units);
                    std::wmemcpy(buffer, text.c_str(), text.size());
                    buffer[text.size()] = 0;
                    result = 1;
                }
                Wipe(nameBuffer, sizeof(nameBuffer));
            }
            EndDecrypt();
        }
    }
    CloseFile(fd);
    return result;
}

bool CryptBase::IsHeaderValid(EncryptedFileHeader* header)
{
    return header != nullptr && header->IsValid();
}

namespace {

// Runs a header operation at the start of the file and puts the position back; S_FALSE when the position cannot
// be read or moved.
template<typename Operation> HRESULT AtFileStart(int fileDescriptor, Operation operation)
{
    std::int64_t position = 0;
    if (!SeekFile(fileDescriptor, 0, SEEK_CUR, &position))
        return S_FALSE;
    std::int64_t ignored = 0;
    if (position != 0 && !SeekFile(fileDescriptor, 0, SEEK_SET, &ignored))
        return S_FALSE;
    HRESULT hr = operation();
    if (position != 0 && !SeekFile(fileDescriptor, position, SEEK_SET, &ignored) && SUCCEEDED(hr))
        hr = S_FALSE;
    return hr;
}

} // namespace

HRESULT CryptBase::ReadHeader(int fileDescriptor, EncryptedFileHeader* header)
{
    if (header == nullptr)
        return E_INVALIDARG;
    return AtFileStart(fileDescriptor, [&] { return header->Read(fileDescriptor); });
}

HRESULT CryptBase::WriteHeader(int fileDescriptor, const EncryptedFileHeader* header)
{
    if (header == nullptr)
        return E_INVALIDARG;
    return AtFileStart(fileDescriptor, [&] { return header->Write(fileDescriptor); });
}

HRESULT CryptBase::GetFileAlgorithm(const wchar_t* path, CryptAlgorithm* algorithm)
{
    if (path == nullptr || *path == 0 || algorithm == nullptr)
        return E_INVALIDARG;
    const int fd = OpenForRead(path);
    if (fd < 0)
        return LastErrorStatus();
    EncryptedFileHeader header;
    HRESULT hr = ReadHeader(fd, &header);
    CloseFile(fd);
    if (FAILED(hr))
        return hr;
    if (!header.IsValid())
        return E_CRYPT_INVALID_HEADER;
    for (const auto& [id, version] : m_versions) {
        if (version == header.GetVersion()) {
            *algorithm = id;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

} // namespace vora::crypt
