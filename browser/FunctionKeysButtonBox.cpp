/*
 * Builds the function-key row from its form, styles it, and turns each button's click into a
 * signal of this widget's own. The five Set/Is pairs only set and read the enabled state of the
 * matching button, so the buttons themselves hold that state. Every button also emits the shared
 * Pressed when it goes down, ahead of its own clicked on release. A language change re-runs the
 * form's translation.
 */
#include "browser/FunctionKeysButtonBox.h"

#include "util/StyleSheets.h"

#include <QEvent>

FunctionKeysButtonBox::FunctionKeysButtonBox(QWidget* parent)
    : QWidget(parent)
{
    // Must come first: it creates the buttons that every connect below uses.
    setupUi(this);
    vora::util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/FunctionKeysButtonBox.qss"), false);

    connect(m_pHelpPushButton, &QPushButton::clicked, this, &FunctionKeysButtonBox::HelpClicked);
    connect(m_pCopyPushButton, &QPushButton::clicked, this, &FunctionKeysButtonBox::CopyClicked);
    connect(m_pMovePushButton, &QPushButton::clicked, this, &FunctionKeysButtonBox::MoveClicked);
    connect(m_pMakeDirectoryPushButton, &QPushButton::clicked, this, &FunctionKeysButtonBox::MakeDirectoryClicked);
    connect(m_pDeletePushButton, &QPushButton::clicked, this, &FunctionKeysButtonBox::DeleteClicked);
    connect(m_pRenamePushButton, &QPushButton::clicked, this, &FunctionKeysButtonBox::RenameClicked);
    connect(m_pQuitPushButton, &QPushButton::clicked, this, &FunctionKeysButtonBox::QuitClicked);

    // One Pressed serves all seven buttons, so a listener cannot tell which one went down; the
    // clicked signals above carry that.
    for (QPushButton* button : {m_pHelpPushButton, m_pCopyPushButton, m_pMovePushButton, m_pMakeDirectoryPushButton,
                                m_pDeletePushButton, m_pRenamePushButton, m_pQuitPushButton})
        connect(button, &QPushButton::pressed, this, &FunctionKeysButtonBox::Pressed);
}

// A disabled button emits neither pressed nor clicked, so disabling Copy also silences CopyClicked
// and its Pressed.
void FunctionKeysButtonBox::SetCopyEnabled(bool enabled)
{
    m_pCopyPushButton->setEnabled(enabled);
}

void FunctionKeysButtonBox::SetMoveEnabled(bool enabled)
{
    m_pMovePushButton->setEnabled(enabled);
}

void FunctionKeysButtonBox::SetMakeDirectoryEnabled(bool enabled)
{
    m_pMakeDirectoryPushButton->setEnabled(enabled);
}

void FunctionKeysButtonBox::SetDeleteEnabled(bool enabled)
{
    m_pDeletePushButton->setEnabled(enabled);
}

void FunctionKeysButtonBox::SetRenameEnabled(bool enabled)
{
    m_pRenamePushButton->setEnabled(enabled);
}

// isEnabled is also false while this widget or any ancestor is disabled, so it can differ from the
// last SetCopyEnabled.
bool FunctionKeysButtonBox::IsCopyEnabled() const
{
    return m_pCopyPushButton->isEnabled();
}

bool FunctionKeysButtonBox::IsMoveEnabled() const
{
    return m_pMovePushButton->isEnabled();
}

bool FunctionKeysButtonBox::IsMakeDirectoryEnabled() const
{
    return m_pMakeDirectoryPushButton->isEnabled();
}

bool FunctionKeysButtonBox::IsDeleteEnabled() const
{
    return m_pDeletePushButton->isEnabled();
}

bool FunctionKeysButtonBox::IsRenameEnabled() const
{
    return m_pRenamePushButton->isEnabled();
}

void FunctionKeysButtonBox::changeEvent(QEvent* event)
{
    // The base handles the event first; a language change then resets the button texts from the
    // form.
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslateUi(this);
}
