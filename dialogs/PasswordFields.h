#pragma once

#include "crypt/ApplicationPropertyBag.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

class QLineEdit;

namespace vora::vaultora {

// What the three password windows (the login, the setup wizard's password page and the change-password dialog)
// share: the password rules, and the care taken with every copy of what a password field holds.

inline constexpr int MinimumPasswordLength = 6;
inline constexpr int MaximumPasswordLength = 256;
// What a property record holds, in UTF-16 code units.
inline constexpr int MaximumReminderLength
    = (ApplicationPropertyBag::DefaultRecordSize - ApplicationPropertyBag::GetDataOffset()) / 2;

// Replaces the first "%d" of a translated text by a number.
QString FormatCount(QString text, int number);

// "The password is too short." with the least number of characters a password must have.
QString PasswordTooShortMessage(int minimumLength);

// The length rule: 1 to 5 characters are too short, more than 256 too long, and message says so; otherwise it is
// left empty. An empty password is refused with an empty message: each window asks for a missing one in its words.
bool ValidatePassword(const QString& password, QString& message);

// A new password with its confirmation and reminder, checked in this order: a password of an acceptable length,
// typed twice alike, and a reminder that is not the password itself (anyone holding the device can read the
// reminder). message is ready, the window's own text, when all of it passes.
bool ValidateNewPassword(const QLineEdit* password, const QLineEdit* confirmation, const QLineEdit* reminder,
                         const QString& ready, QString& message);

// A password taken out of its field into memory of its own, which is overwritten with '0' characters when the copy
// goes (or earlier, by Overwrite), so that no buffer shared with another string is left holding it.
class PasswordCopy
{
public:
    explicit PasswordCopy(const QString& text);
    explicit PasswordCopy(const QLineEdit* field);
    ~PasswordCopy();

    PasswordCopy(const PasswordCopy&) = delete;
    PasswordCopy& operator=(const PasswordCopy&) = delete;

    const QString& Text() const { return m_text; }
    // The UTF-16 code units as the security block takes a password, and their byte count.
    const void* Bytes() const { return m_text.utf16(); }
    std::uint32_t ByteCount() const { return static_cast<std::uint32_t>(m_text.size() * 2); }
    void Overwrite();

private:
    QString m_text;
};

// Sets each field to 256 '0' characters, so that a closing window leaves no password in its fields' memory.
void OverwritePasswordFields(std::initializer_list<QLineEdit*> fields);

} // namespace vora::vaultora
