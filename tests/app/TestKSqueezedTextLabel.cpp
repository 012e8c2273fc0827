/*
 * Qt Test cases for KSqueezedTextLabel, checking that it shows its text elided to the label's
 * width while fullText() keeps the whole text and the tooltip holds that text only while something
 * is elided. Most cases size the label before setText and read text() at once. The cases that
 * resize after setting text show the label and let events run before checking what is shown. The
 * remaining cases check defaults, elide modes, size hints, the Pressed signal and alignment.
 */
#include "app/KSqueezedTextLabel.h"

#include <QScreen>
#include <QSignalSpy>
#include <QTest>

class TestKSqueezedTextLabel : public QObject
{
    Q_OBJECT

private:
    static QString LongText()
    {
        // A path prefix followed by 200 'x' characters is wider than any width used here (100 to
        // 200 px), so it is always elided. The checks on the elided result rely on its fixed start
        // "/media/usb" and its run of x at the end.
        return QStringLiteral("/media/usb/a/very/long/path/that/cannot/fit/anywhere/") + QString(200, QLatin1Char('x'));
    }

private slots:
    void fitsShowsWholeText();
    void elidesOnlyWideLines();
    void resizeElidesAndRestores();
    void clearKeepsToolTip();
    void elideModeAppliesAtOnce_data();
    void elideModeAppliesAtOnce();
    void sizeHintCappedByScreen();
    void minimumSizeHintShrinks();
    void pressEmitsOnce();
    void alignmentKeepsFullText();
    void defaults();
};

void TestKSqueezedTextLabel::defaults()
{
    KSqueezedTextLabel label;
    QCOMPARE(label.textElideMode(), Qt::ElideMiddle);
    // Reading the mode through property() also checks that it is exposed as a Qt property, not
    // only as a getter.
    QCOMPARE(label.property("textElideMode").value<Qt::TextElideMode>(), Qt::ElideMiddle);
    QCOMPARE(label.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QCOMPARE(label.sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    QCOMPARE(QString(label.metaObject()->className()), QStringLiteral("KSqueezedTextLabel"));
}

void TestKSqueezedTextLabel::fitsShowsWholeText()
{
    KSqueezedTextLabel label;
    label.resize(400, 20);
    label.setText(QStringLiteral("short"));
    QCOMPARE(label.text(), QStringLiteral("short"));
    QCOMPARE(label.fullText(), QStringLiteral("short"));
    // Nothing was elided, so no tooltip is set.
    QVERIFY(label.toolTip().isEmpty());
}

void TestKSqueezedTextLabel::elidesOnlyWideLines()
{
    KSqueezedTextLabel label;
    label.resize(200, 40);
    const QString text = QStringLiteral("first\n") + LongText();
    label.setText(text);
    // Elision works line by line: "first" fits in 200 px and stays whole, and only the long second
    // line gets an ellipsis (U+2026).
    const QStringList shown = label.text().split(QLatin1Char('\n'));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0), QStringLiteral("first"));
    QVERIFY(shown.at(1) != LongText());
    QVERIFY(shown.at(1).contains(QChar(0x2026)));
    QVERIFY(label.fontMetrics().horizontalAdvance(shown.at(1)) <= 200);
    QCOMPARE(label.toolTip(), text);
    QCOMPARE(label.fullText(), text);
}

void TestKSqueezedTextLabel::resizeElidesAndRestores()
{
    KSqueezedTextLabel label;
    const QString text = QStringLiteral("some/medium/length/path.txt");
    // The width is measured with the label's own font, so +10 leaves room for the whole text and
    // half the width forces elision.
    const int needed = label.fontMetrics().horizontalAdvance(text);
    label.resize(needed + 10, 20);
    label.setText(text);
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    QCOMPARE(label.text(), text);

    label.resize(needed / 2, 20);
    // qWait(0) runs pending events so the resize is handled before text() is read.
    QTest::qWait(0);
    QVERIFY(label.text() != text);
    QCOMPARE(label.toolTip(), text);

    label.resize(needed + 10, 20);
    QTest::qWait(0);
    QCOMPARE(label.text(), text);
    QVERIFY(label.toolTip().isEmpty());
}

void TestKSqueezedTextLabel::clearKeepsToolTip()
{
    KSqueezedTextLabel label;
    label.resize(100, 20);
    label.setText(LongText());
    QCOMPARE(label.toolTip(), LongText());
    // clear() empties the shown and full text but leaves the tooltip from the last elided text.
    // Only the next setText, with text that fits, empties it.
    label.clear();
    QVERIFY(label.text().isEmpty());
    QVERIFY(label.fullText().isEmpty());
    QCOMPARE(label.toolTip(), LongText());
    label.setText(QStringLiteral("a"));
    QVERIFY(label.toolTip().isEmpty());
}

void TestKSqueezedTextLabel::elideModeAppliesAtOnce_data()
{
    // Which ends of the text the shown text keeps.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("keepsStart");
    QTest::addColumn<bool>("keepsEnd");
    QTest::newRow("right") << int(Qt::ElideRight) << true << false;
    QTest::newRow("left") << int(Qt::ElideLeft) << false << true;
    QTest::newRow("middle") << int(Qt::ElideMiddle) << true << true;
}

void TestKSqueezedTextLabel::elideModeAppliesAtOnce()
{
    QFETCH(int, mode);
    QFETCH(bool, keepsStart);
    QFETCH(bool, keepsEnd);
    KSqueezedTextLabel label;
    label.resize(150, 20);
    label.setText(LongText());
    // Set the other way first, so that the mode under test must change the shown text without a resize.
    label.setTextElideMode(mode == Qt::ElideLeft ? Qt::ElideRight : Qt::ElideLeft);
    const QString before = label.text();
    label.setTextElideMode(Qt::TextElideMode(mode));
    const QString shown = label.text();
    QVERIFY(shown != before);
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY(label.fontMetrics().horizontalAdvance(shown) <= 150);
    // From the data rows: right elision keeps the start, left keeps the end, and middle keeps
    // both.
    QCOMPARE(shown.startsWith(QStringLiteral("/media/usb")), keepsStart);
    QCOMPARE(shown.endsWith(QStringLiteral("xxxx")), keepsEnd);
    QCOMPARE(label.fullText(), LongText());
}

void TestKSqueezedTextLabel::sizeHintCappedByScreen()
{
    KSqueezedTextLabel label;
    QVERIFY(label.screen());
    // The size hint is capped at three quarters of the screen width. On a 1920 px screen the cap
    // is 1440, far less than 2000 'W' characters need, so the hint equals the cap. Short text gets
    // its exact advance.
    const int cap = label.screen()->geometry().width() * 3 / 4;
    label.setText(QString(2000, QLatin1Char('W')));
    QCOMPARE(label.sizeHint().width(), cap);

    label.setText(QStringLiteral("abc"));
    QCOMPARE(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(QStringLiteral("abc")));
}

void TestKSqueezedTextLabel::minimumSizeHintShrinks()
{
    KSqueezedTextLabel label(LongText());
    // A minimum width of -1 lets layouts shrink the label below its text width, while the height
    // stays positive.
    QCOMPARE(label.minimumSizeHint().width(), -1);
    QVERIFY(label.minimumSizeHint().height() > 0);
}

void TestKSqueezedTextLabel::pressEmitsOnce()
{
    KSqueezedTextLabel label(QStringLiteral("path"));
    label.resize(100, 20);
    QSignalSpy pressed(&label, &KSqueezedTextLabel::Pressed);
    // Pressed fires on press, not on release, and for any button. The count goes to 1 on the left
    // press, stays there on release, and reaches 2 on the right press.
    QTest::mousePress(&label, Qt::LeftButton);
    QCOMPARE(pressed.count(), 1);
    QTest::mouseRelease(&label, Qt::LeftButton);
    QTest::mousePress(&label, Qt::RightButton);
    QCOMPARE(pressed.count(), 2);
}

void TestKSqueezedTextLabel::alignmentKeepsFullText()
{
    KSqueezedTextLabel label;
    label.resize(100, 20);
    label.setText(LongText());
    const QString elided = label.text();
    label.setAlignment(Qt::AlignRight);
    QCOMPARE(label.alignment(), Qt::Alignment(Qt::AlignRight));
    // Still shown elided, and the whole text comes back once there is room for it.
    QCOMPARE(label.text(), elided);
    QCOMPARE(label.toolTip(), LongText());
    label.show();
    QVERIFY(QTest::qWaitForWindowExposed(&label));
    label.resize(label.fontMetrics().horizontalAdvance(LongText()) + 20, 20);
    // QTRY_COMPARE polls because the widened size reaches the label only through event processing
    // after the shown window is resized.
    QTRY_COMPARE(label.text(), LongText());
    QVERIFY(label.toolTip().isEmpty());
}

QTEST_MAIN(TestKSqueezedTextLabel)
#include "TestKSqueezedTextLabel.moc"
