/*
 * Shows the licence text in a text browser, with two explanatory labels and a button that asks the
 * application to open the licence in the desktop browser. SetTexts fills the labels and reloads
 * the document from GetEulaText at construction and after each language change. A failed open is
 * reported in a message box.
 */
#include "dialogs/EulaWidget.h"

#include "app/Application.h"
#include "app/DesktopOpener.h"
#include "app/MessageBox.h"
#include "app/Translate.h"
#include "util/StyleSheets.h"

#include <QEvent>

using vora::vaultora::Application;
using vora::vaultora::DesktopOpener;
using vora::vaultora::MessageBox;
using vora::vaultora::Translate;

EulaWidget::EulaWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    vora::util::ApplyWidgetStyleSheet(this, QStringLiteral(":/StyleSheets/EulaWidget.qss"), false);
    SetTexts();
    connect(m_pOpenEulaPushButton, &QPushButton::clicked, this, &EulaWidget::OpenEula);
}

void EulaWidget::SetTexts()
{
    m_pReadLicenseLabel->setText(
        Translate(QT_TRANSLATE_NOOP("MainPrj", "Please read the following important information before continuing.")));
    m_pAcceptLicenseLabel->setText(Translate(
        QT_TRANSLATE_NOOP("MainPrj", "You must accept the terms of this agreement before continuing running.")));

    // The document is looked up anew so that it follows the current language.
    m_pEulaTextBrowser->clear();
    QString html;
    // When GetEulaText fails, the browser stays empty because it was cleared above.
    if (Application::Instance()->GetEulaText(html))
        m_pEulaTextBrowser->setText(html);
}

void EulaWidget::OpenEula()
{
    // The outcome arrives through a callback. Opened shows nothing; every other outcome becomes a
    // message from DesktopOpener::FailureText.
    Application::Instance()->OpenEula(this, [this](DesktopOpener::Outcome outcome) {
        if (outcome == DesktopOpener::Outcome::Opened)
            return;
        MessageBox::ShowCritical(this, Translate(QT_TRANSLATE_NOOP("MainPrj", "Error")),
                                 DesktopOpener::FailureText(outcome, tr("Failed to open EULA")), QMessageBox::Ok,
                                 QMessageBox::NoButton);
    });
}

void EulaWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        // The button is translated under the EulaWidget context, unlike the MainPrj context that
        // SetTexts uses.
        m_pOpenEulaPushButton->setText(
            QCoreApplication::translate("EulaWidget", "&Open EULA in default Web browser", nullptr));
        SetTexts();
    }
}
