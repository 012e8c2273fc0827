/*
 * Builds a panel's title bar from its form and keeps its look in step with whether the panel is
 * active. The path label carries a dynamic property that the appended style sheet selects on.
 * MarkActive swaps the pictures for the panel's kind and state, then applies the sheet again so
 * the selector is read anew. Init runs after construction: it binds the go-to buttons to the
 * caller's actions, trims the store panel's bar, and turns every press, and focus entering the
 * header, into GotFocus.
 */
#include "browser/PanelHeader.h"

#include "util/StyleSheets.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QPixmap>

namespace {

// Dynamic property on the path label; the style sheet's selectors match its value as the strings
// true and false.
const char kMarkedActiveProperty[] = "m_markedActive";

} // namespace

PanelHeader::PanelHeader(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    // Set before any sheet is applied so the inactive selector matches from the first paint;
    // IsMarkedActive reads false until MarkActive runs.
    m_pCurrentPathLabel->setProperty(kMarkedActiveProperty, false);
    m_pFileSystemLabel->clear();
    ClearCurrentPath();

    vora::util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/PanelHeader.qss"), false);
    // The path label's look follows its m_markedActive property: the active panel's path stands out white on
    // its blue bar, the inactive one's is grey on grey, so that the panel the function keys act on shows at a
    // glance.
    setStyleSheet(styleSheet()
                  + QStringLiteral("KSqueezedTextLabel[m_markedActive=\"true\"] {background-image: "
                                   "url(:/Images/CurrentPathActiveImage.png); color: #FFFFFF; font-weight: bold;}"
                                   "KSqueezedTextLabel[m_markedActive=\"false\"] {background-image: "
                                   "url(:/Images/CurrentPathInactiveImage.png); color: #5A6470;}"));
    // Appending keeps both the loaded sheet and the path rules; replacing the sheet would drop
    // them.
    setStyleSheet(styleSheet() + QStringLiteral("QToolButton {border: none}"));
}

void PanelHeader::Init(const QString& path, bool isStorePanel, QAction* goToParent, QAction* goToRoot,
                       QAction* goToHome, QAction* goToDesktop)
{
    SetCurrentPath(path);
    m_isStorePanel = isStorePanel;

    m_pGoToParentDirectoryToolButton->setDefaultAction(goToParent);
    m_pGoToRootDirectoryToolButton->setDefaultAction(goToRoot);
    m_pGoToHomeDirectoryToolButton->setDefaultAction(goToHome);
    m_pGoToDesktopDirectoryToolButton->setDefaultAction(goToDesktop);

    // The store has no home or desktop folder, so those two buttons and the separators before them
    // are hidden; their actions are still set as defaults.
    if (isStorePanel) {
        m_pLine1->hide();
        m_pGoToHomeDirectoryToolButton->hide();
        m_pLine2->hide();
        m_pGoToDesktopDirectoryToolButton->hide();
    }

    // UniqueConnection means a second Init adds no duplicate connections, so a single press never
    // emits GotFocus twice.
    connect(qApp, &QApplication::focusChanged, this, &PanelHeader::OnFocusChanged, Qt::UniqueConnection);
    connect(m_pFileSystemLabel, &KSqueezedTextLabel::Pressed, this, &PanelHeader::GotFocus, Qt::UniqueConnection);
    connect(m_pCurrentPathLabel, &KSqueezedTextLabel::Pressed, this, &PanelHeader::GotFocus, Qt::UniqueConnection);
    for (QToolButton* button : {m_pGoToParentDirectoryToolButton, m_pGoToRootDirectoryToolButton,
                                m_pGoToHomeDirectoryToolButton, m_pGoToDesktopDirectoryToolButton})
        connect(button, &QToolButton::pressed, this, &PanelHeader::GotFocus, Qt::UniqueConnection);

    // End inactive with every image loaded once.
    if (IsMarkedActive())
        MarkActive(false);
    MarkActive(true);
    MarkActive(false);
}

bool PanelHeader::IsMarkedActive() const
{
    return m_pCurrentPathLabel->property(kMarkedActiveProperty).toBool();
}

QString PanelHeader::GetCurrentPath() const
{
    // Converts back what SetCurrentPath made native, so on Windows a shown C:\Users reads as
    // C:/Users; the label's full text is taken rather than what the narrow label shows.
    return QDir::fromNativeSeparators(m_pCurrentPathLabel->fullText());
}

void PanelHeader::SetCurrentPath(const QString& path)
{
    m_pCurrentPathLabel->setText(QDir::toNativeSeparators(path));
}

void PanelHeader::ClearCurrentPath()
{
    m_pCurrentPathLabel->clear();
}

void PanelHeader::Refresh() { }

void PanelHeader::MarkActive(bool value)
{
    m_pCurrentPathLabel->setProperty(kMarkedActiveProperty, value);
    if (m_isStorePanel) {
        // The picture depends on the panel's kind, fixed by Init, and on the state; Init's calls
        // set it after the constructor's clear.
        m_pFileSystemLabel->setPixmap(QPixmap(value ? QStringLiteral(":/Images/EncryptedFileSystemActiveImage.png")
                                                    : QStringLiteral(":/Images/EncryptedFileSystemInactiveImage.png")));
    } else {
        m_pFileSystemLabel->setPixmap(QPixmap(value ? QStringLiteral(":/Images/FileSystemActiveImage.png")
                                                    : QStringLiteral(":/Images/FileSystemInactiveImage.png")));
    }
    m_pHeaderEndLabel->setPixmap(QPixmap(value ? QStringLiteral(":/Images/PanelHeaderActiveImage.png")
                                               : QStringLiteral(":/Images/PanelHeaderInactiveImage.png")));
    // A property selector is only evaluated when the sheet is applied.
    setStyleSheet(styleSheet());
}

bool PanelHeader::Contains(const QWidget* widget) const
{
    return widget && (widget == this || isAncestorOf(widget));
}

void PanelHeader::OnFocusChanged(QWidget* pOld, QWidget* pNow)
{
    if (!window()->isActiveWindow())
        return;
    // Only focus arriving from outside the header counts; moving between its own buttons and
    // labels emits nothing.
    if (Contains(pNow) && !Contains(pOld))
        emit GotFocus();
}

void PanelHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // retranslateUi sets the form's texts again, the buttons' included; they are emptied
        // afterwards so the buttons stay without text.
        retranslateUi(this);
        for (QToolButton* button : {m_pGoToParentDirectoryToolButton, m_pGoToRootDirectoryToolButton,
                                    m_pGoToHomeDirectoryToolButton, m_pGoToDesktopDirectoryToolButton})
            button->setText(QString());
    }
}
