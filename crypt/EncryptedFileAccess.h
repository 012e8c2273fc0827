#pragma once

#include "crypt/EncryptedFileHeader.h"
#include "util/FileSystem.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <cstdint>

namespace vora::crypt {

class CryptBase;

namespace detail {

// Opens a destination for writing; when access is denied, resets its attributes and retries, waiting while the file
// is locked by another process. *attributes receives the attributes to restore (normal unless taken here).
HRESULT OpenDestination(const wchar_t* path, int reserved, vora::util::UniqueFd* fd, std::uint32_t* attributes);

// Opens an encrypted file that comes from the device: no link is followed and a pipe never blocks. A link or a file
// that is not regular gives E_STORE_TAMPERED, any other failure the converted error.
HRESULT OpenEncryptedFile(const wchar_t* path, vora::util::UniqueFd* fd);

// The plain-size field lies outside every MAC, but the ciphertext's length fixes it to within one block: the
// ciphertext is the plain size rounded up to whole blocks, no more, no less. S_OK when the field agrees;
// E_CRYPT_BUFFER_TOO_SMALL for a ciphertext of no whole number of blocks, E_CRYPT_READ_FILE_FAILED for one too short
// (cut off), E_CRYPT_INVALID_HEADER for one longer than the field allows (a field that claims less than is stored).
HRESULT CheckPlainSize(const EncryptedFileHeader& header, std::uint64_t cipherLength, std::uint32_t blockLength);

// Ends the engine's cipher state of one direction when it goes, on every way out of an operation.
class CipherSession
{
public:
    CipherSession(CryptBase& engine, bool encrypt)
        : m_engine(engine)
        , m_encrypt(encrypt)
    {
    }
    ~CipherSession();
    CipherSession(const CipherSession&) = delete;
    CipherSession& operator=(const CipherSession&) = delete;

    // Marks the state as begun, so that it is ended.
    void SetBegun() { m_begun = true; }

private:
    CryptBase& m_engine;
    bool m_encrypt;
    bool m_begun = false;
};

// An encrypted file opened for decryption, the one way every reader of store files goes: the file comes from the
// device, so it is opened without following a link and without blocking on a pipe, and anything but a regular file
// is a tampered store. Begin reads and checks the header, unwraps the file key and decrypts the name, which starts
// the CBC stream; the contents follow at the descriptor's position.
class EncryptedSource
{
public:
    explicit EncryptedSource(CryptBase& engine)
        : m_engine(engine)
        , m_session(engine, false)
    {
    }

    // OpenEncryptedFile.
    HRESULT Open(const wchar_t* path) { return OpenEncryptedFile(path, &m_fd); }
    // The header must be valid, carry version and a plain size that its ciphertext's length allows
    // (CheckPlainSize); a failed unwrap gives the engine's status. With name given it
    // receives the name's UTF-16 units up to the first zero unit.
    HRESULT Begin(std::uint16_t version, vora::util::Utf16String* name = nullptr);

    int Fd() const { return m_fd.Get(); }
    const EncryptedFileHeader& Header() const { return m_header; }

private:
    CryptBase& m_engine;
    vora::util::UniqueFd m_fd;
    EncryptedFileHeader m_header;
    CipherSession m_session; // declared after the descriptor: the state ends before the file closes
};

// Begins an encryption and fills the header that the file and memory encryptions write: the engine's version, the
// plain size and attributes, the access and write times of timesFd, the new key blob and, when name is not null, the
// name encrypted as the first blocks of the CBC stream (cut at 1024 bytes, the character count kept whole).
HRESULT BeginEncryptedFile(CryptBase& engine, CipherSession& session, std::uint16_t version, const wchar_t* name,
                           std::uint64_t plainSize, std::uint32_t attributes, const vora::util::_FILETIME& access,
                           const vora::util::_FILETIME& write, EncryptedFileHeader* header);

} // namespace detail
} // namespace vora::crypt
