/*
 * Holds the translatable texts shared by several classes. One table pairs each of the program's
 * own status codes with its message, and two fallback formats cover codes the table lacks. Each
 * text is marked with QT_TRANSLATE_NOOP under the context "MainPrj", which leaves the literal
 * unchanged at compile time. The tables can therefore stay constexpr, and a translation at run
 * time in the same context finds them.
 */
#pragma once

// Texts shared by several classes, translated in the context "MainPrj".
// Declare each with QT_TRANSLATE_NOOP("MainPrj", ...) so that lupdate finds it.

#include "util/StatusCodes.h"

#include <QtGlobal>

#include <cstdint>

namespace vora::util::Ids {

// Must match the literal given to every QT_TRANSLATE_NOOP here, since lupdate reads that literal
// and not this constant.
inline constexpr char kContext[] = "MainPrj";

using util::StatusText;

// Texts of the program's own status codes.
inline constexpr StatusText kStatusTexts[] = {
    {E_FILE_ALREADY_EXISTS, QT_TRANSLATE_NOOP("MainPrj", "File already exists.")},
    {E_NOT_ENOUGH_SPACE, QT_TRANSLATE_NOOP("MainPrj", "There is not enough space to continue the operation.")},
    {E_STORE_TAMPERED, QT_TRANSLATE_NOOP("MainPrj", "Encrypted file system on the device has been tampered with.")},
    {E_STREAM_WRITE_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to write to file stream.")},
    {E_STREAM_READ_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to read from file stream.")},
    {E_SECURE_STREAM_WRITE_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to write into secure stream.")},
    {E_SECURE_STREAM_READ_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to read from secure stream.")},
    {E_INVALID_NAME, QT_TRANSLATE_NOOP("MainPrj", "Invalid name for a file or directory.")},
    {E_OUT_OF_RANGE, QT_TRANSLATE_NOOP("MainPrj", "Parameter is out of range")},
    {E_PROPERTY_BAG_NOT_INITIALIZED, QT_TRANSLATE_NOOP("MainPrj", "Property bag not yet initialized")},
    {E_PROPERTY_NOT_SET, QT_TRANSLATE_NOOP("MainPrj", "Property not set")},
    {E_READ_ONLY, QT_TRANSLATE_NOOP("MainPrj", "Encrypted file was opened as read-only.")},
    {E_PROPERTY_READ_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to read an application property.")},
    {E_PROPERTY_WRITE_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to write an application property.")},
    {E_CRYPT_BAD_PASSWORD, QT_TRANSLATE_NOOP("MainPrj", "Password is empty or does not match")},
    {E_CRYPT_BLOCK_MULTIPLE, QT_TRANSLATE_NOOP("MainPrj", "Buffer size must be multiple of block size.")},
    {E_CRYPT_API_INIT_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to initialize crypt api.")},
    {E_CRYPT_ALGORITHM_MISMATCH,
     QT_TRANSLATE_NOOP("MainPrj", "Encryption algorithm is not the same as decryption algorithm.")},
    {E_CRYPT_BUFFER_TOO_SMALL, QT_TRANSLATE_NOOP("MainPrj", "Buffer too small")},
    {E_CRYPT_ENCRYPT_NOT_INITIALIZED, QT_TRANSLATE_NOOP("MainPrj", "Encryption is not initialized")},
    {E_CRYPT_DECRYPT_NOT_INITIALIZED, QT_TRANSLATE_NOOP("MainPrj", "Decryption is not initialized")},
    {E_CRYPT_NOT_AUTHENTIC, QT_TRANSLATE_NOOP("MainPrj", "Input data is not authentic")},
    {E_CRYPT_PASSWORD_TOO_SHORT, QT_TRANSLATE_NOOP("MainPrj", "Password is too short")},
    {E_CRYPT_PASSWORD_TOO_LONG, QT_TRANSLATE_NOOP("MainPrj", "Password is too long")},
    {E_CRYPT_INIT_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Encryption initialization failed.")},
    {E_CRYPT_SAVE_PARAMETERS_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to save encryption parameters.")},
    {E_CRYPT_INVALID_HEADER, QT_TRANSLATE_NOOP("MainPrj", "Invalid encrypted file header.")},
    {E_CRYPT_READ_FILE_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to read file.")},
    {E_CRYPT_STREAM_NOT_INITIALIZED, QT_TRANSLATE_NOOP("MainPrj", "Stream is not initialized")},
    {E_CRYPT_STREAM_READ_FAILED, QT_TRANSLATE_NOOP("MainPrj", "Failed to read from stream")},
};

// Fallback texts of the status-code functions.
inline constexpr char kUndocumentedError[] = QT_TRANSLATE_NOOP("MainPrj", "Undocumented error 0x%08X occurred.");
// Has no placeholder, unlike kUndocumentedError, whose %08X prints the code as eight upper-case
// hex digits: 255 gives "Undocumented error 0x000000FF occurred."
inline constexpr char kUnspecifiedError[] = QT_TRANSLATE_NOOP("MainPrj", "Unspecified error occured.");

// Further shared texts follow below.

} // namespace vora::util::Ids
