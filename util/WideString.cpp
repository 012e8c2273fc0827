/*
 * Converts text between wide, narrow, UTF-16 and UTF-8 path forms, and provides small wide-string
 * helpers for parsing, formatting, testing, wiping and copying. The two locale conversions share
 * ConvertAll. ConvertAll reruns a codecvt facet over the whole input from a fresh state and
 * doubles its output buffer until the facet finishes. Failures surface as the two exception types
 * defined first. InstallUtf8GlobalLocale sets the global locale that a default-constructed
 * std::locale then carries; the remaining helpers stand alone and share no state.
 */
#include "util/WideString.h"

#include <QDir>
#include <QString>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <vector>

namespace vora::util {

SWSConversionFailedException::SWSConversionFailedException()
    : std::runtime_error("String wstring conversion failed: encountered a character that could not be converted")
{
}

SWSConversionFailedException::~SWSConversionFailedException() = default;

SWSConversionNotEnoughDataException::SWSConversionNotEnoughDataException()
    : std::runtime_error("String wstring conversion failed: additional source elements are needed before another "
                         "destination element can be produced")
{
}

SWSConversionNotEnoughDataException::~SWSConversionNotEnoughDataException() = default;

namespace {

using Codecvt = std::codecvt<wchar_t, char, std::mbstate_t>;

// Runs one direction of the facet over the whole input, growing the output buffer while the facet asks for room.
// minRoom is the most output one input character can need; a facet that stops with that much room left is
// waiting for input that will never come, so more room would not help.
template<typename From, typename To, typename Convert>
std::basic_string<To> ConvertAll(const std::basic_string<From>& input, size_t minRoom, Convert convert)
{
    // The buffer starts at one output element per input element; both callers return early on
    // empty text, so its size is never zero and doubling always grows it.
    std::vector<To> buffer(input.size());
    for (;;) {
        // Each attempt restarts from the first input element with a fresh shift state, so output
        // from an earlier, too-small buffer is discarded rather than appended.
        std::mbstate_t state {};
        const From* fromNext = nullptr;
        To* toNext = nullptr;
        const std::codecvt_base::result result = convert(state, input.data(), input.data() + input.size(), fromNext,
                                                         buffer.data(), buffer.data() + buffer.size(), toNext);
        switch (result) {
        case std::codecvt_base::ok:
            return std::basic_string<To>(buffer.data(), toNext);
        case std::codecvt_base::partial:
            // With input left over, at least minRoom free elements means the facet stopped for
            // lack of input rather than room, so the converted prefix is returned; otherwise the
            // buffer doubles, say from 4 to 8 elements, and the conversion reruns.
            if (fromNext != input.data() + input.size()) {
                if (static_cast<size_t>(buffer.data() + buffer.size() - toNext) >= minRoom)
                    return std::basic_string<To>(buffer.data(), toNext);
                buffer.assign(buffer.size() * 2, To());
                continue;
            }
            // With all input consumed, free room left means the facet stopped on an incomplete
            // trailing sequence and the prefix is returned; a full buffer throws instead.
            if (toNext != buffer.data() + buffer.size())
                return std::basic_string<To>(buffer.data(), toNext);
            throw SWSConversionNotEnoughDataException();
        case std::codecvt_base::error:
        case std::codecvt_base::noconv:
        default:
            throw SWSConversionFailedException();
        }
    }
}

} // namespace

std::string WideToNarrow(const std::wstring& text, const std::locale& locale)
{
    if (text.empty())
        return {};
    const Codecvt& facet = std::use_facet<Codecvt>(locale);
    // The floor of 1 matters when a facet reports max_length 0: with a room of 0, every stop would
    // look like a wait for input, and a truncated string would be returned instead of growing the
    // buffer.
    const size_t room = static_cast<size_t>(std::max(facet.max_length(), 1));
    return ConvertAll<wchar_t, char>(
        text, room,
        [&facet](std::mbstate_t& state, const wchar_t* from, const wchar_t* fromEnd, const wchar_t*& fromNext, char* to,
                 char* toEnd, char*& toNext) { return facet.out(state, from, fromEnd, fromNext, to, toEnd, toNext); });
}

std::wstring NarrowToWide(const std::string& text, const std::locale& locale)
{
    if (text.empty())
        return {};
    const Codecvt& facet = std::use_facet<Codecvt>(locale);
    // One free wide element is enough for the facet to emit the next decoded character, so
    // stopping with that much room means the input ended mid-sequence.
    return ConvertAll<char, wchar_t>(text, 1,
                                     [&facet](std::mbstate_t& state, const char* from, const char* fromEnd,
                                              const char*& fromNext, wchar_t* to, wchar_t* toEnd, wchar_t*& toNext) {
                                         return facet.in(state, from, fromEnd, fromNext, to, toEnd, toNext);
                                     });
}

bool InstallUtf8GlobalLocale()
{
    // Names are tried in order; codecvt_byname throws std::runtime_error for a name the system
    // lacks, and the first one that constructs is installed.
    for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
        try {
            // The combined locale has no name, so installing it leaves setlocale's state alone.
            const std::locale utf8(std::locale(), new std::codecvt_byname<wchar_t, char, std::mbstate_t>(name));
            std::locale::global(utf8);
            return true;
        } catch (const std::runtime_error&) {
        }
    }
    return false;
}

std::string WidePathToNarrow(const wchar_t* path)
{
    if (!path)
        return {};
    // A null path yields an empty string; the separators are converted before the text is encoded
    // as UTF-8 bytes.
    return QDir::toNativeSeparators(QString::fromWCharArray(path)).toUtf8().toStdString();
}

std::string WidePathToNarrow(const std::wstring& path)
{
    return QDir::toNativeSeparators(QString::fromWCharArray(path.data(), static_cast<qsizetype>(path.size())))
        .toUtf8()
        .toStdString();
}

Utf16String WideToUtf16(const std::wstring& text)
{
    Utf16String result;
    result.reserve(text.size());
    for (wchar_t c : text)
        result.push_back(static_cast<char16_t>(static_cast<std::uint32_t>(c) & 0xFFFFu));
    return result;
}

std::wstring Utf16ToWide(const Utf16String& text)
{
    std::wstring result;
    result.reserve(text.size());
    for (char16_t c : text)
        result.push_back(static_cast<wchar_t>(c));
    return result;
}

int WideToInt(const wchar_t* text)
{
    if (!text)
        return 0;
    // Skips the space and the control characters from tab through carriage return.
    while (*text == L' ' || (*text >= L'\t' && *text <= L'\r'))
        ++text;
    bool negative = false;
    if (*text == L'+' || *text == L'-') {
        negative = *text == L'-';
        ++text;
    }
    long long value = 0;
    for (; *text >= L'0' && *text <= L'9'; ++text) {
        // Accumulation stops once value passes INT_MAX + 1, so extra digits cannot overflow long
        // long; INT_MAX + 1 itself is kept, so "-2147483648" negates to exactly INT_MIN.
        if (value <= static_cast<long long>(INT_MAX) + 1)
            value = value * 10 + (*text - L'0');
    }
    if (negative)
        value = -value;
    // Out-of-range texts saturate instead of overflowing.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

int FormatWideV(wchar_t* buffer, int capacity, const wchar_t* format, va_list args)
{
    if (!buffer || capacity <= 0 || !format)
        return -1;
    std::wstring fmt(format);
    // Order matters: "%s" is widened before "%hs" becomes "%s", otherwise the narrow specifier
    // would be widened again; "%I64d" ends up as "%lld".
    Replace<wchar_t>(fmt, L"%s", L"%ls");
    Replace<wchar_t>(fmt, L"%ws", L"%ls");
    Replace<wchar_t>(fmt, L"%hs", L"%s");
    Replace<wchar_t>(fmt, L"%I64", L"%ll");
    va_list copy;
    // Formatting consumes a copy, so the caller's va_list is not advanced.
    va_copy(copy, args);
    const int result = std::vswprintf(buffer, static_cast<size_t>(capacity), fmt.c_str(), copy);
    va_end(copy);
    return result;
}

int FormatWide(wchar_t* buffer, int capacity, const wchar_t* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = FormatWideV(buffer, capacity, format, args);
    va_end(args);
    return result;
}

bool IsAllDigits(const wchar_t* text)
{
    if (!text || !*text)
        return false;
    for (; *text; ++text) {
        if (*text < L'0' || *text > L'9')
            return false;
    }
    return true;
}

bool IsDotOrDotDot(const wchar_t* text)
{
    return text && (std::wcscmp(text, L".") == 0 || std::wcscmp(text, L"..") == 0);
}

char* WipeString(char* text)
{
    if (!text)
        return nullptr;
    // Writing through a volatile pointer keeps the compiler from dropping the stores as dead.
    volatile char* p = text;
    while (*p)
        *p++ = '0';
    return const_cast<char*>(p);
}

wchar_t* DuplicateWideString(const wchar_t* text)
{
    if (!text)
        return nullptr;
    // The count includes the terminator, so "ab" allocates and copies three wide characters; the
    // copy must be released with free.
    const size_t count = std::wcslen(text) + 1;
    auto* copy = static_cast<wchar_t*>(std::malloc(count * sizeof(wchar_t)));
    if (copy)
        std::wmemcpy(copy, text, count);
    return copy;
}

} // namespace vora::util
