/*
 * Implements the cipher-independent half of an engine: encrypting a file or memory into an
 * encrypted file, decrypting one into a file or memory, and reading, writing and checking headers
 * at the start of a file. Each file operation opens its source and destination, brackets its work
 * with PhaseReport start and end reports, and runs a CipherSession while chunks go through the
 * subclass's EncryptBlock or DecryptBlock, by RunChunkLoop or an inline loop. On decryption the
 * header's plain size decides where output stops, and every byte after it in the last block must
 * be zero. File-to-file results are closed, and deleted after a failure, by CloseDestination.
 */
#include "crypt/CryptBase.h"

#include "crypt/ChunkLoop.h"
#include "crypt/ChunkSlots.h"
#include "crypt/EncryptedFileAccess.h"
#include "crypt/EncryptedFileHeader.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <cryptopp/misc.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>

#include <fcntl.h>

namespace vora::crypt {

using namespace vora::util;
using detail::CipherSession;
using detail::EncryptedSource;

namespace {

// Only the text after the last slash is kept: "a/b/c.txt" gives "c.txt", and a path with no slash
// gives an empty name, not the whole path.
std::wstring BaseName(const wchar_t* path)
{
    const wchar_t* slash = std::wcsrchr(path, L'/');
    return slash ? std::wstring(slash + 1) : std::wstring();
}

// Closes a destination that the loop wrote (a failed close is a failed write) and deletes it after a failure, also
// when it existed before.
HRESULT CloseDestination(UniqueFd& destination, const wchar_t* path, HRESULT hr)
{
    // Close runs even when hr has already failed, so the descriptor is let go on every path; a
    // close error only replaces a success.
    if (!destination.Close() && SUCCEEDED(hr))
        hr = StatusFromLastError();
    if (FAILED(hr))
        DeleteFileIfPresent(path);
    return hr;
}

bool IsEmpty(const wchar_t* path)
{
    // A null pointer and an empty string both count as no path.
    return path == nullptr || *path == 0;
}

// The bytes past the plain size in the last block were written as zeros: anything else there is data that a plain
// size lying within the last block would cut off, or a damaged last block.
bool IsZeroPadding(const std::uint8_t* bytes, std::uint32_t count)
{
    // std::all_of is true for a count of 0, so a plain size that ends exactly on a block boundary
    // passes.
    return std::all_of(bytes, bytes + count, [](std::uint8_t b) { return b == 0; });
}

} // namespace

namespace detail {

// The start and end reports of a file loop: the end comes on every way out, also after a failure, once the
// destination is closed and dealt with.
class PhaseReport
{
public:
    // Nothing is reported until Start; if Start never runs, the end report still comes with a
    // total of 0.
    PhaseReport(CryptProgressCallback callback, void* userData)
        : m_callback(callback)
        , m_userData(userData)
    {
    }
    // The end reports completed equal to total, also after a failure, so a listener always sees
    // the phase finish.
    ~PhaseReport()
    {
        if (m_callback)
            m_callback(m_total, m_total, CryptPhaseEnd, m_userData);
    }
    PhaseReport(const PhaseReport&) = delete;
    PhaseReport& operator=(const PhaseReport&) = delete;

    // Every caller calls Start on each path, including argument errors, so a start report always
    // comes before the end report.
    void Start(std::uint64_t total)
    {
        m_total = total;
        if (m_callback)
            m_callback(total, 0, CryptPhaseStart, m_userData);
    }
    // Taken after Start, so the chunk loop reports against the total that Start set.
    detail::ChunkLoopProgress Progress() const { return {m_callback, m_userData, m_total}; }

private:
    CryptProgressCallback m_callback;
    void* m_userData;
    std::uint64_t m_total = 0;
};

} // namespace detail

using detail::PhaseReport;

// AES-256 gets header version 4 and AES-128 version 5; GetFileAlgorithm uses the same map
// backwards.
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
    // The count starts at 0, so the first AddRef makes it 1.
    return ++m_refCount;
}

int CryptBase::Release()
{
    // The count is copied first because the object may be deleted before the return.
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
    // The base engine writes no key blob, so the loops see a blob length of 0.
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
    // Made first, so its destructor reports the end on every return below.
    PhaseReport report(callback, userData);
    if (IsEmpty(sourcePath) || IsEmpty(destinationPath)) {
        report.Start(0);
        return E_INVALIDARG;
    }
    UniqueFd source(OpenForRead(sourcePath));
    // Size and times come from the open descriptor, not the path, so they describe the file that
    // is actually read.
    const EntryStatus seen = source ? LookAtOpenFile(source.Get()) : EntryStatus {};
    if (!source || !seen.Exists()) {
        // A failed open leaves its cause in the last error, while a failed look leaves it in
        // seen.error.
        const HRESULT hr = source ? StatusFromErrorNumber(seen.error) : StatusFromLastError();
        report.Start(0);
        return hr;
    }
    // Only the last path component goes into the header as the file's name.
    const std::wstring name = BaseName(sourcePath);
    OpenSource open;
    open.fd = source.Get();
    open.name = name.c_str();
    open.size = seen.size;
    // Only whole seconds are kept; the nanosecond parts are dropped.
    open.accessTime = seen.accessTime.tv_sec;
    open.writeTime = seen.writeTime.tv_sec;
    open.attributes = GetPathAttributes(sourcePath);
    UniqueFd destination;
    std::uint32_t attributes = EncryptedFileHeader::AttributeNormal;
    // OpenDestination may replace the normal attributes with ones to restore on the new file after
    // a successful write.
    const HRESULT hr = detail::OpenDestination(destinationPath, reserved, &destination, &attributes);
    // The start carries the source size even when the destination failed to open, just before the
    // end report.
    report.Start(open.size);
    if (FAILED(hr))
        return hr;
    return EncryptOpen(open, destination, destinationPath, attributes, report);
}

HRESULT CryptBase::EncryptOpenFile(const OpenSource& source, const wchar_t* destinationPath,
                                   CryptProgressCallback callback, void* userData)
{
    PhaseReport report(callback, userData);
    if (source.fd < 0 || IsEmpty(destinationPath)) {
        report.Start(0);
        return E_INVALIDARG;
    }
    // Exclusively: nothing that has the name (a planted link or file) is written through or lost.
    UniqueFd destination;
    const HRESULT hr
        = StatusFromErrorNumber(CreateFile(WidePathToNarrow(destinationPath).c_str(), O_WRONLY, 0666, &destination));
    report.Start(source.size);
    if (FAILED(hr))
        return hr;
    // A freshly created destination has no earlier attributes, so normal ones are restored.
    return EncryptOpen(source, destination, destinationPath, EncryptedFileHeader::AttributeNormal, report);
}

HRESULT CryptBase::EncryptOpen(const OpenSource& source, UniqueFd& destination, const wchar_t* destinationPath,
                               std::uint32_t attributes, PhaseReport& report)
{
    const std::uint64_t total = source.size;
    // A lambda, so every early return still reaches the close and attribute steps below; the
    // CipherSession ends with it, before the destination is closed.
    HRESULT hr = [&]() -> HRESULT {
        CipherSession session(*this, true);
        EncryptedFileHeader header;
        _FILETIME access {}, write {};
        TimeTToFileTime(static_cast<time_t>(source.accessTime), &access);
        TimeTToFileTime(static_cast<time_t>(source.writeTime), &write);
        const std::wstring name = source.name ? std::wstring(source.name) : std::wstring();
        HRESULT status = detail::BeginEncryptedFile(*this, session, VersionForAlgorithm(GetAlgorithm()), name.c_str(),
                                                    total, source.attributes, access, write, &header);
        if (FAILED(status))
            return status;
        // The destination was just created or truncated: the header goes at its start without a look at the
        // position, in one write with the first chunk.
        std::uint8_t headerBytes[EncryptedFileHeader::MaxLength];
        std::uint32_t headerLength = 0;
        std::uint64_t read = 0;
        // Assemble yields headerLength, which sizes the prefix and the wipe below.
        status = header.Assemble(headerBytes, &headerLength);
        if (SUCCEEDED(status)) {
            // One block past a chunk leaves room for the zero padding of a final partial chunk:
            // with 16-byte blocks, 524288 + 16 = 524304 bytes.
            const std::uint32_t capacity = GetChunkLength() + m_blockLength;
            // A small file's slot holds only its own bytes and their padding: room says how much.
            auto encrypt = [this](std::uint8_t* data, std::uint32_t* count, std::uint32_t room, bool* last) {
                return EncryptBlock(data, count, room, *last);
            };
            // Read no further than the size that the header records: past it there is nothing to store.
            status = detail::RunChunkLoop(source.fd, destination.Get(), GetChunkLength(), capacity, encrypt,
                                          report.Progress(), &read, total, {headerBytes, headerLength});
        }
        // The header's bytes hold the key blob.
        CryptoPP::SecureWipeBuffer(headerBytes, headerLength);
        if (FAILED(status))
            return status;
        // A source that ends before its size at open would leave a short file reported as whole.
        return read < total ? E_CRYPT_READ_FILE_FAILED : S_OK;
    }();

    // The destination is closed only after the session has ended, and is deleted if anything
    // failed.
    hr = CloseDestination(destination, destinationPath, hr);
    if (SUCCEEDED(hr))
        SetPathAttributes(destinationPath, attributes | kAttributeHidden);
    return hr;
}

HRESULT CryptBase::DecryptFile(const wchar_t* sourcePath, const wchar_t* destinationPath,
                               CryptProgressCallback callback, void* userData, int reserved)
{
    PhaseReport report(callback, userData);
    if (IsEmpty(sourcePath) || IsEmpty(destinationPath)) {
        report.Start(0);
        return E_INVALIDARG;
    }
    EncryptedSource source(*this);
    // The source is opened and its header read before the destination exists, so a bad source
    // leaves no destination.
    HRESULT hr = source.Open(sourcePath);
    std::uint64_t total = 0;
    // The total for progress is the whole store file, header included.
    if (SUCCEEDED(hr) && !GetOpenFileSize(source.Fd(), &total))
        hr = StatusFromLastError();
    if (FAILED(hr)) {
        report.Start(0);
        return hr;
    }
    UniqueFd destination;
    std::uint32_t attributes = EncryptedFileHeader::AttributeNormal;
    hr = detail::OpenDestination(destinationPath, reserved, &destination, &attributes);
    report.Start(total);
    if (FAILED(hr))
        return hr;

    hr = [&]() -> HRESULT {
        HRESULT status = source.Begin(VersionForAlgorithm(GetAlgorithm()));
        if (FAILED(status))
            return status;
        const std::uint64_t plainSize = source.Header().GetPlainSize();
        std::uint64_t produced = 0;
        // The padding of the last block is not the file's: the plain size says where the contents end.
        auto decrypt = [this, plainSize, &produced](std::uint8_t* data, std::uint32_t* count, auto, bool* last) {
            const HRESULT result = DecryptBlock(data, count, *last);
            if (FAILED(result))
                return result;
            produced += *count;
            if (produced > plainSize) {
                const auto padding = static_cast<std::uint32_t>(produced - plainSize);
                *count -= padding;
                produced = plainSize;
                *last = true;
                // Nonzero bytes past the plain size mean a wrong plain size or a damaged last
                // block, and are reported as a bad header.
                if (!IsZeroPadding(data + *count, padding))
                    return E_CRYPT_INVALID_HEADER;
            }
            return S_OK;
        };
        // Begin has held the ciphertext to the blocks that the plain size needs: no read looks past them.
        const std::uint64_t cipherSize = (plainSize + m_blockLength - 1) / m_blockLength * m_blockLength;
        std::uint64_t read = 0;
        status = detail::RunChunkLoop(source.Fd(), destination.Get(), GetChunkLength(),
                                      GetChunkLength() + m_blockLength, decrypt, report.Progress(), &read, cipherSize);
        if (FAILED(status))
            return status;
        // A store file that ends before its stored size would leave a short file reported as whole.
        return produced < plainSize ? E_CRYPT_READ_FILE_FAILED : S_OK;
    }();

    // Times come from the header and are set only on success, before the close; attributes come
    // from the header after a successful close.
    if (SUCCEEDED(hr))
        SetFileTimes(destinationPath, nullptr, source.Header().GetAccessTime(), source.Header().GetWriteTime());
    hr = CloseDestination(destination, destinationPath, hr);
    if (SUCCEEDED(hr))
        SetPathAttributes(destinationPath, source.Header().GetAttributes());
    return hr;
}

HRESULT CryptBase::EncryptMemoryToFile(const void* data, std::uint32_t size, const wchar_t* path, int reserved)
{
    // Null data is allowed only with a size of 0.
    if (IsEmpty(path) || (data == nullptr && size > 0))
        return E_INVALIDARG;
    UniqueFd fd;
    std::uint32_t attributes = EncryptedFileHeader::AttributeNormal;
    HRESULT hr = detail::OpenDestination(path, reserved, &fd, &attributes);
    if (FAILED(hr))
        return hr;

    hr = [&]() -> HRESULT {
        CipherSession session(*this, true);
        EncryptedFileHeader header;
        _FILETIME access {}, write {};
        // Memory has no times of its own, so the header records the destination file's own times.
        GetHandleFileTimes(fd.Get(), nullptr, &access, &write);
        // No name is recorded for data from memory.
        HRESULT status = detail::BeginEncryptedFile(*this, session, VersionForAlgorithm(GetAlgorithm()), nullptr, size,
                                                    EncryptedFileHeader::AttributeNormal, access, write, &header);
        if (FAILED(status))
            return status;
        // The descriptor is at position 0, so AtFileStart does not seek and leaves it just after
        // the header, where the chunks follow.
        status = WriteHeader(fd.Get(), &header);
        if (FAILED(status))
            return status;
        const std::uint32_t chunk = GetChunkLength();
        // A buffer for the data's size, not a whole chunk: folder manifests are small.
        const std::uint32_t capacity = std::min(size, chunk) + m_blockLength;
        ChunkSlots buffers(1, capacity);
        std::uint8_t* buffer = buffers.ForChunk(0);
        if (buffer == nullptr)
            return E_OUTOFMEMORY;
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        // Each pass takes up to one chunk; a pass shorter than a chunk is the last. A size of
        // exactly one chunk takes a full pass, then an empty one that writes nothing and ends; a
        // size of 0 writes only the header.
        for (std::uint32_t offset = 0;;) {
            std::uint32_t count = std::min(size - offset, chunk);
            // Only the final pass can be short, so only it is padded by EncryptBlock.
            const bool last = count < chunk;
            if (count > 0) {
                std::memcpy(buffer, bytes + offset, count);
                offset += count;
                buffers.Touch(0, count);
                status = EncryptBlock(buffer, &count, capacity, last);
                if (FAILED(status))
                    return status;
                buffers.Touch(0, count);
                std::uint32_t written = 0;
                if (!WriteToFile(fd.Get(), buffer, count, &written))
                    return StatusFromLastError();
            }
            if (last)
                return S_OK;
        }
    }();

    // A close error turns a success into a failure.
    if (!fd.Close() && SUCCEEDED(hr))
        hr = StatusFromLastError();
    SetPathAttributes(path, attributes | kAttributeHidden);
    return hr;
}

HRESULT CryptBase::DecryptFileToMemory(const wchar_t* path, void** data, std::uint32_t* size)
{
    // The outputs are cleared first, so early failures leave a null pointer and a size of 0.
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (IsEmpty(path) || data == nullptr || size == nullptr)
        return E_INVALIDARG;

    EncryptedSource source(*this);
    HRESULT hr = source.Open(path);
    if (FAILED(hr))
        return hr;
    std::uint64_t fileSize = 0;
    if (!GetOpenFileSize(source.Fd(), &fileSize))
        return StatusFromLastError();
    hr = source.Begin(VersionForAlgorithm(GetAlgorithm()));
    if (FAILED(hr))
        return hr;

    const std::uint64_t plainSize = source.Header().GetPlainSize();
    // Ciphertext is what follows the header, clamped at 0 when the header claims more than the
    // file holds.
    const std::uint64_t cipherSize = fileSize - std::min<std::uint64_t>(fileSize, source.Header().GetLength());
    // Begin has held the plain size to the ciphertext's length: nothing is allocated for more than the file holds.
    if (plainSize >= 0x100000000ull)
        return E_OUTOFMEMORY;
    // At least one byte, so an empty plaintext still gets a real buffer; the trailing ()
    // zero-fills it.
    auto* output = new (std::nothrow) std::uint8_t[plainSize > 0 ? plainSize : 1]();
    if (output == nullptr)
        return E_OUTOFMEMORY;
    *size = static_cast<std::uint32_t>(plainSize);
    *data = output;

    // A buffer for the file's size, not a whole chunk: folder manifests are small.
    const std::uint32_t chunk = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(GetChunkLength(), (cipherSize + m_blockLength - 1) / m_blockLength * m_blockLength));
    // At least one block, so an empty ciphertext still makes one read, which returns 0 and ends
    // the loop.
    const std::uint32_t readLength = std::max(chunk, m_blockLength);
    ChunkSlots buffers(1, readLength);
    std::uint8_t* buffer = buffers.ForChunk(0);
    if (buffer == nullptr)
        return E_OUTOFMEMORY;
    std::uint64_t produced = 0;
    for (bool last = false; !last;) {
        std::uint32_t count = 0;
        const bool read = ReadFromFile(source.Fd(), buffer, readLength, &count);
        buffers.Touch(0, count);
        if (!read)
            return StatusFromLastError();
        // A short read marks the last chunk; a full read goes round again until a read returns
        // less.
        last = count < readLength;
        if (count == 0)
            break;
        hr = DecryptBlock(buffer, &count, last);
        if (FAILED(hr))
            return hr;
        // Bytes the output can still take before reaching the plain size.
        const std::uint64_t room = plainSize - produced;
        // At the plain size the rest of the chunk must be zero padding: with room 20 and count 32,
        // the last 12 bytes are checked and 20 are copied.
        if (count >= room) {
            if (!IsZeroPadding(buffer + room, count - static_cast<std::uint32_t>(room)))
                return E_CRYPT_INVALID_HEADER;
            count = static_cast<std::uint32_t>(room);
            last = true;
        }
        std::memcpy(output + produced, buffer, count);
        produced += count;
    }
    // Ciphertext that ends before the plain size is filled is reported as a failed read.
    return produced < plainSize ? E_CRYPT_READ_FILE_FAILED : S_OK;
}

HRESULT CryptBase::IsEncryptedFile(const wchar_t* path, int* result)
{
    // Cleared first, so a failure leaves 0.
    if (result)
        *result = 0;
    // Only a null path is rejected here; an empty one fails in the open.
    if (path == nullptr || result == nullptr)
        return E_INVALIDARG;
    UniqueFd fd;
    HRESULT hr = detail::OpenEncryptedFile(path, &fd);
    if (FAILED(hr))
        return hr;
    EncryptedFileHeader header;
    hr = ReadHeader(fd.Get(), &header);
    // A readable but invalid header returns S_OK with a result of 0.
    if (SUCCEEDED(hr))
        *result = IsHeaderValid(&header) ? 1 : 0;
    return hr;
}

int CryptBase::GetOriginalFileName(const wchar_t* path, wchar_t* buffer, std::uint32_t capacity)
{
    if (capacity == 0 || buffer == nullptr)
        return 0;
    // The whole buffer is zeroed before any check, so every 0 return leaves an empty string.
    std::wmemset(buffer, 0, capacity);
    if (path == nullptr)
        return 0;
    const wchar_t* slash = std::wcsrchr(path, L'/');
    // Store files are named by their decimal item id.
    if (slash == nullptr || WideToInt(slash + 1) == 0)
        return 0;

    EncryptedSource source(*this);
    Utf16String units;
    // Begin fills units with the header's name in UTF-16.
    if (FAILED(source.Open(path)) || FAILED(source.Begin(VersionForAlgorithm(GetAlgorithm()), &units)))
        return 0;
    // A header without a name gives 0, even though Begin succeeded.
    if (source.Header().GetName(nullptr, nullptr) == nullptr)
        return 0;
    // At most capacity - 1 UTF-16 units are kept, leaving room for the terminator.
    if (units.size() > capacity - 1)
        units.resize(capacity - 1);
    const std::wstring text = Utf16ToWide(units);
    std::wmemcpy(buffer, text.c_str(), text.size());
    buffer[text.size()] = 0;
    return 1;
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
    // The current position is read first so it can be put back after the operation.
    std::int64_t position = 0;
    if (!SeekFile(fileDescriptor, 0, SEEK_CUR, &position))
        return S_FALSE;
    std::int64_t ignored = 0;
    // No seek happens when the descriptor is already at 0.
    if (position != 0 && !SeekFile(fileDescriptor, 0, SEEK_SET, &ignored))
        return S_FALSE;
    HRESULT hr = operation();
    // A failed restore turns only a success into S_FALSE; the operation's own failure is kept.
    if (position != 0 && !SeekFile(fileDescriptor, position, SEEK_SET, &ignored) && SUCCEEDED(hr))
        hr = S_FALSE;
    return hr;
}

} // namespace

HRESULT CryptBase::ReadHeader(int fileDescriptor, EncryptedFileHeader* header)
{
    if (header == nullptr)
        return E_INVALIDARG;
    // Returns S_FALSE, not a failure code, when the position cannot be read or moved.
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
    if (IsEmpty(path) || algorithm == nullptr)
        return E_INVALIDARG;
    EncryptedFileHeader header;
    {
        UniqueFd fd;
        HRESULT hr = detail::OpenEncryptedFile(path, &fd);
        if (FAILED(hr))
            return hr;
        hr = ReadHeader(fd.Get(), &header);
        if (FAILED(hr))
            return hr;
    }
    if (!header.IsValid())
        return E_CRYPT_INVALID_HEADER;
    // Looks up the version in reverse, in key order; a version not in the map ends with
    // E_INVALIDARG.
    for (const auto& [id, version] : m_versions) {
        if (version == header.GetVersion()) {
            *algorithm = id;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

} // namespace vora::crypt
