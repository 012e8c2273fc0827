#pragma once

#include "ui_RecoverDataDialog.h"
#include "util/StatusCodes.h"

#include <QDialog>
#include <QList>
#include <QUrl>

namespace vora::vaultora {

// Extracts the whole store of an unlocked device into an existing host folder: every top-level item, with
// everything below it, decrypted under its display name on a worker thread.
class RecoverDataDialog
    : public QDialog
    , private Ui::RecoverDataDialog
{
    Q_OBJECT

public:
    explicit RecoverDataDialog(QWidget* parent = nullptr);

public Q_SLOTS:
    // Extracts, then closes whatever the outcome.
    void accept() override;

protected:
    void changeEvent(QEvent* event) override;

private Q_SLOTS:
    bool ValidateDestDir(const QString& destDir);
    void ChooseDestDir();

private:
    // The on-disk paths of the store root's items, from the manifest or else its copy; status says why neither could
    // be read (S_OK or S_FALSE when one was).
    static QList<QUrl> ListStoreRootItems(HRESULT* status);
    void RecoverData();
};

} // namespace vora::vaultora
