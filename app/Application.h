#pragma once

#include "app/DesktopOpener.h"
#include "app/LaunchedFiles.h"
#include "app/SingleApplication.h"
#include "app/VariableTable.h"
#include "crypt/ApplicationPropertyBag.h"
#include "crypt/ComPtr.h"
#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "util/StatusCodes.h"
#include "util/UsbDevice.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSettings;
class QSplashScreen;
class QWidget;

namespace vora::vaultora {

class FileStream;
class MountTableWatcher;

// The program's application object: launch variables, the device, "secparams.enc" with its security block and
// property records, the engine factory, the opened files and the state of the start-up. Reached everywhere
// through Application::Instance().
class Application : public SingleApplication
{
    Q_OBJECT

public:
    // Environment variables that replace the kernel's mount table and the sysfs root (a simulated device).
    static constexpr const char kMountTableVariable[] = "VORA_MOUNT_TABLE";
    static constexpr const char kSysfsRootVariable[] = "VORA_SYSFS_ROOT";

    // Throws std::runtime_error when the device cannot be described or its removal cannot be watched.
    Application(int& argc, char** argv);
    ~Application() override;

    static Application* Instance();
    // The program's version in four parts ("2.0.15.0"), from the build.
    static QString Version();

    // Start-up (the sequence main runs).
    bool Initialize(QSplashScreen* splash);
    bool InitializeDevice();
    bool InitializeSecurityParameters(QSplashScreen* splash);
    bool InitializePropertyBag();
    // A wipe whose marker is still set was cut short, and so was one whose device has no security block while its
    // store or launch folder hold entries: it is finished now (the decrypted copies first), before anything reads the
    // device or a setup builds a new store over what no key of it can read. False when it could not be finished (the
    // user was told what stayed); the start then stops.
    bool FinishInterruptedWipe(QSplashScreen* splash);
    HRESULT IsFirstRun(bool& firstRun);
    bool ShowIntegrityTestMessages(QSplashScreen* splash);
    void ResetExitCode() { m_exitCode = 0; }

    bool GetFirstRun() const { return m_firstRun; }
    bool WasClosedProperly() const { return m_closedProperly; }
    int GetExitCode() const { return m_exitCode; }
    bool IsNormalRun() const { return m_normalRun; }
    bool IsOwnerInstance() const { return m_ownerInstance; }
    // The device's removal was noticed and the user warned.
    bool IsDeviceRemoved() const { return m_deviceRemoved; }

    // Property 1: closed properly.
    bool ReadClosedProperly(bool& closedProperly);
    bool WriteClosedProperly(bool closedProperly, bool silent);

    bool SaveSecurityParameters();
    // What to tell about a failed save of the security file when the device lacks the room a save needs: how
    // much it needs, as at the start, and what to do once there is room: start again (the program ends) or try
    // again (the window stays). Empty while the device has that room.
    enum class AfterFreeing { StartAgain, TryAgain };
    QString SecurityFileRoomText(AfterFreeing after) const;

    // Clears what the stick planted where the settings belong: a link or pipe as the settings folder or file, and
    // anything in the place of the lock file that every save takes. False when something stays at the lock's place,
    // where a save would wait for it without end.
    bool PrepareSettingsFile();
    // The device's file system is mounted read-only.
    bool IsDeviceWriteProtected() const;

    // The factory reset, under a modal progress dialog; false when the security block or its records could not be
    // erased. notErased receives what stayed on the device besides (a folder with the reason, the settings file).
    bool WipeDevice(QWidget* parent, bool silent, QStringList* notErased = nullptr);
    // The box that ends a factory reset the user asked for: erased, erased but for what is named, or failed.
    void ShowFactoryResetOutcome(QWidget* parent, bool erased, const QStringList& notErased);
    // The paragraph that names what a wipe left, for the end of its box; empty when nothing stayed.
    static QString NotErasedText(const QStringList& notErased);
    // Writes back every opened store file that changed, under a modal progress dialog, and announces the store
    // folders that changed. unchanged: what becomes of the copies that did not change (after the notice of an
    // opening they stay for the application that has them; when the program ends they go).
    bool ScanModifiedOpenedFiles(QWidget* parent,
                                 LaunchedFileList::UnchangedCopies unchanged
                                 = LaunchedFileList::UnchangedCopies::Remove);

    // Folders.
    QString GetLaunchBinPath() const;
    // The folder that the manual and the licence text are copied to: made for this run under the system's
    // temporary folder, for the user alone. "" until the first copy.
    static QString GetResourceFilesPath();
    // Removes that folder with its copies; true when it is gone or was never made.
    bool RemoveResourceFiles();
    static QString MakeUniqueTempDirectory();

    // Launch variables.
    QString GetVariable(const QString& name) const;
    void SetVariable(const QString& name, const QString& value);

    crypt::SecurityParameters& GetSecurityParameters() { return m_securityParameters; }
    crypt::CryptFactory& GetCryptFactory() { return m_cryptFactory; }
    ApplicationPropertyBag& GetPropertyBag() { return m_propertyBag; }
    LaunchedFileList& GetLaunchedFiles() { return m_launchedFiles; }
    const util::UsbDevice& GetDevice() const { return m_device; }

    // The mount table and sysfs root of the device layer: the kernel's unless replaced by the environment.
    static QString GetMountTableFile();
    static QString GetSysfsRoot();

    // Translations and localized resources.
    static void InstallTranslators(const QLocale& locale);
    void SetLocale(const QLocale& locale);
    QLocale GetLocale() const { return m_locale; }
    static QList<QLocale> GetAvailableLocales();
    static bool IsLocaleAvailable(const QLocale& locale);
    static QLocale GetDefaultLocale();
    // The start-up choice for a given system locale.
    static QLocale GetDefaultLocale(const QLocale& system);
    static QString GetLanguageName(const QLocale& locale);
    static QStringList GetAvailableLanguageNames();
    static bool IsLanguageNameAvailable(const QString& name);
    static QString GetDefaultLanguageName();
    static QLocale GetLocaleByLanguageName(const QString& name);
    void SetLanguage(const QString& name);
    static QString GetSettingsFileName();
    // The end of every save of the settings: writes what settings holds to its file and puts the file's folder on
    // the device, which the rename of the file alone does not. True only when both were done.
    static bool SyncSettings(QSettings& settings);
    bool SaveSettings();
    bool RestoreSettings();
    static bool FindLocalizedResource(const QString& prefix, const QString& suffix, const QLocale& locale,
                                      QString& found);
    // Copies the document for the locale out of the resources into the resource folder, as a new private file,
    // and hands that copy to the desktop; done runs later on context's thread with the outcome (Failed when
    // there is no such document or no copy could be made).
    void OpenLocalizedResource(const QString& prefix, const QString& suffix, const QLocale& locale, QObject* context,
                               std::function<void(DesktopOpener::Outcome)> done);
    void OpenUserManual(QObject* context, std::function<void(DesktopOpener::Outcome)> done);
    // Opens the manual; when that fails, a box over parent says so and why.
    void ShowUserManual(QWidget* parent);
    void OpenEula(QObject* context, std::function<void(DesktopOpener::Outcome)> done);
    bool GetEulaText(QString& html);

    // The file-operation trace, as the rest of the program knows it; the work is done by store/FileTrace.
    static bool IsFileTracingEnabled();
    static bool IsLocalTraceLogUsed();
    static void TraceFileEncrypted(const QString& hostSource, const QString& storeFile);
    static void TraceFileDecrypted(const QString& storeFile, const QString& hostDestination);
    static void TraceFileDeleted(const QString& storePath, const QString& displayName);
    static QString GetTraceLogPath();
    static bool IsTraceLogDigestValid();
    static QString ReadTraceLog();
    static bool WriteTraceLog(const QString& text);
    static void WriteTraceLogDigest();
    static bool IsTraceServerReachable();

Q_SIGNALS:
    // Refresh triggers for the Caps Lock labels of the password dialogs.
    void ApplicationAvailableWindowBoundsChanged();
    void ApplicationShown();
    void ApplicationActivated();
    void WindowActivated();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    class StoreHost;

    void InstallVolumeEventHandler();
    // The way out of a damaged security block: the factory reset, asked for; the start stops either way.
    void OfferFactoryReset();
    void ConnectScreen(class QScreen* screen);
    // The resource folder, made on first use; "" when it cannot be made.
    QString MakeResourceFilesFolder();

    QLocale m_locale;
    VariableTable m_variables;
    util::UsbDevice m_device;
    bool m_normalRun = false;
    bool m_ownerInstance = false;
    // Declared before its users, so that it outlives them.
    crypt::ComPtr<FileStream> m_securityStream;
    crypt::SecurityParameters m_securityParameters;
    crypt::CryptFactory m_cryptFactory;
    ApplicationPropertyBag m_propertyBag;
    LaunchedFileList m_launchedFiles;
    QString m_resourceFiles;
    bool m_firstRun = true;
    bool m_closedProperly = true;
    int m_exitCode = -1;

    bool m_deviceRemoved = false;
    std::unique_ptr<MountTableWatcher> m_mountWatcher;
    std::unique_ptr<StoreHost> m_storeHost;
};

} // namespace vora::vaultora
