#pragma once

#include "ui_SetupPasswordWizardPage.h"

#include "crypt/ApplicationPropertyBag.h"

#include <QString>
#include <QWizardPage>

namespace vora::vaultora {

// The device password, typed twice, and a free-text reminder. The page checks the input as the user types and
// enables Next only for an acceptable password; the wizard's finish reads the fields.
class SetupPasswordWizardPage
    : public QWizardPage
    , private Ui::SetupPasswordWizardPage
{
    Q_OBJECT

public:
    static constexpr int MinimumPasswordLength = 6;
    static constexpr int MaximumPasswordLength = 256;
    // What a property record holds, in UTF-16 code units.
    static constexpr int MaximumReminderLength
        = (ApplicationPropertyBag::DefaultRecordSize - ApplicationPropertyBag::GetDataOffset()) / 2;

    explicit SetupPasswordWizardPage(QWidget* parent = nullptr);
    ~SetupPasswordWizardPage() override;

    QString GetPassword() const;
    QString GetPasswordReminder() const;

    // The length rule shared with the change-password dialog; message says what is wrong.
    static bool ValidatePassword(const QString& password, QString& message);
    // The reminder rule shared with the change-password dialog: anyone holding the device can read the reminder,
    // so it must not be the password itself. The field's copy of the reminder is overwritten afterwards.
    static bool ValidateReminder(const QLineEdit* reminderField, const QString& password, QString& message);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool isComplete() const override;
    int nextId() const override;

private Q_SLOTS:
    void OnApplicationAvailableWindowBoundsChanged();
    void OnApplicationShown();
    void OnApplicationActivated();
    void OnWindowActivated();

private:
    bool ValidateInput();
    void UpdateCapsLockLabel();
    void SetTexts();
};

// Replaces the first "%d" of a translated text by a number.
QString FormatCount(QString text, int number);

} // namespace vora::vaultora
