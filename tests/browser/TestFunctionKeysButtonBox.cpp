/*
 * Drives the function-key button box with real mouse and keyboard events and checks its layout,
 * signals, enable setters, focus handling and retranslation. kButtons and kClickSignals are
 * parallel arrays, so one index names both a button and the signal it should emit. Only builds the
 * expected per-signal counts for one index, and Spies records the counts in that same order, so
 * one QCOMPARE checks all seven signals at once. Each test builds its own box, and tests that send
 * input show it and wait for it to be exposed or active first.
 */
#include "browser/FunctionKeysButtonBox.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// Returns a marked text for the FunctionKeysButtonBox context and a null string for every other
// context. A test can then tell which texts were fetched again after the language changed.
class MarkingTranslator : public QTranslator
{
public:
    // A QTranslator with nothing loaded reports itself empty. Overriding this makes the marker
    // translator count as one with content, which the QVERIFY on installTranslator relies on.
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        // A null QString means "no translation here", so texts from other contexts keep their
        // source wording.
        if (QByteArray(context) != "FunctionKeysButtonBox")
            return QString();
        return QStringLiteral("[FunctionKeysButtonBox]") + QString::fromUtf8(sourceText);
    }
};

// Object names of the seven buttons in layout order. The same index picks the signal in
// kClickSignals and the slot set by Only.
const char* const kButtons[]
    = {"m_pHelpPushButton",   "m_pCopyPushButton",   "m_pMovePushButton", "m_pMakeDirectoryPushButton",
       "m_pDeletePushButton", "m_pRenamePushButton", "m_pQuitPushButton"};

// Written with SIGNAL so that Spies can connect to each one by its signature string.
const char* const kClickSignals[]
    = {SIGNAL(HelpClicked()),   SIGNAL(CopyClicked()),   SIGNAL(MoveClicked()), SIGNAL(MakeDirectoryClicked()),
       SIGNAL(DeleteClicked()), SIGNAL(RenameClicked()), SIGNAL(QuitClicked())};

// One spy per click signal, in the order of kButtons, plus one on Pressed.
struct Spies
{
    // The spies connect here, so emissions before a Spies exists are not counted. Tests therefore
    // build it after the box is shown and ready.
    explicit Spies(FunctionKeysButtonBox* box)
        : pressed(box, SIGNAL(Pressed()))
    {
        for (const char* signal : kClickSignals)
            clicks.push_back(std::make_unique<QSignalSpy>(box, signal));
    }

    // The number of emissions of every click signal, in button order.
    QList<int> ClickCounts() const
    {
        QList<int> counts;
        for (const auto& spy : clicks)
            counts.append(int(spy->count()));
        return counts;
    }

    // Counts Pressed separately from the click signals, so a press with no click can be seen.
    QSignalSpy pressed;
    // Held through unique_ptr because QSignalSpy is a QObject and cannot be copied or moved, which
    // a vector of values would need when it grows.
    std::vector<std::unique_ptr<QSignalSpy>> clicks;
};

// Returns the expected counts, with a 1 only at index. Example: Only(2) is {0,0,1,0,0,0,0}, and
// Only(-1) is seven zeros, meaning no click signal fired. index must stay below the button count.
QList<int> Only(int index)
{
    QList<int> counts(int(std::size(kButtons)), 0);
    if (index >= 0)
        counts[index] = 1;
    return counts;
}

// findChild searches the whole child tree by object name and returns null if no button has that
// name.
QPushButton* Button(FunctionKeysButtonBox& box, int index)
{
    return box.findChild<QPushButton*>(QString::fromLatin1(kButtons[index]));
}

using Setter = void (FunctionKeysButtonBox::*)(bool);
using Getter = bool (FunctionKeysButtonBox::*)() const;

} // namespace

// Registering the member-pointer types lets them be stored in test data columns for
// setterControlsButton.
Q_DECLARE_METATYPE(Setter)
Q_DECLARE_METATYPE(Getter)

class TestFunctionKeysButtonBox : public QObject
{
    Q_OBJECT

private slots:
    void layoutAndDefaults();
    void clickEmitsPressedThenOwnSignal_data();
    void clickEmitsPressedThenOwnSignal();
    void mnemonicTriggersButton_data();
    void mnemonicTriggersButton();
    void setterControlsButton_data();
    void setterControlsButton();
    void helpAndQuitStayEnabled();
    void clickKeepsKeyboardFocus();
    void languageChangeReplacesTexts();
};

// Each layout item must be the matching named button in kButtons order. Each button must take no
// keyboard focus and start enabled.
void TestFunctionKeysButtonBox::layoutAndDefaults()
{
    FunctionKeysButtonBox box;
    QCOMPARE(box.objectName(), QStringLiteral("FunctionKeysButtonBox"));
    QCOMPARE(box.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    auto* row = box.findChild<QHBoxLayout*>(QStringLiteral("horizontalLayout"));
    QVERIFY(row);
    QCOMPARE(row->count(), int(std::size(kButtons)));
    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        QPushButton* button = Button(box, i);
        QVERIFY2(button, kButtons[i]);
        QCOMPARE(row->itemAt(i)->widget(), button);
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->isEnabled());
    }
    QVERIFY(box.IsCopyEnabled() && box.IsMoveEnabled() && box.IsMakeDirectoryEnabled() && box.IsDeleteEnabled()
            && box.IsRenameEnabled());
}

void TestFunctionKeysButtonBox::clickEmitsPressedThenOwnSignal_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(kButtons)); ++i)
        QTest::newRow(kButtons[i]) << i;
}

// Pressed fires on the mouse press. The button's own signal follows only when the release lands
// inside the button.
void TestFunctionKeysButtonBox::clickEmitsPressedThenOwnSignal()
{
    QFETCH(int, index);
    FunctionKeysButtonBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Spies spies(&box);
    QPushButton* button = Button(box, index);

    QTest::mousePress(button, Qt::LeftButton);
    QCOMPARE(spies.pressed.count(), 1);
    // After the press alone, no click signal has fired yet.
    QCOMPARE(spies.ClickCounts(), Only(-1));
    QTest::mouseRelease(button, Qt::LeftButton);
    QCOMPARE(spies.pressed.count(), 1);
    QCOMPARE(spies.ClickCounts(), Only(index));

    // Released outside the button: pressed, but no click.
    QTest::mousePress(button, Qt::LeftButton);
    // The point is relative to the button, so the release lands above and to the left of it.
    // Pressed still counts, but no click does.
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(-5, -5));
    QCOMPARE(spies.pressed.count(), 2);
    QCOMPARE(spies.ClickCounts(), Only(index));
}

void TestFunctionKeysButtonBox::mnemonicTriggersButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("key");
    // Each row pairs a button index with the digit of its Alt mnemonic. Index 0 uses 1, and
    // indices 1 to 6 use 5 through 0.
    QTest::newRow("Alt+1 help") << 0 << int(Qt::Key_1);
    QTest::newRow("Alt+5 copy") << 1 << int(Qt::Key_5);
    QTest::newRow("Alt+6 move") << 2 << int(Qt::Key_6);
    QTest::newRow("Alt+7 make directory") << 3 << int(Qt::Key_7);
    QTest::newRow("Alt+8 delete") << 4 << int(Qt::Key_8);
    QTest::newRow("Alt+9 rename") << 5 << int(Qt::Key_9);
    QTest::newRow("Alt+0 quit") << 6 << int(Qt::Key_0);
}

// A line edit holds focus, so the test can show that the mnemonic reaches the button without
// typing into the edit or taking its focus.
void TestFunctionKeysButtonBox::mnemonicTriggersButton()
{
    QFETCH(int, index);
    QFETCH(int, key);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* box = new FunctionKeysButtonBox(&window);
    layout->addWidget(edit);
    layout->addWidget(box);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    Spies spies(box);

    // A mnemonic presses the button and releases it a moment later.
    QTest::keyClick(edit, Qt::Key(key), Qt::AltModifier);
    // Polls until the click arrives, because it is not emitted within keyClick itself.
    QTRY_COMPARE(spies.ClickCounts(), Only(index));
    QCOMPARE(spies.pressed.count(), 1);
    // The Alt+digit was used as a shortcut, so no character reached the edit.
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(QApplication::focusWidget(), edit);

    // A disabled button's mnemonic does nothing.
    Button(*box, index)->setEnabled(false);
    QTest::keyClick(edit, Qt::Key(key), Qt::AltModifier);
    // A fixed wait gives any late click time to arrive before the test checks that none did.
    QTest::qWait(300);
    QCOMPARE(spies.ClickCounts(), Only(index));
    QCOMPARE(spies.pressed.count(), 1);
}

// Help and Quit, at indices 0 and 6, have no rows because the box exposes no setters for them.
void TestFunctionKeysButtonBox::setterControlsButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<Setter>("setter");
    QTest::addColumn<Getter>("getter");
    QTest::newRow("copy") << 1 << &FunctionKeysButtonBox::SetCopyEnabled << &FunctionKeysButtonBox::IsCopyEnabled;
    QTest::newRow("move") << 2 << &FunctionKeysButtonBox::SetMoveEnabled << &FunctionKeysButtonBox::IsMoveEnabled;
    QTest::newRow("make directory") << 3 << &FunctionKeysButtonBox::SetMakeDirectoryEnabled
                                    << &FunctionKeysButtonBox::IsMakeDirectoryEnabled;
    QTest::newRow("delete") << 4 << &FunctionKeysButtonBox::SetDeleteEnabled << &FunctionKeysButtonBox::IsDeleteEnabled;
    QTest::newRow("rename") << 5 << &FunctionKeysButtonBox::SetRenameEnabled << &FunctionKeysButtonBox::IsRenameEnabled;
}

// Each row switches one button off and back on through member pointers. It checks both the getter
// and the real widget state.
void TestFunctionKeysButtonBox::setterControlsButton()
{
    QFETCH(int, index);
    QFETCH(Setter, setter);
    QFETCH(Getter, getter);
    FunctionKeysButtonBox box;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    Spies spies(&box);
    QPushButton* button = Button(box, index);

    (box.*setter)(false);
    QVERIFY(!(box.*getter)());
    QVERIFY(!button->isEnabled());
    // Only this button went off.
    for (int i = 0; i < int(std::size(kButtons)); ++i)
        QCOMPARE(Button(box, i)->isEnabled(), i != index);
    // A disabled button emits neither its own signal nor Pressed.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spies.pressed.count(), 0);
    QCOMPARE(spies.ClickCounts(), Only(-1));

    (box.*setter)(true);
    QVERIFY((box.*getter)());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(spies.pressed.count(), 1);
    QCOMPARE(spies.ClickCounts(), Only(index));
}

// Disabling all five settable buttons must still leave Help at index 0 and Quit at index 6
// enabled.
void TestFunctionKeysButtonBox::helpAndQuitStayEnabled()
{
    FunctionKeysButtonBox box;
    box.SetCopyEnabled(false);
    box.SetMoveEnabled(false);
    box.SetMakeDirectoryEnabled(false);
    box.SetDeleteEnabled(false);
    box.SetRenameEnabled(false);
    QVERIFY(!box.IsCopyEnabled() && !box.IsMoveEnabled() && !box.IsMakeDirectoryEnabled() && !box.IsDeleteEnabled()
            && !box.IsRenameEnabled());
    QVERIFY(Button(box, 0)->isEnabled());
    QVERIFY(Button(box, 6)->isEnabled());
}

// The buttons take no focus, so clicking every one in turn must leave focus on the edit. The
// CopyClicked spy shows the clicks were really delivered.
void TestFunctionKeysButtonBox::clickKeepsKeyboardFocus()
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* box = new FunctionKeysButtonBox(&window);
    layout->addWidget(edit);
    layout->addWidget(box);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);

    QSignalSpy copy(box, &FunctionKeysButtonBox::CopyClicked);
    for (int i = 0; i < int(std::size(kButtons)); ++i)
        QTest::mouseClick(Button(*box, i), Qt::LeftButton);
    QCOMPARE(copy.count(), 1);
    QCOMPARE(QApplication::focusWidget(), edit);
}

// Captures every text and tool tip first. Each must come back with the marker prefix while the
// translator is installed, and unchanged after it is removed.
void TestFunctionKeysButtonBox::languageChangeReplacesTexts()
{
    FunctionKeysButtonBox box;
    QCOMPARE(Button(box, 1)->text(), QStringLiteral("F&5 Copy"));
    QCOMPARE(Button(box, 1)->toolTip(), QStringLiteral("Copy file from one panel to the other."));
    QStringList texts;
    QStringList toolTips;
    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        texts.append(Button(box, i)->text());
        toolTips.append(Button(box, i)->toolTip());
    }
    // Disabling Delete before the switch shows that retranslating does not reset enabled states.
    box.SetDeleteEnabled(false);

    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The change reaches the widgets through the event queue.
    QTRY_COMPARE(Button(box, 0)->text(), QStringLiteral("[FunctionKeysButtonBox]") + texts.at(0));
    for (int i = 0; i < int(std::size(kButtons)); ++i) {
        QCOMPARE(Button(box, i)->text(), QStringLiteral("[FunctionKeysButtonBox]") + texts.at(i));
        QCOMPARE(Button(box, i)->toolTip(), QStringLiteral("[FunctionKeysButtonBox]") + toolTips.at(i));
    }
    // The enabled states are the main window's and survive the switch.
    QVERIFY(!box.IsDeleteEnabled());

    QVERIFY(QCoreApplication::removeTranslator(&translator));
    // Removing the translator brings a second queued language change, so the test polls again
    // before comparing.
    QTRY_COMPARE(Button(box, 0)->text(), texts.at(0));
    for (int i = 0; i < int(std::size(kButtons)); ++i)
        QCOMPARE(Button(box, i)->text(), texts.at(i));
}

// QTEST_MAIN builds the QApplication that these widget tests need, and runs every private slot as
// a test.
QTEST_MAIN(TestFunctionKeysButtonBox)
#include "TestFunctionKeysButtonBox.moc"
