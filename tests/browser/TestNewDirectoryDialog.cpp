/*
 * Checks the new-directory dialog and its name validator. It covers the starting state, how typed
 * and pasted names are filtered, OK following the name, elision of a long parent path, exec
 * results, retranslation and where the dialog opens. Parts finds the dialog's children by object
 * name, and every test works through those pointers. Validation is tested in two ways: through the
 * line edit, where refused input never appears, and directly on DirectoryNameValidator, where only
 * the returned state matters.
 */
#include "app/KSqueezedTextLabel.h"
#include "browser/NewDirectoryDialog.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTranslator>

using vora::vaultora::NewDirectoryDialog;
using vora::vaultora::detail::DirectoryNameValidator;

namespace {

// Marks every text of the dialog's form context and of the shared context, so a test sees which texts were
// translated again and from which context.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        const QByteArray ctx(context);
        if (ctx != "NewDirectoryDialog" && ctx != "MainPrj")
            return QString();
        // Example: context NewDirectoryDialog with source "In:" gives "[NewDirectoryDialog]In:".
        return QStringLiteral("[%1]%2").arg(QString::fromLatin1(ctx), QString::fromUtf8(sourceText));
    }
};

// Pointers into the dialog's child tree. The dialog owns them, so they are valid only while the
// dialog lives.
struct DialogParts
{
    QLineEdit* edit;
    QPushButton* ok;
    QPushButton* cancel;
    KSqueezedTextLabel* parentLabel;
};

// OK and Cancel are found by their role in the button box, not by name. If the box is missing,
// both are null instead of being dereferenced.
DialogParts Parts(NewDirectoryDialog& dialog)
{
    auto* box = dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"));
    return {dialog.findChild<QLineEdit*>(QStringLiteral("m_pNewDirectoryLineEdit")),
            box ? box->button(QDialogButtonBox::Ok) : nullptr, box ? box->button(QDialogButtonBox::Cancel) : nullptr,
            dialog.findChild<KSqueezedTextLabel*>(QStringLiteral("m_pParentDirectoryLabel"))};
}

} // namespace

class TestNewDirectoryDialog : public QObject
{
    Q_OBJECT

private slots:
    void opensEmptyWithOkDisabled();
    void typing_data();
    void typing();
    void pasteWithSeparatorIsRefusedWhole_data();
    void pasteWithSeparatorIsRefusedWhole();
    void validator_data();
    void validator();
    void longParentPathIsElided();
    void execResult_data();
    void execResult();
    void languageChangeRetranslates();
    void opensOverItsPanel_data();
    void opensOverItsPanel();
};

// The parent path reaches the label unshortened, and the name field starts empty with OK disabled.
void TestNewDirectoryDialog::opensEmptyWithOkDisabled()
{
    NewDirectoryDialog dialog(QStringLiteral("/media/stick/Encrypted/Documents"));
    const DialogParts parts = Parts(dialog);
    QVERIFY(parts.edit && parts.ok && parts.cancel && parts.parentLabel);
    QCOMPARE(dialog.objectName(), QStringLiteral("NewDirectoryDialog"));
    QCOMPARE(QString(dialog.metaObject()->className()), QStringLiteral("vora::vaultora::NewDirectoryDialog"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New directory"));
    QVERIFY(dialog.windowIcon().isNull());
    QVERIFY(parts.edit->text().isEmpty());
    QVERIFY(dialog.GetDirectoryName().isEmpty());
    QVERIFY(!parts.ok->isEnabled());
    QVERIFY(parts.cancel->isEnabled());
    QCOMPARE(parts.parentLabel->fullText(), QStringLiteral("/media/stick/Encrypted/Documents"));
    auto* nameLabel = dialog.findChild<QLabel*>(QStringLiteral("label"));
    QVERIFY(nameLabel);
    // The name label's mnemonic must move focus to the name field, which needs the edit as its
    // buddy.
    QCOMPARE(nameLabel->buddy(), parts.edit);
    QVERIFY(qobject_cast<const DirectoryNameValidator*>(parts.edit->validator()));
}

void TestNewDirectoryDialog::typing_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<int>("backspaces");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("okEnabled");

    // Separators ':' and '/' are dropped key by key, while spaces, backslash and dots pass
    // untouched. OK turns on for any non-empty result. Example: "ab/c:d" types as "abcd".
    QTest::newRow("one character") << "a" << 0 << "a" << true;
    QTest::newRow("typed then deleted") << "a" << 1 << "" << false;
    QTest::newRow("colon alone") << ":" << 0 << "" << false;
    QTest::newRow("slash alone") << "/" << 0 << "" << false;
    QTest::newRow("separators dropped") << "ab/c:d" << 0 << "abcd" << true;
    QTest::newRow("spaces only") << "   " << 0 << "   " << true;
    QTest::newRow("kept untrimmed") << " report " << 0 << " report " << true;
    QTest::newRow("backslash allowed") << "a\\b" << 0 << "a\\b" << true;
    QTest::newRow("dots") << ".." << 0 << ".." << true;
}

// Keys are typed one at a time, so the validator judges each new text, and a refused key leaves
// the edit as it was.
void TestNewDirectoryDialog::typing()
{
    QFETCH(QString, keys);
    QFETCH(int, backspaces);
    QFETCH(QString, name);
    QFETCH(bool, okEnabled);

    NewDirectoryDialog dialog(QStringLiteral("/home/user"));
    const DialogParts parts = Parts(dialog);
    QTest::keyClicks(parts.edit, keys);
    for (int i = 0; i < backspaces; ++i)
        QTest::keyClick(parts.edit, Qt::Key_Backspace);
    QCOMPARE(dialog.GetDirectoryName(), name);
    QCOMPARE(parts.ok->isEnabled(), okEnabled);
}

void TestNewDirectoryDialog::pasteWithSeparatorIsRefusedWhole_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("okEnabled");

    // A paste is a single edit. If the clipboard text holds a separator, the whole paste is
    // refused, unlike typing. Example: "ab" plus a pasted "x:y" stays "ab", while typing "ab/c:d"
    // gave "abcd".
    QTest::newRow("plain name") << ""
                                << "Reports 2024"
                                << "Reports 2024" << true;
    QTest::newRow("path into empty") << ""
                                     << "a/b"
                                     << "" << false;
    QTest::newRow("colon into name") << "ab"
                                     << "x:y"
                                     << "ab" << true;
    QTest::newRow("slash at end") << "ab"
                                  << "cd/"
                                  << "ab" << true;
}

void TestNewDirectoryDialog::pasteWithSeparatorIsRefusedWhole()
{
    QFETCH(QString, before);
    QFETCH(QString, clipboard);
    QFETCH(QString, after);
    QFETCH(bool, okEnabled);

    NewDirectoryDialog dialog(QStringLiteral("/home/user"));
    const DialogParts parts = Parts(dialog);
    QTest::keyClicks(parts.edit, before);
    QGuiApplication::clipboard()->setText(clipboard);
    // Confirms the clipboard really holds the text, so a clipboard failure cannot pass as a
    // refused paste.
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    parts.edit->paste();
    QCOMPARE(dialog.GetDirectoryName(), after);
    QCOMPARE(parts.ok->isEnabled(), okEnabled);
}

void TestNewDirectoryDialog::validator_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("state");

    // Empty text counts as Acceptable here. OK stays disabled for an empty name because of the
    // dialog's own handling, not the validator.
    QTest::newRow("empty") << "" << int(QValidator::Acceptable);
    QTest::newRow("name") << "Folder" << int(QValidator::Acceptable);
    QTest::newRow("spaces") << "  " << int(QValidator::Acceptable);
    // Non-Latin letters must pass like any other name characters.
    QTest::newRow("non-latin") << QStringLiteral("Dokumente \u00e4\u00f6\u00fc \u6587\u4ef6")
                               << int(QValidator::Acceptable);
    QTest::newRow("colon") << "a:b" << int(QValidator::Invalid);
    QTest::newRow("slash") << "a/b" << int(QValidator::Invalid);
    QTest::newRow("only slash") << "/" << int(QValidator::Invalid);
    QTest::newRow("leading colon") << ":x" << int(QValidator::Invalid);
}

// Calls validate directly. It must only report a state, leaving both the text and the cursor
// position as given.
void TestNewDirectoryDialog::validator()
{
    QFETCH(QString, input);
    QFETCH(int, state);

    DirectoryNameValidator validator(nullptr);
    QString text = input;
    int pos = 1;
    QCOMPARE(int(validator.validate(text, pos)), state);
    QCOMPARE(text, input);
    QCOMPARE(pos, 1);
}

void TestNewDirectoryDialog::longParentPathIsElided()
{
    // Forty repeated segments make the path far wider than the dialog, so the label has to shorten
    // it.
    const QString path = QStringLiteral("/media/stick/Encrypted/")
        + QStringList(40, QStringLiteral("a long folder name")).join(QLatin1Char('/'));
    NewDirectoryDialog dialog(path);
    const DialogParts parts = Parts(dialog);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Confirms the path really is wider than the label; otherwise the elision checks below would
    // prove nothing.
    QVERIFY(parts.parentLabel->width() < parts.parentLabel->fontMetrics().horizontalAdvance(path));
    QCOMPARE(parts.parentLabel->fullText(), path);
    // The full path stays available through fullText and the tool tip, even while the label shows
    // a shortened text.
    QCOMPARE(parts.parentLabel->toolTip(), path);
    const QString shown = parts.parentLabel->text();
    QVERIFY(shown.contains(QChar(0x2026)));
    // Elided in the middle: both ends of the path stay visible.
    QVERIFY(shown.startsWith(QStringLiteral("/media")));
    QVERIFY(shown.endsWith(QStringLiteral("name")));
    QCOMPARE(dialog.GetDirectoryName(), QString());
}

void TestNewDirectoryDialog::execResult_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("result");

    QTest::newRow("ok") << "New folder" << int(QDialogButtonBox::Ok) << int(QDialog::Accepted);
    QTest::newRow("cancel") << "New folder" << int(QDialogButtonBox::Cancel) << int(QDialog::Rejected);
    // OK is disabled while the name is empty, so a click on it does nothing and Cancel ends the dialog.
    QTest::newRow("ok while empty") << "" << int(QDialogButtonBox::Ok) << int(QDialog::Rejected);
}

// exec runs its own event loop, so the typing and clicks are queued with a zero-delay timer that
// fires inside that loop.
void TestNewDirectoryDialog::execResult()
{
    QFETCH(QString, typed);
    QFETCH(int, button);
    QFETCH(int, result);

    NewDirectoryDialog dialog(QStringLiteral("/home/user"));
    const DialogParts parts = Parts(dialog);
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClicks(parts.edit, typed);
        QPushButton* target = button == QDialogButtonBox::Ok ? parts.ok : parts.cancel;
        QTest::mouseClick(target, Qt::LeftButton);
        // When OK was disabled, the click left the dialog open. Cancel then closes it, so exec
        // returns instead of blocking the test.
        if (dialog.isVisible())
            QTest::mouseClick(parts.cancel, Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), result);
    // The typed name is kept whatever the result, so even a cancelled dialog reports it.
    QCOMPARE(dialog.GetDirectoryName(), typed);
}

// Label texts come from the form's own context and the window title from MainPrj. User input and
// the parent path must survive the switch.
void TestNewDirectoryDialog::languageChangeRetranslates()
{
    NewDirectoryDialog dialog(QStringLiteral("/home/user"));
    auto* nameLabel = dialog.findChild<QLabel*>(QStringLiteral("label"));
    auto* inLabel = dialog.findChild<QLabel*>(QStringLiteral("label_2"));
    QVERIFY(nameLabel && inLabel);
    QCOMPARE(nameLabel->text(), QStringLiteral("&Make Directory:"));
    QCOMPARE(inLabel->text(), QStringLiteral("In:"));
    // Types a name first, so the test can show that retranslating does not clear it or turn OK
    // off.
    QTest::keyClicks(Parts(dialog).edit, QStringLiteral("kept"));

    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The change reaches the dialog through the event queue.
    QTRY_COMPARE(nameLabel->text(), QStringLiteral("[NewDirectoryDialog]&Make Directory:"));
    QCOMPARE(inLabel->text(), QStringLiteral("[NewDirectoryDialog]In:"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("[MainPrj]New directory"));
    // What the user typed and where the folder goes survive the switch.
    QCOMPARE(dialog.GetDirectoryName(), QStringLiteral("kept"));
    QCOMPARE(Parts(dialog).parentLabel->fullText(), QStringLiteral("/home/user"));
    QVERIFY(Parts(dialog).ok->isEnabled());

    // Removal sends a second queued language change, after which the source texts return.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
    QTRY_COMPARE(nameLabel->text(), QStringLiteral("&Make Directory:"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("New directory"));
}

void TestNewDirectoryDialog::opensOverItsPanel_data()
{
    QTest::addColumn<bool>("right");
    QTest::newRow("left panel") << false;
    QTest::newRow("right panel") << true;
}

// The dialog stands over the panel whose folder it makes, not over the middle of the window.
void TestNewDirectoryDialog::opensOverItsPanel()
{
    QFETCH(bool, right);
    QWidget window;
    // A fixed-size window split into two side-by-side panels puts their centres far apart, so the
    // dialog's position shows which panel it used.
    window.resize(760, 400);
    auto* layout = new QHBoxLayout(&window);
    auto* left = new QWidget;
    auto* other = new QWidget;
    layout->addWidget(left);
    layout->addWidget(other);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QWidget* panel = right ? other : left;

    // The panel passed as parent is what the dialog positions itself against.
    NewDirectoryDialog dialog(QStringLiteral("/home/user"), panel);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QPoint centre = dialog.frameGeometry().center();
    const QPoint wanted = panel->mapToGlobal(panel->rect().center());
    // Allows a small tolerance between the two centres; on failure, the message prints both
    // points.
    QVERIFY2((centre - wanted).manhattanLength() <= 2,
             qPrintable(QStringLiteral("centred at %1,%2; the panel's middle is %3,%4")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(wanted.x())
                            .arg(wanted.y())));
}

QTEST_MAIN(TestNewDirectoryDialog)
#include "TestNewDirectoryDialog.moc"
