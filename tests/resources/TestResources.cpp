// Every resource the program reads by name exists in the compiled bundles, is readable, and has the size and
// form its users expect; nothing else sits in the bundles' folders.

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QTextDocument>
#include <QTranslator>
#include <QtEndian>
#include <QtTest>

namespace {

// Each name here yields one row of images() and one expected file ":/Images/<name>.png" in
// nothingElseInTheBundles(), so a new image needs its name added here or the bundle check fails on
// the unexpected file.
const char* const kImageNames[] = {"AboutIcon",
                                   "ConfirmationIcon",
                                   "CopyIcon",
                                   "CriticalIcon",
                                   "CurrentPathActiveImage",
                                   "CurrentPathInactiveImage",
                                   "CutIcon",
                                   "DeleteIcon",
                                   "DetailedViewIconOff",
                                   "DetailedViewIconOn",
                                   "EncryptedFileSystemActiveImage",
                                   "EncryptedFileSystemIcon",
                                   "EncryptedFileSystemInactiveImage",
                                   "EncryptedFileSystemView",
                                   "FileSystemActiveImage",
                                   "FileSystemInactiveImage",
                                   "FileSystemView",
                                   "GoToDesktopDirectoryIcon",
                                   "GoToHomeDirectoryIcon",
                                   "GoToParentDirectoryIcon",
                                   "GoToRootDirectoryIcon",
                                   "InformationIcon",
                                   "ListViewIconOff",
                                   "ListViewIconOn",
                                   "LoginDialogBackgroundImage",
                                   "MainWindowLogo",
                                   "NewDirectoryIcon",
                                   "PanelHeaderActiveImage",
                                   "PanelHeaderInactiveImage",
                                   "PasswordIcon",
                                   "PasteIcon",
                                   "QuestionIcon",
                                   "RefreshIcon",
                                   "SettingsIcon",
                                   "ShowHideMyComputerIcon",
                                   "SplashScreen",
                                   "SwapPanelsIcon",
                                   "TitleBarIcon",
                                   "TreeViewIconOff",
                                   "TreeViewIconOn",
                                   "WarningIcon",
                                   "WizardWatermark"};

// Each class name yields one row of styleSheets() and one expected ":/StyleSheets/<name>.qss" in
// the bundle check.
const char* const kStyledClasses[] = {"Application",
                                      "ChangePasswordDialog",
                                      "EulaDialog",
                                      "EulaWidget",
                                      "FunctionKeysButtonBox",
                                      "LoginDialog",
                                      "MainWindow",
                                      "MessageBox",
                                      "NewDirectoryDialog",
                                      "Panel",
                                      "PanelHeader",
                                      "PanelManager",
                                      "ProgressDialog",
                                      "RecoverDataDialog",
                                      "SettingsConfirmationWidget",
                                      "SettingsDialog",
                                      "SetupEulaWizardPage",
                                      "SetupFinalizeWizardPage",
                                      "SetupIntroductionWizardPage",
                                      "SetupPasswordWizardPage",
                                      "SetupWizard",
                                      "VfsDetailedView",
                                      "VfsListView",
                                      "VfsTreeView",
                                      "VfsViewManager"};

// Order matters: libraryTranslations_data() pairs these with its cancel texts by index. Each
// locale also expects three files in the bundle check: qt_<locale>.qm, MainPrj_<locale>.qm and
// MainPrj_<locale>.ts.
const char* const kLocales[] = {"de", "fr", "hu", "ja", "pl", "zh_CN", "zh_TW"};

// Sizes the windows lay the images out at; 0 leaves that dimension free.
QSize ExpectedSize(const QString& name)
{
    // Names listed here take precedence over the toolbar list below. A width of 0, as for the
    // CurrentPath images, lets images() check only the height of 28.
    static const QHash<QString, QSize> sizes = {
        {"LoginDialogBackgroundImage", {494, 195}},
        {"WizardWatermark", {192, 450}},
        {"ConfirmationIcon", {28, 28}},
        {"MainWindowLogo", {200, 32}},
        {"FileSystemActiveImage", {46, 28}},
        {"FileSystemInactiveImage", {46, 28}},
        {"EncryptedFileSystemActiveImage", {46, 28}},
        {"EncryptedFileSystemInactiveImage", {46, 28}},
        {"PanelHeaderActiveImage", {15, 28}},
        {"PanelHeaderInactiveImage", {15, 28}},
        {"CurrentPathActiveImage", {0, 28}},
        {"CurrentPathInactiveImage", {0, 28}},
        {"GoToParentDirectoryIcon", {16, 16}},
        {"GoToRootDirectoryIcon", {16, 16}},
        {"GoToHomeDirectoryIcon", {16, 16}},
        {"GoToDesktopDirectoryIcon", {16, 16}},
        {"EncryptedFileSystemIcon", {16, 16}},
    };
    if (sizes.contains(name))
        return sizes.value(name);
    // The toolbar actions' icons, the view icons on and off among them.
    static const QStringList toolbar = {"AboutIcon",
                                        "CopyIcon",
                                        "CutIcon",
                                        "DeleteIcon",
                                        "DetailedViewIconOff",
                                        "DetailedViewIconOn",
                                        "ListViewIconOff",
                                        "ListViewIconOn",
                                        "NewDirectoryIcon",
                                        "PasteIcon",
                                        "RefreshIcon",
                                        "SettingsIcon",
                                        "ShowHideMyComputerIcon",
                                        "SwapPanelsIcon",
                                        "TreeViewIconOff",
                                        "TreeViewIconOn"};
    // Every toolbar icon must be exactly 22 by 22.
    if (toolbar.contains(name))
        return {22, 22};
    // A name in neither list gets QSize(), whose width and height are -1. Both size checks in
    // images() then skip, so only format, readability and non-flatness are tested.
    return {};
}

// Returns an empty array when the resource cannot be opened. The callers' first checks (size above
// 8, a "%PDF-" prefix, non-blank text) then fail instead of reading garbage.
QByteArray ReadResource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void images_data();
    void images();
    void windowsIcon();
    void macIcon();
    void styleSheets_data();
    void styleSheets();
    void licenceAgreement();
    void userManual();
    void libraryTranslations_data();
    void libraryTranslations();
    void nothingElseInTheBundles();
};

// One row per image, named after it, so a failure names the image.
void TestResources::images_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : kImageNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

// Passes only if the file exists, the reader identifies it as PNG, it decodes, and it matches its
// expected size. It must also have at least two distinct pixel values.
void TestResources::images()
{
    QFETCH(QString, name);
    const QString path = QStringLiteral(":/Images/%1.png").arg(name);
    QVERIFY2(QFile::exists(path), qPrintable(path));
    QImageReader reader(path);
    // The reader's detected format must be png, not merely a file with a .png suffix.
    QCOMPARE(reader.format(), QByteArray("png"));
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));

    const QSize expected = ExpectedSize(name);
    if (expected.width() > 0)
        QCOMPARE(image.width(), expected.width());
    if (expected.height() > 0)
        QCOMPARE(image.height(), expected.height());

    // A blank picture is a failed rendering.
    bool varies = false;
    // Compares every pixel with the top-left one and stops at the first difference. A decoded
    // image is never empty, so pixel(0, 0) exists.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height() && !varies; ++y)
        for (int x = 0; x < image.width() && !varies; ++x)
            varies = image.pixel(x, y) != first;
    QVERIFY2(varies, "the image is one flat colour");
}

// The Windows icon may hold any number of frames. Each must decode and be square, and 16, 32, 48
// and 256 pixel frames must all be among them. Extra sizes are allowed.
void TestResources::windowsIcon()
{
    // The "ico" format is forced rather than guessed from the data.
    QImageReader reader(QStringLiteral(":/Icons/ApplicationIconWin.ico"), "ico");
    QVERIFY2(reader.canRead(), qPrintable(reader.errorString()));
    QSet<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        sizes.insert(image.width());
    }
    for (int size : {16, 32, 48, 256})
        QVERIFY2(sizes.contains(size), qPrintable(QStringLiteral("no %1 px image").arg(size)));
}

// Walks the container element by element. For example, a 1024 px element at offset 8 with length
// 1032 covers its 8-byte head plus 1024 bytes of PNG, so the next element starts at 1040. The walk
// must end exactly at the file size given in the header.
void TestResources::macIcon()
{
    // "icns", total length, then elements of a four-letter type, a length that counts its 8-byte head, and PNG data.
    const QByteArray icns = ReadResource(QStringLiteral(":/Icons/ApplicationIconMac.icns"));
    // The file must hold more than the 8-byte header, so an empty read fails here.
    QVERIFY(icns.size() > 8);
    QCOMPARE(icns.left(4), QByteArray("icns"));
    // The header's big-endian total length must equal the real file size.
    QCOMPARE(qFromBigEndian<quint32>(icns.constData() + 4), quint32(icns.size()));

    const QHash<QByteArray, int> pixelsByType
        = {{"icp4", 16}, {"icp5", 32}, {"icp6", 64}, {"ic07", 128}, {"ic08", 256}, {"ic09", 512}, {"ic10", 1024}};
    QSet<QByteArray> seen;
    qsizetype at = 8;
    while (at < icns.size()) {
        // The element's whole 8-byte head must lie inside the file before its length is read.
        QVERIFY(at + 8 <= icns.size());
        const QByteArray type = icns.mid(at, 4);
        const quint32 length = qFromBigEndian<quint32>(icns.constData() + at + 4);
        // A length above 8 makes at always grow, so the loop cannot spin forever. The element must
        // also end within the file.
        QVERIFY2(length > 8 && at + qsizetype(length) <= icns.size(), type.constData());
        // Only the listed PNG-carrying types are accepted. Any other element type fails with its
        // type as the message.
        QVERIFY2(pixelsByType.contains(type), type.constData());
        const QImage image = QImage::fromData(icns.mid(at + 8, length - 8), "png");
        QVERIFY2(!image.isNull(), type.constData());
        QCOMPARE(image.size(), QSize(pixelsByType.value(type), pixelsByType.value(type)));
        seen.insert(type);
        at += length;
    }
    // A duplicated type counts once in seen, so this requires all seven sizes to be present, not
    // seven elements.
    QCOMPARE(seen.size(), pixelsByType.size());
}

// One row per styled class, named after it.
void TestResources::styleSheets_data()
{
    QTest::addColumn<QString>("className");
    for (const char* name : kStyledClasses)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestResources::styleSheets()
{
    QFETCH(QString, className);
    QFile file(QStringLiteral(":/StyleSheets/%1.qss").arg(className));
    // The sheet must exist even though it is empty, since opening it is checked first.
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    // The windows keep the platform's look: every sheet is empty.
    QCOMPARE(file.size(), qint64(0));
}

// The licence is parsed as HTML and checked as plain text. It must be non-blank and contain the
// two expected names.
void TestResources::licenceAgreement()
{
    const QByteArray html = ReadResource(QStringLiteral(":/Eula/Eula_en.html"));
    QVERIFY(!html.trimmed().isEmpty());
    QTextDocument document;
    document.setHtml(QString::fromUtf8(html));
    const QString text = document.toPlainText();
    QVERIFY(text.contains(QStringLiteral("Vaultora")));
    QVERIFY(text.contains(QStringLiteral("Kestrane Ltd.")));
    // Tags that QTextBrowser does not understand would show as text.
    QVERIFY2(!text.contains(QLatin1Char('<')), "unparsed markup in the licence text");
}

// Checks the manual's header, that "%%EOF" appears in its last 32 bytes, and that it has at least
// three pages.
void TestResources::userManual()
{
    const QByteArray pdf = ReadResource(QStringLiteral(":/Manual/Manual_en.pdf"));
    QVERIFY(pdf.startsWith("%PDF-"));
    QVERIFY2(pdf.right(32).contains("%%EOF"), "the PDF has no end marker");
    // Requiring a newline, carriage return or space after "/Type /Page" leaves out "/Type /Pages"
    // tree nodes, so only page objects are counted.
    const qsizetype pages = pdf.count(QByteArray("/Type /Page\n")) + pdf.count(QByteArray("/Type /Page\r"))
        + pdf.count(QByteArray("/Type /Page "));
    QVERIFY2(pages >= 3, qPrintable(QStringLiteral("%1 pages").arg(pages)));
}

// Each locale row expects the library's translation of "Cancel". The extra de_DE row checks
// fallback to the language file.
void TestResources::libraryTranslations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expectedCancel");
    // Indexed in the same order as kLocales. Both Chinese locales expect the same text.
    const char* const cancel[] = {"Abbrechen", "Annuler", "Mégse", "キャンセル", "Anuluj", "取消", "取消"};
    int i = 0;
    for (const char* locale : kLocales)
        QTest::newRow(locale) << QStringLiteral("qt_%1").arg(QLatin1String(locale)) << QString::fromUtf8(cancel[i++]);
    // The translators load a regional locale's name and find the language's file.
    QTest::newRow("de_DE finds de") << QStringLiteral("qt_de_DE") << QStringLiteral("Abbrechen");
}

// The catalogue must load from the resource folder, hold texts, and translate the platform theme's
// Cancel into the expected word.
void TestResources::libraryTranslations()
{
    QFETCH(QString, name);
    QFETCH(QString, expectedCancel);
    // The file must carry its texts itself: a catalogue that only names other module files fails to load here.
    QTranslator translator;
    // With a regional name such as qt_de_DE, QTranslator::load strips the name back at '_' and '.'
    // until a file matches, here qt_de.qm.
    QVERIFY2(translator.load(name, QStringLiteral(":/Translations")), qPrintable(name));
    QVERIFY(!translator.isEmpty());
    QCOMPARE(translator.translate("QPlatformTheme", "Cancel"), expectedCancel);
}

// Checks both directions. Every file or folder found under the six bundle folders must be
// expected, and every expected file must be found.
void TestResources::nothingElseInTheBundles()
{
    QSet<QString> expected;
    for (const char* name : kImageNames)
        expected.insert(QStringLiteral(":/Images/%1.png").arg(QLatin1String(name)));
    for (const char* name : kStyledClasses)
        expected.insert(QStringLiteral(":/StyleSheets/%1.qss").arg(QLatin1String(name)));
    // The library's translations, and the program's own with their sources beside them.
    for (const char* locale : kLocales) {
        expected.insert(QStringLiteral(":/Translations/qt_%1.qm").arg(QLatin1String(locale)));
        expected.insert(QStringLiteral(":/Translations/MainPrj_%1.qm").arg(QLatin1String(locale)));
        expected.insert(QStringLiteral(":/Translations/MainPrj_%1.ts").arg(QLatin1String(locale)));
    }
    expected << QStringLiteral(":/Icons/ApplicationIconMac.icns") << QStringLiteral(":/Icons/ApplicationIconWin.ico")
             << QStringLiteral(":/Eula/Eula_en.html") << QStringLiteral(":/Manual/Manual_en.pdf");

    QSet<QString> found;
    // Only these six folders are walked. Dirs are included in the listing, so any subfolder fails
    // the check because no folder path is ever expected.
    for (const char* folder : {"Images", "Icons", "StyleSheets", "Eula", "Manual", "Translations"}) {
        QDirIterator it(QStringLiteral(":/%1").arg(QLatin1String(folder)),
                        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QVERIFY2(expected.contains(path), qPrintable(path));
            found.insert(path);
        }
    }
    // Whatever is expected but was not listed is reported by name, joined with spaces.
    const QSet<QString> missing = expected - found;
    QVERIFY2(missing.isEmpty(), qPrintable(QStringList(missing.values()).join(QLatin1Char(' '))));
}

QTEST_MAIN(TestResources)
#include "TestResources.moc"
