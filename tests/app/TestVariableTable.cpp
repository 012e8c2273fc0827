/*
 * Checks VariableTable, a name-to-value store whose values may refer to other names as %NAME%, and
 * BuildVariableTable, which fills such a table from a LaunchContext. Table-driven rows pin how Get
 * expands references. Undefined or empty names become "<undefined NAME>" and mark the result
 * incomplete, lone percent signs stay literal, and reference rings end at a fixed text instead of
 * looping. Other rows feed command lines through Build and check the launch path, mount point,
 * trusted-device flags and the paths derived from them, including host paths that contain percent
 * signs. ProgramFilePath is checked on its own, for programs started directly and through the
 * loader.
 */
#include "app/VariableTable.h"

#include <QTest>

using vora::vaultora::BuildVariableTable;
using vora::vaultora::LaunchContext;
using vora::vaultora::VariableTable;

namespace {

// A table built from a command line, with a fixed volume layout: /media/usb is a mount point, the rest is on "/".
VariableTable Build(const QStringList& arguments, const QString& dirPath = QStringLiteral("/opt/vaultora/bin"))
{
    LaunchContext context;
    // The program path goes in the place of argv[0], so each row lists only its options.
    context.arguments = QStringList {QStringLiteral("/opt/vaultora/bin/Vaultora")} + arguments;
    context.applicationFilePath = QStringLiteral("/opt/vaultora/bin/Vaultora");
    context.applicationDirPath = dirPath;
    context.tempPath = QStringLiteral("/tmp");
    context.volumeRoot = [](const QString& path) {
        return path.startsWith(QLatin1String("/media/usb")) ? QStringLiteral("/media/usb") : QStringLiteral("/");
    };
    VariableTable table;
    BuildVariableTable(table, context);
    return table;
}

} // namespace

class TestVariableTable : public QObject
{
    Q_OBJECT

private slots:
    void programFilePath_data();
    void programFilePath();
    void expansion_data();
    void expansion();
    void undefinedNameLeavesIncomplete();
    void launchArguments_data();
    void launchArguments();
    void trustedDeviceFlags_data();
    void trustedDeviceFlags();
    void derivedPaths();
    void percentSignsInPaths_data();
    void percentSignsInPaths();
    void documentLetterIsACopy();
    void fallbackCutsBundle();
    void hostPathsFollowTempFolder_data();
    void hostPathsFollowTempFolder();
};

void TestVariableTable::expansion_data()
{
    // Raw name=value entries, which expansion() loads one by one through Set after splitting each
    // at its first '='.
    QTest::addColumn<QStringList>("table"); // name=value pairs
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("complete");

    QTest::newRow("plain") << QStringList {"A=value"} << "A"
                           << "value" << true;
    QTest::newRow("one level") << QStringList {"A=%B%/x", "B=root"} << "A"
                               << "root/x" << true;
    QTest::newRow("nested") << QStringList {"A=%B%/a", "B=%C%/b", "C=/dev"} << "A"
                            << "/dev/b/a" << true;
    QTest::newRow("two refs") << QStringList {"A=%B%-%C%", "B=1", "C=2"} << "A"
                              << "1-2" << true;
    QTest::newRow("undefined between texts") << QStringList {"A=left%NOPE%right"} << "A"
                                             << "left<undefined NOPE>right" << false;
    // %% names the empty string, which is undefined like any other missing name.
    QTest::newRow("empty name") << QStringList {"A=x%%y"} << "A"
                                << "x<undefined >y" << false;
    QTest::newRow("missing name") << QStringList {"A=1"} << "ZZ"
                                  << "<undefined ZZ>" << false;
    // A single % with no closing partner is kept as text and does not make the result incomplete.
    QTest::newRow("lone percent") << QStringList {"A=/media/50%off"} << "A"
                                  << "/media/50%off" << true;
    // A % brought in by an expanded value stays literal and does not pair with the text that
    // follows it.
    QTest::newRow("lone percent after expansion") << QStringList {"A=%B%/.Encrypted Data", "B=/media/50%off"} << "A"
                                                  << "/media/50%off/.Encrypted Data" << true;
    // Rings are not errors: the result counts as complete even though it still holds a reference.
    QTest::newRow("self ring") << QStringList {"A=%A%"} << "A"
                               << "%A%" << true;
    QTest::newRow("two-name ring") << QStringList {"A=%B%", "B=%A%"} << "A"
                                   << "%A%" << true;
    // These rows fix exactly where a ring stops: three x here, and eight copies of %A% in the next
    // row, where the copies double each step, 2 × 2 × 2.
    QTest::newRow("growing ring") << QStringList {"A=x%A%"} << "A"
                                  << "xxx%A%" << true;
    QTest::newRow("doubling ring") << QStringList {"A=%A%%A%"} << "A" << QString("%A%").repeated(8) << true;
    // Names are matched case-sensitively, so %b% does not find B.
    QTest::newRow("case sensitive") << QStringList {"A=%b%", "B=x"} << "A"
                                    << "<undefined b>" << false;
}

void TestVariableTable::expansion()
{
    QFETCH(QStringList, table);
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(bool, complete);

    VariableTable variables;
    for (const QString& entry : table) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        variables.Set(entry.left(eq), entry.mid(eq + 1));
    }
    // Get, the completeness flag of that same call, IsComplete and Expand must all agree on each
    // row.
    QCOMPARE(variables.Get(name), expected);
    // LastExpansionComplete describes the Get just made, so it must be read before any other
    // expansion.
    QCOMPARE(variables.LastExpansionComplete(), complete);
    QCOMPARE(variables.IsComplete(name), complete);
    // Expand takes a wide C string and, given just the name, returns the same text as Get.
    QCOMPARE(QString::fromStdWString(variables.Expand(name.toStdWString().c_str())), expected);
}

void TestVariableTable::undefinedNameLeavesIncomplete()
{
    VariableTable table;
    table.Set(QStringLiteral("A"), QStringLiteral("a"));
    QCOMPARE(table.Get(QStringLiteral("B")), QStringLiteral("<undefined B>"));
    QVERIFY(!table.LastExpansionComplete());
    // A successful Get sets the flag back to true, so it only ever describes the latest expansion.
    QCOMPARE(table.Get(QStringLiteral("A")), QStringLiteral("a"));
    QVERIFY(table.LastExpansionComplete());
    // Raw values are stored as given.
    table.Set(QStringLiteral("C"), QStringLiteral("%A%"));
    // GetRaw returns the stored text without expanding its references.
    QCOMPARE(table.GetRaw(QStringLiteral("C")), QStringLiteral("%A%"));
}

void TestVariableTable::launchArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("launchPath");
    QTest::addColumn<QString>("mountPoint");

    // Under Build's layout, paths below /media/usb land on that mount point and all others on /,
    // so each row also shows which path the mount point came from.
    QTest::newRow("plain") << QStringList {"-l=/media/usb/app"} << "/media/usb/app"
                           << "/media/usb";
    // The surrounding quotes are removed and one trailing slash is cut.
    QTest::newRow("quoted, trailing slash") << QStringList {"-l=\"/media/usb/my app/\""} << "/media/usb/my app"
                                            << "/media/usb";
    // A lone / is kept, because cutting it would leave an empty path.
    QTest::newRow("root kept") << QStringList {"-l=/"} << "/"
                               << "/";
    QTest::newRow("quoted root kept") << QStringList {"-l=\"/\""} << "/"
                                      << "/";
    // Only one trailing slash goes: /media/usb// becomes /media/usb/.
    QTest::newRow("only one slash cut") << QStringList {"-l=/media/usb//"} << "/media/usb/"
                                        << "/media/usb";
    // An empty -l= value falls back to the application folder, as if no option were given.
    QTest::newRow("empty counts as absent") << QStringList {"-l="} << "/opt/vaultora/bin"
                                            << "/";
    // When -l= appears more than once, the last one is used.
    QTest::newRow("last wins") << QStringList {"-l=/home/a", "-l=/media/usb/b"} << "/media/usb/b"
                               << "/media/usb";
    QTest::newRow("last wins back") << QStringList {"-l=/media/usb/b", "-l=/home/a"} << "/home/a"
                                    << "/";
    // -L is not the option, so the fallback applies.
    QTest::newRow("case sensitive") << QStringList {"-L=/media/usb"} << "/opt/vaultora/bin"
                                    << "/";
    QTest::newRow("absent") << QStringList {} << "/opt/vaultora/bin"
                            << "/";
}

void TestVariableTable::launchArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, launchPath);
    QFETCH(QString, mountPoint);

    const VariableTable table = Build(arguments);
    // The mount point is derived from the launch path, and the document letter holds the same
    // value.
    QCOMPARE(table.Get(vora::vaultora::kDeviceLaunchPath), launchPath);
    QCOMPARE(table.Get(vora::vaultora::kDeviceMountPoint), mountPoint);
    QCOMPARE(table.Get(vora::vaultora::kDeviceDocumentLetter), mountPoint);
}

void TestVariableTable::trustedDeviceFlags_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("run");

    // The flags are stored as the text true or false.
    QTest::newRow("none") << QStringList {} << "false"
                          << "false";
    QTest::newRow("td") << QStringList {"-td"} << "true"
                        << "false";
    // -td is matched as a prefix, so letters after it still set the check flag.
    QTest::newRow("td with more letters") << QStringList {"-tdXYZ"} << "true"
                                          << "false";
    QTest::newRow("gtd") << QStringList {"-gtd"} << "false"
                         << "true";
    // -gtd1 sets only the run flag and -td only the check flag; given together they set both.
    QTest::newRow("both") << QStringList {"-gtd1", "-td"} << "true"
                          << "true";
    // An argument that starts with -l= is not read as a flag, even when its value looks like one.
    QTest::newRow("inside l= ignored") << QStringList {"-l=-td"} << "false"
                                       << "false";
}

void TestVariableTable::trustedDeviceFlags()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, check);
    QFETCH(QString, run);

    const VariableTable table = Build(arguments);
    QCOMPARE(table.Get(vora::vaultora::kTrustedDeviceCheck), check);
    QCOMPARE(table.Get(vora::vaultora::kTrustedDeviceRun), run);
}

void TestVariableTable::derivedPaths()
{
    const VariableTable table = Build({QStringLiteral("-l=/media/usb/Vaultora")});
    // The module name is the last part of the launch path.
    QCOMPARE(table.Get(vora::vaultora::kModuleName), QStringLiteral("Vaultora"));
    // The document and settings folders sit directly under the mount point, not under the launch
    // path.
    QCOMPARE(table.Get(vora::vaultora::kDeviceDocumentPath), QStringLiteral("/media/usb/.Encrypted Data"));
    QCOMPARE(table.Get(vora::vaultora::kDeviceAppSettingsPath), QStringLiteral("/media/usb/.Vaultora Settings"));
    QCOMPARE(table.Get(vora::vaultora::kSecParamFile), QStringLiteral("/media/usb/.Encrypted Data/secparams.enc"));
    QVERIFY(table.IsComplete(vora::vaultora::kSecParamFile));
    // The parameter file is stored as a reference to the document path, yet it expands to a
    // complete result.
    QCOMPARE(table.GetRaw(vora::vaultora::kSecParamFile),
             QStringLiteral("%VORA_EVAR_DEVICE_DOCUMENT_PATH%/secparams.enc"));

    // Eleven names in this exact order; any variable that is added or renamed must also be listed
    // here.
    const QStringList expectedNames {"VORA_EVAR_DEVICE_APP_SETTINGS_PATH", "VORA_EVAR_DEVICE_DOCUMENT_LETTER",
                                     "VORA_EVAR_DEVICE_DOCUMENT_PATH",     "VORA_EVAR_DEVICE_LAUNCH_PATH",
                                     "VORA_EVAR_DEVICE_MOUNT_POINT",       "VORA_EVAR_HOST_PRODUCT_PATH",
                                     "VORA_EVAR_HOST_TEMP_PATH",           "VORA_EVAR_MODULE_NAME",
                                     "VORA_EVAR_SEC_PARAM_FILE",           "VORA_EVAR_TRUSTED_DEVICE_CHECK",
                                     "VORA_EVAR_TRUSTED_DEVICE_RUN"};
    QCOMPARE(table.Variables().keys(), expectedNames);
}

void TestVariableTable::percentSignsInPaths_data()
{
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("launchPath");
    QTest::addColumn<QString>("tempPath");

    // Host-supplied paths may contain % signs; each row checks that they come back literally and
    // complete.
    QTest::newRow("one percent sign") << "/media/user/50% off"
                                      << "/media/user/50% off/Vaultora"
                                      << "/tmp";
    QTest::newRow("a pair of them") << "/media/user/A%B%C"
                                    << "/media/user/A%B%C"
                                    << "/tmp";
    // Even a label that spells out an existing variable's reference is not expanded.
    QTest::newRow("label naming a variable") << "/media/user/%VORA_EVAR_HOST_TEMP_PATH%"
                                             << "/media/user/%VORA_EVAR_HOST_TEMP_PATH%/x"
                                             << "/tmp";
    QTest::newRow("in the launch folder only") << "/media/usb"
                                               << "/media/usb/100%/%VORA_EVAR_MODULE_NAME%"
                                               << "/tmp";
    QTest::newRow("in the host's temporary folder") << "/media/usb"
                                                    << "/media/usb"
                                                    << "/tmp/%VORA_EVAR_DEVICE_MOUNT_POINT%";
}

void TestVariableTable::percentSignsInPaths()
{
    QFETCH(QString, mountPoint);
    QFETCH(QString, launchPath);
    QFETCH(QString, tempPath);

    LaunchContext context;
    context.arguments = QStringList {QStringLiteral("/opt/Vaultora"), QStringLiteral("-l=") + launchPath};
    context.applicationFilePath = QStringLiteral("/opt/Vaultora");
    context.applicationDirPath = QStringLiteral("/opt");
    context.tempPath = tempPath;
    // Every path maps to the row's mount point, so the mount point itself carries the % signs.
    context.volumeRoot = [mountPoint](const QString&) { return mountPoint; };
    VariableTable table;
    BuildVariableTable(table, context);

    // The product folder is the temp folder plus /Vaultora, with Temp below it.
    const QString product = tempPath + QStringLiteral("/Vaultora");
    const QList<QPair<const char*, QString>> expected {
        {vora::vaultora::kDeviceLaunchPath, launchPath},
        {vora::vaultora::kDeviceMountPoint, mountPoint},
        {vora::vaultora::kDeviceDocumentLetter, mountPoint},
        {vora::vaultora::kDeviceDocumentPath, mountPoint + QStringLiteral("/.Encrypted Data")},
        {vora::vaultora::kDeviceAppSettingsPath, mountPoint + QStringLiteral("/.Vaultora Settings")},
        {vora::vaultora::kSecParamFile, mountPoint + QStringLiteral("/.Encrypted Data/secparams.enc")},
        {vora::vaultora::kHostProductPath, product},
        {vora::vaultora::kHostTempPath, product + QStringLiteral("/Temp")},
    };
    for (const auto& [name, value] : expected) {
        QCOMPARE(table.Get(QString::fromLatin1(name)), value);
        // QVERIFY2 puts the variable's name in the failure message.
        QVERIFY2(table.IsComplete(QString::fromLatin1(name)), name);
    }
}

void TestVariableTable::documentLetterIsACopy()
{
    VariableTable table = Build({QStringLiteral("-l=/media/usb/x")});
    // Changing the mount point after the build leaves the document letter and the document path
    // alone, so both were stored as values and not as references to the mount point.
    table.Set(vora::vaultora::kDeviceMountPoint, QStringLiteral("/elsewhere"));
    QCOMPARE(table.Get(vora::vaultora::kDeviceDocumentLetter), QStringLiteral("/media/usb"));
    QCOMPARE(table.Get(vora::vaultora::kDeviceDocumentPath), QStringLiteral("/media/usb/.Encrypted Data"));
}

void TestVariableTable::fallbackCutsBundle()
{
    // There is no -l= option and the program sits inside a .app bundle, so the launch path cuts
    // back to /media/usb/Apps, the folder that holds the bundle.
    const VariableTable table = Build({}, QStringLiteral("/media/usb/Apps/Vaultora.app/Contents/MacOS"));
    QCOMPARE(table.Get(vora::vaultora::kDeviceLaunchPath), QStringLiteral("/media/usb/Apps"));
    QCOMPARE(table.Get(vora::vaultora::kDeviceMountPoint), QStringLiteral("/media/usb"));
}

void TestVariableTable::hostPathsFollowTempFolder_data()
{
    QTest::addColumn<QString>("temp");
    QTest::addColumn<QString>("product");
    // A trailing slash on the temp folder is not doubled when /Vaultora is appended.
    QTest::newRow("no slash") << "/tmp"
                              << "/tmp/Vaultora";
    QTest::newRow("slash") << "/var/tmp/"
                           << "/var/tmp/Vaultora";
}

void TestVariableTable::hostPathsFollowTempFolder()
{
    QFETCH(QString, temp);
    QFETCH(QString, product);
    LaunchContext context;
    // No volumeRoot is set here; only the host paths are checked.
    context.arguments = QStringList {QStringLiteral("Vaultora")};
    context.applicationFilePath = QStringLiteral("/opt/Vaultora");
    context.applicationDirPath = QStringLiteral("/opt");
    context.tempPath = temp;
    VariableTable table;
    BuildVariableTable(table, context);
    QCOMPARE(table.Get(vora::vaultora::kHostProductPath), product);
    QCOMPARE(table.Get(vora::vaultora::kHostTempPath), product + QStringLiteral("/Temp"));
}

void TestVariableTable::programFilePath_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");
    const QString program = QStringLiteral("/media/stick/vaultora.app/bin/vaultora");
    // When started directly, the executable is the program itself.
    QTest::newRow("started directly") << program << QStringList {program, QStringLiteral("-td")} << program;
    // When the executable is the loader, the program path is taken from the first argument.
    QTest::newRow("through the loader") << QStringLiteral("/usr/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2")
                                        << QStringList {program, QStringLiteral("-l=/media/stick")} << program;
    // With no arguments to read from, the loader's own path is returned.
    QTest::newRow("loader without arguments") << QStringLiteral("/lib64/ld-linux-x86-64.so.2") << QStringList {}
                                              << QStringLiteral("/lib64/ld-linux-x86-64.so.2");
}

void TestVariableTable::programFilePath()
{
    QFETCH(QString, executable);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);
    QCOMPARE(vora::vaultora::ProgramFilePath(executable, arguments), expected);
}

QTEST_GUILESS_MAIN(TestVariableTable)
#include "TestVariableTable.moc"
