/*
 * Gives every message box of the program one resource style sheet, and replaces each kind's
 * standard icon with a resource image. Show is reached only through MessageBoxKind's call
 * operator, as it is private and that template is its friend. It builds a fixed-size modal box,
 * puts in the image when it loads, sets the default button and returns what exec returns.
 */
#include "app/MessageBox.h"

#include "util/StyleSheets.h"

#include <QPixmap>

namespace vora::vaultora {

namespace {

const QString kStyleSheet = QStringLiteral(":/StyleSheets/MessageBox.qss");

} // namespace

MessageBox::MessageBox(QWidget* parent)
    : QMessageBox(parent)
{
    // The resource style sheet is applied here, so each constructor styles the box before it is
    // shown.
    vora::util::ApplyWidgetStyleSheet(this, kStyleSheet, false);
}

MessageBox::MessageBox(QMessageBox::Icon icon, const QString& title, const QString& text,
                       QMessageBox::StandardButtons buttons, QWidget* parent, Qt::WindowFlags flags)
    : QMessageBox(icon, title, text, buttons, parent, flags)
{
    vora::util::ApplyWidgetStyleSheet(this, kStyleSheet, false);
}

QString MessageBox::IconResource(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning:
        return QStringLiteral(":/Images/WarningIcon.png");
    case QMessageBox::Critical:
        return QStringLiteral(":/Images/CriticalIcon.png");
    case QMessageBox::Information:
        return QStringLiteral(":/Images/InformationIcon.png");
    case QMessageBox::Question:
        return QStringLiteral(":/Images/QuestionIcon.png");
    case QMessageBox::NoIcon:
        break;
    }
    // NoIcon, and any value not in the cases above, gives an empty path; Show then gets a null
    // pixmap and keeps the box's own icon.
    return QString();
}

int MessageBox::Show(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text,
                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    MessageBox box(icon, title, text, buttons, parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    // Without the image the standard icon stays, so the kind of the message is still visible.
    const QPixmap pixmap(IconResource(icon));
    if (!pixmap.isNull())
        box.setIconPixmap(pixmap);
    box.setDefaultButton(defaultButton);
    // For a box built from standard buttons, exec returns the StandardButton that closed it, for
    // example QMessageBox::Yes from ShowQuestion.
    return box.exec();
}

} // namespace vora::vaultora
