/*
 * Checks the Application singleton inside a real instance launched from a simulated USB stick. It
 * covers device variables, the security file and its closed flag, settings saved and restored,
 * locales and translations, resources opened through the desktop, device wipes and their
 * completion at start, temporary folders, the second-instance handover and unplug handling. main
 * builds the device through RunOnSimulatedStick, keeps it in g_device and runs the slots in
 * declaration order; with --second-instance it instead acts as the child process that
 * secondInstanceEndsEarly starts. Most cases first call UseFreshRoot, so every file the
 * application writes lands in a new folder below m_roots. init and cleanup give each case its own
 * BoxCatcher.
 */
#include "AppTestSupport.h"
#include "support/BindMount.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopHandlers.h"
#include "support/RecordingSteps.h"
#include "support/UrlRecorder.h"

#include "app/Application.h"
#include "app/ConfirmationSettings.h"
#include "app/DeviceEvents.h"
#include "app/VariableTable.h"
#include "store/StoreHost.h"
#include "store/StoreOperations.h"
#include "util/StatusCodes.h"
#include "util/UniqueFd.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <QUrl>
#include <QWidget>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <functional>
#include <optional>

using vora::test::BindMount;
using vora::vaultora::Application;
using vora::vaultora::ApplicationPropertyBag;
using Outcome = vora::vaultora::DesktopOpener::Outcome;

namespace {

// Set by main's prepare callback before the Application is made. It points at the TestDevice that
// lives in RunOnSimulatedStick's frame, and that frame lasts until QTest::qExec returns, so every
// slot can read it.
const TestDevice* g_device = nullptr;

// Shorthand for the singleton that RunOnSimulatedStick made. That object lives for the whole qExec
// run, so each slot may call this freely.
Application* App()
{
    return Application::Instance();
}

// SHA-256 of the whole file, or an empty array when it cannot be opened. Two unreadable or missing
// files therefore compare equal, so a before-and-after comparison also holds when nothing was
// there to begin with.
QByteArray FileHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Makes the missing parent folders first, so a case can write a deep path such as
// launch/Letters/Bank.txt in one call. Truncate drops any earlier content, and the result is true
// only when every byte was written.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Uses lstat, so a dangling link still counts as present. Only ENOENT counts as gone: a path that
// cannot be checked for another reason (EACCES, ENOTDIR) is not taken for removed. errno is read
// only after lstat failed, because && stops first.
bool IsGone(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) != 0 && errno == ENOENT;
}

// Saves a picture of a window under the build's screens folder, for people to look at.
void SaveScreen(QWidget* window, const QString& name)
{
    // VORA_BINARY_DIR is pasted in as a string literal at compile time. mkpath also succeeds when
    // the folder already exists, so every call may make it. The result of save is not checked, so
    // a picture that cannot be written does not fail a test.
    const QString folder = QStringLiteral(VORA_BINARY_DIR "/tests/screens");
    QDir().mkpath(folder);
    window->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

// Gives an empty array when the file cannot be opened, which a caller cannot tell apart from an
// empty file. The callers compare against non-empty expected contents.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The mode bits and the owner of an entry, not following a link.
std::pair<mode_t, uid_t> ModeAndOwner(const QString& path)
{
    // Zero-initialised, so the fields are defined even before lstat fills them.
    struct stat st
    {
    };
    // {0, 0} on failure. Mode 0 never equals the 0700 or 0600 the tests expect, so a missing entry
    // fails the comparison even though uid 0 is a real owner.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {0, 0};
    // 07777 keeps the permission, setuid, setgid and sticky bits and drops the file type, so a
    // folder compares as 0700 and not as S_IFDIR plus 0700.
    return {st.st_mode & 07777, st.st_uid};
}

// Starts an opening that reports its outcome later and waits for that outcome; -1 when none came in time.
using Opening = std::function<void(QObject* context, std::function<void(Outcome)> done)>;
// The outcome is captured by reference in done and written there. qWaitFor runs the event loop for
// up to 20 seconds, so an opening that reports later through that loop is still caught. The
// context object lives only in this frame and is destroyed when Await returns.
int Await(const Opening& start)
{
    QObject context;
    std::optional<Outcome> outcome;
    // start may call done at once or later. qWaitFor tests its condition before it waits, so an
    // outcome delivered inside start ends the wait at once.
    start(&context, [&outcome](Outcome value) { outcome = value; });
    (void)QTest::qWaitFor([&outcome] { return outcome.has_value(); }, 20000);
    // -1 when no outcome arrived within the 20 seconds; otherwise the Outcome as its integer
    // value, so cases can compare it with int(Outcome::...).
    return outcome ? static_cast<int>(*outcome) : -1;
}

// Has the Opening signature, so cases can pass it to Await as &OpenManual without wrapping it in a
// lambda.
void OpenManual(QObject* context, std::function<void(Outcome)> done)
{
    Application::Instance()->OpenUserManual(context, std::move(done));
}

// Counts language changes.
class LanguageWatcher : public QWidget
{
public:
    // Qt sends LanguageChange to every widget when translators are installed or removed. The count
    // shows whether a locale switch really reinstalled translations.
    int changes = 0;

protected:
    // Counts only LanguageChange; every other change event passes through untouched.
    void changeEvent(QEvent* e) override
    {
        if (e->type() == QEvent::LanguageChange)
            ++changes;
        // Passed on so the base widget still does its own handling of every change event.
        QWidget::changeEvent(e);
    }
};

} // namespace

// Qt Test runs the private slots in the order declared. m_rootCount therefore grows from one case
// to the next, and the cases that read g_device->Root() rely on it still being the launch root.
class TestApplication : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void variablesFollowTheDevice();
    void firstStartCreatesTheSecurityFile();
    void laterStartIsNoFirstRun();
    void trustedRunLeavesClosedFlag();
    void damagedRecordIsNoFirstRun();
    void damagedDeviceStops_data();
    void damagedDeviceStops();
    void securityFileNeedsRoom();
    void damagedBlockOffersFactoryReset_data();
    void damagedBlockOffersFactoryReset();
    void restoreSettings_data();
    void restoreSettings();
    void badSavedLanguageIsReportedOnce();
    void saveAndRestore();
    void saveFailsWithoutSettingsFolder();
    void settingsSaveReachesTheDevice_data();
    void settingsSaveReachesTheDevice();
    void plantedSettingsEntries_data();
    void plantedSettingsEntries();
    void settingsLockThatStays();
    void writeProtectedDeviceSaysSo_data();
    void writeProtectedDeviceSaysSo();
    void undescribableDeviceSaysWhy_data();
    void undescribableDeviceSaysWhy();
    void availableLocales();
    void defaultLocale_data();
    void defaultLocale();
    void languageNames();
    void localeByLanguageName_data();
    void localeByLanguageName();
    void setLanguageRetranslates();
    void findLocalizedResource_data();
    void findLocalizedResource();
    void openLocalizedResource();
    void eulaText();
    void wipeDevice();
    void interruptedWipeIsFinishedAtStart_data();
    void interruptedWipeIsFinishedAtStart();
    void wipeThatCannotEndStopsTheStart();
    void scanOpenedFiles();
    void resourceFiles();
    void uniqueTempDirectory();
    void activationSignals();
    void secondInstanceEndsEarly_data();
    void secondInstanceEndsEarly();
    void removalOfOtherVolumeIsIgnored();
    // Last: it ends the application's loops.
    void unpluggingWarnsAndQuits();

private:
    // A fresh device root for one test: every device path follows the document letter.
    QString UseFreshRoot();
    // Opens the manual on a desktop that takes it; the folder of the copy, "" when that failed.
    QString MakeManualCopy();

    // Parent of every root made by UseFreshRoot and of the host folders outside the device
    // (host-N, outside-N, held-N). QTemporaryDir removes it all when the test object is destroyed
    // at the end of qExec.
    QTemporaryDir m_roots;
    // Numbers the roots. Cases also use its current value to name their host folders, so each host
    // folder pairs with the root of the same case.
    int m_rootCount = 0;
    // Made in init and deleted in cleanup, so each case starts with a fresh timer and an empty
    // record. Cases that must answer a question with something other than Ok delete it early, set
    // it to null and use a BoxAnswerer; cleanup's delete of null then does nothing.
    BoxCatcher* m_boxes = nullptr;
};

QString TestApplication::UseFreshRoot()
{
    // For example, the third call gives <m_roots>/root3. The counter is incremented before use, so
    // the first root is root1.
    const QString root = m_roots.path() + QStringLiteral("/root") + QString::number(++m_rootCount);
    QDir().mkpath(root);
    // Only the variable changes. The mount table and sysfs tree built by TestDevice stay as they
    // were, so the device is still recognised while its files go to the new folder.
    App()->SetVariable(QString::fromLatin1(vora::vaultora::kDeviceDocumentLetter), root);
    return root;
}

QString TestApplication::MakeManualCopy()
{
    // DesktopHandlers registers an application for PDF files, so that the opener finds a handler.
    // Without one the opening reports NoApplication, as openLocalizedResource shows at its end.
    DesktopHandlers desktop;
    UrlRecorder recorder;
    if (!desktop.IsValid() || !desktop.Add(QStringLiteral("application/pdf")))
        return QString();
    // The recorder receives the file URL in place of a real viewer. The handler is removed again
    // right after the wait, whatever the outcome, so later cases start without it.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    const int outcome = Await(&OpenManual);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    // Succeeds only when the opening reports Opened and exactly one URL was recorded. What it
    // returns is the folder the application made for its resource copies, which callers then fill,
    // inspect or remove.
    return outcome == int(Outcome::Opened) && recorder.urls.size() == 1 ? Application::GetResourceFilesPath()
                                                                        : QString();
}

void TestApplication::init()
{
    // A new catcher per case: its timer starts at once and answers any box of this case with Ok.
    m_boxes = new BoxCatcher;
}

void TestApplication::cleanup()
{
    // Deleting the catcher stops its timer, so no box left over from this case is answered by it
    // later.
    delete m_boxes;
    m_boxes = nullptr;
    // Back to the English locale used at start-up, so a case that switched language does not
    // change the texts the next case compares.
    App()->SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestApplication::variablesFollowTheDevice()
{
    // This is the first slot and runs before any UseFreshRoot, so every path still follows the
    // launch root of the simulated stick.
    Application* app = App();
    QCOMPARE(app->GetVariable(QStringLiteral("VORA_EVAR_DEVICE_MOUNT_POINT")), g_device->Root());
    QCOMPARE(app->GetDevice().MountPoint(), g_device->Root());
    // Read from the manufacturer file TestDevice wrote into its sysfs tree, on the USB ancestor of
    // the block device.
    QCOMPARE(app->GetDevice().VendorName(), QStringLiteral("Vaultora"));
    // The product file holds the manufacturer's word followed by the product; the expected name
    // lacks that leading word.
    QCOMPARE(app->GetDevice().ProductName(), QStringLiteral("Test Stick"));
    QCOMPARE(app->GetLaunchBinPath(), g_device->Root() + QStringLiteral("/.LaunchBin"));
    QCOMPARE(Application::GetSettingsFileName(), g_device->Root() + QStringLiteral("/.Vaultora Settings/Settings.ini"));
    // The store reaches the same variables through its seam.
    QCOMPARE(vora::vaultora::GetStoreRoot(), g_device->Root() + QStringLiteral("/.Encrypted Data"));
    // The crypt factory is expected to use AES-256 without any setting having been made.
    QCOMPARE(app->GetCryptFactory().GetAlgorithm(), vora::crypt::CryptAlgorithmAes256);
}

void TestApplication::firstStartCreatesTheSecurityFile()
{
    // An empty root: no store folder and no security file yet.
    const QString root = UseFreshRoot();
    Application* app = App();
    // On an empty root Initialize creates the store folder and the security file, and it must show
    // no box while doing so.
    QVERIFY(app->Initialize(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
    QVERIFY(app->IsOwnerInstance());
    QVERIFY(app->IsNormalRun());
    QVERIFY(app->GetFirstRun());
    // A new file counts as closed properly; the flag is then cleared for this run.
    QVERIFY(app->WasClosedProperly());
    // -1 after a normal start; the trusted run in trustedRunLeavesClosedFlag gives 0 instead.
    QCOMPARE(app->GetExitCode(), -1);

    QFile file(root + QStringLiteral("/.Encrypted Data/secparams.enc"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 1048576 bytes, the 1 MiB that the message in securityFileNeedsRoom asks for.
    QCOMPARE(bytes.size(), 1048576);
    // The layout checks that follow compare zeros over the first 51200 bytes and fixed bytes at
    // two fixed offsets further in, exactly as Initialize wrote them.
    QCOMPARE(bytes.left(51200), QByteArray(51200, '\0'));
    QCOMPARE(bytes.mid(51712, 12), QByteArray("PROP0001\x04\0\0\0", 12));
    QCOMPARE(bytes.mid(51724, 4), QByteArray(4, '\0'));
    // Starts as true, so the read has to overwrite it: a read that leaves it unchanged fails the
    // check below.
    bool closed = true;
    QVERIFY(app->ReadClosedProperly(closed));
    // On disk the flag is false although WasClosedProperly gave true: the start cleared it for the
    // session now running.
    QVERIFY(!closed);
}

void TestApplication::laterStartIsNoFirstRun()
{
    // The fresh root makes this start a first run, which the rest of the case builds upon.
    UseFreshRoot();
    Application* app = App();
    QVERIFY(app->Initialize(nullptr));
    // The size is passed explicitly because the literal contains NUL bytes, so nothing may stop at
    // the first zero.
    const QByteArray password("s\0e\0c\0r\0e\0t\0", 12);
    QVERIFY(SUCCEEDED(app->GetSecurityParameters().Create(password.constData(), password.size())));
    // Creating and saving the parameters gives the block its content, after which the device
    // counts as set up.
    QVERIFY(app->SaveSecurityParameters());
    // Writing the flag as true stands in for a proper shutdown before the next start.
    QVERIFY(app->WriteClosedProperly(true, false));

    // A second Initialize on the same root acts as the next start of the program.
    QVERIFY(app->Initialize(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
    QVERIFY(!app->GetFirstRun());
    QVERIFY(app->WasClosedProperly());

    // This run has not closed properly: the next start knows.
    QVERIFY(app->Initialize(nullptr));
    QVERIFY(!app->WasClosedProperly());
}

void TestApplication::trustedRunLeavesClosedFlag()
{
    UseFreshRoot();
    Application* app = App();
    QVERIFY(app->Initialize(nullptr));
    QVERIFY(app->WriteClosedProperly(true, false));
    // The variable is set back right after Initialize and before any check. A failing QVERIFY
    // returns from the slot, and this order means it can never leave later cases in trusted mode.
    app->SetVariable(QStringLiteral("VORA_EVAR_TRUSTED_DEVICE_RUN"), QStringLiteral("true"));
    const bool started = app->Initialize(nullptr);
    app->SetVariable(QStringLiteral("VORA_EVAR_TRUSTED_DEVICE_RUN"), QStringLiteral("false"));
    QVERIFY(started);
    // A trusted run is not a normal run, and its exit code is already 0.
    QVERIFY(!app->IsNormalRun());
    QCOMPARE(app->GetExitCode(), 0);
    bool closed = false;
    QVERIFY(app->ReadClosedProperly(closed));
    // The flag written as true before stays true. Unlike a normal start
    // (firstStartCreatesTheSecurityFile), a trusted run does not clear it.
    QVERIFY(closed);
}

void TestApplication::damagedRecordIsNoFirstRun()
{
    // A signed block whose record was damaged is still a configured device: the login finds the damage.
    UseFreshRoot();
    Application* app = App();
    QVERIFY(app->Initialize(nullptr));
    const QByteArray password("p\0w\0", 4);
    QVERIFY(SUCCEEDED(app->GetSecurityParameters().Create(password.constData(), password.size())));
    QVERIFY(app->SaveSecurityParameters());
    QVERIFY(app->WriteClosedProperly(true, false));
    // The path comes from the application's own variable, not rebuilt here, so the bytes are
    // changed in the very file the application reads.
    const QString secparams = app->GetVariable(QStringLiteral("VORA_EVAR_SEC_PARAM_FILE"));
    QFile file(secparams);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Overwrites four bytes with 0xff at byte 78 (8 + 70) of the security file.
    QVERIFY(file.seek(8 + 70));
    QVERIFY(file.write("\xff\xff\xff\xff", 4) == 4);
    file.close();

    // The start succeeds without any box and is not a first run.
    QVERIFY(app->Initialize(nullptr));
    QVERIFY(!app->GetFirstRun());
    QVERIFY(m_boxes->Take().isEmpty());
    // Only Login notices the damage, and it fails even with the right password.
    QVERIFY(FAILED(app->GetSecurityParameters().Login(password.constData(), password.size())));
}

void TestApplication::damagedDeviceStops_data()
{
    // fault selects what is planted on the fresh root; message is the exact text of the one Error
    // box expected.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");

    // A damaged security block itself leads to the factory reset question (damagedBlockOffersFactoryReset).
    QTest::newRow("unreadable closed-properly record")
        << "record" << vora::util::ErrorText(vora::util::E_CRYPT_BUFFER_TOO_SMALL);
    // An empty message: the case then only checks that some non-empty text was shown.
    QTest::newRow("security file is a folder") << "folder" << QString();
    // Without its folder nothing can be set up: the user is told why the program ends (%1: the folder).
    const QString noFolder = QStringLiteral("Vaultora cannot make its encrypted store folder %1 on the device.\n");
    // The folder message has %1 filled with the store path at run time, followed by the text of
    // the status made from EEXIST.
    QTest::newRow("store folder is a file")
        << "storefile" << noFolder + vora::util::ErrorText(vora::util::StatusFromErrorNumber(EEXIST));
    // The same message, followed by the text of the status made from ENOSPC.
    QTest::newRow("stick refuses the store folder")
        << "refused" << noFolder + vora::util::ErrorText(vora::util::StatusFromErrorNumber(ENOSPC));
    // A link where the store folder belongs is refused as tampered and not followed.
    QTest::newRow("store folder is a link") << "storelink" << vora::util::ErrorText(vora::util::E_STORE_TAMPERED);
}

void TestApplication::damagedDeviceStops()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);

    const QString root = UseFreshRoot();
    const QString store = root + QStringLiteral("/.Encrypted Data");
    const QString secparams = store + QStringLiteral("/secparams.enc");
    // Set only by the tmpfs row. The guard runs it however the slot ends, including after a failed
    // check, so no later case finds the mount still in place.
    std::function<void()> unmount;
    const auto unmountAtEnd = qScopeGuard([&unmount] {
        if (unmount)
            unmount();
    });
    // A zeroed image of the full 1 MiB, which a branch may change before writing it.
    QByteArray image(1048576, '\0');
    if (fault == QLatin1String("short")) {
        QVERIFY(WriteFile(secparams, QByteArray(1000, '\0')));
    } else if (fault == QLatin1String("long")) {
        QVERIFY(WriteFile(secparams, QByteArray(1048577, '\0')));
    } else if (fault == QLatin1String("unsigned")) {
        image[8 + 200] = '\x5a';
        QVERIFY(WriteFile(secparams, image));
    } else if (fault == QLatin1String("record")) {
        // Record 1 claims 100 bytes: no integer can be read from it.
        std::memcpy(image.data() + 51712, "PROP0001\x64\0\0\0", 12);
        // The first 12 bytes of the record at 51712 are replaced, so the record can no longer be
        // read as it was written.
        QVERIFY(WriteFile(secparams, image));
    } else if (fault == QLatin1String("folder")) {
        // A folder with an entry inside it stands where the security file belongs.
        QVERIFY(QDir().mkpath(secparams + QStringLiteral("/inside")));
    } else if (fault == QLatin1String("storefile")) {
        // A plain file at the store path makes it impossible to create the store folder there
        // (EEXIST).
        QVERIFY(WriteFile(store, "not a folder"));
    } else if (fault == QLatin1String("refused")) {
        // A stick whose file system takes no new entry: a tmpfs with no inode to spare.
        if (::geteuid() != 0)
            QSKIP("mounting a tmpfs needs root");
        const QByteArray native = QFile::encodeName(root);
        // nr_inodes=1 leaves the new file system no free inode once its root folder has taken one,
        // so making the store folder fails with ENOSPC, as the row expects.
        QVERIFY2(::mount("tmpfs", native.constData(), "tmpfs", 0, "size=2m,nr_inodes=1") == 0, std::strerror(errno));
        // MNT_DETACH unmounts lazily, so the unmount succeeds even while something still holds the
        // mount.
        unmount = [native] { ::umount2(native.constData(), MNT_DETACH); };
    } else if (fault == QLatin1String("storelink")) {
        QVERIFY(QDir().mkpath(root + QStringLiteral("/user folder")));
        // The store path becomes a link to a folder on the same root. That folder must still be
        // empty once the start has refused the link.
        QVERIFY(QFile::link(root + QStringLiteral("/user folder"), store));
    }
    // Taken before the start, so comparing afterwards shows the start wrote nothing there. For
    // rows with no readable file both hashes are empty.
    const QByteArray before = FileHash(secparams);

    // The start fails and shows exactly one Error box.
    QVERIFY(!App()->Initialize(nullptr));
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    if (!message.isEmpty())
        QCOMPARE(boxes[0].text, message.contains(QLatin1String("%1")) ? message.arg(store) : message);
    else
        QVERIFY(!boxes[0].text.isEmpty());
    // Left exactly as it was: nothing was set up over it.
    QCOMPARE(FileHash(secparams), before);
    // For the link row, nothing may appear in the linked folder, hidden and system entries
    // included.
    if (fault == QLatin1String("storelink"))
        QCOMPARE(QDir(root + QStringLiteral("/user folder"))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
                 QStringList());
}

void TestApplication::securityFileNeedsRoom()
{
    // A real stick with less room than the security file needs: a small tmpfs, mostly taken.
    if (::geteuid() != 0)
        QSKIP("mounting a tmpfs needs root");
    const QString root = UseFreshRoot();
    const QByteArray native = QFile::encodeName(root);
    // A 2 MiB tmpfs on the fresh root. The filler below takes 1536 * 1024 bytes = 1.5 MiB, leaving
    // at most 0.5 MiB free, less than the 1 MiB file the start needs.
    QVERIFY2(::mount("tmpfs", native.constData(), "tmpfs", 0, "size=2m") == 0, std::strerror(errno));
    const auto unmount = qScopeGuard([native] { ::umount2(native.constData(), MNT_DETACH); });
    const QString filler = root + QStringLiteral("/holiday.mp4");
    // The filler is written before the start, so the start is the one that runs out of room.
    QVERIFY(WriteFile(filler, QByteArray(1536 * 1024, 'v')));
    const QString secparams = root + QStringLiteral("/.Encrypted Data/secparams.enc");

    // The start fails on the missing room and shows one box with the status text and how much room
    // is needed.
    QVERIFY(!App()->Initialize(nullptr));
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text,
             vora::util::ErrorText(vora::util::E_NOT_ENOUGH_SPACE)
                 + QStringLiteral("\nVaultora needs 1 MiB of free space on the device. Free some space "
                                  "and start Vaultora again."));
    // Nothing short is left behind to be taken for a damaged block later, and the room it had is free again.
    QVERIFY(!QFileInfo::exists(secparams));
    // The store folder itself may stay; only its contents are checked, and they must be empty.
    QCOMPARE(QDir(root + QStringLiteral("/.Encrypted Data")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());

    // Once the user has made room, the start goes on to the setup.
    QVERIFY(QFile::remove(filler));
    // The filler is gone, 1.5 MiB are free again, and the 1 MiB security file now fits, so the
    // same root starts as a first run.
    QVERIFY(App()->Initialize(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
    QVERIFY(App()->GetFirstRun());
    // The file now written has the full size.
    QCOMPARE(QFileInfo(secparams).size(), 1048576);
}

void TestApplication::damagedBlockOffersFactoryReset_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("reset");

    // Three damaged shapes, each answered once with No and once with Yes: six rows, named like
    // "short, kept" and "unsigned, reset".
    for (const char* fault : {"short", "long", "unsigned"}) {
        QTest::addRow("%s, kept", fault) << QString::fromLatin1(fault) << false;
        QTest::addRow("%s, reset", fault) << QString::fromLatin1(fault) << true;
    }
}

void TestApplication::damagedBlockOffersFactoryReset()
{
    QFETCH(QString, fault);
    QFETCH(bool, reset);

    const QString root = UseFreshRoot();
    const QString store = root + QStringLiteral("/.Encrypted Data");
    const QString secparams = store + QStringLiteral("/secparams.enc");
    // A zeroed image of the correct size, which each fault then changes.
    QByteArray image(1048576, '\0');
    if (fault == QLatin1String("short")) {
        // What an earlier version left on a full stick.
        image.resize(20000);
    } else if (fault == QLatin1String("long")) {
        // long adds one byte, giving 1048577.
        image.append('\0');
    } else {
        // unsigned keeps the size and changes one byte at offset 208.
        image[8 + 200] = '\x5a';
    }
    QVERIFY(WriteFile(secparams, image));
    // A store entry named 1 stands for encrypted user data, to show whether the answer kept it or
    // erased it.
    QVERIFY(WriteFile(store + QStringLiteral("/1"), "encrypted"));
    // Hash taken so the No answer can be shown to leave the file untouched.
    const QByteArray before = FileHash(secparams);

    // The BoxCatcher would click Ok on the question, so it is removed. The BoxAnswerer gives the
    // row's answer instead, and the null pointer makes cleanup's delete do nothing.
    delete m_boxes;
    m_boxes = nullptr;
    BoxAnswerer answerer(reset ? QMessageBox::Yes : QMessageBox::No);
    // Boxes without a Yes button, such as the notice after the erase, are closed with Ok.
    answerer.onBox = [](QMessageBox* box) {
        if (!box->button(QMessageBox::Yes))
            box->button(QMessageBox::Ok)->click();
    };
    // The start fails whatever the answer: either the device is left as it is, or it is erased and
    // the program closes.
    QVERIFY(!App()->Initialize(nullptr));

    QVERIFY(!answerer.seen.isEmpty());
    const SeenBox question = answerer.seen.first();
    // The first box is the factory reset question.
    QCOMPARE(question.title, QStringLiteral("Attention!"));
    QCOMPARE(question.text,
             vora::util::ErrorText(vora::util::E_STORE_TAMPERED)
                 + QStringLiteral("\n\nAll data and password information will be permanently erased!\nAre you sure "
                                  "you want to reset the device to factory default?"));
    QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
    // No is the default, so Enter or Escape keeps the data.
    QCOMPARE(question.defaultButton, QMessageBox::No);
    if (!reset) {
        // No: everything stays as it was, and the question comes again at the next start.
        QCOMPARE(answerer.seen.size(), 1);
        QCOMPARE(FileHash(secparams), before);
        QVERIFY(QFileInfo::exists(store + QStringLiteral("/1")));
        return;
    }
    // Yes leads to a second box that reports the erase and the close.
    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(answerer.seen[1].text,
             QStringLiteral("Data was successfully erased. Vaultora application will now close "
                            "itself.\nPlease run Vaultora again to reconfigure the device."));
    // The whole store folder is gone, security file and entries alike.
    QVERIFY(!QFileInfo::exists(store));
    // The next start sets the device up afresh.
    QVERIFY(App()->Initialize(nullptr));
    QVERIFY(App()->GetFirstRun());
    // The count stays at two: the fresh start asks nothing more.
    QCOMPARE(answerer.seen.size(), 2);
}

void TestApplication::restoreSettings_data()
{
    // ini is written to the settings file when not empty; asFolder instead puts a folder at its
    // path. ok is what RestoreSettings returns, and locale is the name in effect afterwards.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<bool>("asFolder");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("locale");

    QTest::newRow("no file") << QByteArray() << false << true << "en_US";
    QTest::newRow("no key") << QByteArray("[MainWindow]\nConfirmCopy=true\n") << false << true << "en_US";
    QTest::newRow("saved German") << QByteArray("[Application]\nLocaleName=de_DE\n") << false << true << "de_DE";
    // A language alone becomes its country variant: ja gives ja_JP.
    QTest::newRow("short name") << QByteArray("[Application]\nLocaleName=ja\n") << false << true << "ja_JP";
    QTest::newRow("traditional Chinese") << QByteArray("[Application]\nLocaleName=zh_TW\n") << false << true << "zh_TW";
    // An empty name fails, and the locale falls back to en_US.
    QTest::newRow("empty") << QByteArray("[Application]\nLocaleName=\n") << false << false << "en_US";
    // pt_BR is a valid locale with no translation, so it fails just like the empty name.
    QTest::newRow("missing translation") << QByteArray("[Application]\nLocaleName=pt_BR\n") << false << false
                                         << "en_US";
    // A folder at the settings path cannot be read as a file, so the restore reports failure.
    QTest::newRow("unreadable") << QByteArray() << true << false << "en_US";
}

void TestApplication::restoreSettings()
{
    QFETCH(QByteArray, ini);
    QFETCH(bool, asFolder);
    QFETCH(bool, ok);
    QFETCH(QString, locale);

    UseFreshRoot();
    const QString file = Application::GetSettingsFileName();
    // A folder with a child entry at the settings path. With no ini and no folder, nothing is
    // written and the file is missing.
    if (asFolder)
        QVERIFY(QDir().mkpath(file + QStringLiteral("/x")));
    else if (!ini.isEmpty())
        QVERIFY(WriteFile(file, ini));

    // Both the application's locale and Qt's default locale are checked, so a restore has to set
    // both.
    QCOMPARE(App()->RestoreSettings(), ok);
    QCOMPARE(App()->GetLocale().name(), locale);
    QCOMPARE(QLocale().name(), locale);
}

void TestApplication::badSavedLanguageIsReportedOnce()
{
    UseFreshRoot();
    // xx is not an available language. The start still succeeds, but shows one Error box and keeps
    // English.
    QVERIFY(WriteFile(Application::GetSettingsFileName(), "[Application]\nLocaleName=xx\n"));
    QVERIFY(App()->Initialize(nullptr));
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text, QStringLiteral("Failed to restore application settings"));
    QCOMPARE(App()->GetLocale().name(), QStringLiteral("en_US"));
}

void TestApplication::saveAndRestore()
{
    UseFreshRoot();
    Application* app = App();
    // fr alone becomes fr_FR, the name written to the file.
    app->SetLocale(QLocale(QStringLiteral("fr")));
    QVERIFY(app->SaveSettings());
    QSettings saved(Application::GetSettingsFileName(), QSettings::IniFormat);
    QCOMPARE(saved.value(QStringLiteral("Application/LocaleName")).toString(), QStringLiteral("fr_FR"));

    // Switch away first, so the restore has something to change back.
    app->SetLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    QVERIFY(app->RestoreSettings());
    QCOMPARE(app->GetLocale().name(), QStringLiteral("fr_FR"));

    // The same name again reinstalls nothing.
    LanguageWatcher watcher;
    QVERIFY(app->RestoreSettings());
    QCoreApplication::processEvents();
    QCOMPARE(watcher.changes, 0);
}

void TestApplication::saveFailsWithoutSettingsFolder()
{
    const QString root = UseFreshRoot();
    // A file where the settings folder belongs.
    QVERIFY(WriteFile(root + QStringLiteral("/.Vaultora Settings"), "x"));
    QVERIFY(!App()->SaveSettings());
}

void TestApplication::settingsSaveReachesTheDevice_data()
{
    QTest::addColumn<bool>("language");
    // failing names the step RecordingSteps is to make fail; here it is the flush of the settings
    // folder.
    QTest::addColumn<QString>("failing");
    QTest::newRow("language") << true << QString();
    QTest::newRow("language, folder not on the device") << true << "sync folder";
    QTest::newRow("confirmations") << false << QString();
    QTest::newRow("confirmations, folder not on the device") << false << "sync folder";
}

// A save is done only once the renamed file's folder is on the device; until then a pulled stick may bring back
// the old settings, so a flush that fails is a failed save.
void TestApplication::settingsSaveReachesTheDevice()
{
    QFETCH(bool, language);
    QFETCH(QString, failing);
    const QString root = UseFreshRoot();
    QVERIFY(QDir().mkpath(root + QStringLiteral("/.Vaultora Settings")));
    App()->SetLocale(QLocale(QStringLiteral("de")));
    bool saved = false;
    QStringList steps;
    {
        // Set up in its own scope, so the recording has ended before the settings are read back
        // below.
        vora::test::RecordingSteps recording;
        recording.failing = failing;
        if (language) {
            saved = App()->SaveSettings();
        } else {
            // The confirmation flags are saved through their own call, given a QSettings object on
            // the same file.
            QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
            vora::vaultora::ConfirmationSettings flags;
            flags.SetConfirmMove(false);
            saved = flags.SaveConfirmationSettings(settings);
        }
        steps = recording.steps;
    }
    // The save reports true only when no step was made to fail.
    QCOMPARE(saved, failing.isEmpty());
    // Exactly one flush, of the settings folder named relative to the root, whether or not it was
    // made to fail.
    QCOMPARE(steps, QStringList {QStringLiteral("sync folder .Vaultora Settings")});
    QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
    // The key is in the file in every row: only the flush was made to fail, and the file had
    // already been written.
    QVERIFY(settings.contains(language ? QStringLiteral("Application/LocaleName")
                                       : QStringLiteral("MainWindow/ConfirmMove")));
}

void TestApplication::plantedSettingsEntries_data()
{
    QTest::addColumn<QString>("planted");
    QTest::newRow("settings file is a link") << "file link";
    QTest::newRow("settings folder is a link") << "folder link";
    // A pipe as the settings file: opening a FIFO for reading waits for a writer.
    QTest::newRow("settings file is a pipe") << "fifo";
    // Where every save takes its lock: a save would wait for each of these without end.
    QTest::newRow("lock is a folder") << "lock folder";
    QTest::newRow("lock is a link to nowhere") << "lock link";
    QTest::newRow("lock is a pipe") << "lock fifo";
}

// Nothing the stick plants where the settings belong leads a save outside the device or blocks the start or a save.
void TestApplication::plantedSettingsEntries()
{
    QFETCH(QString, planted);
    const QString root = UseFreshRoot();
    // outside-N holds a settings file of the host, which must stay exactly as written.
    const QString outside = m_roots.path() + QStringLiteral("/outside-") + QString::number(m_rootCount);
    QVERIFY(QDir().mkpath(outside));
    QVERIFY(WriteFile(outside + QStringLiteral("/Settings.ini"), "[Host]\nOwn=1\n"));
    const QString folder = root + QStringLiteral("/.Vaultora Settings");
    const QString file = folder + QStringLiteral("/Settings.ini");
    const QString lock = file + QStringLiteral(".lock");
    // Each row plants one entry at the settings folder, the settings file or the lock path; the
    // folder link replaces the whole folder with a link to the outside folder.
    if (planted == QStringLiteral("folder link")) {
        QVERIFY(QFile::link(outside, folder));
    } else {
        QVERIFY(QDir().mkpath(folder));
        if (planted == QStringLiteral("fifo"))
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        else if (planted == QStringLiteral("file link"))
            QVERIFY(QFile::link(outside + QStringLiteral("/Settings.ini"), file));
        else if (planted == QStringLiteral("lock folder"))
            QVERIFY(WriteFile(lock + QStringLiteral("/inside"), "x"));
        else if (planted == QStringLiteral("lock link"))
            QVERIFY(QFile::link(outside + QStringLiteral("/nothing"), lock));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(lock).constData(), 0600), 0);
    }

    Application* app = App();
    // The start has to return at all and succeed, with the planted entry still there when it
    // begins.
    QVERIFY(app->Initialize(nullptr));
    // Checked before the save, which would otherwise never come back.
    QVERIFY2(IsGone(lock), qPrintable(lock));
    app->SetLocale(QLocale(QStringLiteral("fr")));
    // The save must also return and succeed with the new locale.
    QVERIFY(app->SaveSettings());

    // The save left a real folder and a real file where a link may have stood.
    QVERIFY(!QFileInfo(folder).isSymLink() && QFileInfo(folder).isDir());
    QVERIFY(!QFileInfo(file).isSymLink() && QFileInfo(file).isFile());
    QFile host(outside + QStringLiteral("/Settings.ini"));
    QVERIFY(host.open(QIODevice::ReadOnly));
    // The host's file is unchanged, so nothing was written through a link.
    QCOMPARE(host.readAll(), QByteArray("[Host]\nOwn=1\n"));
    // Nothing was added beside the host's file, hidden entries included.
    QCOMPARE(QDir(outside).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList {QStringLiteral("Settings.ini")});
    // Any boxes the start showed are discarded: this case checks files, not messages.
    m_boxes->Take();
}

void TestApplication::settingsLockThatStays()
{
    // A lock folder that cannot be removed, here because something is mounted on it: the save is not to be tried.
    const QString root = UseFreshRoot();
    const QString lock = root + QStringLiteral("/.Vaultora Settings/Settings.ini.lock");
    const QString held = m_roots.path() + QStringLiteral("/held-") + QString::number(m_rootCount);
    QVERIFY(QDir().mkpath(lock));
    QVERIFY(QDir().mkpath(held));
    // An empty host folder is bind-mounted on the lock folder. A mount point cannot be removed
    // (EBUSY), so the lock stays for as long as the mount does.
    VORA_VERIFY_MOUNTED(BindMount(held, lock, false));
    const QByteArray native = QFile::encodeName(lock);
    // The guard unmounts again if a check fails before the explicit unmount below.
    const auto unmount = qScopeGuard([native] { ::umount2(native.constData(), MNT_DETACH); });

    // Preparation reports false and leaves the lock folder in place.
    QVERIFY(!App()->PrepareSettingsFile());
    QVERIFY(QFileInfo(lock).isDir());
    ::umount2(native.constData(), MNT_DETACH);
    // Once it can go, it goes.
    QVERIFY(App()->PrepareSettingsFile());
    // After the unmount the same call removes the lock folder.
    QVERIFY(IsGone(lock));
}

void TestApplication::writeProtectedDeviceSaysSo_data()
{
    QTest::addColumn<QString>("state");
    // Each row is a state of the root before it is made read-only: set up, empty, or holding a
    // store folder without a security file.
    QTest::newRow("set-up stick") << "set up";
    QTest::newRow("new stick") << "new";
    QTest::newRow("store folder without its security file") << "no security file";
}

void TestApplication::writeProtectedDeviceSaysSo()
{
    QFETCH(QString, state);
    const QString root = UseFreshRoot();
    const QString store = root + QStringLiteral("/.Encrypted Data");
    if (state == QLatin1String("set up")) {
        QVERIFY(App()->Initialize(nullptr));
        // The set-up row first gives the root its security file and a closed flag.
        QVERIFY(App()->WriteClosedProperly(true, false));
    } else if (state == QLatin1String("no security file")) {
        QVERIFY(QDir().mkpath(store));
    }
    // Boxes from the set-up start are dropped, so only those of the write-protected start are
    // counted.
    m_boxes->Take();
    const QByteArray before = FileHash(store + QStringLiteral("/secparams.enc"));
    // The stick's lock switch, as the kernel shows it: a read-only mount.
    VORA_VERIFY_MOUNTED(BindMount(root, root, true));
    const QByteArray native = QFile::encodeName(root);
    const auto unmount = qScopeGuard([native] { ::umount2(native.constData(), MNT_DETACH); });
    // A read-only bind mount of the root onto itself makes the kernel report the root as
    // read-only, and the application must detect it.
    QVERIFY(App()->IsDeviceWriteProtected());

    QVERIFY(!App()->Initialize(nullptr));
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Error"));
    QCOMPARE(boxes[0].text,
             QStringLiteral("The device is write-protected: Vaultora cannot write to it.\nSwitch off the "
                            "write protection of the device and start Vaultora again."));
    // Unchanged: for the new and no-security-file rows both hashes are empty, and for the set-up
    // row the file was not written.
    QCOMPARE(FileHash(store + QStringLiteral("/secparams.enc")), before);
}

void TestApplication::undescribableDeviceSaysWhy_data()
{
    QTest::addColumn<QString>("mountPoint");
    QTest::addColumn<QString>("reason");

    // The reason quotes the launch path, which stays g_device->Root() even while the mount point
    // variable is changed.
    const QString launch = g_device->Root();
    QTest::newRow("on no volume")
        << QString() << QStringLiteral("Vaultora was started from %1, which is on no mounted volume.").arg(launch);
    // A path below m_roots that is never made: a mount point that does not exist.
    const QString gone = m_roots.path() + QStringLiteral("/unplugged");
    QTest::newRow("volume gone")
        << gone << QStringLiteral("Vaultora was started from %1, whose volume %2 cannot be found.").arg(launch, gone);
    // A file system of its own that no USB device holds.
    QTest::newRow("not on a USB device")
        << "/proc"
        << QStringLiteral("Vaultora was started from %1, which is not on a removable USB device.").arg(launch);
}

// Started from a desktop, the user sees the box and nothing else: it says why.
void TestApplication::undescribableDeviceSaysWhy()
{
    QFETCH(QString, mountPoint);
    QFETCH(QString, reason);

    Application* app = App();
    const QString variable = QStringLiteral("VORA_EVAR_DEVICE_MOUNT_POINT");
    // After the checks the guard restores the mount point of the stick and reinitialises the
    // device, so later cases find the device as main set it up.
    const auto restore = qScopeGuard([app, variable] {
        app->SetVariable(variable, g_device->Root());
        QVERIFY(app->InitializeDevice());
    });
    app->SetVariable(variable, mountPoint);
    delete m_boxes;
    m_boxes = nullptr;
    BoxAnswerer answerer(QMessageBox::Ok);
    // Screen name from the data tag with spaces turned into dashes, such as
    // UsbDeviceFailure-volume-gone.
    const QString screen = QStringLiteral("UsbDeviceFailure-")
        + QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    answerer.onBox = [screen](QMessageBox* box) { SaveScreen(box, screen); };

    // Only the device step runs, not the full start; it shows one Error box that names the reason.
    QVERIFY(!app->InitializeDevice());
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    QCOMPARE(answerer.seen[0].text, QStringLiteral("Failed to initiate USB device.\n\n") + reason);
}

void TestApplication::availableLocales()
{
    QStringList names;
    for (const QLocale& locale : Application::GetAvailableLocales())
        names.append(locale.name());
    // In the order returned, English first and then the translations.
    QCOMPARE(names, (QStringList {"en_US", "de_DE", "fr_FR", "hu_HU", "ja_JP", "pl_PL", "zh_CN", "zh_TW"}));
    QVERIFY(Application::IsLocaleAvailable(QLocale(QStringLiteral("de"))));
    // de counts because it becomes de_DE, while de_AT and en_GB have no translation of their own.
    QVERIFY(!Application::IsLocaleAvailable(QLocale(QStringLiteral("de_AT"))));
    QVERIFY(!Application::IsLocaleAvailable(QLocale(QStringLiteral("en_GB"))));
}

void TestApplication::defaultLocale_data()
{
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("expected");
    QTest::newRow("German in Germany") << "de_DE"
                                       << "de_DE";
    // A language with a translation but no entry for the system's country falls back to its listed
    // country: de_AT gives de_DE.
    QTest::newRow("German in Austria") << "de_AT"
                                       << "de_DE";
    // zh_HK gives zh_CN, not zh_TW.
    QTest::newRow("Chinese in Hong Kong") << "zh_HK"
                                          << "zh_CN";
    QTest::newRow("Chinese in Taiwan") << "zh_TW"
                                       << "zh_TW";
    // A language with no translation at all gives English (United States).
    QTest::newRow("Portuguese") << "pt"
                                << "en_US";
    QTest::newRow("English in Britain") << "en_GB"
                                        << "en_US";
    QTest::newRow("C") << "C"
                       << "en_US";
}

void TestApplication::defaultLocale()
{
    QFETCH(QString, system);
    QFETCH(QString, expected);
    QCOMPARE(Application::GetDefaultLocale(QLocale(system)).name(), expected);
}

void TestApplication::languageNames()
{
    // Each language by its own name.
    const QStringList expected {"English", "Deutsch", "Français", "Magyar", "日本語", "Polski", "汉语", "漢語"};
    // Both lists are in the order of GetAvailableLocales, so they are compared index by index.
    const QList<QLocale> locales = Application::GetAvailableLocales();
    QCOMPARE(locales.size(), expected.size());
    for (int i = 0; i < locales.size(); ++i)
        QCOMPARE(Application::GetLanguageName(locales[i]), expected[i]);

    QStringList sorted = expected;
    // A case-sensitive sort compares by UTF-16 code unit, so the Latin names come first and the
    // three CJK names follow in code order: 日本語, 汉语, 漢語.
    sorted.sort(Qt::CaseSensitive);
    QCOMPARE(Application::GetAvailableLanguageNames(), sorted);
    QVERIFY(Application::IsLanguageNameAvailable(QStringLiteral("Polski")));
    // The names are native ones, so the English name of a language is not among them.
    QVERIFY(!Application::IsLanguageNameAvailable(QStringLiteral("German")));
    // A locale without a translation has no name.
    QCOMPARE(Application::GetLanguageName(QLocale(QStringLiteral("pt_BR"))), QString());
}

void TestApplication::localeByLanguageName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English") << "English"
                             << "en_US";
    // A name with the country in parentheses also resolves.
    QTest::newRow("English (United States)") << "English (United States)"
                                             << "en_US";
    QTest::newRow("Magyar") << "Magyar"
                            << "hu_HU";
    QTest::newRow("traditional Chinese") << "漢語"
                                         << "zh_TW";
    // An unknown name gives what GetDefaultLocale picks for this system, computed when the data
    // function runs.
    QTest::newRow("unknown gives the start-up choice") << "Klingon" << Application::GetDefaultLocale().name();
}

void TestApplication::localeByLanguageName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(Application::GetLocaleByLanguageName(name).name(), expected);
}

void TestApplication::setLanguageRetranslates()
{
    LanguageWatcher watcher;
    // The comment must match the one in the translations: the lookup goes by context, source text
    // and this comment together.
    const char* comment = "Translated language (and country if needed); ex:\n"
                          "MainPrj_ro.tr: Romana\nMainPrj_ro_RO.tr: Romana (Romania)";
    // Switching by native name sets both the application locale and the default QLocale.
    App()->SetLanguage(QStringLiteral("Polski"));
    QCOMPARE(App()->GetLocale().name(), QStringLiteral("pl_PL"));
    QCOMPARE(QLocale().name(), QStringLiteral("pl_PL"));
    QCOMPARE(QCoreApplication::translate("TranslatedLanguageAndCountryIfNeeded", "English", comment),
             QStringLiteral("Polski"));
    // The library's own texts follow.
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Anuluj"));
    // QTRY_VERIFY processes events while it waits, since LanguageChange arrives as posted events.
    QTRY_VERIFY(watcher.changes > 0);

    // Switching back shows that the Polish translators are removed and not just joined by others.
    App()->SetLanguage(QStringLiteral("English"));
    QCOMPARE(QCoreApplication::translate("TranslatedLanguageAndCountryIfNeeded", "English", comment),
             QStringLiteral("English"));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

void TestApplication::findLocalizedResource_data()
{
    // present lists the name parts of the files made, each as Manual_<part>.pdf.
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected"); // empty: not found

    // The rows give the search order for de_DE: de_DE, then de, then en_US, then en. A file of
    // another country (de_AT) is never taken.
    QTest::newRow("only en") << QStringList {"en"} << "de_DE"
                             << "en";
    QTest::newRow("en_US before en") << QStringList {"en", "en_US"} << "de_DE"
                                     << "en_US";
    QTest::newRow("language before English") << QStringList {"en", "en_US", "de"} << "de_DE"
                                             << "de";
    QTest::newRow("full name first") << QStringList {"en", "de", "de_DE"} << "de_DE"
                                     << "de_DE";
    QTest::newRow("other country not taken") << QStringList {"en", "de_AT"} << "de_DE"
                                             << "en";
    // Only fr is present, so a de_DE search finds nothing.
    QTest::newRow("nothing") << QStringList {"fr"} << "de_DE"
                             << "";
}

void TestApplication::findLocalizedResource()
{
    QFETCH(QStringList, present);
    QFETCH(QString, locale);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString prefix = dir.path() + QStringLiteral("/Manual_");
    for (const QString& part : present)
        QVERIFY(WriteFile(prefix + part + QStringLiteral(".pdf"), "pdf"));

    // A marker value, so the case can see that a failed search leaves found untouched.
    QString found = QStringLiteral("unchanged");
    // The prefix includes the underscore, and the suffix is added by the search.
    const bool ok = Application::FindLocalizedResource(prefix, QStringLiteral(".pdf"), QLocale(locale), found);
    QCOMPARE(ok, !expected.isEmpty());
    QCOMPARE(found, expected.isEmpty() ? QStringLiteral("unchanged") : prefix + expected);

    // The program's own documents exist in English only.
    QVERIFY(Application::FindLocalizedResource(QStringLiteral(":/Manual/Manual_"), QStringLiteral(".pdf"),
                                               QLocale(locale), found));
    // Whatever the locale, the search in the Qt resources ends at the English manual.
    QCOMPARE(found, QStringLiteral(":/Manual/Manual_en"));
}

void TestApplication::openLocalizedResource()
{
    DesktopHandlers desktop;
    // Handlers for PDF and HTML, the types of the manual and of the EULA.
    QVERIFY(desktop.IsValid() && desktop.Add(QStringLiteral("application/pdf"))
            && desktop.Add(QStringLiteral("text/html")));
    // The desktop's opener would start the viewer; here it records what it was given.
    UrlRecorder recorder;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &recorder, "Open");
    // The URL handler is removed however the slot ends.
    const auto unset = qScopeGuard([] { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); });
    QFile resource(QStringLiteral(":/Manual/Manual_en.pdf"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    // The manual's bytes, to compare with every copy made.
    const QByteArray manual = resource.readAll();

    // Another user of the computer made a folder of a fixed name first, with a page of his own in it.
    const QString planted = QDir::tempPath() + QStringLiteral("/Vaultora/Temp/ResourceFiles/Manual_en.pdf");
    // A file at a fixed path in the shared temporary folder; the application must neither open it
    // nor change it.
    QVERIFY(WriteFile(planted, "re-enter your password"));
    // Removes any resource folder left by earlier cases, so the opening makes a new one.
    QVERIFY(App()->RemoveResourceFiles());

    // Japanese has no manual of its own, so the English one is copied.
    App()->SetLocale(QLocale(QStringLiteral("ja")));
    QCOMPARE(Await(&OpenManual), int(Outcome::Opened));
    const QString folder = Application::GetResourceFilesPath();
    const QString copy = folder + QStringLiteral("/Manual_en.pdf");
    QCOMPARE(recorder.urls, QList<QUrl> {QUrl::fromLocalFile(copy)});
    // The copy's folder lies outside that fixed path.
    QVERIFY(!folder.startsWith(QDir::tempPath() + QStringLiteral("/Vaultora/")));
    QCOMPARE(ReadFile(planted), QByteArray("re-enter your password"));
    // The folder was made for this run and this user alone; the copy is a plain file of the user's own.
    QCOMPARE(ModeAndOwner(folder), std::make_pair(mode_t(0700), ::getuid()));
    // The copy is a file of mode 0600 owned by the running user, in a folder of mode 0700.
    QCOMPARE(ModeAndOwner(copy), std::make_pair(mode_t(0600), ::getuid()));
    QCOMPARE(ReadFile(copy), manual);

    // Opened again: a fresh copy replaces the one before, which the user may have changed.
    QVERIFY(WriteFile(copy, "old"));
    QCOMPARE(Await(&OpenManual), int(Outcome::Opened));
    // The earlier content is replaced by the resource, and a second URL is recorded.
    QCOMPARE(ReadFile(copy), manual);
    QCOMPARE(recorder.urls.size(), 2);

    // Only the copy just written is handed over: what stands in its place and cannot be replaced is not opened.
    QVERIFY(QFile::remove(copy));
    // A folder with an entry inside it, named like the copy, cannot be replaced by a file.
    QVERIFY(QDir().mkpath(copy + QStringLiteral("/busy")));
    // The opening fails, and the recorder still holds two URLs: nothing was handed over.
    QCOMPARE(Await(&OpenManual), int(Outcome::Failed));
    QCOMPARE(recorder.urls.size(), 2);
    QVERIFY(QDir(copy).removeRecursively());

    // The EULA takes the same path, as an HTML copy.
    QCOMPARE(
        Await([](QObject* context, std::function<void(Outcome)> done) { App()->OpenEula(context, std::move(done)); }),
        int(Outcome::Opened));
    QCOMPARE(recorder.urls.last(), QUrl::fromLocalFile(folder + QStringLiteral("/Eula_en.html")));
    // The EULA copy also gets mode 0600.
    QCOMPARE(ModeAndOwner(folder + QStringLiteral("/Eula_en.html")).first, mode_t(0600));

    recorder.urls.clear();
    // A prefix with no resource behind it fails before any handler is asked.
    QCOMPARE(Await([](QObject* context, std::function<void(Outcome)> done) {
                 App()->OpenLocalizedResource(QStringLiteral(":/Nothing/Here_"), QStringLiteral(".pdf"), QLocale(),
                                              context, std::move(done));
             }),
             int(Outcome::Failed));
    // Without an application for the type nothing is handed over, and the caller learns why.
    QVERIFY(desktop.Clear());
    // With the handlers cleared the outcome is NoApplication, and no URL is recorded.
    QCOMPARE(Await(&OpenManual), int(Outcome::NoApplication));
    QVERIFY(recorder.urls.isEmpty());
}

void TestApplication::eulaText()
{
    // German is asked for, yet the text must equal the English resource, the only EULA there is.
    App()->SetLocale(QLocale(QStringLiteral("de")));
    QString html;
    QVERIFY(App()->GetEulaText(html));
    QVERIFY(html.contains(QLatin1Char('<')));
    QFile resource(QStringLiteral(":/Eula/Eula_en.html"));
    QVERIFY(resource.open(QIODevice::ReadOnly));
    // The text is the resource decoded as UTF-8, unchanged.
    QCOMPARE(html, QString::fromUtf8(resource.readAll()));
}

void TestApplication::wipeDevice()
{
    const QString root = UseFreshRoot();
    Application* app = App();
    QVERIFY(app->Initialize(nullptr));
    const QByteArray password("p\0w\0", 4);
    QVERIFY(SUCCEEDED(app->GetSecurityParameters().Create(password.constData(), password.size())));
    QVERIFY(app->SaveSecurityParameters());
    ApplicationPropertyBag& bag = app->GetPropertyBag();
    // Records 0 and 3 are given values, so the wipe can be seen to clear them.
    QVERIFY(SUCCEEDED(bag.WriteIntProperty(0, 7)));
    QVERIFY(SUCCEEDED(bag.WriteStringProperty(3, L"my reminder")));
    QVERIFY(app->WriteClosedProperly(true, false));
    const QString item = root + QStringLiteral("/.Encrypted Data/1");
    // A store entry standing for encrypted user data.
    QVERIFY(WriteFile(item, "encrypted"));
    // Decrypted copies in the launch folder: one kept after a failed write-back, one an unplug left behind, and a
    // link planted there that leads to a folder of the host.
    const QString launch = root + QStringLiteral("/.LaunchBin");
    QVERIFY(WriteFile(launch + QStringLiteral("/Budget.ods"), "plain figures"));
    QVERIFY(WriteFile(launch + QStringLiteral("/Letters/Bank.txt"), "plain letter"));
    const QString hostFolder = m_roots.path() + QStringLiteral("/host-") + QString::number(m_rootCount);
    QVERIFY(WriteFile(hostFolder + QStringLiteral("/Own.txt"), "the host's"));
    // A link inside the launch folder leads out to the host folder; the wipe removes the link but
    // not what it leads to.
    QVERIFY(QFile::link(hostFolder, launch + QStringLiteral("/Letters/host")));
    // The user's choices, and the deployment's trace settings.
    {
        QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
        settings.setValue(QStringLiteral("MainWindow/ConfirmDelete"), false);
        settings.setValue(QStringLiteral("MainWindow/Geometry"), QByteArray("\x01\xd9\xd0\xcb", 4));
        settings.setValue(QStringLiteral("MainWindow/SwapPanels"), true);
        settings.setValue(QStringLiteral("Application/LocaleName"), QStringLiteral("de_DE"));
        // These two keys must survive the wipe, as the read-back below shows.
        settings.setValue(QStringLiteral("Application/IFTE"), true);
        settings.setValue(QStringLiteral("Application/FTOD"), true);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    // What the wipe removes, in the order it does: the plain copies go before anything of the store, so that a wipe
    // cut short never leaves them behind an erased store.
    const vora::util::UniqueFd watch(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
    QVERIFY(watch);
    const QString store = root + QStringLiteral("/.Encrypted Data");
    QList<int> plainFolders;
    // Watches the launch folder and its subfolder for removals of the entries inside them.
    for (const QString& folder : {launch, launch + QStringLiteral("/Letters")})
        plainFolders << ::inotify_add_watch(watch.Get(), QFile::encodeName(folder).constData(), IN_DELETE);
    // A separate watch on the store folder, so each event can be told plain or store by its watch
    // descriptor.
    const int storeFolder = ::inotify_add_watch(watch.Get(), QFile::encodeName(store).constData(), IN_DELETE);
    // inotify_add_watch returns -1 when it fails.
    QVERIFY(!plainFolders.contains(-1) && storeFolder >= 0);

    // Seeded with an entry, so the check below shows the wipe resets the list and does not only
    // add to it.
    QStringList notErased {QStringLiteral("from before")};
    // A wipe with no dialog, which must show no box either.
    QVERIFY(app->WipeDevice(nullptr, false, &notErased));
    QVERIFY(m_boxes->Take().isEmpty());
    QCOMPARE(notErased, QStringList());
    QVERIFY(IsGone(launch));
    QStringList removed;
    // Aligned for inotify_event. Events vary in length: a header followed by len bytes of name.
    alignas(inotify_event) char events[16384];
    // Reads until the non-blocking descriptor has nothing left, when read returns -1.
    for (ssize_t n; (n = ::read(watch.Get(), events, sizeof events)) > 0;) {
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->mask & IN_DELETE)
                removed << (event->wd == storeFolder ? QStringLiteral("store ") : QStringLiteral("plain "))
                        + QString::fromUtf8(event->name);
            // Steps to the next event: the header size plus the padded name length the kernel
            // gives.
            at += sizeof(inotify_event) + event->len;
        }
    }
    // For instance, with removed = [plain Budget.ods, plain Bank.txt, plain host, plain Letters,
    // store 1], lastPlain is 3 and firstOfStore is 4, which passes. Any plain removal after a
    // store removal fails, and the message shows the whole list.
    const qsizetype firstOfStore = removed.indexOf(QRegularExpression(QStringLiteral("store .*")));
    const qsizetype lastPlain = removed.lastIndexOf(QRegularExpression(QStringLiteral("plain .*")));
    QVERIFY2(firstOfStore >= 0 && lastPlain >= 0 && lastPlain < firstOfStore,
             qPrintable(removed.join(QStringLiteral(", "))));
    QFile own(hostFolder + QStringLiteral("/Own.txt"));
    QVERIFY(own.open(QIODevice::ReadOnly));
    // The host file behind the link is untouched.
    QCOMPARE(own.readAll(), QByteArray("the host's"));
    {
        QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
        QStringList keys = settings.allKeys();
        keys.sort();
        // Only the two trace keys remain; every user choice is gone.
        QCOMPARE(keys, (QStringList {QStringLiteral("Application/FTOD"), QStringLiteral("Application/IFTE")}));
    }

    int value = 0;
    // Records 0, 1 and 3 read as not set, and record 2 reads "false".
    QCOMPARE(bag.ReadIntProperty(0, &value), vora::util::E_PROPERTY_NOT_SET);
    QCOMPARE(bag.ReadIntProperty(1, &value), vora::util::E_PROPERTY_NOT_SET);
    std::wstring text;
    QCOMPARE(bag.ReadStringProperty(3, &text), vora::util::E_PROPERTY_NOT_SET);
    QVERIFY(SUCCEEDED(bag.ReadStringProperty(2, &text)));
    QCOMPARE(QString::fromStdWString(text), QStringLiteral("false"));
    bool signed_ = true;
    QVERIFY(SUCCEEDED(app->GetSecurityParameters().HasSignature(&signed_)));
    // The security block no longer carries a signature.
    QVERIFY(!signed_);
    // The whole store folder is removed.
    QVERIFY(!QFileInfo::exists(root + QStringLiteral("/.Encrypted Data")));

    // The next start sets the device up afresh.
    QVERIFY(app->Initialize(nullptr));
    // With the block unsigned and the store gone, the next start is a first run.
    QVERIFY(app->GetFirstRun());
}

void TestApplication::interruptedWipeIsFinishedAtStart_data()
{
    // cutAfter names how far the simulated wipe got before the next start.
    QTest::addColumn<QString>("cutAfter");
    QTest::newRow("marker set") << "marker";
    QTest::newRow("block reset, launch folder still there") << "records";
    QTest::newRow("store half erased") << "half store";
    // No marker to go by: a device without a block is never set up over what no key of the new one reads.
    QTest::newRow("block reset, marker record damaged") << "damaged marker";
    // The security file is deleted after the marker was written.
    QTest::newRow("security file removed by hand") << "removed";
}

// A wipe cut short leaves its marker: the next start finishes it before anything else, so that no plain copy stays,
// no old entry meets the new key and no old failed-login count meets the new password. A start without a block
// finishes it also where the marker cannot tell.
void TestApplication::interruptedWipeIsFinishedAtStart()
{
    QFETCH(QString, cutAfter);
    const QString root = UseFreshRoot();
    Application* app = App();
    QVERIFY(app->Initialize(nullptr));
    const QByteArray oldPassword("o\0l\0d\0", 6);
    QVERIFY(SUCCEEDED(app->GetSecurityParameters().Create(oldPassword.constData(), oldPassword.size())));
    QVERIFY(app->SaveSecurityParameters());
    const QString store = root + QStringLiteral("/.Encrypted Data");
    const QString host = m_roots.path() + QStringLiteral("/host-") + QString::number(m_rootCount);
    // Writes a host file whose content names it and stores it in the store root under the same
    // name. The record is zero-filled, so the name stays NUL-terminated after wmemcpy copies only
    // its characters, and attributes 0 marks a file.
    auto addFile = [&](const QString& name) {
        const QString source = host + QLatin1Char('/') + name;
        if (!WriteFile(source, "content of " + name.toUtf8()))
            return E_FAIL;
        vora::vaultora::FileInfoRecord record {};
        const std::wstring wide = name.toStdWString();
        std::wmemcpy(record.name, wide.data(), wide.size());
        // Asks for no id, no progress callback and no overwrite.
        return vora::vaultora::AddFileToStore(source.toStdWString().c_str(), store.toStdWString().c_str(), &record,
                                              nullptr, nullptr, nullptr, false);
    };
    QCOMPARE(addFile(QStringLiteral("a.txt")), S_OK);
    QCOMPARE(addFile(QStringLiteral("b.txt")), S_OK);
    const QString launch = root + QStringLiteral("/.LaunchBin");
    QVERIFY(WriteFile(launch + QStringLiteral("/Budget.ods"), "plain figures"));
    ApplicationPropertyBag& bag = app->GetPropertyBag();
    QVERIFY(SUCCEEDED(bag.WriteIntProperty(ApplicationPropertyBag::FailedLoginCount, 9)));
    QVERIFY(SUCCEEDED(bag.WriteStringProperty(ApplicationPropertyBag::PasswordReminder, L"old hint")));

    // The wipe as far as it came.
    QVERIFY(SUCCEEDED(bag.WriteStringProperty(ApplicationPropertyBag::WipeMarker, L"true")));
    if (cutAfter != "marker") {
        // The half store row removes the launch folder before the reset, and one entry and the
        // manifest backup after it.
        if (cutAfter == "half store")
            QVERIFY(QDir(launch).removeRecursively());
        // The reset and the three cleared records mirror the wipe's next steps.
        QVERIFY(app->GetSecurityParameters().Reset());
        for (std::uint32_t record : {ApplicationPropertyBag::FailedLoginCount, ApplicationPropertyBag::ClosedProperly,
                                     ApplicationPropertyBag::PasswordReminder})
            QVERIFY(bag.ClearProperty(record));
        if (cutAfter == "half store") {
            QVERIFY(QFile::remove(store + QStringLiteral("/1")));
            QVERIFY(QFile::remove(store + QStringLiteral("/.manifest.bak")));
        }
    }
    const QString secparams = store + QStringLiteral("/secparams.enc");
    if (cutAfter == "damaged marker") {
        QFile file(secparams);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Seeks to the marker record: the base offset plus its index times the record size.
        QVERIFY(file.seek(ApplicationPropertyBag::DefaultBaseOffset
                          + ApplicationPropertyBag::WipeMarker * ApplicationPropertyBag::DefaultRecordSize));
        // Overwrites the record's first eight bytes, so it no longer reads as the marker.
        QCOMPARE(file.write("PROPx002", 8), qint64(8));
    } else if (cutAfter == "removed") {
        QVERIFY(QFile::remove(secparams));
    }

    // Whatever the row, the start finishes the wipe without a box: a first run, with no launch
    // folder.
    QVERIFY(app->Initialize(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
    QVERIFY(app->GetFirstRun());
    QVERIFY(IsGone(launch));
    // Only the new security file remains in the store, hidden entries included.
    QCOMPARE(QDir(store).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList {QStringLiteral("secparams.enc")});
    int count = 0;
    // The failed-login count, the reminder and the marker all read as not set.
    QCOMPARE(bag.ReadIntProperty(ApplicationPropertyBag::FailedLoginCount, &count), vora::util::E_PROPERTY_NOT_SET);
    std::wstring text;
    QCOMPARE(bag.ReadStringProperty(ApplicationPropertyBag::PasswordReminder, &text), vora::util::E_PROPERTY_NOT_SET);
    QCOMPARE(bag.ReadStringProperty(ApplicationPropertyBag::WipeMarker, &text), vora::util::E_PROPERTY_NOT_SET);

    // The setup that follows writes a store of the new key, which takes files.
    const QByteArray newPassword("n\0e\0w\0", 6);
    // A new password is created and saved, as the setup would do.
    QVERIFY(SUCCEEDED(app->GetSecurityParameters().Create(newPassword.constData(), newPassword.size())));
    QVERIFY(app->SaveSecurityParameters());
    // c.txt goes into the store made under the new password.
    QCOMPARE(addFile(QStringLiteral("c.txt")), S_OK);
    QVERIFY(app->Initialize(nullptr));
    // The next start is no first run: the new setup holds.
    QVERIFY(!app->GetFirstRun());
}

// A wipe that cannot be finished at the start (a plain copy that cannot go) names what stays and stops the start,
// keeping its marker: no setup runs over it, and a later start ends it once the copy can go.
void TestApplication::wipeThatCannotEndStopsTheStart()
{
    const QString root = UseFreshRoot();
    Application* app = App();
    QVERIFY(app->Initialize(nullptr));
    const QByteArray password("p\0w\0", 4);
    QVERIFY(SUCCEEDED(app->GetSecurityParameters().Create(password.constData(), password.size())));
    QVERIFY(app->SaveSecurityParameters());
    const QString launch = root + QStringLiteral("/.LaunchBin");
    const QString held = launch + QStringLiteral("/Held");
    QVERIFY(WriteFile(held + QStringLiteral("/Draft.txt"), "plain draft"));
    // The marker is set with no other wipe step done, as if the wipe had stopped right after it.
    QVERIFY(SUCCEEDED(app->GetPropertyBag().WriteStringProperty(ApplicationPropertyBag::WipeMarker, L"true")));
    // Boxes from the earlier start are dropped.
    m_boxes->Take();
    {
        // A read-only bind mount of Held onto itself: the draft inside cannot be deleted, so the
        // launch folder cannot go.
        VORA_VERIFY_MOUNTED(BindMount(held, held, true));
        const QByteArray native = QFile::encodeName(held);
        const auto unmount = qScopeGuard([native] { ::umount2(native.constData(), MNT_DETACH); });
        QVERIFY(!app->Initialize(nullptr));
        const QList<BoxCatcher::Box> boxes = m_boxes->Take();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].title, QStringLiteral("Error"));
        // The message names the launch folder, where the removal stopped, followed by the system's
        // text for a read-only file system.
        QCOMPARE(boxes[0].text,
                 QStringLiteral("The password was erased, but not all data could be removed from the device. "
                                "Vaultora application will now close itself.\nDelete what is listed below by hand, "
                                "then run Vaultora again to reconfigure the device.\n\nThese could not be erased:\n")
                     + launch + QStringLiteral(": Read-only file system"));
        // The store holds only the security file.
        QCOMPARE(QDir(root + QStringLiteral("/.Encrypted Data"))
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList {QStringLiteral("secparams.enc")});
    }
    // Once the guard has unmounted, the next start finishes the wipe, asks nothing and is a first
    // run.
    QVERIFY(app->Initialize(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
    QVERIFY(app->GetFirstRun());
    QVERIFY(IsGone(launch));
}

void TestApplication::scanOpenedFiles()
{
    // Nothing was launched from the store in this run.
    QVERIFY(App()->GetLaunchedFiles().IsEmpty());
    // With nothing launched the scan succeeds and shows no box.
    QVERIFY(App()->ScanModifiedOpenedFiles(nullptr));
    QVERIFY(m_boxes->Take().isEmpty());
}

void TestApplication::resourceFiles()
{
    // Called when no folder exists, it succeeds and leaves the path empty.
    QVERIFY(App()->RemoveResourceFiles());
    QCOMPARE(Application::GetResourceFilesPath(), QString());
    // Nothing made, nothing to remove.
    QVERIFY(App()->RemoveResourceFiles());

    const QString folder = MakeManualCopy();
    QVERIFY(!folder.isEmpty());
    // A file in a subfolder shows that the removal goes down through the folder.
    QVERIFY(WriteFile(folder + QStringLiteral("/sub/Manual_en.pdf"), "x"));
    QVERIFY(App()->RemoveResourceFiles());
    // The folder is gone, and the recorded path is cleared with it.
    QVERIFY(!QFileInfo::exists(folder));
    QCOMPARE(Application::GetResourceFilesPath(), QString());
    // The next copy goes to a new folder.
    const QString next = MakeManualCopy();
    // A new folder is made, with a path other than the removed one.
    QVERIFY(!next.isEmpty() && next != folder);
    QVERIFY(App()->RemoveResourceFiles());
}

void TestApplication::uniqueTempDirectory()
{
    QTemporaryDir temp;
    QVERIFY(temp.isValid());
    const QByteArray saved = qgetenv("TMPDIR");
    // TMPDIR points the application at a temporary folder of its own. The saved value is put back
    // before the final comparison.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));

    const QString first = Application::MakeUniqueTempDirectory();
    const QString second = Application::MakeUniqueTempDirectory();
    // The folders are named by a fixed prefix followed by a number.
    QVERIFY(first.startsWith(temp.path() + QStringLiteral("/_Kestrane")));
    QVERIFY(QFileInfo(first).isDir());
    QVERIFY(QFileInfo(second).isDir());
    // Two calls in a row give two different folders.
    QVERIFY(first != second);

    // Every candidate of the next hundred seconds and more is taken.
    const qint64 now = static_cast<qint64>(std::time(nullptr));
    // With now = 1000, for example, the folders _Kestrane1000 to _Kestrane1299 are made, and the
    // next call then finds no free name and returns empty.
    for (qint64 n = now; n < now + 300; ++n)
        QDir().mkdir(temp.path() + QStringLiteral("/_Kestrane") + QString::number(n));
    const QString none = Application::MakeUniqueTempDirectory();
    qputenv("TMPDIR", saved);
    QCOMPARE(none, QString());
}

void TestApplication::activationSignals()
{
    QSignalSpy applicationActivated(App(), &Application::ApplicationActivated);
    QSignalSpy windowActivated(App(), &Application::WindowActivated);
    QEvent activate(QEvent::ApplicationActivate);
    // sendEvent delivers synchronously, so the signal count can be checked right after it.
    QCoreApplication::sendEvent(App(), &activate);
    QCOMPARE(applicationActivated.size(), 1);

    QWidget window;
    window.show();
    window.activateWindow();
    // Window activation goes through the window system and arrives later, hence QTRY_VERIFY.
    QTRY_VERIFY(windowActivated.size() > 0);
}

void TestApplication::secondInstanceEndsEarly_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("exitCode");
    // The check start (-td) ends with 0, the other two with 255. None of them may reach a
    // successful Initialize, which RunSecondInstance reports as 100.
    QTest::newRow("plain start") << QString() << 255;
    QTest::newRow("check start") << "-td" << 0;
    QTest::newRow("run start") << "-gtd" << 255;
}

void TestApplication::secondInstanceEndsEarly()
{
    QFETCH(QString, argument);
    QFETCH(int, exitCode);

    // This process owns the instance; the same program started again must hand over and leave our files alone.
    const QString folder
        = Application::GetResourceFilesPath().isEmpty() ? MakeManualCopy() : Application::GetResourceFilesPath();
    QVERIFY(!folder.isEmpty());
    const QString kept = folder + QStringLiteral("/Manual_en.pdf");
    // The second instance must not remove the first instance's resource copy.
    QVERIFY(WriteFile(kept, "in use"));
    QWidget window;
    App()->setActivationWindow(&window, true);
    // The spy is on the instance that owns the run: what the second instance sends arrives here.
    QSignalSpy messages(App(), &Application::messageReceived);

    QProcess second;
    QStringList arguments {QStringLiteral("--second-instance")};
    if (!argument.isEmpty())
        arguments.append(argument);
    // The same test program in its second-instance mode, with the environment of this process.
    second.start(QCoreApplication::applicationFilePath(), arguments);
    // Waits up to 20 seconds for the child to end, while this process keeps handling events.
    QVERIFY(QTest::qWaitFor([&] { return second.state() == QProcess::NotRunning; }, 20000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), exitCode);
    // Exactly one message came over, and its text is empty.
    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QString());
    QVERIFY(QFileInfo::exists(kept));
    // The activation window is cleared, since the local window is destroyed when the slot returns.
    App()->setActivationWindow(nullptr);
}

void TestApplication::removalOfOtherVolumeIsIgnored()
{
    // A removal event for a path other than the mount point.
    QCoreApplication::postEvent(App(), new vora::vaultora::DeviceRemovedEvent(QStringLiteral("/media/other")));
    // qWait lets the posted event be delivered before the checks.
    QTest::qWait(100);
    QVERIFY(m_boxes->Take().isEmpty());
    QVERIFY(!App()->IsDeviceRemoved());
}

void TestApplication::unpluggingWarnsAndQuits()
{
    // The warning ends every running loop, as it ends the program's main loop.
    QEventLoop loop;
    // Runs once the loop is running. The mount table is rewritten without the stick, which the
    // application takes for an unplug.
    QTimer::singleShot(0, [] { QVERIFY(g_device->WriteTable(false)); });
    // A timeout exits with 42, so a result of 0 shows that the warning ended the loop.
    QTimer::singleShot(10000, &loop, [&loop] { loop.exit(42); });
    QCOMPARE(loop.exec(), 0);
    // The application now counts the device as removed.
    QVERIFY(App()->IsDeviceRemoved());
    const QList<BoxCatcher::Box> boxes = m_boxes->Take();
    // Exactly one box, the unplug warning.
    QCOMPARE(boxes.size(), 1);
    QCOMPARE(boxes[0].title, QStringLiteral("Attention!"));
    QCOMPARE(boxes[0].text,
             QStringLiteral("Please close the Vaultora application before unplugging your device!\n"
                            "Otherwise you risk data loss or corruption."));
}

// Started by secondInstanceEndsEarly: the same program on the same device, with the first one running. The
// environment (simulated device, temporary folder) comes from the first.
int RunSecondInstance(int argc, char** argv)
{
    QByteArray program(argv[0]);
    // The launch root comes from VORA_TEST_DEVICE_ROOT, set by main's prepare callback and
    // inherited by the child process.
    QByteArray launch = "-l=" + qgetenv("VORA_TEST_DEVICE_ROOT");
    // argv[1] is --second-instance; an argument after it, if any, is passed on to the application.
    QByteArray extra(argc > 2 ? argv[2] : "");
    char* appArgv[] = {program.data(), launch.data(), extra.data(), nullptr};
    // The count leaves out the null end of appArgv, and also the empty extra when no argument was
    // given.
    int appArgc = extra.isEmpty() ? 2 : 3;
    Application app(appArgc, appArgv);
    // 100 marks a start that got through, which no row of secondInstanceEndsEarly expects.
    if (app.Initialize(nullptr))
        return 100;
    return app.GetExitCode();
}

int main(int argc, char** argv)
{
    // Checked before any device is built, so the child uses the environment inherited from its
    // parent instead of a simulated stick of its own.
    if (argc > 1 && qstrcmp(argv[1], "--second-instance") == 0)
        return RunSecondInstance(argc, argv);

    // prepare runs after the device is published and before the Application is made; the overload
    // without a start callback uses one that always returns true.
    return RunOnSimulatedStick<TestApplication>(argc, argv, [](const TestDevice& device) {
        qputenv("VORA_TEST_DEVICE_ROOT", QFile::encodeName(device.Root()));
        // The device lives in RunOnSimulatedStick's frame until qExec returns, which covers every
        // slot.
        g_device = &device;
    });
}

#include "TestApplication.moc"
