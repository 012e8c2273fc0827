#include "dialogs/SettingsConfirmationWidget.h"

#include "app/Application.h"
#include "app/ConfirmationSettings.h"
#include "util/FileSystem.h"
#include "util/ReplaceBeside.h"
#include "util/StatusCodes.h"
#include "util/StyleSheets.h"

#include <QEvent>
#include <QFile>
#include <QSettings>

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace vora::vaultora {

namespace {

// Why the settings could not be saved: the settings layer gives no reason, so the steps of its save are tried
// again by hand (a new file beside the old one, written and synced) and the first error is the reason.
QString SaveFailureReason(const QString& file)
{
    const std::string path = QFile::encodeName(file).toStdString();
    struct stat entry
    {
    };
    int error = 0;
    if (::lstat(path.c_str(), &entry) == 0 && S_ISDIR(entry.st_mode)) {
        error = EISDIR;
    } else {
        util::ReplaceBesideWriter probe(path, util::ReplaceBesideWriter::TemporaryName::Unique(".Settings.ini."));
        error = probe.Create(0600);
        if (error == 0) {
            // A full device takes an empty file; it refuses the first block.
            const std::vector<char> block(4096, '\0');
            std::uint32_t written = 0;
            if (!util::WriteToFile(probe.Descriptor(), block.data(), static_cast<std::uint32_t>(block.size()),
                                   &written))
                error = errno;
            else
                error = probe.Close(true);
            // A save ends by putting the file's folder on the device.
            if (error == 0)
                error = util::SyncFolderOf(path);
        }
        // The probe's file goes with it.
    }
    return util::ErrorText(error > 0 ? util::StatusFromErrorCode(static_cast<std::uint32_t>(error)) : 0);
}

} // namespace

SettingsConfirmationWidget::SettingsConfirmationWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/SettingsConfirmationWidget.qss"), false);
    Load();
    // After Load, so that showing the stored state is no edit.
    connect(m_pConfirmDeleteCheckBox, &QCheckBox::stateChanged, this, &SettingsConfirmationWidget::PageEdited);
    connect(m_pConfirmCopyCheckBox, &QCheckBox::stateChanged, this, &SettingsConfirmationWidget::PageEdited);
    connect(m_pConfirmMoveCheckBox, &QCheckBox::stateChanged, this, &SettingsConfirmationWidget::PageEdited);
}

ConfirmationSettings* SettingsConfirmationWidget::FindMainWindow()
{
    return dynamic_cast<ConfirmationSettings*>(Application::Instance()->activationWindow());
}

bool SettingsConfirmationWidget::IsValid() const
{
    return true;
}

void SettingsConfirmationWidget::Load()
{
    ConfirmationSettings fromFile;
    const ConfirmationSettings* flags = FindMainWindow();
    if (!flags) {
        // Without the main window the file is all there is to show.
        QSettings settings(Application::GetSettingsFileName(), QSettings::IniFormat);
        if (settings.status() == QSettings::NoError)
            fromFile.RestoreConfirmationSettings(settings);
        flags = &fromFile;
    }
    m_pConfirmDeleteCheckBox->setChecked(flags->GetConfirmDelete());
    m_pConfirmCopyCheckBox->setChecked(flags->GetConfirmCopy());
    m_pConfirmMoveCheckBox->setChecked(flags->GetConfirmMove());
}

bool SettingsConfirmationWidget::Save(QString* failure)
{
    if (!IsValid())
        return false;
    ConfirmationSettings fileOnly;
    ConfirmationSettings* flags = FindMainWindow();
    if (!flags)
        flags = &fileOnly;
    const QString file = Application::GetSettingsFileName();
    // Whatever stands at the settings' lock would make the save below wait for ever.
    if (Application* application = Application::Instance(); application && !application->PrepareSettingsFile()) {
        if (failure)
            *failure = util::ErrorText(util::StatusFromErrorCode(EBUSY));
        return false;
    }
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        if (failure)
            *failure = SaveFailureReason(file);
        return false;
    }
    const bool deleteBefore = flags->GetConfirmDelete();
    const bool copyBefore = flags->GetConfirmCopy();
    const bool moveBefore = flags->GetConfirmMove();
    flags->SetConfirmDelete(m_pConfirmDeleteCheckBox->isChecked());
    flags->SetConfirmCopy(m_pConfirmCopyCheckBox->isChecked());
    flags->SetConfirmMove(m_pConfirmMoveCheckBox->isChecked());
    if (flags->SaveConfirmationSettings(settings))
        return true;
    // Choices the file did not take stay unchosen: a Cancel after this must leave the old ones.
    flags->SetConfirmDelete(deleteBefore);
    flags->SetConfirmCopy(copyBefore);
    flags->SetConfirmMove(moveBefore);
    if (failure)
        *failure = SaveFailureReason(file);
    return false;
}

void SettingsConfirmationWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi(this);
}

} // namespace vora::vaultora
