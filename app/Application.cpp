#include "app/Application.h"

#include "app/DeviceEvents.h"
#include "app/MessageBox.h"
#include "app/ProgressDialog.h"
#include "app/ProgressRun.h"
#include "app/TimedProgressJob.h"
#include "app/Translate.h"
#include "app/WorkerThread.h"
#include "crypt/FileStream.h"
#include "store/FileTrace.h"
#include "store/StoreHost.h"
#include "util/Entries.h"
#include "util/FileSystem.h"
#include "util/Platform.h"
#include "util/ReplaceBeside.h"
#include "util/StyleSheets.h"
#include "util/WideString.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScreen>
#include <QSettings>
#include <QSplashScreen>
#include <QStorageInfo>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace vora::vaultora {

namespace {

constexpr std::uint32_t kSecurityFileSize = 1048576;
constexpr int kTimedJobSteps = 500;

// A link, pipe or device planted where the settings folder or "Settings.ini" belongs would lead every save
// through to a file outside the device, or block the first read; it is removed as what it is, so that the
// settings start afresh in a file of their own. The settings hold nothing that such a removal could lose.
void RemovePlantedEntry(const QString& path, bool folderExpected)
{
    const util::EntryKind kind = util::EntryKindOf(path);
    const bool expected = kind == (folderExpected ? util::EntryKind::Folder : util::EntryKind::File);
    if (!expected && (kind == util::EntryKind::Link || kind == util::EntryKind::Other))
        ::unlink(QFile::encodeName(path).constData());
}

// Every save of the settings first takes the lock file beside them, and waits for as long as anything it cannot
// take over stands there: a folder, a pipe, a link to nowhere. Nothing else writes these settings, and this
// program only holds the lock while it saves, so whatever is there was left behind or planted: it goes, a link
// as a link, a folder with everything in it.
bool ClearLockEntry(const QString& lock)
{
    const util::EntryStatus entry = util::LookAtEntry(lock);
    if (entry.kind == util::EntryKind::Folder)
        util::DeleteDirectoryTree(lock.toStdWString().c_str());
    else if (entry.Exists())
        ::unlink(QFile::encodeName(lock).constData());
    // Nothing can stand there when the folder itself is missing or no folder; the save then fails on its own.
    const int left = util::LookAtEntry(lock).error;
    return left == ENOENT || left == ENOTDIR;
}

std::wstring ToWide(const QString& text)
{
    return text.toStdWString();
}

void ShowSplashMessage(QSplashScreen* splash, const QString& text)
{
    if (splash)
        splash->showMessage(text, Qt::AlignCenter, Qt::black);
    QCoreApplication::processEvents();
}

void ClearSplashMessage(QSplashScreen* splash)
{
    if (splash)
        splash->clearMessage();
    QCoreApplication::processEvents();
}

void ShowErrorBox(QWidget* parent, const QString& text)
{
    MessageBox::ShowCritical(parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")), text, QMessageBox::Ok);
}

QString WriteProtectedText()
{
    return QCoreApplication::translate("vora::vaultora::Application",
                                       "The device is write-protected: Vaultora cannot write to it.\nSwitch off "
                                       "the write protection of the device and start Vaultora again.");
}

QString NoRoomForSecurityFileText(Application::AfterFreeing after = Application::AfterFreeing::StartAgain)
{
    const QString needs = after == Application::AfterFreeing::StartAgain
        ? QCoreApplication::translate("vora::vaultora::Application",
                                      "Vaultora needs %1 of free space on the device. Free some space and start "
                                      "Vaultora again.")
        : QCoreApplication::translate("vora::vaultora::Application",
                                      "Vaultora needs %1 of free space on the device. Free some space and try "
                                      "again.");
    return util::ErrorText(E_NOT_ENOUGH_SPACE) + QLatin1Char('\n')
        + needs.arg(QLocale().formattedDataSize(kSecurityFileSize, 0));
}

// The text of a failure to make or open the security file. A device without room for it is told how much it
// needs (the space it had is left free); a write-protected one is told so, whatever code the failing step gave.
QString SecurityFileFailureText(HRESULT status, bool writeProtected)
{
    if (writeProtected || status == util::StatusFromErrorCode(EROFS))
        return WriteProtectedText();
    if (status != E_NO_SPACE && status != E_DISK_FULL && status != util::StatusFromErrorCode(EDQUOT))
        return util::ErrorText(status);
    return NoRoomForSecurityFileText();
}

// The failure box of the security file, with the splash screen out of its way while it shows.
void ShowSecurityFileFailure(QSplashScreen* splash, HRESULT status, bool writeProtected)
{
    if (splash)
        splash->hide();
    ShowErrorBox(nullptr, SecurityFileFailureText(status, writeProtected));
    if (splash)
        splash->show();
    QCoreApplication::processEvents();
}

// Whether every byte of the stream's first count bytes is zero; false when they cannot be read.
bool IsZeroRegion(IStream* stream, std::uint32_t count)
{
    if (FAILED(stream->Seek(0, STREAM_SEEK_SET, nullptr)))
        return false;
    std::vector<std::uint8_t> bytes(count);
    std::uint32_t read = 0;
    if (FAILED(stream->Read(bytes.data(), count, &read)) || read != count)
        return false;
    for (std::uint8_t b : bytes) {
        if (b != 0)
            return false;
    }
    return true;
}

struct WipeJob
{
    Application* application;
    util::IProgressDlg* dialog;
    std::wstring storeRoot;
    std::wstring launchFolder;
    // The security file's path, which holds the wipe marker.
    std::wstring securityFile;
    // What stayed on the device, one line each; filled by the worker, read once it has ended.
    QStringList notErased;
};

QString NotErasedLine(const std::wstring& path, int error)
{
    return QDir::toNativeSeparators(QString::fromStdWString(path)) + QStringLiteral(": ")
        + QString::fromStdWString(util::ErrorCodeToText(error));
}

// Removes a folder of the device with everything in it, links as links; what stays is named with the reason.
void EraseFolder(const std::wstring& folder, QStringList* notErased)
{
    if (util::DeleteDirectoryTree(folder.c_str()))
        return;
    const int error = errno;
    if (util::LookAtEntry(folder).error == ENOENT)
        return;
    *notErased << NotErasedLine(folder, error);
}

// Removes everything in the store folder but the security file, whose wipe marker has to say until the very end
// that a wipe is under way; links go as links. What stays is named with the reason.
void EraseStoreBesideSecurityFile(const std::wstring& storeRoot, const std::wstring& securityFile,
                                  QStringList* notErased)
{
    util::UniqueFd folder;
    int error = util::OpenFolder(util::WidePathToNarrow(storeRoot).c_str(), &folder);
    if (error == ENOENT)
        return;
    std::vector<std::string> names;
    if (error == 0)
        error = util::ListEntryNamesAt(folder.Get(), &names);
    const std::string kept = util::WidePathToNarrow(securityFile);
    const std::string prefix = util::WidePathToNarrow(storeRoot) + '/';
    for (const std::string& name : names) {
        if (prefix + name == kept)
            continue;
        const int removed = util::LookAtEntryAt(folder.Get(), name.c_str()).kind == util::EntryKind::Folder
            ? util::RemoveFolderTreeAt(folder.Get(), name.c_str())
            : (::unlinkat(folder.Get(), name.c_str(), 0) == 0 ? 0 : errno);
        if (removed != 0 && removed != ENOENT && error == 0)
            error = removed;
    }
    if (error != 0)
        *notErased << NotErasedLine(storeRoot, error);
}

// Whether the store folder holds entries beside the security file (and the temporary its save writes beside it), or
// the launch folder holds anything: what a device's earlier life left. A folder that cannot be listed may hold
// anything.
bool HoldsEarlierStore(const std::wstring& storeRoot, const std::wstring& securityFile,
                       const std::wstring& launchFolder)
{
    const std::string kept = util::WidePathToNarrow(securityFile);
    const std::string prefix = util::WidePathToNarrow(storeRoot) + '/';
    std::vector<std::string> names;
    int error = util::ListEntryNames(storeRoot, &names);
    if (error != 0 && error != ENOENT)
        return true;
    for (const std::string& name : names) {
        if (prefix + name != kept && prefix + name != kept + FileStream::TemporaryName().text)
            return true;
    }
    names.clear();
    error = util::ListEntryNames(launchFolder, &names);
    return (error != 0 && error != ENOENT) || !names.empty();
}

// The user's choices go back to their defaults, which an absent key gives: the window, the confirmations and the
// language. The trace settings are the deployment's, not the user's, and stay.
bool ResetUserSettings(Application* application)
{
    if (!application->PrepareSettingsFile())
        return false;
    const QString file = Application::GetSettingsFileName();
    if (util::LookAtEntry(file).error == ENOENT)
        return true;
    QSettings settings(file, QSettings::IniFormat);
    settings.remove(QStringLiteral("MainWindow"));
    settings.remove(QStringLiteral("Application/LocaleName"));
    return Application::SyncSettings(settings);
}

int WipeJobProc(void* data)
{
    auto* job = static_cast<WipeJob*>(data);
    ApplicationPropertyBag& bag = job->application->GetPropertyBag();
    job->dialog->JobIoBegin(kTimedJobSteps);
    // Read at every start: a wipe cut short (unplugged, killed) is finished before anything uses what it left.
    bag.WriteStringProperty(ApplicationPropertyBag::WipeMarker, L"true");
    // The decrypted copies of opened files first, the plainest data on the device: those kept when their write-back
    // failed, those an unplug left.
    EraseFolder(job->launchFolder, &job->notErased);
    const bool reset = job->application->GetSecurityParameters().Reset();
    // Every record is cleared even when an earlier step failed.
    const bool cleared0 = bag.ClearProperty(ApplicationPropertyBag::FailedLoginCount);
    const bool cleared1 = bag.ClearProperty(ApplicationPropertyBag::ClosedProperly);
    const bool cleared3 = bag.ClearProperty(ApplicationPropertyBag::PasswordReminder);
    const bool recordsCleared = reset && cleared0 && cleared1 && cleared3;
    EraseStoreBesideSecurityFile(job->storeRoot, job->securityFile, &job->notErased);
    if (!ResetUserSettings(job->application))
        job->notErased << QDir::toNativeSeparators(Application::GetSettingsFileName());
    HRESULT result = recordsCleared ? S_OK : E_FAIL;
    // Only a wipe that left nothing ends: what it erased is on the device before the marker goes, and with it the
    // security file and the store folder. Otherwise the marker stays, and the next start tries again.
    if (job->notErased.isEmpty()) {
        if (const int error = util::SyncFileSystemOf(job->storeRoot)) {
            job->notErased << NotErasedLine(job->storeRoot, error);
        } else {
            if (recordsCleared)
                result = bag.WriteStringProperty(ApplicationPropertyBag::WipeMarker, L"false");
            // A block or records that could not be zeroed go with their file.
            EraseFolder(job->storeRoot, &job->notErased);
        }
    }
    job->dialog->JobIoEnd(result);
    return result;
}

struct WriteBackJob
{
    LaunchedFileList* files;
    util::IProgressDlg* dialog;
    LaunchedFileList::UnchangedCopies unchanged;
};

int WriteBackChangedCopiesJob(void* data)
{
    auto* job = static_cast<WriteBackJob*>(data);
    return job->files->WriteBackAll(job->dialog, job->unchanged);
}

// One paragraph of the scan's failure box: what happened to the copies listed, and where they are.
QString CopiesParagraph(const char* text, const std::vector<std::wstring>& copies)
{
    if (copies.empty())
        return QString();
    QStringList paths;
    for (const std::wstring& copy : copies)
        paths << QDir::toNativeSeparators(QString::fromStdWString(copy));
    return QStringLiteral("\n\n") + Translate(text).arg(paths.join(QLatin1Char('\n')));
}

} // namespace

// The store's view of the application.
class Application::StoreHost : public IStoreHost
{
public:
    explicit StoreHost(Application& application)
        : m_application(application)
    {
    }

    QString GetVariable(const QString& name) const override { return m_application.GetVariable(name); }
    crypt::CryptFactory& GetCryptFactory() override { return m_application.GetCryptFactory(); }
    crypt::SecurityParameters& GetSecurityParameters() override { return m_application.GetSecurityParameters(); }
    QString GetSettingsFileName() const override { return Application::GetSettingsFileName(); }
    bool IsQvtClientRunning() const override { return util::IsQvtClientRunning(); }

private:
    Application& m_application;
};

Application::Application(int& argc, char** argv)
    : SingleApplication(argc, argv)
    , m_launchedFiles([this] { return GetLaunchBinPath(); })
    , m_storeHost(std::make_unique<StoreHost>(*this))
{
    SetLocale(GetDefaultLocale());
    util::ApplyApplicationStyleSheet(this, QStringLiteral(":/StyleSheets/Application.qss"), false);

    LaunchContext context = LaunchContext::FromApplication();
    const QString mountTable = GetMountTableFile();
    context.volumeRoot = [mountTable](const QString& path) { return util::GetVolumeRoot(path, mountTable); };
    BuildVariableTable(m_variables, context);

    if (!InitializeDevice())
        throw std::runtime_error("failed to initialize USB device");
    InstallVolumeEventHandler();
    m_cryptFactory.SetAlgorithm(crypt::CryptAlgorithmAes256);

    // Window activation reaches the windows, not the application: watch it application-wide.
    installEventFilter(this);
    connect(this, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            Q_EMIT ApplicationShown();
    });
    for (QScreen* screen : screens())
        ConnectScreen(screen);
    connect(this, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
        ConnectScreen(screen);
        Q_EMIT ApplicationAvailableWindowBoundsChanged();
    });
    connect(this, &QGuiApplication::screenRemoved, this, &Application::ApplicationAvailableWindowBoundsChanged);

    SetStoreHost(m_storeHost.get());
}

Application::~Application()
{
    if (GetStoreHost() == m_storeHost.get())
        SetStoreHost(nullptr);
    m_mountWatcher.reset();
    if (m_securityStream) {
        m_securityParameters.SetStream(nullptr);
        m_propertyBag = ApplicationPropertyBag();
        m_securityStream = {};
    }
    if (m_ownerInstance)
        RemoveResourceFiles();
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->clear(QClipboard::Clipboard);
}

Application* Application::Instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

QString Application::Version()
{
    return QStringLiteral(VORA_VERSION);
}

void Application::ConnectScreen(QScreen* screen)
{
    connect(screen, &QScreen::availableGeometryChanged, this, &Application::ApplicationAvailableWindowBoundsChanged);
}

QString Application::GetMountTableFile()
{
    const QString table = qEnvironmentVariable(kMountTableVariable);
    return table.isEmpty() ? QString::fromLatin1(util::kDefaultMountTable) : table;
}

QString Application::GetSysfsRoot()
{
    const QString root = qEnvironmentVariable(kSysfsRootVariable);
    return root.isEmpty() ? QStringLiteral("/sys") : root;
}

// ---- start-up -------------------------------------------------------------------------------------------------

bool Application::InitializeDevice()
{
    const QString mountPoint = GetVariable(QString::fromLatin1(kDeviceMountPoint));
    if (m_device.Setup(mountPoint, GetSysfsRoot(), GetMountTableFile()))
        return true;
    // The box says only that it failed; the terminal says what was tried, why it failed and what to do instead.
    const QString launch = GetVariable(QString::fromLatin1(kDeviceLaunchPath));
    const QString why = mountPoint.isEmpty()
        ? QStringLiteral("it is on no volume of the mount table %1").arg(GetMountTableFile())
        : !QFileInfo::exists(mountPoint)
        ? QStringLiteral("its volume %1 does not exist").arg(mountPoint)
        : QStringLiteral("its volume %1 is not on a removable USB device (%2 shows no USB device above the "
                         "volume's block device)")
              .arg(mountPoint, GetSysfsRoot());
    std::fprintf(stderr,
                 "vaultora: cannot start on %s: %s.\n"
                 "vaultora: to try it without a stick, run `make run` without DEVICE: it starts on a simulated "
                 "stick (tools/simulate-device.sh).\n",
                 qPrintable(launch), qPrintable(why));
    // A program started from a desktop has no terminal: the box says why as well.
    const QString launchPath = QDir::toNativeSeparators(launch);
    const QString reason = mountPoint.isEmpty()
        ? tr("Vaultora was started from %1, which is on no mounted volume.").arg(launchPath)
        : !QFileInfo::exists(mountPoint)
        ? tr("Vaultora was started from %1, whose volume %2 cannot be found.")
              .arg(launchPath, QDir::toNativeSeparators(mountPoint))
        : tr("Vaultora was started from %1, which is not on a removable USB device.").arg(launchPath);
    MessageBox::ShowCritical(nullptr, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                             Translate(QT_TRANSLATE_NOOP("MainPrj", "Failed to initiate USB device."))
                                 + QStringLiteral("\n\n") + reason,
                             QMessageBox::Ok);
    return false;
}

void Application::InstallVolumeEventHandler()
{
    // The kernel's mountinfo carries device numbers and signals changes; a replaced table is watched on disk.
    const QString table = qEnvironmentVariableIsEmpty(kMountTableVariable) ? MountTableWatcher::KernelMountTable()
                                                                           : GetMountTableFile();
    auto watcher
        = std::make_unique<MountTableWatcher>(m_device.MountPoint(), m_device.VolumeRefNum(), table, this, this);
    if (!watcher->Start())
        throw std::runtime_error("Failed to install application event handler");
    m_mountWatcher = std::move(watcher);
}

bool Application::Initialize(QSplashScreen* splash)
{
    const QString launchPath = GetVariable(QString::fromLatin1(kDeviceLaunchPath));
    for (const QString& name :
         {launchPath + QStringLiteral("/Vaultora"), launchPath + QStringLiteral("/Vaultora.app")}) {
        const std::wstring path = ToWide(name);
        const std::uint32_t attributes = util::GetPathAttributes(path.c_str());
        if (attributes != util::kInvalidPathAttributes)
            util::SetPathAttributes(path.c_str(), attributes | util::kAttributeHidden);
    }

    const bool trustedCheck = GetVariable(QString::fromLatin1(kTrustedDeviceCheck)) == QLatin1String("true");
    const bool trustedRun = GetVariable(QString::fromLatin1(kTrustedDeviceRun)) == QLatin1String("true");
    m_normalRun = !trustedCheck && !trustedRun;

    if (isRunning()) {
        if (sendMessage(QString(), 5000))
            std::fputs("vaultora: already running; handed over to the running instance.\n", stderr);
        else
            std::fputs("vaultora: already running, but the running instance did not answer.\n", stderr);
        m_ownerInstance = false;
        if (trustedCheck)
            ResetExitCode();
        return false;
    }
    m_ownerInstance = true;
    if (trustedCheck) {
        ResetExitCode();
        return false;
    }
    if (trustedRun)
        ResetExitCode();

    if (splash)
        splash->show();
    QCoreApplication::processEvents();

    if (!ShowIntegrityTestMessages(splash) || !InitializeSecurityParameters(splash) || !InitializePropertyBag()
        || !FinishInterruptedWipe(splash))
        return false;

    PrepareSettingsFile();
    if (!RestoreSettings()) {
        if (splash)
            splash->hide();
        QCoreApplication::processEvents();
        ShowErrorBox(nullptr, tr("Failed to restore application settings"));
    }

    const HRESULT status = IsFirstRun(m_firstRun);
    if (FAILED(status)) {
        if (splash)
            splash->hide();
        QCoreApplication::processEvents();
        if (status == E_STORE_TAMPERED)
            OfferFactoryReset();
        else
            ShowErrorBox(nullptr, util::ErrorText(status));
        return false;
    }

    if (m_normalRun) {
        if (!ReadClosedProperly(m_closedProperly))
            return false;
        if (!WriteClosedProperly(false, false))
            return false;
    }
    // Unplugged while starting: the warning was shown, but no loop was running yet to end.
    return !m_deviceRemoved;
}

bool Application::FinishInterruptedWipe(QSplashScreen* splash)
{
    std::wstring marker;
    const bool marked
        = SUCCEEDED(m_propertyBag.ReadStringProperty(ApplicationPropertyBag::WipeMarker, &marker)) && marker == L"true";
    // Without a block, what the store and launch folders still hold is what a wipe cut short left (its marker
    // damaged, or the security file removed by hand): no key of a new setup reads it, and a setup over it would
    // build a store whose every copy fails.
    bool firstRun = false;
    const bool unreadable = !marked && SUCCEEDED(IsFirstRun(firstRun)) && firstRun
        && HoldsEarlierStore(ToWide(GetVariable(QString::fromLatin1(kDeviceDocumentPath))),
                             ToWide(GetVariable(QString::fromLatin1(kSecParamFile))), ToWide(GetLaunchBinPath()));
    if (!marked && !unreadable)
        return true;
    if (splash)
        splash->hide();
    QCoreApplication::processEvents();
    QStringList notErased;
    const bool erased = WipeDevice(nullptr, false, &notErased);
    if (erased && notErased.isEmpty()) {
        // The device is as a finished wipe leaves it: the start goes on to the setup, on a security file made anew.
        if (splash)
            splash->show();
        return InitializeSecurityParameters(splash) && InitializePropertyBag();
    }
    ShowFactoryResetOutcome(nullptr, erased, notErased);
    return false;
}

bool Application::PrepareSettingsFile()
{
    const QString file = GetSettingsFileName();
    RemovePlantedEntry(QFileInfo(file).path(), true);
    RemovePlantedEntry(file, false);
    return ClearLockEntry(file + QStringLiteral(".lock"));
}

bool Application::IsDeviceWriteProtected() const
{
    return util::IsOnReadOnlyVolume(GetVariable(QString::fromLatin1(kDeviceDocumentLetter)));
}

bool Application::ShowIntegrityTestMessages(QSplashScreen* splash)
{
    ShowSplashMessage(splash, Translate(QT_TRANSLATE_NOOP("MainPrj", "Running integrity tests...")));
    ShowSplashMessage(splash, Translate(QT_TRANSLATE_NOOP("MainPrj", "Integrity tests succeeded")));
    ClearSplashMessage(splash);
    return true;
}

bool Application::InitializeSecurityParameters(QSplashScreen* splash)
{
    ShowSplashMessage(splash, tr("Initializing security parameters"));

    const std::wstring storeRoot = ToWide(GetVariable(QString::fromLatin1(kDeviceDocumentPath)));
    // A store folder that is a link leads into someone else's folder: nothing is created or opened through it.
    if (util::EntryKindOf(storeRoot) == util::EntryKind::Link) {
        ClearSplashMessage(splash);
        if (splash)
            splash->hide();
        ShowErrorBox(nullptr, util::ErrorText(E_STORE_TAMPERED));
        return false;
    }
    const int created = util::CreateDirectoryPath(storeRoot.c_str(), false);
    QCoreApplication::processEvents();
    // Something else of that name is no store folder either.
    if (created != 0 || !QFileInfo(QString::fromStdWString(storeRoot)).isDir()) {
        ClearSplashMessage(splash);
        if (splash)
            splash->hide();
        // Nothing can be set up without the folder, and nothing else would tell the user why.
        if (created == EROFS || IsDeviceWriteProtected())
            ShowErrorBox(nullptr, WriteProtectedText());
        else
            ShowErrorBox(nullptr,
                         tr("Vaultora cannot make its encrypted store folder %1 on the device.")
                                 .arg(QDir::toNativeSeparators(QString::fromStdWString(storeRoot)))
                             + QLatin1Char('\n')
                             + util::ErrorText(util::StatusFromErrorNumber(created != 0 ? created : EEXIST)));
        return false;
    }
    const std::uint32_t attributes = util::GetPathAttributes(storeRoot.c_str());
    if (attributes != util::kInvalidPathAttributes)
        util::SetPathAttributes(storeRoot.c_str(), attributes | util::kAttributeHidden);

    const QString fileName = GetVariable(QString::fromLatin1(kSecParamFile));
    const std::wstring file = ToWide(fileName);
    util::CreateDirectoryPath(file.c_str(), true);
    QCoreApplication::processEvents();

    // A new file is made whole beside its name, so that a full device leaves none rather than a short one.
    HRESULT status = S_OK;
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(fileName).constData(), &st) != 0 && errno == ENOENT)
        status = crypt::SecurityParameters::CreateFile(file.c_str(), kSecurityFileSize);
    if (FAILED(status)) {
        ClearSplashMessage(splash);
        ShowSecurityFileFailure(splash, status, IsDeviceWriteProtected());
        return false;
    }

    auto stream = crypt::ComPtr<FileStream>::Adopt(new FileStream);
    status = stream->Open(file.c_str(), kSecurityFileSize);
    if (m_securityStream) {
        // Nothing may keep using the stream that is let go.
        m_securityParameters.SetStream(nullptr);
        m_propertyBag = ApplicationPropertyBag();
    }
    m_securityStream = std::move(stream);
    QCoreApplication::processEvents();
    ClearSplashMessage(splash);

    if (FAILED(status)) {
        // The stream says only that the file would not open; the system still knows why.
        if (status == E_FAIL && ::access(QFile::encodeName(fileName).constData(), R_OK | W_OK) != 0)
            status = util::StatusFromLastError();
        ShowSecurityFileFailure(splash, status, IsDeviceWriteProtected());
        return false;
    }
    m_securityParameters.SetStream(m_securityStream.Get());
    return true;
}

void Application::OfferFactoryReset()
{
    // No password opens a damaged block, so the store behind it cannot be read any more: what is left is what the
    // login dialog offers for a forgotten password. No keeps everything as it is.
    const int answer = MessageBox::ShowWarning(
        nullptr, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
        util::ErrorText(E_STORE_TAMPERED) + QStringLiteral("\n\n")
            + Translate(QT_TRANSLATE_NOOP("MainPrj",
                                          "All data and password information will be permanently erased!\nAre "
                                          "you sure you want to reset the device to factory default?")),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // A short file cannot take the wipe's writes on a full device, but it goes with the store folder all the same.
    struct stat st
    {
    };
    const QByteArray file = QFile::encodeName(GetVariable(QString::fromLatin1(kSecParamFile)));
    QStringList notErased;
    const bool erased
        = WipeDevice(nullptr, false, &notErased) || (::lstat(file.constData(), &st) != 0 && errno == ENOENT);
    ShowFactoryResetOutcome(nullptr, erased, notErased);
}

bool Application::InitializePropertyBag()
{
    return SUCCEEDED(m_propertyBag.Initialize(m_securityStream.Get(), ApplicationPropertyBag::DefaultBaseOffset,
                                              ApplicationPropertyBag::DefaultRecordSize,
                                              ApplicationPropertyBag::DefaultRecordCount));
}

HRESULT Application::IsFirstRun(bool& firstRun)
{
    // The file is created at its full size and never changes it: any other size is a damaged file, and reading
    // it as "no security block" would run the setup over an existing store.
    if (QFileInfo(GetVariable(QString::fromLatin1(kSecParamFile))).size() != kSecurityFileSize) {
        firstRun = false;
        return E_STORE_TAMPERED;
    }
    bool present = false;
    HRESULT status = m_securityParameters.HasSignature(&present);
    if (FAILED(status))
        return status;
    firstRun = !present;
    // A new file and a wiped one hold zeros in the whole block. Anything else without the signature is a
    // damaged block, not a device to set up afresh.
    if (firstRun && m_securityStream && !IsZeroRegion(m_securityStream.Get(), crypt::SecurityParameters::BlockLength)) {
        firstRun = false;
        status = E_STORE_TAMPERED;
    }
    return status;
}

bool Application::ReadClosedProperly(bool& closedProperly)
{
    closedProperly = false;
    int value = 0;
    const HRESULT status = m_propertyBag.ReadIntProperty(ApplicationPropertyBag::ClosedProperly, &value);
    if (status == E_PROPERTY_NOT_SET) {
        closedProperly = true;
        return true;
    }
    if (FAILED(status)) {
        ShowErrorBox(nullptr, util::ErrorText(status));
        return false;
    }
    closedProperly = value != 0;
    return true;
}

bool Application::WriteClosedProperly(bool closedProperly, bool silent)
{
    const HRESULT status
        = m_propertyBag.WriteIntProperty(ApplicationPropertyBag::ClosedProperly, closedProperly ? 1 : 0);
    if (SUCCEEDED(status))
        return true;
    if (!silent)
        ShowErrorBox(nullptr, util::ErrorText(status));
    return false;
}

bool Application::SaveSecurityParameters()
{
    // True only once the block is on the device: Save replaces the whole file and syncs it.
    return SUCCEEDED(m_securityParameters.Save());
}

QString Application::SecurityFileRoomText(AfterFreeing after) const
{
    // A save writes a whole new file beside the old one before it replaces it, and says only that it failed.
    const QString folder = QFileInfo(GetVariable(QString::fromLatin1(kSecParamFile))).path();
    QStorageInfo volume(folder);
    if (!volume.isValid() || volume.bytesAvailable() < 0 || volume.bytesAvailable() >= qint64(kSecurityFileSize))
        return QString();
    return NoRoomForSecurityFileText(after);
}

// ---- long operations ------------------------------------------------------------------------------------------

bool Application::WipeDevice(QWidget* parent, bool silent, QStringList* notErased)
{
    ProgressDialog dialog(parent);
    dialog.SetPartialBarVisible(false);
    dialog.SetCancelEnabled(false);
    if (!silent)
        dialog.setWindowTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "Deleting ...")));
    WipeJob job {this,
                 &dialog,
                 ToWide(GetVariable(QString::fromLatin1(kDeviceDocumentPath))),
                 ToWide(GetLaunchBinPath()),
                 ToWide(GetVariable(QString::fromLatin1(kSecParamFile))),
                 {}};
    const int code = TimedProgressJob(kTimedJobSteps).Run(&WipeJobProc, &job, dialog);
    // The records are written in place; make sure they reached the file whatever the outcome.
    if (m_securityStream)
        m_securityStream->Commit(0);
    if (notErased)
        *notErased = job.notErased;
    return SUCCEEDED(code) && !dialog.Failed();
}

QString Application::NotErasedText(const QStringList& notErased)
{
    if (notErased.isEmpty())
        return QString();
    return QStringLiteral("\n\n")
        + Translate(QT_TRANSLATE_NOOP("MainPrj", "These could not be erased:\n%1"))
              .arg(notErased.join(QLatin1Char('\n')));
}

void Application::ShowFactoryResetOutcome(QWidget* parent, bool erased, const QStringList& notErased)
{
    if (!erased) {
        ShowErrorBox(
            parent,
            Translate(QT_TRANSLATE_NOOP("MainPrj", "Failed to erase security info. Please restart and try again."))
                + NotErasedText(notErased));
    } else if (!notErased.isEmpty()) {
        // The password is gone, but what stayed may be readable: the user has to know what to delete.
        ShowErrorBox(parent,
                     Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                 "The password was erased, but not all data could be removed from "
                                                 "the device. Vaultora application will now close itself.\nDelete "
                                                 "what is listed below by hand, then run Vaultora again to "
                                                 "reconfigure the device."))
                         + NotErasedText(notErased));
    } else {
        MessageBox::ShowInformation(
            parent, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
            Translate(QT_TRANSLATE_NOOP("MainPrj",
                                        "Data was successfully erased. Vaultora application will now close "
                                        "itself.\nPlease run Vaultora again to reconfigure the device.")),
            QMessageBox::Ok);
    }
}

bool Application::ScanModifiedOpenedFiles(QWidget* parent, LaunchedFileList::UnchangedCopies unchanged)
{
    bool failed = false;
    {
        ProgressDialog dialog(parent);
        dialog.SetPartialBarVisible(false);
        dialog.SetCancelEnabled(false);
        dialog.setWindowTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "Scanning for opened files that were modified")));
        WriteBackJob job {&m_launchedFiles, &dialog, unchanged};
        const int code = TimedProgressJob(kTimedJobSteps).Run(&WriteBackChangedCopiesJob, &job, dialog);
        failed = FAILED(code) || dialog.Failed();
    }
    // Once the scan's dialog is gone; what was stored is shown also when something else failed.
    StoreChangeAnnouncer::Instance().Announce(m_launchedFiles.Changes());
    if (failed) {
        // Copies whose changes the store may not hold stay on the device: say where, so nothing is lost unseen.
        const std::vector<std::wstring>& unconfirmed = m_launchedFiles.UnconfirmedCopies();
        std::vector<std::wstring> notStored;
        for (const std::wstring& copy : m_launchedFiles.KeptCopies())
            if (std::find(unconfirmed.begin(), unconfirmed.end(), copy) == unconfirmed.end())
                notStored.push_back(copy);
        const QString text = Translate(QT_TRANSLATE_NOOP("MainPrj", "Error occurred while scanning for launched files"))
            + CopiesParagraph(QT_TRANSLATE_NOOP("MainPrj",
                                                "These files could not be written back into the store. "
                                                "Your changes are kept in:\n%1"),
                              notStored)
            + CopiesParagraph(QT_TRANSLATE_NOOP("MainPrj",
                                                "These files were stored, but the device did not confirm that it "
                                                "holds them. Your changes are also kept in:\n%1"),
                              unconfirmed)
            + CopiesParagraph(QT_TRANSLATE_NOOP("MainPrj",
                                                "These opened files are no longer where they were opened: "
                                                "something else stands in their place, and what was saved there "
                                                "was not written back:\n%1"),
                              m_launchedFiles.MissingCopies());
        ShowErrorBox(parent, text);
        return false;
    }
    return true;
}

// ---- folders and variables ------------------------------------------------------------------------------------

QString Application::GetLaunchBinPath() const
{
    return GetVariable(QString::fromLatin1(kDeviceDocumentLetter)) + QStringLiteral("/.LaunchBin");
}

QString Application::GetResourceFilesPath()
{
    Application* application = Instance();
    return application ? application->m_resourceFiles : QString();
}

bool Application::RemoveResourceFiles()
{
    if (m_resourceFiles.isEmpty())
        return true;
    const std::wstring path = ToWide(m_resourceFiles);
    errno = 0;
    if (!util::DeleteDirectoryTree(path.c_str()) && errno != ENOENT)
        return false;
    m_resourceFiles.clear();
    return true;
}

QString Application::MakeUniqueTempDirectory()
{
    QString base = QDir::tempPath();
    if (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    base += QLatin1Char('/');
    qint64 n = static_cast<qint64>(std::time(nullptr));
    for (int attempt = 0; attempt < 101; ++attempt, ++n) {
        const QString candidate = base + QStringLiteral("_Kestrane") + QString::number(n);
        // Decrypted copies go below it: for the user alone.
        if (!QFileInfo::exists(candidate) && ::mkdir(QFile::encodeName(candidate).constData(), 0700) == 0)
            return candidate;
    }
    return QString();
}

QString Application::GetVariable(const QString& name) const
{
    return m_variables.Get(name);
}

void Application::SetVariable(const QString& name, const QString& value)
{
    m_variables.Set(name, value);
}

// ---- events ---------------------------------------------------------------------------------------------------

bool Application::event(QEvent* e)
{
    if (e->type() == DeviceRemovedEvent::EventType()) {
        auto* removed = static_cast<DeviceRemovedEvent*>(e);
        if (removed->DevicePath() == m_device.MountPoint()) {
            m_deviceRemoved = true;
            // Nothing more can reach the device: a running job stops now, not when the warning is answered.
            CancelJobsForExit();
            MessageBox::ShowWarning(activationWindow(), Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
                                    Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                                "Please close the Vaultora application before "
                                                                "unplugging your device!\nOtherwise you risk data "
                                                                "loss or corruption.")),
                                    QMessageBox::Ok);
            // Ends every running loop, modal dialogs included; a request to quit could be refused by a window.
            QCoreApplication::exit(0);
            return true;
        }
        return SingleApplication::event(e);
    }
    if (e->type() == QEvent::WindowActivate)
        Q_EMIT WindowActivated();
    else if (e->type() == QEvent::ApplicationActivate)
        Q_EMIT ApplicationActivated();
    return SingleApplication::event(e);
}

bool Application::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && watched != this && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow())
        Q_EMIT WindowActivated();
    return SingleApplication::eventFilter(watched, e);
}

// ---- file-operation trace -----------------------------------------------------------------------------------

bool Application::IsFileTracingEnabled()
{
    return vaultora::IsFileTracingEnabled();
}

bool Application::IsLocalTraceLogUsed()
{
    return vaultora::IsLocalTraceLogUsed();
}

void Application::TraceFileEncrypted(const QString& hostSource, const QString& storeFile)
{
    vaultora::TraceFileEncrypted(hostSource, storeFile);
}

void Application::TraceFileDecrypted(const QString& storeFile, const QString& hostDestination)
{
    vaultora::TraceFileDecrypted(storeFile, hostDestination);
}

void Application::TraceFileDeleted(const QString& storePath, const QString& displayName)
{
    vaultora::TraceFileDeleted(storePath, displayName);
}

QString Application::GetTraceLogPath()
{
    return vaultora::GetTraceLogPath();
}

bool Application::IsTraceLogDigestValid()
{
    return vaultora::IsTraceLogDigestValid();
}

QString Application::ReadTraceLog()
{
    return vaultora::ReadTraceLog();
}

bool Application::WriteTraceLog(const QString& text)
{
    return vaultora::WriteTraceLog(text);
}

void Application::WriteTraceLogDigest()
{
    vaultora::WriteTraceLogDigest();
}

bool Application::IsTraceServerReachable()
{
    return vaultora::IsTraceServerReachable();
}

} // namespace vora::vaultora
