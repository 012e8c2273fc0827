#pragma once

#include <cstdarg>
#include <locale>
#include <stdexcept>
#include <string>

namespace vora::util {

// Names as stored in encrypted-file headers: one 16-bit unit per character.
using Utf16String = std::u16string;

class SWSConversionFailedException : public std::runtime_error
{
public:
    SWSConversionFailedException();
    ~SWSConversionFailedException() override;
};

class SWSConversionNotEnoughDataException : public std::runtime_error
{
public:
    SWSConversionNotEnoughDataException();
    ~SWSConversionNotEnoughDataException() override;
};

// Conversions through the locale's codecvt<wchar_t, char, mbstate_t> facet. They throw the two exceptions
// above, and std::bad_cast when the locale lacks the facet.
std::string WideToNarrow(const std::wstring& text, const std::locale& locale);
std::wstring NarrowToWide(const std::string& text, const std::locale& locale);

// Makes the default-constructed std::locale convert between wide and narrow strings as UTF-8, the encoding of
// this system's paths, without touching the C library's locale. main calls it first. False when the system
// offers no UTF-8 conversion.
bool InstallUtf8GlobalLocale();

// UTF-8 form of a wide path, the form the file layer hands to the system. Never throws.
std::string WidePathToNarrow(const wchar_t* path);
std::string WidePathToNarrow(const std::wstring& path);

// One 16-bit unit per character and back: characters above U+FFFF keep only their low 16 bits.
Utf16String WideToUtf16(const std::wstring& text);
std::wstring Utf16ToWide(const Utf16String& text);

// Decimal value in the manner of atoi: leading white space and a sign are accepted, parsing stops at the first
// non-digit, no digits give 0. A null text gives 0.
int WideToInt(const wchar_t* text);

// vswprintf after rewriting the Windows specifiers "%s", "%ws" (wide strings), "%hs" (narrow string) and
// "%I64" (64-bit integer). Returns vswprintf's result: negative when the text did not fit.
int FormatWideV(wchar_t* buffer, int capacity, const wchar_t* format, va_list args);
int FormatWide(wchar_t* buffer, int capacity, const wchar_t* format, ...);

// Replaces every occurrence of what in place; the inserted text is not searched again.
template<typename CharT>
void Replace(std::basic_string<CharT>& text, const std::basic_string<CharT>& what, const std::basic_string<CharT>& with)
{
    if (what.empty())
        return;
    typename std::basic_string<CharT>::size_type pos = 0;
    while ((pos = text.find(what, pos)) != std::basic_string<CharT>::npos) {
        text.replace(pos, what.size(), with);
        pos += with.size();
    }
}

// True for a non-null, non-empty string of decimal digits.
bool IsAllDigits(const wchar_t* text);

// True for "." and "..".
bool IsDotOrDotDot(const wchar_t* text);

// Overwrites every character before the terminating NUL with '0'; returns a pointer to the NUL.
char* WipeString(char* text);

// malloc'ed copy including the terminator, or null when out of memory (or for a null text).
wchar_t* DuplicateWideString(const wchar_t* text);

} // namespace vora::util
