#pragma once

#include <QString>

#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdint>

namespace vora::util {

// COM-style status code: negative is failure, 0 success, 1 success with a remark.
using HRESULT = std::int32_t;

constexpr HRESULT MakeStatus(std::uint32_t value)
{
    return static_cast<HRESULT>(value);
}

// General codes.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = MakeStatus(0x80000001u);
inline constexpr HRESULT E_OUTOFMEMORY = MakeStatus(0x80000002u);
inline constexpr HRESULT E_INVALIDARG = MakeStatus(0x80000003u);
inline constexpr HRESULT E_FAIL = MakeStatus(0x80000008u);
inline constexpr HRESULT E_UNEXPECTED = MakeStatus(0x8000FFFFu);

// System errors in the facility-7 form.
inline constexpr HRESULT E_FILE_NOT_FOUND = MakeStatus(0x80070002u);
inline constexpr HRESULT E_DISK_FULL = MakeStatus(0x80070070u);
inline constexpr HRESULT E_REQUEST_ABORTED = MakeStatus(0x800704D3u);
// This system's own no-space number (ENOSPC) in the facility-7 form, met beside E_DISK_FULL.
inline constexpr HRESULT E_NO_SPACE = MakeStatus(0x80070000u | ENOSPC);

// The program's own codes (facility 4).
inline constexpr HRESULT E_FILE_ALREADY_EXISTS = MakeStatus(0x80040301u);
inline constexpr HRESULT E_NOT_ENOUGH_SPACE = MakeStatus(0x80040302u);
inline constexpr HRESULT E_STORE_TAMPERED = MakeStatus(0x80040303u);
inline constexpr HRESULT E_STREAM_WRITE_FAILED = MakeStatus(0x80040304u);
inline constexpr HRESULT E_STREAM_READ_FAILED = MakeStatus(0x80040305u);
inline constexpr HRESULT E_SECURE_STREAM_WRITE_FAILED = MakeStatus(0x80040306u);
inline constexpr HRESULT E_SECURE_STREAM_READ_FAILED = MakeStatus(0x80040307u);
inline constexpr HRESULT E_INVALID_NAME = MakeStatus(0x80040308u);
inline constexpr HRESULT E_OUT_OF_RANGE = MakeStatus(0x80040309u);
inline constexpr HRESULT E_PROPERTY_BAG_NOT_INITIALIZED = MakeStatus(0x8004030Au);
inline constexpr HRESULT E_PROPERTY_NOT_SET = MakeStatus(0x8004030Bu);
inline constexpr HRESULT E_READ_ONLY = MakeStatus(0x8004030Cu);
inline constexpr HRESULT E_PROPERTY_READ_FAILED = MakeStatus(0x8004030Du);
inline constexpr HRESULT E_PROPERTY_WRITE_FAILED = MakeStatus(0x8004030Eu);
inline constexpr HRESULT E_CRYPT_BAD_PASSWORD = MakeStatus(0x8004C051u);
inline constexpr HRESULT E_CRYPT_BLOCK_MULTIPLE = MakeStatus(0x8004C052u);
inline constexpr HRESULT E_CRYPT_API_INIT_FAILED = MakeStatus(0x8004C053u);
inline constexpr HRESULT E_CRYPT_ALGORITHM_MISMATCH = MakeStatus(0x8004C054u);
inline constexpr HRESULT E_CRYPT_BUFFER_TOO_SMALL = MakeStatus(0x8004C055u);
inline constexpr HRESULT E_CRYPT_ENCRYPT_NOT_INITIALIZED = MakeStatus(0x8004C056u);
inline constexpr HRESULT E_CRYPT_DECRYPT_NOT_INITIALIZED = MakeStatus(0x8004C057u);
inline constexpr HRESULT E_CRYPT_NOT_AUTHENTIC = MakeStatus(0x8004C058u);
inline constexpr HRESULT E_CRYPT_PASSWORD_TOO_SHORT = MakeStatus(0x8004C059u);
inline constexpr HRESULT E_CRYPT_PASSWORD_TOO_LONG = MakeStatus(0x8004C05Au);
inline constexpr HRESULT E_CRYPT_INIT_FAILED = MakeStatus(0x8004C05Bu);
inline constexpr HRESULT E_CRYPT_SAVE_PARAMETERS_FAILED = MakeStatus(0x8004C05Cu);
inline constexpr HRESULT E_CRYPT_INVALID_HEADER = MakeStatus(0x8004C05Du);
inline constexpr HRESULT E_CRYPT_READ_FILE_FAILED = MakeStatus(0x8004C05Eu);
inline constexpr HRESULT E_CRYPT_STREAM_NOT_INITIALIZED = MakeStatus(0x8004C05Fu);
inline constexpr HRESULT E_CRYPT_STREAM_READ_FAILED = MakeStatus(0x8004C060u);

inline constexpr int FACILITY_PROGRAM = 4;
inline constexpr int FACILITY_SYSTEM = 7;

constexpr bool SUCCEEDED(HRESULT code)
{
    return code >= 0;
}
constexpr bool FAILED(HRESULT code)
{
    return code < 0;
}
constexpr int StatusFacility(HRESULT code)
{
    return (static_cast<std::uint32_t>(code) >> 16) & 0x1FFF;
}

// A thread's last error code as a status code: a plain error number n becomes 0x80070000 | n;
// a value with upper bits set is already a status code and is passed on.
constexpr HRESULT StatusFromErrorCode(std::uint32_t error)
{
    return (error & 0xFFFF0000u) == 0 ? MakeStatus(0x80070000u | error) : MakeStatus(error);
}

// StatusFromErrorCode of the calling thread's errno.
HRESULT StatusFromLastError();

// The result of a function that returns 0 or an error number, as a status code: 0 is S_OK, n is 0x80070000 | n.
constexpr HRESULT StatusFromErrorNumber(int error)
{
    return error == 0 ? S_OK : StatusFromErrorCode(static_cast<std::uint32_t>(error));
}

// The calling thread's errno after a call that failed; EIO when it left none, so that a failure never reads as 0.
inline int LastErrorNumber()
{
    return errno != 0 ? errno : EIO;
}

// The text of one of the program's own codes, marked with QT_TRANSLATE_NOOP("MainPrj", ...) and translated when
// shown.
struct StatusText
{
    HRESULT code;
    const char* text;
};

// Texts of codes that a higher layer defines, registered from beside those codes (the store's, at its start) and
// looked up after the table of util/Ids.h. The table must outlive every lookup.
void RegisterStatusTexts(const StatusText* texts, std::size_t count);

// Translated text of one of the program's own codes; the whole code or its low 16 bits may be passed.
// Empty when the code has no text.
QString ErrorMessage(HRESULT code);

// Text of a program error (formatted with args) and of a system error number; either may be 0.
// Empty when both are 0.
QString FormatErrorText(int programError, int systemError, va_list args);

// Same, with the arguments given directly.
QString FormatErrorTextArgs(int programError, int systemError, ...);

// Text of any status code with printf-style arguments, for the user; never empty. Not the same as ErrorCodeToText
// (util/FileSystem.h), the system's bare text of an error number: a system status shows here as the line
// "Os error (0x...): " followed by that text.
QString ErrorText(HRESULT code, ...);

} // namespace vora::util

// The COM-style names are used unqualified throughout the program.
using vora::util::E_CRYPT_ALGORITHM_MISMATCH;
using vora::util::E_CRYPT_API_INIT_FAILED;
using vora::util::E_CRYPT_BAD_PASSWORD;
using vora::util::E_CRYPT_BLOCK_MULTIPLE;
using vora::util::E_CRYPT_BUFFER_TOO_SMALL;
using vora::util::E_CRYPT_DECRYPT_NOT_INITIALIZED;
using vora::util::E_CRYPT_ENCRYPT_NOT_INITIALIZED;
using vora::util::E_CRYPT_INIT_FAILED;
using vora::util::E_CRYPT_INVALID_HEADER;
using vora::util::E_CRYPT_NOT_AUTHENTIC;
using vora::util::E_CRYPT_PASSWORD_TOO_LONG;
using vora::util::E_CRYPT_PASSWORD_TOO_SHORT;
using vora::util::E_CRYPT_READ_FILE_FAILED;
using vora::util::E_CRYPT_SAVE_PARAMETERS_FAILED;
using vora::util::E_CRYPT_STREAM_NOT_INITIALIZED;
using vora::util::E_CRYPT_STREAM_READ_FAILED;
using vora::util::E_DISK_FULL;
using vora::util::E_FAIL;
using vora::util::E_FILE_ALREADY_EXISTS;
using vora::util::E_FILE_NOT_FOUND;
using vora::util::E_INVALID_NAME;
using vora::util::E_INVALIDARG;
using vora::util::E_NO_SPACE;
using vora::util::E_NOT_ENOUGH_SPACE;
using vora::util::E_NOTIMPL;
using vora::util::E_OUT_OF_RANGE;
using vora::util::E_OUTOFMEMORY;
using vora::util::E_PROPERTY_BAG_NOT_INITIALIZED;
using vora::util::E_PROPERTY_NOT_SET;
using vora::util::E_PROPERTY_READ_FAILED;
using vora::util::E_PROPERTY_WRITE_FAILED;
using vora::util::E_READ_ONLY;
using vora::util::E_REQUEST_ABORTED;
using vora::util::E_SECURE_STREAM_READ_FAILED;
using vora::util::E_SECURE_STREAM_WRITE_FAILED;
using vora::util::E_STORE_TAMPERED;
using vora::util::E_STREAM_READ_FAILED;
using vora::util::E_STREAM_WRITE_FAILED;
using vora::util::E_UNEXPECTED;
using vora::util::FAILED;
using vora::util::HRESULT;
using vora::util::S_FALSE;
using vora::util::S_OK;
using vora::util::SUCCEEDED;
