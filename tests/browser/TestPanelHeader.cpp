/*
 * Exercises the panel header. It covers construction defaults, which go-to buttons Init shows for
 * host and store panels, the current path and its elision, active marking with its images and
 * style-sheet property, and the GotFocus signal from presses and focus changes. HeaderFixture
 * builds a window with a line edit outside the header plus four actions, and calls Init before
 * anything is shown. Image and Shown convert both sides to one pixel format, so QImage comparisons
 * look at pixels alone; BackgroundIs matches the path label's rendering against a tiled image.
 * Focus tests first put focus on the outside edit, so that entering the header is a real change.
 */
#include "app/KSqueezedTextLabel.h"
#include "browser/PanelHeader.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QVBoxLayout>

#include <memory>

namespace {

// Returns marked texts for the PanelHeader context only; other contexts get a null string and keep
// their source text.
class MarkingTranslator : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* = nullptr, int = -1) const override
    {
        if (QByteArray(context) != "PanelHeader")
            return QString();
        return QStringLiteral("[PanelHeader]") + QString::fromUtf8(sourceText);
    }
};

// Object names of the go-to buttons. Index i matches actions[i], which the fixture hands to Init
// in the same order.
const char* const kToolButtons[] = {"m_pGoToParentDirectoryToolButton", "m_pGoToRootDirectoryToolButton",
                                    "m_pGoToHomeDirectoryToolButton", "m_pGoToDesktopDirectoryToolButton"};

// A header in a window of its own with a line edit outside it, and the four go-to actions.
struct HeaderFixture
{
    // Everything is parented to window, which owns it. The actions exist before Init because Init
    // binds them to the tool buttons.
    explicit HeaderFixture(bool isStorePanel, const QString& path = QStringLiteral("/home/user"))
    {
        auto* layout = new QVBoxLayout(&window);
        outside = new QLineEdit(&window);
        header = new PanelHeader(&window);
        layout->addWidget(outside);
        layout->addWidget(header);
        for (int i = 0; i < 4; ++i)
            actions[i] = new QAction(QStringLiteral("Go %1").arg(i), &window);
        header->Init(path, isStorePanel, actions[0], actions[1], actions[2], actions[3]);
        window.resize(500, 120);
    }

    // Activates the window rather than only showing it, because the focus tests need it to be the
    // active window.
    bool ShowActive()
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // Returns null if no tool button under the header has that name.
    QToolButton* Tool(int i) const { return header->findChild<QToolButton*>(QString::fromLatin1(kToolButtons[i])); }
    KSqueezedTextLabel* PathLabel() const
    {
        return header->findChild<KSqueezedTextLabel*>(QStringLiteral("m_pCurrentPathLabel"));
    }
    KSqueezedTextLabel* KindLabel() const
    {
        return header->findChild<KSqueezedTextLabel*>(QStringLiteral("m_pFileSystemLabel"));
    }
    QLabel* EndLabel() const { return header->findChild<QLabel*>(QStringLiteral("m_pHeaderEndLabel")); }

    QWidget window;
    QLineEdit* outside;
    PanelHeader* header;
    // Owned by window through QObject parenting, so they are not deleted separately.
    QAction* actions[4];
};

// Loads a header image from the application resources and converts it, so both sides of a
// comparison share one pixel format.
QImage Image(const QString& name)
{
    return QImage(QStringLiteral(":/Images/%1.png").arg(name)).convertToFormat(QImage::Format_ARGB32);
}

// Returns the label's current pixmap in the same format; a label with no pixmap gives a null
// image.
QImage Shown(const QLabel* label)
{
    return label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

// The path label's own background, drawn without its text: the style sheet's image, tiled from the corner.
bool BackgroundIs(KSqueezedTextLabel* label, const QImage& tile)
{
    // grab draws the label with its style-sheet background and any text. The label must be empty
    // for a match, which markActive arranges with ClearCurrentPath.
    const QImage grabbed = label->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // A label smaller than one tile cannot show the whole tile, so it counts as no match.
    if (grabbed.height() < tile.height() || grabbed.width() < tile.width())
        return false;
    // Compares one tile's height across the full label width, wrapping x by the tile width.
    // Example: with a 16-pixel-wide tile, grabbed column 20 is checked against tile column 4.
    for (int y = 0; y < tile.height(); ++y)
        for (int x = 0; x < grabbed.width(); ++x)
            if (grabbed.pixel(x, y) != tile.pixel(x % tile.width(), y))
                return false;
    return true;
}

} // namespace

class TestPanelHeader : public QObject
{
    Q_OBJECT

private slots:
    void construction();
    void initShowsButtonsOfPanelKind_data();
    void initShowsButtonsOfPanelKind();
    void currentPath();
    void longPathIsElided();
    void markActive_data();
    void markActive();
    void markActiveTwiceLooksTheSame();
    void pressEmitsGotFocusOnce_data();
    void pressEmitsGotFocusOnce();
    void focusEnteringHeaderEmitsGotFocus();
    void focusChangeIgnoredWhileWindowInactive();
    void languageChangeEmptiesToolButtonTexts();
};

// A bare header, without Init, starts inactive with an empty path. The path label's m_markedActive
// property starts false, and the style sheet selects on that property.
void TestPanelHeader::construction()
{
    PanelHeader header;
    QCOMPARE(header.objectName(), QStringLiteral("PanelHeader"));
    QCOMPARE(header.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QVERIFY(!header.IsMarkedActive());
    QVERIFY(header.GetCurrentPath().isEmpty());
    auto* path = header.findChild<KSqueezedTextLabel*>(QStringLiteral("m_pCurrentPathLabel"));
    QVERIFY(path);
    QVERIFY(path->text().isEmpty());
    QCOMPARE(path->property("m_markedActive"), QVariant(false));
    QVERIFY(header.styleSheet().contains(QStringLiteral("KSqueezedTextLabel[m_markedActive=\"true\"]")));
    QVERIFY(header.styleSheet().endsWith(QStringLiteral("QToolButton {border: none}")));
}

void TestPanelHeader::initShowsButtonsOfPanelKind_data()
{
    QTest::addColumn<bool>("isStorePanel");
    QTest::addColumn<int>("visibleButtons");
    // Host panels show all four go-to buttons, store panels only the first two.
    QTest::newRow("host") << false << 4;
    QTest::newRow("store") << true << 2;
}

void TestPanelHeader::initShowsButtonsOfPanelKind()
{
    QFETCH(bool, isStorePanel);
    QFETCH(int, visibleButtons);
    HeaderFixture fixture(isStorePanel);
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));

    for (int i = 0; i < 4; ++i) {
        QToolButton* button = fixture.Tool(i);
        QVERIFY(button);
        QCOMPARE(button->defaultAction(), fixture.actions[i]);
        QCOMPARE(button->isVisible(), i < visibleButtons);
    }
    // The two separator lines follow the same rule as the extra buttons, while the line named
    // "line" stays visible for both kinds.
    for (const char* name : {"m_pLine1", "m_pLine2"})
        QCOMPARE(fixture.header->findChild<QFrame*>(QString::fromLatin1(name))->isVisible(), !isStorePanel);
    QVERIFY(fixture.header->findChild<QFrame*>(QStringLiteral("line"))->isVisible());

    // A button only triggers the action it was given.
    QSignalSpy parent(fixture.actions[0], &QAction::triggered);
    QSignalSpy root(fixture.actions[1], &QAction::triggered);
    // Clicking the root button must fire only its own action, and a click must not mark the header
    // active.
    QTest::mouseClick(fixture.Tool(1), Qt::LeftButton);
    QCOMPARE(parent.count(), 0);
    QCOMPARE(root.count(), 1);
    QVERIFY(!fixture.header->IsMarkedActive());
}

// Refresh must keep the path set by SetCurrentPath, and ClearCurrentPath must empty both the query
// and the label.
void TestPanelHeader::currentPath()
{
    HeaderFixture fixture(false, QStringLiteral("/media/stick/Documents"));
    QCOMPARE(fixture.header->GetCurrentPath(), QStringLiteral("/media/stick/Documents"));
    QCOMPARE(fixture.PathLabel()->fullText(), QStringLiteral("/media/stick/Documents"));

    fixture.header->SetCurrentPath(QStringLiteral("/"));
    QCOMPARE(fixture.header->GetCurrentPath(), QStringLiteral("/"));
    fixture.header->Refresh();
    QCOMPARE(fixture.header->GetCurrentPath(), QStringLiteral("/"));

    fixture.header->ClearCurrentPath();
    QVERIFY(fixture.header->GetCurrentPath().isEmpty());
    QVERIFY(fixture.PathLabel()->text().isEmpty());
}

void TestPanelHeader::longPathIsElided()
{
    // Thirty repeated segments make the path far wider than the fixture's 500-pixel window, so it
    // must be elided.
    const QString path = QStringLiteral("/media/stick/")
        + QStringList(30, QStringLiteral("nested folder")).join(QLatin1Char('/')) + QStringLiteral("/last");
    HeaderFixture fixture(false, path);
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    KSqueezedTextLabel* label = fixture.PathLabel();
    QVERIFY(label->text() != path);
    QVERIFY(label->text().contains(QChar(0x2026)));
    QVERIFY(label->text().startsWith(QStringLiteral("/media")));
    QVERIFY(label->text().endsWith(QStringLiteral("last")));
    // The tool tip carries the full path while the label shows a shortened one.
    QCOMPARE(label->toolTip(), path);
    // The query gives the whole path, not what fits on screen.
    QCOMPARE(fixture.header->GetCurrentPath(), path);

    // Wide enough again: shown whole, no tool tip.
    fixture.header->SetCurrentPath(QStringLiteral("/media/stick"));
    QCOMPARE(label->text(), QStringLiteral("/media/stick"));
    QVERIFY(label->toolTip().isEmpty());
}

void TestPanelHeader::markActive_data()
{
    QTest::addColumn<bool>("isStorePanel");
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("kindImage");
    QTest::addColumn<QString>("endImage");
    QTest::addColumn<QString>("pathImage");

    // Each row gives the resource images expected in the kind label, in the end label and as the
    // path label's background. Only the kind image depends on the panel kind.
    QTest::newRow("host active") << false << true << "FileSystemActiveImage"
                                 << "PanelHeaderActiveImage"
                                 << "CurrentPathActiveImage";
    QTest::newRow("host inactive") << false << false << "FileSystemInactiveImage"
                                   << "PanelHeaderInactiveImage"
                                   << "CurrentPathInactiveImage";
    QTest::newRow("store active") << true << true << "EncryptedFileSystemActiveImage"
                                  << "PanelHeaderActiveImage"
                                  << "CurrentPathActiveImage";
    QTest::newRow("store inactive") << true << false << "EncryptedFileSystemInactiveImage"
                                    << "PanelHeaderInactiveImage"
                                    << "CurrentPathInactiveImage";
}

void TestPanelHeader::markActive()
{
    QFETCH(bool, isStorePanel);
    QFETCH(bool, active);
    QFETCH(QString, kindImage);
    QFETCH(QString, endImage);
    QFETCH(QString, pathImage);

    HeaderFixture fixture(isStorePanel);
    // Clears the path, so the grabbed path label shows its background alone, as BackgroundIs
    // requires.
    fixture.header->ClearCurrentPath();
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    // Init leaves the header inactive.
    QVERIFY(!fixture.header->IsMarkedActive());

    // Go to the other state first so that the change itself is what is checked.
    fixture.header->MarkActive(!active);
    fixture.header->MarkActive(active);
    QCOMPARE(fixture.header->IsMarkedActive(), active);
    QCOMPARE(fixture.PathLabel()->property("m_markedActive"), QVariant(active));
    QCOMPARE(Shown(fixture.KindLabel()), Image(kindImage));
    QCOMPARE(Shown(fixture.EndLabel()), Image(endImage));
    QVERIFY(BackgroundIs(fixture.PathLabel(), Image(pathImage)));
    const QString otherPath
        = active ? QStringLiteral("CurrentPathInactiveImage") : QStringLiteral("CurrentPathActiveImage");
    // Also checks that the other state's background does not match, so two identical test images
    // could not make this pass.
    QVERIFY(!BackgroundIs(fixture.PathLabel(), Image(otherPath)));
}

// Marking active a second time must render exactly as the first did, and marking inactive must
// change the rendering.
void TestPanelHeader::markActiveTwiceLooksTheSame()
{
    HeaderFixture fixture(true, QStringLiteral("Encrypted/Reports"));
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    fixture.header->MarkActive(true);
    const QImage once = fixture.header->grab().toImage();
    fixture.header->MarkActive(true);
    QVERIFY(fixture.header->IsMarkedActive());
    QCOMPARE(fixture.header->grab().toImage(), once);
    fixture.header->MarkActive(false);
    QVERIFY(fixture.header->grab().toImage() != once);
}

void TestPanelHeader::pressEmitsGotFocusOnce_data()
{
    QTest::addColumn<QString>("target");
    // Covers labels as well as tool buttons, so GotFocus must come from presses on both kinds of
    // child.
    QTest::newRow("path label") << "m_pCurrentPathLabel";
    QTest::newRow("panel image") << "m_pFileSystemLabel";
    QTest::newRow("parent button") << "m_pGoToParentDirectoryToolButton";
    QTest::newRow("desktop button") << "m_pGoToDesktopDirectoryToolButton";
}

// With focus outside, each full click must raise GotFocus exactly once, giving 1 after the first
// click and 2 after the second.
void TestPanelHeader::pressEmitsGotFocusOnce()
{
    QFETCH(QString, target);
    HeaderFixture fixture(false);
    QVERIFY(fixture.ShowActive());
    fixture.outside->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), fixture.outside);
    auto* widget = fixture.header->findChild<QWidget*>(target);
    QVERIFY(widget);

    QSignalSpy gotFocus(fixture.header, SIGNAL(GotFocus()));
    QTest::mousePress(widget, Qt::LeftButton);
    QTest::mouseRelease(widget, Qt::LeftButton);
    QCOMPARE(gotFocus.count(), 1);
    QTest::mouseClick(widget, Qt::LeftButton);
    QCOMPARE(gotFocus.count(), 2);
}

// GotFocus fires when focus enters the header from outside. It fires again after focus leaves and
// comes back.
void TestPanelHeader::focusEnteringHeaderEmitsGotFocus()
{
    HeaderFixture fixture(false);
    QVERIFY(fixture.ShowActive());
    fixture.outside->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), fixture.outside);
    QSignalSpy gotFocus(fixture.header, SIGNAL(GotFocus()));

    fixture.Tool(0)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), fixture.Tool(0));
    QCOMPARE(gotFocus.count(), 1);

    // Moving inside the header is no new entry.
    fixture.Tool(2)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), fixture.Tool(2));
    QCOMPARE(gotFocus.count(), 1);

    fixture.outside->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), fixture.outside);
    QCOMPARE(gotFocus.count(), 1);
    fixture.Tool(1)->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), fixture.Tool(1));
    QCOMPARE(gotFocus.count(), 2);
}

// Calls the OnFocusChanged slot directly with chosen old and new widgets, covering transitions
// that real focus moves make hard to produce.
void TestPanelHeader::focusChangeIgnoredWhileWindowInactive()
{
    HeaderFixture fixture(false);
    QVERIFY(fixture.ShowActive());
    QWidget other;
    other.resize(100, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QVERIFY(!fixture.window.isActiveWindow());

    QSignalSpy gotFocus(fixture.header, SIGNAL(GotFocus()));
    // What the application reports when focus moves inside a window that is not the active one.
    QVERIFY(QMetaObject::invokeMethod(fixture.header, "OnFocusChanged", Q_ARG(QWidget*, fixture.outside),
                                      Q_ARG(QWidget*, fixture.Tool(0))));
    QCOMPARE(gotFocus.count(), 0);

    // The same change in the active window counts; so does focus arriving from nowhere.
    fixture.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&fixture.window));
    // Drops any emissions caused by the activation itself, so only the four calls below are
    // counted.
    gotFocus.clear();
    QVERIFY(QMetaObject::invokeMethod(fixture.header, "OnFocusChanged", Q_ARG(QWidget*, fixture.outside),
                                      Q_ARG(QWidget*, fixture.Tool(0))));
    QVERIFY(QMetaObject::invokeMethod(fixture.header, "OnFocusChanged", Q_ARG(QWidget*, nullptr),
                                      Q_ARG(QWidget*, fixture.header)));
    QVERIFY(QMetaObject::invokeMethod(fixture.header, "OnFocusChanged", Q_ARG(QWidget*, fixture.Tool(0)),
                                      Q_ARG(QWidget*, fixture.Tool(1))));
    QVERIFY(QMetaObject::invokeMethod(fixture.header, "OnFocusChanged", Q_ARG(QWidget*, fixture.Tool(0)),
                                      Q_ARG(QWidget*, nullptr)));
    // Outside to Tool(0) and nothing to the header both count. Tool(0) to Tool(1) stays inside the
    // header, and Tool(0) to nothing leaves it, giving 2.
    QCOMPARE(gotFocus.count(), 2);
}

// After a language change the tool buttons show no text, while their default actions remain and
// the window title takes the marked translation.
void TestPanelHeader::languageChangeEmptiesToolButtonTexts()
{
    HeaderFixture fixture(false);
    // The title is checked untranslated first, so the later change proves the header retranslated.
    QCOMPARE(fixture.header->windowTitle(), QStringLiteral("Panel Header"));
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // The change reaches the header through the event queue.
    QTRY_COMPARE(fixture.header->windowTitle(), QStringLiteral("[PanelHeader]Panel Header"));
    for (int i = 0; i < 4; ++i) {
        QVERIFY(fixture.Tool(i)->text().isEmpty());
        QCOMPARE(fixture.Tool(i)->defaultAction(), fixture.actions[i]);
    }
    // The path is the panel's, not a form text.
    QCOMPARE(fixture.header->GetCurrentPath(), QStringLiteral("/home/user"));
    // Removing the translator must succeed, which also shows it was still installed after the
    // checks.
    QVERIFY(QCoreApplication::removeTranslator(&translator));
}

QTEST_MAIN(TestPanelHeader)
#include "TestPanelHeader.moc"
