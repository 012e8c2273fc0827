#include "dialogs/SetupWizard.h"

#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "crypt/ApplicationPropertyBag.h"
#include "crypt/SecurityParameters.h"
#include "dialogs/PasswordFields.h"
#include "dialogs/SetupEulaWizardPage.h"
#include "dialogs/SetupFinalizeWizardPage.h"
#include "dialogs/SetupIntroductionWizardPage.h"
#include "dialogs/SetupPasswordWizardPage.h"
#include "dialogs/SetupWizardPageIds.h"
#include "util/FileSystem.h"
#include "util/StyleSheets.h"

#include <QCoreApplication>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QSplashScreen>

#include <string>

namespace vora::vaultora {

SetupWizard::SetupWizard(QSplashScreen* splash, QWidget* parent)
    : QWizard(parent, Qt::WindowFlags())
    , m_pSplashScreen(splash)
{
    setupUi(this);
    setWindowIcon(QIcon());
    setWizardStyle(QWizard::ModernStyle);
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SetupWizard.qss"), false);
    UpdateWindowTitle();
    CreatePages();
    setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":/Images/WizardWatermark.png")));
    setOption(QWizard::IgnoreSubTitles, true);
    connect(this, &QWizard::helpRequested, this, &SetupWizard::ShowHelp);
}

void SetupWizard::UpdateWindowTitle()
{
    setWindowTitle(QCoreApplication::applicationName() + Translate(QT_TRANSLATE_NOOP("MainPrj", " - Setup Wizard")));
}

void SetupWizard::CreatePages()
{
    setPage(SetupWizardPageId::Introduction, new SetupIntroductionWizardPage(this));
    setPage(SetupWizardPageId::Eula, new SetupEulaWizardPage(this));
    setPage(SetupWizardPageId::Password, new SetupPasswordWizardPage(this));
    setPage(SetupWizardPageId::Finalize, new SetupFinalizeWizardPage(this));
    setStartId(SetupWizardPageId::Introduction);
}

QString SetupWizard::GetPassword() const
{
    return static_cast<SetupPasswordWizardPage*>(page(SetupWizardPageId::Password))->GetPassword();
}

QString SetupWizard::GetPasswordReminder() const
{
    return static_cast<SetupPasswordWizardPage*>(page(SetupWizardPageId::Password))->GetPasswordReminder();
}

QLocale SetupWizard::GetSelectedLocale() const
{
    return static_cast<SetupIntroductionWizardPage*>(page(SetupWizardPageId::Introduction))->GetSelectedLocale();
}

void SetupWizard::changeEvent(QEvent* event)
{
    QWizard::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        UpdateWindowTitle();
        RetranslateButtons();
    }
}

void SetupWizard::RetranslateButtons()
{
    // The wizard names its standard buttons only when it changes page or style, so they would keep the old
    // language until the next page: leave the style and come back to it, which names them anew.
    const WizardStyle style = wizardStyle();
    setUpdatesEnabled(false);
    setWizardStyle(style == QWizard::ClassicStyle ? QWizard::ModernStyle : QWizard::ClassicStyle);
    setWizardStyle(style);
    setUpdatesEnabled(true);
}

void SetupWizard::ShowFirstTime()
{
    Application::Instance()->setActivationWindow(this, true);
    if (m_pSplashScreen) {
        m_pSplashScreen->setVisible(true);
        QCoreApplication::processEvents();
    }
    setVisible(true);
    if (m_pSplashScreen) {
        m_pSplashScreen->finish(this);
        m_pSplashScreen->clearMessage();
    }
}

void SetupWizard::ShowHelp()
{
    Application::Instance()->ShowUserManual(this);
}

void SetupWizard::accept()
{
    const Saved saved = SaveConfiguration();
    if (saved == Saved::No) {
        EndUnconfigured(true);
        return;
    }
    // The device opens with the new password from now on: the login follows, whatever the device did not confirm.
    if (saved == Saved::Unconfirmed)
        MessageBox::ShowWarning(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
                                Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                            "Your device is configured. Use your new password from "
                                                            "now on.\nThe device did not confirm that it has stored "
                                                            "the password.")),
                                QMessageBox::Ok, QMessageBox::NoButton);
    Application::Instance()->WriteClosedProperly(false, true);
    QDialog::accept();
}

void SetupWizard::reject()
{
    EndUnconfigured(false);
}

void SetupWizard::EndUnconfigured(bool failed)
{
    Application* app = Application::Instance();
    QString text
        = Translate(QT_TRANSLATE_NOOP("MainPrj",
                                      "The Setup Wizard was not completed. Your device is not yet configured.\n"
                                      "Please try again by running the Vaultora application or re-plugging "
                                      "your device."));
    // A stick with room for the security file but not for the new copy a save writes beside it: the user can
    // do something about that, once told.
    const QString room = failed ? app->SecurityFileRoomText(Application::AfterFreeing::StartAgain) : QString();
    if (!room.isEmpty())
        text += QStringLiteral("\n\n") + room;
    MessageBox::ShowCritical(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")), text, QMessageBox::Ok,
                             QMessageBox::NoButton);
    if (app->WasClosedProperly())
        app->WriteClosedProperly(true, true);
    QDialog::reject();
}

SetupWizard::Saved SetupWizard::SaveConfiguration()
{
    Application* app = Application::Instance();

    // The settings folder; a failure shows up when the settings are written.
    const std::wstring settingsPath
        = app->GetVariable(QStringLiteral("VORA_EVAR_DEVICE_APP_SETTINGS_PATH")).toStdWString();
    util::CreateDirectoryPath(settingsPath.c_str(), false, 0);
    util::SetPathAttributes(settingsPath.c_str(), util::GetPathAttributes(settingsPath.c_str()) | 2);

    if (Application::GetAvailableLocales().size() >= 2 && !app->SaveSettings())
        return Saved::No;
    // The new password starts from cleared records: a failed-login count or a wipe marker left from the device's
    // earlier life would count against it.
    ApplicationPropertyBag& bag = app->GetPropertyBag();
    if (!bag.ClearProperty(ApplicationPropertyBag::FailedLoginCount)
        || !bag.ClearProperty(ApplicationPropertyBag::WipeMarker))
        return Saved::No;
    if (!CreatePassword())
        return Saved::No;
    if (!SavePasswordReminder())
        return Saved::No;
    // A new file that took the old one's place, with only the flush after it failing, is what the next start reads.
    bool written = false;
    if (SUCCEEDED(app->GetSecurityParameters().Save(&written)))
        return Saved::Yes;
    return written ? Saved::Unconfirmed : Saved::No;
}

bool SetupWizard::CreatePassword()
{
    const PasswordCopy password(GetPassword());
    return SUCCEEDED(Application::Instance()->GetSecurityParameters().Create(password.Bytes(), password.ByteCount()));
}

bool SetupWizard::SavePasswordReminder()
{
    const QString reminder = GetPasswordReminder();
    const HRESULT hr = Application::Instance()->GetPropertyBag().WriteProperty(
        ApplicationPropertyBag::PasswordReminder, static_cast<std::uint32_t>(reminder.size() * 2), reminder.utf16());
    return SUCCEEDED(hr);
}

} // namespace vora::vaultora
