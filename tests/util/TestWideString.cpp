/*
 * Tests the WideString helpers. It covers locale-driven conversion between wide and narrow
 * strings, path conversion to UTF-8, and conversion to and from 16-bit units. It also covers
 * FormatWide, which accepts MSVC-style specifiers such as %I64d, %ws and %hs, along with integer
 * parsing, digit checks, in-place replacement, small string utilities and installing a UTF-8
 * global C++ locale. Most conversions run against a named "C.UTF-8" locale, so that locale must
 * exist on the machine running the tests.
 */
#include "util/WideString.h"

#include <QTest>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <locale>

using namespace vora::util;

namespace {

// The std::locale constructor throws std::runtime_error when the system does not know the name, so
// each test that uses this locale depends on it being installed.
std::locale Utf8Locale()
{
    return std::locale("C.UTF-8");
}

// Turns results into QString so QCOMPARE prints readable text when a row fails.
QString Q(const std::wstring& text)
{
    return QString::fromStdWString(text);
}

} // namespace

class TestWideString : public QObject
{
    Q_OBJECT

private slots:
    void narrowWideRoundTrip_data();
    void narrowWideRoundTrip();
    void conversionFailures();
    void truncatedMultibyteSequence();
    void widePathIsUtf8();
    void utf16Units();
    void formatWide_data();
    void formatWide();
    void formatWideTruncated();
    void wideToInt_data();
    void wideToInt();
    void isAllDigits_data();
    void isAllDigits();
    void replace_data();
    void replace();
    void smallHelpers();
    void utf8GlobalLocale();
};

// Each row pairs a text with its exact UTF-8 bytes; the conversion must produce these bytes and
// give back the same wide string.
void TestWideString::narrowWideRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("empty") << QString() << QByteArray();
    QTest::newRow("ascii") << "Encrypted Data" << QByteArray("Encrypted Data");
    QTest::newRow("accents") << QString::fromUtf8("Übersicht é")
                             << QByteArray("\xC3\x9C"
                                           "bersicht \xC3\xA9");
    // A character above U+FFFF needs a four-byte UTF-8 sequence.
    QTest::newRow("above U+FFFF") << QString::fromUtf8("\xF0\x9F\x98\x80 x") << QByteArray("\xF0\x9F\x98\x80 x");
    // Many multibyte characters make the output outgrow the first buffer several times.
    QTest::newRow("long") << QString(3000, QChar(0x65E5)) << QString(3000, QChar(0x65E5)).toUtf8();
    // Lengths must come from the string sizes, not from a terminator, or the output would stop at
    // the zero.
    QTest::newRow("embedded NUL") << QString::fromUtf8("a\0b", 3) << QByteArray("a\0b", 3);
}

void TestWideString::narrowWideRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, utf8);
    const std::wstring wide = text.toStdWString();
    const std::string narrow = WideToNarrow(wide, Utf8Locale());
    // The bytes are compared with an explicit size so the embedded-NUL row is not cut at the zero.
    QCOMPARE(QByteArray(narrow.data(), qsizetype(narrow.size())), utf8);
    QCOMPARE(NarrowToWide(narrow, Utf8Locale()), wide);
}

void TestWideString::conversionFailures()
{
    // The classic locale has no form for a character above 127.
    try {
        // é has no single-byte form in the classic locale, so the conversion must throw instead of
        // dropping or replacing the character.
        WideToNarrow(L"caf\u00e9", std::locale::classic());
        QFAIL("no exception");
    } catch (const SWSConversionFailedException& e) {
        QCOMPARE(QString::fromUtf8(e.what()),
                 "String wstring conversion failed: encountered a character that could not be converted");
    }
    try {
        // 0xFF and 0xFE can never occur in UTF-8, so the UTF-8 facet must reject them.
        NarrowToWide("\xFF\xFE", Utf8Locale());
        QFAIL("no exception");
    } catch (const std::runtime_error&) {
    }
    // The exception is built directly here only to check its fixed message text.
    QCOMPARE(QString::fromUtf8(SWSConversionNotEnoughDataException().what()),
             "String wstring conversion failed: additional source elements are needed before another destination "
             "element can be produced");
    // Empty input needs no facet at all.
    QVERIFY(WideToNarrow(std::wstring(), std::locale::classic()).empty());
}

// A final 0xC3 lead byte has no continuation byte; the characters converted before it are returned
// and the dangling byte is dropped.
void TestWideString::truncatedMultibyteSequence()
{
    // Output space is left, so the converted prefix comes back instead of an endless retry.
    QCOMPARE(NarrowToWide("ab\xC3", Utf8Locale()), std::wstring(L"ab"));
}

void TestWideString::widePathIsUtf8()
{
    // This call takes no locale argument; the expected bytes are UTF-8 for both the two-byte and
    // the four-byte characters.
    QCOMPARE(QByteArray::fromStdString(WidePathToNarrow(L"/tmp/\u00e9t\u00e9/\U0001F600")),
             QByteArray("/tmp/\xC3\xA9t\xC3\xA9/\xF0\x9F\x98\x80"));
    // A null pointer gives an empty string instead of failing.
    QVERIFY(WidePathToNarrow(static_cast<const wchar_t*>(nullptr)).empty());
}

// Each wide character becomes exactly one 16-bit unit: three characters give three units, with no
// surrogate pair, and the round trip does not restore the original character above U+FFFF.
void TestWideString::utf16Units()
{
    const std::wstring text = L"A\u00e9\U0001F600";
    const Utf16String units = WideToUtf16(text);
    QCOMPARE(units.size(), size_t(3));
    QCOMPARE(int(units[0]), 0x41);
    QCOMPARE(int(units[1]), 0xE9);
    QCOMPARE(int(units[2]), 0xF600); // low 16 bits only
    QCOMPARE(Utf16ToWide(units), std::wstring(L"A\u00e9\uF600"));
}

// A row only picks a case by number, because each FormatWide call needs argument types that a data
// column cannot hold.
void TestWideString::formatWide_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("expected");

    // Both values exceed 32 bits, so a 32-bit reading of %I64d would show different digits.
    QTest::newRow("I64d above 4 GiB") << 0 << "5000000000 / 6442450944 bytes";
    QTest::newRow("s takes a wide string") << 1 << QString::fromUtf8("<Übersicht>");
    QTest::newRow("ws takes a wide string") << 2 << "[name]";
    QTest::newRow("hs takes a narrow string") << 3 << "(narrow)";
    QTest::newRow("retry name") << 4 << "report.007.txt";
    QTest::newRow("escaped percent before s") << 5 << "100%ls";
    // Only the conversion letters are rewritten; the width 6 still pads 42 with four spaces.
    QTest::newRow("width is not translated") << 6 << "    42";
}

void TestWideString::formatWide()
{
    QFETCH(int, which);
    QFETCH(QString, expected);
    // The zero fill keeps the buffer a valid empty string even if a case writes nothing.
    wchar_t buffer[200] = {};
    int result = -1;
    switch (which) {
    case 0:
        result = FormatWide(buffer, 200, L"%I64d / %I64d bytes", 5000000000LL, 6442450944LL);
        break;
    case 1:
        result = FormatWide(buffer, 200, L"<%s>", L"\u00dcbersicht");
        break;
    case 2:
        result = FormatWide(buffer, 200, L"[%ws]", L"name");
        break;
    case 3:
        result = FormatWide(buffer, 200, L"(%hs)", "narrow");
        break;
    case 4:
        result = FormatWide(buffer, 200, L"%s.%03d%s", L"report", 7, L".txt");
        break;
    case 5:
        result = FormatWide(buffer, 200, L"100%%s");
        break;
    case 6:
        result = FormatWide(buffer, 200, L"%6d", 42);
        break;
    }
    QCOMPARE(QString::fromWCharArray(buffer), expected);
    // The return value is the number of wide characters written, without the terminator.
    QCOMPARE(result, int(expected.size()));
}

void TestWideString::formatWideTruncated()
{
    wchar_t buffer[8] = {};
    // The 27-character argument cannot fit in 8 wide characters, and the call must report this
    // with a negative result.
    QVERIFY(FormatWide(buffer, 8, L"%s", L"far too long for the buffer") < 0);
}

// Parsing skips leading white space, takes one sign, reads digits up to the first non-digit, and
// gives 0 when no digit is found; a value too large for int stops at 2147483647.
void TestWideString::wideToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");

    QTest::newRow("digits") << "1234" << 1234;
    QTest::newRow("digits then letters") << "12ab" << 12;
    QTest::newRow("no leading digits") << "ab12" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("white space and sign") << " \t-42" << -42;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("non-ASCII after digits") << QString::fromUtf8("5é") << 5;
    QTest::newRow("saturates") << "99999999999999999999" << 2147483647;
}

void TestWideString::wideToInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(WideToInt(text.toStdWString().c_str()), expected);
}

// True only for a non-empty string made entirely of digits; a sign, a space or a dot makes it
// false.
void TestWideString::isAllDigits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("expected");

    QTest::newRow("digits") << "0123" << true;
    QTest::newRow("one digit") << "0" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letter inside") << "12a3" << false;
    QTest::newRow("sign") << "-1" << false;
    QTest::newRow("space") << "1 " << false;
    QTest::newRow("manifest") << ".manifest" << false;
}

void TestWideString::isAllDigits()
{
    QFETCH(QString, text);
    QFETCH(bool, expected);
    QCOMPARE(IsAllDigits(text.toStdWString().c_str()), expected);
}

// Replace changes every non-overlapping hit from left to right and does not rescan text it has
// just inserted; an empty search string leaves the text alone.
void TestWideString::replace_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("with");
    QTest::addColumn<QString>("expected");

    QTest::newRow("every occurrence") << "a-b-c"
                                      << "-"
                                      << "+"
                                      << "a+b+c";
    QTest::newRow("replacement holds the text") << "%s and %s"
                                                << "%s"
                                                << "%ls"
                                                << "%ls and %ls";
    // Here the replacement contains the search text; scanning resumes after the inserted "aa", so
    // "aXa" becomes "aaXaa" instead of growing without end.
    QTest::newRow("grows") << "aXa"
                           << "a"
                           << "aa"
                           << "aaXaa";
    // A shorter replacement moves the rest of the text left: "%I64d" becomes "%lld".
    QTest::newRow("shrinks") << "%I64d"
                             << "%I64"
                             << "%ll"
                             << "%lld";
    QTest::newRow("no hit") << "abc"
                            << "x"
                            << "y"
                            << "abc";
    QTest::newRow("empty search") << "abc"
                                  << ""
                                  << "y"
                                  << "abc";
}

void TestWideString::replace()
{
    QFETCH(QString, text);
    QFETCH(QString, what);
    QFETCH(QString, with);
    QFETCH(QString, expected);
    std::wstring s = text.toStdWString();
    // The template argument is explicit because the element type cannot be deduced from the wide
    // strings alone.
    Replace<wchar_t>(s, what.toStdWString(), with.toStdWString());
    QCOMPARE(Q(s), expected);
}

void TestWideString::smallHelpers()
{
    // Each null pointer gives false, and IsDotOrDotDot accepts exactly "." and "..".
    QVERIFY(!IsAllDigits(nullptr));
    QVERIFY(IsDotOrDotDot(L"."));
    QVERIFY(IsDotOrDotDot(L".."));
    QVERIFY(!IsDotOrDotDot(L"..."));
    QVERIFY(!IsDotOrDotDot(L".a"));
    QVERIFY(!IsDotOrDotDot(nullptr));

    char secret[] = "hunter2";
    // WipeString overwrites every character with '0' and returns a pointer to the terminator, here
    // seven characters past the start.
    char* end = WipeString(secret);
    QCOMPARE(QByteArray(secret), QByteArray("0000000"));
    QCOMPARE(end, secret + 7);
    QCOMPARE(*end, '\0');

    // The copy is released with std::free, so it must come from the malloc family.
    wchar_t* copy = DuplicateWideString(L"copy \u00e9");
    QVERIFY(copy);
    QCOMPARE(QString::fromWCharArray(copy), QString::fromUtf8("copy é"));
    std::free(copy);
}

// Installing the UTF-8 locale must change only the global C++ locale: default-constructed
// std::locale objects pick it up, while the C locale reported by setlocale stays as it was.
void TestWideString::utf8GlobalLocale()
{
    const std::string cLocale = std::setlocale(LC_ALL, nullptr);
    // A default-constructed std::locale copies the current global one; it is put back at the end
    // so later tests see the original state.
    const std::locale previous;
    QVERIFY(InstallUtf8GlobalLocale());
    QCOMPARE(QByteArray::fromStdString(WideToNarrow(L"/media/Jos\u00e9", std::locale())),
             QByteArray("/media/Jos\xC3\xA9"));
    QCOMPARE(NarrowToWide("\xE6\x97\xA5", std::locale()), std::wstring(L"\u65E5"));
    QCOMPARE(std::string(std::setlocale(LC_ALL, nullptr)), cLocale);
    std::locale::global(previous);
}

QTEST_GUILESS_MAIN(TestWideString)
#include "TestWideString.moc"
