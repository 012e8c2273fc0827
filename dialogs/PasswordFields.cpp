/*
 * Checks passwords against the length rules and builds the translated message for each refusal. It
 * also keeps password text in buffers of its own that are overwritten with '0' when finished with.
 * ValidateNewPassword calls ValidatePassword for the length rule, then compares the confirmation
 * and the reminder with the password, each read through a PasswordCopy that overwrites its buffer
 * when it leaves scope.
 */
#include "dialogs/PasswordFields.h"

#include "app/Translate.h"

#include <QCoreApplication>
#include <QLineEdit>

namespace vora::vaultora {

// The translated texts keep a printf-style "%d", which is swapped for QString's "%1" so that arg
// can place the number. For example, "at least %d characters" with 6 becomes "at least 6
// characters". A text without "%d" is returned as it came, and the number is dropped.
QString FormatCount(QString text, int number)
{
    const qsizetype at = text.indexOf(QLatin1String("%d"));
    if (at < 0)
        return text;
    text.replace(at, 2, QStringLiteral("%1"));
    return text.arg(number);
}

QString PasswordTooShortMessage(int minimumLength)
{
    return FormatCount(Translate(QT_TRANSLATE_NOOP("MainPrj",
                                                   "The password is too short.\nThe password must have at least %d "
                                                   "characters.")),
                       minimumLength);
}

bool ValidatePassword(const QString& password, QString& message)
{
    // Cleared first, so that a password that passes, or an empty one, carries no message left over
    // from an earlier call.
    message.clear();
    const qsizetype n = password.size();
    if (n >= 1 && n < MinimumPasswordLength) {
        message = PasswordTooShortMessage(MinimumPasswordLength);
        return false;
    }
    if (n > MaximumPasswordLength) {
        message
            = FormatCount(Translate(QT_TRANSLATE_NOOP(
                              "MainPrj", "The password is too long.\nThe password must have at most %d characters.")),
                          MaximumPasswordLength);
        return false;
    }
    return n > 0;
}

bool ValidateNewPassword(const QLineEdit* password, const QLineEdit* confirmation, const QLineEdit* reminder,
                         const QString& ready, QString& message)
{
    // Each field is read into its own PasswordCopy, so every copy is overwritten when the function
    // returns, on every path.
    const PasswordCopy typed(password);
    if (typed.Text().isEmpty()) {
        // An empty password gets this prompt here, in place of the empty message ValidatePassword
        // would leave.
        message = FormatCount(
            Translate(QT_TRANSLATE_NOOP("MainPrj",
                                        "Please enter a new password.\nThe password must have at least %d "
                                        "characters.\nIt is recommended that you incorporate letters, "
                                        "numbers and symbols for maximum security.")),
            MinimumPasswordLength);
        return false;
    }
    if (!ValidatePassword(typed.Text(), message))
        return false;

    const PasswordCopy again(confirmation);
    if (again.Text().isEmpty()) {
        message = Translate(
            QT_TRANSLATE_NOOP("MainPrj", "Confirmation Password is empty.\nPlease reenter your password to confirm."));
        return false;
    }
    if (again.Text() != typed.Text()) {
        message = Translate(QT_TRANSLATE_NOOP("MainPrj", "Confirmation Password does not match. Please retype it."));
        return false;
    }

    const PasswordCopy hint(reminder);
    if (hint.Text() == typed.Text()) {
        // This text is looked up in the change-password dialog's translation context, not in the
        // shared "MainPrj" one.
        message = QCoreApplication::translate("vora::vaultora::ChangePasswordDialog",
                                              "The password reminder can not be the same as the password!");
        return false;
    }
    // Only the path where all checks pass sets the caller's ready text; each failing path has set
    // its own message.
    message = ready;
    return true;
}

PasswordCopy::PasswordCopy(const QString& text)
    : m_text(text)
{
    // The copy taken from the field's QString can share that string's buffer. detach gives m_text
    // storage of its own, so Overwrite fills this copy and not memory shared with the field.
    m_text.detach();
}

PasswordCopy::PasswordCopy(const QLineEdit* field)
    : PasswordCopy(field->text())
{
}

PasswordCopy::~PasswordCopy()
{
    Overwrite();
}

void PasswordCopy::Overwrite()
{
    // fill keeps the length, so a 12-character password becomes twelve '0' characters.
    m_text.fill(QLatin1Char('0'));
}

void OverwritePasswordFields(std::initializer_list<QLineEdit*> fields)
{
    // One replacement string is built and given to every listed field; an empty list changes
    // nothing.
    const QString zeros(MaximumPasswordLength, QLatin1Char('0'));
    for (QLineEdit* field : fields)
        field->setText(zeros);
}

} // namespace vora::vaultora
