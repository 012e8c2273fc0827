/*
 * Lets the user pick an existing host folder and then copies every item at the store root into it.
 * The constructor ties the OK button's enabled state to the folder field. accept runs RecoverData
 * before closing. RecoverData reads the root listing through ListStoreRootItems, turns it into
 * local file URLs, and hands them to RunCopy with a CopyToTempThread, then reports failure or
 * success in a message box.
 */
#include "dialogs/RecoverDataDialog.h"

#include "app/Application.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "app/VariableTable.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "transfer/CopyRun.h"
#include "transfer/CopyToTempThread.h"
#include "util/FileSystem.h"
#include "util/StatusCodes.h"
#include "util/StyleSheets.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPushButton>

#include <string>

namespace vora::vaultora {

namespace {

// Builds one local-file URL per manifest entry by joining the root and the item's file name with
// '/': root R and item f give the file R/f. An empty manifest gives an empty list.
QList<QUrl> ItemUrls(const FolderManifest& manifest, const std::wstring& root)
{
    QList<QUrl> urls;
    for (auto item = manifest.Begin(); item != manifest.End(); ++item)
        urls.append(QUrl::fromLocalFile(QString::fromStdWString(root + L"/" + item->ItemFileName())));
    return urls;
}

} // namespace

RecoverDataDialog::RecoverDataDialog(QWidget* parent)
    : QDialog(parent)
{
    setupUi(this);
    setWindowIcon(QIcon());
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/RecoverDataDialog.qss"), false);

    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &RecoverDataDialog::accept);
    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &RecoverDataDialog::reject);
    connect(m_pDestDirLineEdit, &QLineEdit::textChanged, this, &RecoverDataDialog::ValidateDestDir);
    connect(m_pChooseDestDirToolButton, &QToolButton::clicked, this, &RecoverDataDialog::ChooseDestDir);
    // Called once by hand so that OK matches the field's initial text before any edit.
    ValidateDestDir(m_pDestDirLineEdit->text());
}

bool RecoverDataDialog::ValidateDestDir(const QString& destDir)
{
    QPushButton* ok = m_pButtonBox->button(QDialogButtonBox::Ok);
    // Checked before the disk is consulted: when HasPathSeparator(destDir, true) holds, OK stays
    // disabled even if such a folder exists.
    if (util::HasPathSeparator(destDir, true)) {
        ok->setEnabled(false);
        return false;
    }
    // Only an existing directory enables OK; an empty text or the path of a file gives false.
    const bool valid = QFileInfo(destDir).isDir();
    ok->setEnabled(valid);
    return valid;
}

void RecoverDataDialog::ChooseDestDir()
{
    const QString folder
        = QFileDialog::getExistingDirectory(this, tr("Choose destination directory"), QDir::homePath(),
                                            QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    // An empty result means the folder dialog was cancelled, so the field keeps its text.
    if (!folder.isEmpty())
        m_pDestDirLineEdit->setText(QDir::toNativeSeparators(folder));
}

void RecoverDataDialog::accept()
{
    RecoverData();
    QDialog::accept();
}

QList<QUrl> RecoverDataDialog::ListStoreRootItems(HRESULT* status)
{
    *status = E_UNEXPECTED;
    Application* application = Application::Instance();
    if (!application)
        return {};
    const std::wstring root = application->GetVariable(QString::fromLatin1(kDeviceDocumentPath)).toStdWString();
    // The manifest takes its copy ".manifest.bak" by itself when it cannot be used. Opening the copy as a manifest of
    // its own would find neither of its files when it is missing, and so read a lost listing as an empty store.
    const FolderManifest manifest(ManifestPathOf(root.c_str()).c_str(), true);
    *status = manifest.LoadStatus();
    return manifest.IsLoaded() ? ItemUrls(manifest, root) : QList<QUrl>();
}

void RecoverDataDialog::RecoverData()
{
    HRESULT listed = S_OK;
    const QList<QUrl> urls = ListStoreRootItems(&listed);
    // Nothing can be found below a listing that cannot be read: say so, rather than close as if the store were empty.
    if (FAILED(listed)) {
        MessageBox::ShowCritical(
            this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
            tr("Failed to recover data") + QStringLiteral("\n\n")
                + tr("The list of the stored items cannot be read:\n%1").arg(util::ErrorText(listed)),
            QMessageBox::Ok, QMessageBox::NoButton);
        return;
    }
    // A readable but empty store copies nothing and shows no message; accept still closes the
    // dialog afterwards.
    if (urls.isEmpty())
        return;
    const QString folder = m_pDestDirLineEdit->text();

    // The copy runs on a CopyToTempThread with this dialog as parent; only the run part of
    // RunCopy's result is kept.
    const ProgressRunResult run = RunCopy<CopyToTempThread>(this, urls, folder, false).run;
    // A cancelled run returns without a message, and accept then closes the dialog.
    if (run.cancelled)
        return;
    // Only a negative code counts as failure; zero and positive codes show the success message
    // naming the folder.
    if (run.code < 0)
        MessageBox::ShowCritical(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")), tr("Failed to recover data"),
                                 QMessageBox::Ok, QMessageBox::NoButton);
    else
        MessageBox::ShowInformation(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Attention!")),
                                    tr("Your data was recovered to %1").arg(m_pDestDirLineEdit->text()),
                                    QMessageBox::Ok, QMessageBox::NoButton);
}

void RecoverDataDialog::changeEvent(QEvent* event)
{
    // The base class sees the event first. On a language change, the title and the label are set
    // again from this dialog's translation context.
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        setWindowTitle(QCoreApplication::translate("RecoverDataDialog", "Recover Data"));
        label->setText(QCoreApplication::translate("RecoverDataDialog", "&Directory to extract data:"));
    }
}

} // namespace vora::vaultora
