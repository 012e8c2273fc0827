/*
 * Checks the MessageBox helpers that show a styled box and return the pressed button, its two
 * constructors, its icon lookup and the shared-context Translate function. Each test constructs a
 * BoxAnswerer with the button it should press, runs the helper, and then compares the returned
 * code with what the answerer recorded in its `seen` list: title, text, buttons, parent, default
 * button and icon pixmap. The SharedTextTranslator is installed only in the last test, so the
 * other tests see untranslated English texts.
 */
#include "app/MessageBox.h"
#include "app/Translate.h"

#include "support/BoxAnswerer.h"

#include <QTest>
#include <QTranslator>

#include <functional>

using vora::vaultora::MessageBox;

namespace {

// A translator for the shared context only, so that a text translated in another context stays English.
class SharedTextTranslator : public QTranslator
{
public:
    // Only the pair of context "MainPrj" and source "Error" gets a translation; any other pair
    // returns an empty QString, which QCoreApplication treats as untranslated, so the caller gets
    // the source text back.
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (qstrcmp(context, "MainPrj") == 0 && qstrcmp(sourceText, "Error") == 0)
            return QStringLiteral("Fehler");
        return QString();
    }
    // QCoreApplication::installTranslator reports failure for an empty translator, so without this
    // override the QVERIFY in translateUsesSharedContext would fail even though translate() works.
    bool isEmpty() const override { return false; }
};

using ShowFunction = std::function<int(QWidget*, const QString&, const QString&, QMessageBox::StandardButtons,
                                       QMessageBox::StandardButton)>;

} // namespace

// Registering the std::function type lets QTest::addColumn and QFETCH store and return a show
// helper as a column of test data.
Q_DECLARE_METATYPE(ShowFunction)

class TestMessageBox : public QObject
{
    Q_OBJECT

private slots:
    void showReturnsPressedButton_data();
    void showReturnsPressedButton();
    void escapeOnQuestionIsNo();
    void enterAnswersTheDefault_data();
    void enterAnswersTheDefault();
    void constructorsAreStyledBoxes();
    void translateUsesSharedContext();
};

// Each row pairs a show helper with its expected icon kind, the buttons offered, the default
// passed in and the button the answerer presses; "question no" passes NoButton as the default and
// expects No back.
void TestMessageBox::showReturnsPressedButton_data()
{
    QTest::addColumn<ShowFunction>("show");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("defaultButton");
    QTest::addColumn<int>("answer");

    QTest::newRow("warning") << ShowFunction(MessageBox::ShowWarning) << int(QMessageBox::Warning)
                             << int(QMessageBox::Ok) << int(QMessageBox::NoButton) << int(QMessageBox::Ok);
    QTest::newRow("critical") << ShowFunction(MessageBox::ShowCritical) << int(QMessageBox::Critical)
                              << int(QMessageBox::Ok) << int(QMessageBox::Ok) << int(QMessageBox::Ok);
    QTest::newRow("information") << ShowFunction(MessageBox::ShowInformation) << int(QMessageBox::Information)
                                 << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
                                 << int(QMessageBox::Yes);
    QTest::newRow("question yes") << ShowFunction(MessageBox::ShowQuestion) << int(QMessageBox::Question)
                                  << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes)
                                  << int(QMessageBox::Yes);
    QTest::newRow("question no") << ShowFunction(MessageBox::ShowQuestion) << int(QMessageBox::Question)
                                 << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::NoButton)
                                 << int(QMessageBox::No);
}

// Beyond the returned code, the helper must pass title, text, buttons and parent through unchanged
// and open exactly one box per call.
void TestMessageBox::showReturnsPressedButton()
{
    QFETCH(ShowFunction, show);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, defaultButton);
    QFETCH(int, answer);

    QWidget parent;
    BoxAnswerer answerer {QMessageBox::StandardButton(answer)};
    const int result = show(&parent, QStringLiteral("Attention!"), QStringLiteral("Copy 3 item(s) to /x"),
                            QMessageBox::StandardButtons(buttons), QMessageBox::StandardButton(defaultButton));
    QCOMPARE(result, answer);
    QCOMPARE(answerer.seen.size(), 1);
    const SeenBox& box = answerer.seen.first();
    QCOMPARE(box.title, QStringLiteral("Attention!"));
    QCOMPARE(box.text, QStringLiteral("Copy 3 item(s) to /x"));
    QCOMPARE(box.buttons, QMessageBox::StandardButtons(buttons));
    QCOMPARE(box.parent, &parent);
    // The kind's image replaces the standard icon (the icon is then reported as NoIcon).
    QVERIFY(box.hasIconPixmap);
    // The kind's resource path must load a real pixmap, so a missing or misspelled resource makes
    // this row fail.
    QCOMPARE(QPixmap(MessageBox::IconResource(QMessageBox::Icon(icon))).isNull(), false);
    // With NoButton the box chooses its own default, so the default is compared only when a row
    // names one.
    if (defaultButton != QMessageBox::NoButton)
        QCOMPARE(int(box.defaultButton), defaultButton);
}

void TestMessageBox::escapeOnQuestionIsNo()
{
    // With NoButton and Action::Escape the answerer presses Escape instead of a button, so the
    // result depends only on how the box handles Escape: a Yes/No question gives No even though
    // Yes is its default.
    BoxAnswerer answerer(QMessageBox::NoButton, BoxAnswerer::Action::Escape);
    QCOMPARE(MessageBox::ShowQuestion(nullptr, QStringLiteral("Attention!"), QStringLiteral("Delete?"),
                                      QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes),
             int(QMessageBox::No));
}

void TestMessageBox::enterAnswersTheDefault_data()
{
    QTest::addColumn<int>("defaultButton");
    // Both defaults are tried, so Return cannot be mapped to one fixed button and still pass.
    QTest::newRow("no") << int(QMessageBox::No);
    QTest::newRow("yes") << int(QMessageBox::Yes);
}

void TestMessageBox::enterAnswersTheDefault()
{
    QFETCH(int, defaultButton);
    // A question whose Yes destroys data passes No: Enter, pressed without reading, must keep the data.
    BoxAnswerer answerer(QMessageBox::NoButton);
    // The key goes to the focused widget when there is one, as a real key press would; otherwise
    // it goes to the box itself.
    answerer.onBox
        = [](QMessageBox* box) { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return); };
    // The result must equal the default in each row, proving that Return presses whichever button
    // was passed as default.
    QCOMPARE(MessageBox::ShowWarning(nullptr, QStringLiteral("Attention!"), QStringLiteral("Erase everything?"),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::StandardButton(defaultButton)),
             defaultButton);
}

void TestMessageBox::constructorsAreStyledBoxes()
{
    MessageBox plain(nullptr);
    // The class name reported by the meta-object must be MessageBox's own, not QMessageBox's.
    QCOMPARE(QString(plain.metaObject()->className()), QStringLiteral("vora::vaultora::MessageBox"));
    MessageBox full(QMessageBox::Critical, QStringLiteral("Error"), QStringLiteral("text"), QMessageBox::Ok);
    QCOMPARE(full.icon(), QMessageBox::Critical);
    QCOMPARE(full.windowTitle(), QStringLiteral("Error"));
    // The full constructor keeps the icon and title it is given and sets the fixed-size hint;
    // IconResource gives an empty string for NoIcon, as there is no image for that kind.
    QVERIFY(full.windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint));
    QCOMPARE(MessageBox::IconResource(QMessageBox::NoIcon), QString());
}

void TestMessageBox::translateUsesSharedContext()
{
    SharedTextTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // "Fehler" can only come from the "MainPrj" context, so this shows that Translate looks texts
    // up in that shared context.
    QCOMPARE(vora::vaultora::Translate("Error"), QStringLiteral("Fehler"));
    QCOMPARE(vora::vaultora::Translate("Attention!"), QStringLiteral("Attention!"));
    // The same source text in another context stays English, so the translation is bound to the
    // context and not to the text alone.
    QCOMPARE(QCoreApplication::translate("Other", "Error"), QStringLiteral("Error"));
    QCoreApplication::removeTranslator(&translator);
    // Once the translator is removed, Translate falls back to the English source text.
    QCOMPARE(vora::vaultora::Translate("Error"), QStringLiteral("Error"));
}

QTEST_MAIN(TestMessageBox)
#include "TestMessageBox.moc"
