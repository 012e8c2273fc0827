/*
 * Tests the status-code text helpers: ErrorText for program, registered, system and zero codes;
 * FormatErrorTextArgs for a program code combined with a system number; the Ids::kStatusTexts
 * table looked up through ErrorMessage; and StatusFromErrorCode mapping errno values to failing
 * statuses. Most slots are data-driven, with each `_data` function feeding rows to the slot of the
 * same name. translatedTexts installs a translator for the duration of that slot only, so the
 * other slots compare against untranslated texts.
 */
#include "util/Ids.h"
#include "util/StatusCodes.h"

#include <QCoreApplication>
#include <QTest>
#include <QTranslator>

#include <cstring>
#include <iterator>

using namespace vora::util;

namespace {

// Decodes strerror with the local 8-bit codec, so expected lines match whatever the C library
// prints under the running locale.
QString SystemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Builds the expected system line with the number as eight unsigned hex digits; for example, 13
// gives "Os error (0x0000000D): " followed by the strerror text.
QString OsLine(int error)
{
    return QString::asprintf("Os error (0x%08X): ", unsigned(error)) + SystemText(error);
}

// Marks every text it translates in "MainPrj", and gives one text a placeholder.
class MarkingTranslator : public QTranslator
{
public:
    // A null QString for any other context counts as "not translated" to Qt, which then falls back
    // to the source text.
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (std::strcmp(context, "MainPrj") != 0)
            return QString();
        // The only translation with placeholders; translatedTexts fills it with a wide "%s"
        // argument and a "%d" argument.
        if (std::strcmp(sourceText, "File already exists.") == 0)
            return QStringLiteral("File %s already exists (%d).");
        return QStringLiteral("T:") + QString::fromUtf8(sourceText);
    }
    // With no file loaded, a plain QTranslator reports itself empty, and the QVERIFY on
    // installTranslator expects this one to install as a real translation.
    bool isEmpty() const override { return false; }
};

} // namespace

class TestStatusCodes : public QObject
{
    Q_OBJECT

private slots:
    void errorText_data();
    void errorText();
    void formatErrorText_data();
    void formatErrorText();
    void errorMessageTable();
    void statusFromErrorCode_data();
    void statusFromErrorCode();
    void translatedTexts();
};

// Rows cover known program codes, an unknown code in the same facility, a code registered at run
// time, system errors, and zero.
void TestStatusCodes::errorText_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("expected");

    QTest::newRow("own code") << int(E_CRYPT_NOT_AUTHENTIC) << "Input data is not authentic";
    QTest::newRow("own code, files") << int(E_STORE_TAMPERED)
                                     << "Encrypted file system on the device has been tampered with.";
    // An unknown program code shows only its low 16 bits, so 0x8004C061 is printed as 0x0000C061.
    QTest::newRow("own code without text") << int(0x8004C061u) << "Undocumented error 0x0000C061 occurred.";
    // The store's walk's own codes, which a left-out item or a failed copy names as its reason.
    // A code a higher layer names beside itself (the store's), with its text registered from there.
    static const StatusText registered[] = {{MakeStatus(0x800403F0u), "A text registered from above."}};
    // The static initializer makes the registration run once per process, even if the data
    // function runs again.
    static const bool once = (RegisterStatusTexts(registered, std::size(registered)), true);
    (void)once;
    QTest::newRow("registered from above") << int(0x800403F0u) << "A text registered from above.";
    QTest::newRow("system error 2") << int(E_FILE_NOT_FOUND) << OsLine(2);
    QTest::newRow("no space") << int(StatusFromErrorCode(ENOSPC)) << OsLine(ENOSPC);
    QTest::newRow("general code shows its low bits") << int(E_FAIL) << OsLine(8);
    QTest::newRow("cancelled") << int(E_REQUEST_ABORTED) << OsLine(0x4D3);
    // Zero and a facility code whose low bits are zero both fall back to the same unspecified
    // text.
    QTest::newRow("zero") << 0 << "Unspecified error occured.";
    QTest::newRow("facility 4, low bits 0") << int(0x80040000u) << "Unspecified error occured.";
}

void TestStatusCodes::errorText()
{
    QFETCH(int, code);
    QFETCH(QString, expected);
    QCOMPARE(ErrorText(code), expected);
}

// When both numbers are given, the program text comes first, then a newline, then the system line;
// when both are zero, the result is a null QString.
void TestStatusCodes::formatErrorText_data()
{
    QTest::addColumn<int>("programError");
    QTest::addColumn<int>("systemError");
    QTest::addColumn<QString>("expected");

    QTest::newRow("both zero") << 0 << 0 << QString();
    QTest::newRow("program and system") << int(E_CRYPT_BAD_PASSWORD) << 13
                                        << "Password is empty or does not match\n" + OsLine(13);
    // Bare low bits find the same text as the full code, which errorMessageTable also checks with
    // 0x8004C05D.
    QTest::newRow("program only, low bits") << 0xC05D << 0 << "Invalid encrypted file header.";
    // Unlike ErrorText, this row keeps the whole 32-bit number in the undocumented text.
    QTest::newRow("undocumented keeps the number given")
        << int(0x8004C0FFu) << 0 << "Undocumented error 0x8004C0FF occurred.";
    QTest::newRow("system only") << 0 << 13 << OsLine(13);
    QTest::newRow("unknown system number") << 0 << 0x7FFF << OsLine(0x7FFF);
}

void TestStatusCodes::formatErrorText()
{
    QFETCH(int, programError);
    QFETCH(int, systemError);
    QFETCH(QString, expected);
    QCOMPARE(FormatErrorTextArgs(programError, systemError), expected);
}

// Every table entry must lie in the program facility and must be found both by its full code and
// by its low 16 bits alone.
void TestStatusCodes::errorMessageTable()
{
    for (const Ids::StatusText& entry : Ids::kStatusTexts) {
        QCOMPARE(StatusFacility(entry.code), FACILITY_PROGRAM);
        QCOMPARE(ErrorMessage(entry.code), QString::fromUtf8(entry.text));
        QCOMPARE(ErrorMessage(entry.code & 0xFFFF), QString::fromUtf8(entry.text));
    }
    QCOMPARE(ErrorMessage(0x8004C05D), QStringLiteral("Invalid encrypted file header."));
    // An unknown code and zero both give an empty message, not the fallback text that ErrorText
    // builds.
    QVERIFY(ErrorMessage(0x8004C061).isEmpty());
    QVERIFY(ErrorMessage(0).isEmpty());
}

// An errno becomes a 0x8007xxxx status that carries the number in its low bits (EACCES gives
// 0x8007000D); a value that is already a status passes through unchanged.
void TestStatusCodes::statusFromErrorCode_data()
{
    QTest::addColumn<quint32>("error");
    QTest::addColumn<int>("expected");

    QTest::newRow("ENOENT") << quint32(ENOENT) << int(E_FILE_NOT_FOUND);
    QTest::newRow("EACCES") << quint32(EACCES) << int(0x8007000Du);
    QTest::newRow("status code passes") << quint32(0x8004C058u) << int(E_CRYPT_NOT_AUTHENTIC);
    QTest::newRow("cancel passes") << quint32(0x800704D3u) << int(E_REQUEST_ABORTED);
}

void TestStatusCodes::statusFromErrorCode()
{
    QFETCH(quint32, error);
    QFETCH(int, expected);
    QCOMPARE(StatusFromErrorCode(error), expected);
    // Every row, mapped or passed through, must also count as a failure.
    QVERIFY(FAILED(StatusFromErrorCode(error)));
}

// The fallback texts go through the translator too ("T:" prefix), and placeholders are filled
// after translation.
void TestStatusCodes::translatedTexts()
{
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(ErrorText(E_CRYPT_NOT_AUTHENTIC), QStringLiteral("T:Input data is not authentic"));
    QCOMPARE(ErrorText(0), QStringLiteral("T:Unspecified error occured."));
    QCOMPARE(ErrorText(0x8004C061), QStringLiteral("T:Undocumented error 0x0000C061 occurred."));
    // The arguments behind the code fill the text's placeholders; "%s" takes a wide string.
    QCOMPARE(ErrorText(E_FILE_ALREADY_EXISTS, L"a.txt", 7), QStringLiteral("File a.txt already exists (7)."));
    // The system prefix is never translated.
    QVERIFY(ErrorText(E_FILE_NOT_FOUND).startsWith(QStringLiteral("Os error (0x00000002): ")));
    // Removed before the stack translator is destroyed, so the application keeps no dangling
    // pointer to it.
    QCoreApplication::removeTranslator(&translator);
}

QTEST_GUILESS_MAIN(TestStatusCodes)
#include "TestStatusCodes.moc"
