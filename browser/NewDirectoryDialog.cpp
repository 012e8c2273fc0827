/*
 * Asks for a folder name. The validator refuses any edit that would put a path separator into the
 * line edit, and OnTextChanged keeps OK disabled while the text is empty. The caller reads the
 * text with GetDirectoryName after the dialog is accepted. showEvent centres the dialog over its
 * parent widget and keeps it on that widget's screen. On a language change the form is
 * retranslated before the title is set, so the title set in code is the one kept.
 */
#include "browser/NewDirectoryDialog.h"

#include "app/Translate.h"
#include "util/FileSystem.h"
#include "util/StyleSheets.h"

#include <QEvent>
#include <QIcon>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

namespace vora::vaultora {

namespace detail {

DirectoryNameValidator::DirectoryNameValidator(QObject* parent)
    : QValidator(parent)
{
}

QValidator::State DirectoryNameValidator::validate(QString& input, int& /*pos*/) const
{
    // Invalid makes the line edit refuse the edit, so a typed or pasted separator never reaches
    // the text. Empty text passes, so clearing the field still works.
    if (!input.isEmpty() && util::HasPathSeparator(input, false))
        return Invalid;
    return Acceptable;
}

} // namespace detail

NewDirectoryDialog::NewDirectoryDialog(const QString& parentPath, QWidget* parent)
    : QDialog(parent, Qt::WindowFlags())
{
    setupUi(this);
    setWindowIcon(QIcon());
    util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/NewDirectoryDialog.qss"), false);
    setWindowTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "New directory")));
    m_pParentDirectoryLabel->setText(parentPath);
    // The validator is parented to the line edit and is deleted with it.
    m_pNewDirectoryLineEdit->setValidator(new detail::DirectoryNameValidator(m_pNewDirectoryLineEdit));

    connect(m_pButtonBox, &QDialogButtonBox::rejected, this, &NewDirectoryDialog::reject);
    connect(m_pButtonBox, &QDialogButtonBox::accepted, this, &NewDirectoryDialog::accept);
    connect(m_pNewDirectoryLineEdit, &QLineEdit::textChanged, this, &NewDirectoryDialog::OnTextChanged);

    // The form's placeholder name goes; clearing it runs OnTextChanged, which disables OK.
    m_pNewDirectoryLineEdit->clear();
}

QString NewDirectoryDialog::GetDirectoryName() const
{
    return m_pNewDirectoryLineEdit->text();
}

void NewDirectoryDialog::OnTextChanged(const QString& text)
{
    // button() may return null when the box has no OK button; then there is nothing to enable.
    if (QPushButton* ok = m_pButtonBox->button(QDialogButtonBox::Ok))
        ok->setEnabled(!text.isEmpty() && m_pNewDirectoryLineEdit->hasAcceptableInput());
}

void NewDirectoryDialog::RetranslateTexts()
{
    retranslateUi(this);
    setWindowTitle(Translate(QT_TRANSLATE_NOOP("MainPrj", "New directory")));
}

void NewDirectoryDialog::showEvent(QShowEvent* event)
{
    // Shown before its window is mapped: the toolkit has put it over the middle of the parent's window by now.
    QWidget* over = parentWidget();
    // Window-system (spontaneous) show events skip the recentring, so only the program's own show
    // places the dialog.
    if (over && over->isVisible() && !event->spontaneous()) {
        QRect frame = frameGeometry();
        frame.moveCenter(over->mapToGlobal(over->rect().center()));
        if (const QScreen* screen = over->screen()) {
            const QRect room = screen->availableGeometry();
            // QRect's right() is left + width - 1, hence the + 1. Example: a screen spanning
            // 0..1919, a frame 400 wide and a left of 1700 give min(1700, 1520) = 1520, so the
            // frame's right edge ends at the screen's edge.
            frame.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
            frame.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
        }
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

void NewDirectoryDialog::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        RetranslateTexts();
}

} // namespace vora::vaultora
