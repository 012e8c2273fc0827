/*
 * Turns status codes into translated texts for the user. ErrorMessage finds a code's text first in
 * the fixed table of util/Ids.h, then in the tables added at run time through RegisterStatusTexts,
 * which share one mutex-guarded list. FormatErrorText formats a program error's text with
 * printf-style arguments and adds a line for a system error number. ErrorText decides by a status
 * code's facility which of the two it is.
 */
#include "util/StatusCodes.h"

#include "util/FileSystem.h"
#include "util/Ids.h"
#include "util/WideString.h"

#include <QCoreApplication>

#include <cerrno>
#include <exception>
#include <mutex>
#include <utility>
#include <vector>

namespace vora::util {

namespace {

// Buffer sizes, in wide characters, for a formatted program text and for the "Os error" prefix.
constexpr int kProgramTextCapacity = 8192;
constexpr int kSystemPrefixCapacity = 100;

QString Translated(const char* text)
{
    return QCoreApplication::translate(Ids::kContext, text);
}

struct RegisteredTexts
{
    std::mutex lock;
    std::vector<std::pair<const StatusText*, std::size_t>> tables;
};

RegisteredTexts& Registered()
{
    // Built on first use, so a registration made while another file is being statically
    // initialized finds the list already constructed.
    static RegisteredTexts registered;
    return registered;
}

} // namespace

HRESULT StatusFromLastError()
{
    return StatusFromErrorCode(GetLastErrorCode());
}

QString ErrorMessage(HRESULT code)
{
    // Accepts the whole code or only its low 16 bits: 0x0301 becomes 0x80040301, and 0x80040301
    // stays as it is.
    const HRESULT full = MakeStatus(static_cast<std::uint32_t>(code) | 0x80040000u);
    for (const StatusText& entry : Ids::kStatusTexts) {
        if (entry.code == full)
            return Translated(entry.text);
    }
    RegisteredTexts& registered = Registered();
    // Held for the whole walk, because RegisterStatusTexts may append to the list from another
    // thread at the same time.
    const std::lock_guard<std::mutex> lock(registered.lock);
    for (const auto& [texts, count] : registered.tables) {
        for (std::size_t i = 0; i < count; ++i) {
            if (texts[i].code == full)
                return Translated(texts[i].text);
        }
    }
    return QString();
}

void RegisterStatusTexts(const StatusText* texts, std::size_t count)
{
    RegisteredTexts& registered = Registered();
    const std::lock_guard<std::mutex> lock(registered.lock);
    registered.tables.emplace_back(texts, count);
}

QString FormatErrorText(int programError, int systemError, va_list args)
{
    QString result;
    if (programError == 0 && systemError == 0)
        return result;

    if (programError != 0) {
        const QString message = ErrorMessage(programError);
        if (!message.isEmpty()) {
            try {
                const std::wstring format = message.toStdWString();
                std::vector<wchar_t> buffer(kProgramTextCapacity, L'\0');
                // A negative result leaves result empty, so the undocumented-error text below is
                // used instead.
                if (FormatWideV(buffer.data(), kProgramTextCapacity, format.c_str(), args) >= 0)
                    result = QString::fromWCharArray(buffer.data());
            } catch (const std::exception&) {
                // A conversion or allocation failure also falls back to the undocumented-error
                // text.
                result.clear();
            }
        }
        if (result.isEmpty()) {
            // The fallback text is formatted with the code as its single unsigned argument.
            const std::wstring format = Translated(Ids::kUndocumentedError).toStdWString();
            std::vector<wchar_t> buffer(kProgramTextCapacity, L'\0');
            FormatWide(buffer.data(), kProgramTextCapacity, format.c_str(), static_cast<unsigned>(programError));
            result = QString::fromWCharArray(buffer.data());
        }
    }

    if (systemError != 0) {
        wchar_t prefix[kSystemPrefixCapacity] = {};
        // For example, systemError 2 gives "Os error (0x00000002): ".
        FormatWide(prefix, kSystemPrefixCapacity, L"Os error (0x%08X): ", static_cast<unsigned>(systemError));
        QString line = QString::fromWCharArray(prefix);
        std::wstring systemText;
        try {
            systemText = ErrorCodeToText(systemError);
        } catch (const std::exception&) {
            systemText.clear();
        }
        if (systemText.empty())
            line += QStringLiteral("<Undocumented>");
        else
            line += QString::fromStdWString(systemText);
        // When both kinds of error are present, the program text comes first and the system line
        // follows it.
        if (!result.isEmpty())
            result += QLatin1Char('\n');
        result += line;
    }
    return result;
}

QString FormatErrorTextArgs(int programError, int systemError, ...)
{
    va_list args;
    va_start(args, systemError);
    QString text = FormatErrorText(programError, systemError, args);
    va_end(args);
    return text;
}

QString ErrorText(HRESULT code, ...)
{
    va_list args;
    va_start(args, code);
    QString text;
    // Only the low 16 bits are passed on: a facility-4 code is treated as a program error, and any
    // other code as a system number, so E_FILE_NOT_FOUND gives system error 2.
    if (StatusFacility(code) == FACILITY_PROGRAM)
        text = FormatErrorText(code & 0xFFFF, 0, args);
    else
        text = FormatErrorText(0, code & 0xFFFF, args);
    va_end(args);
    // Both parts come out empty for S_OK, for example, so that case gets the unspecified-error
    // text.
    if (text.isEmpty())
        text = Translated(Ids::kUnspecifiedError);
    return text;
}

} // namespace vora::util
