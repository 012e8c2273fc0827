/*
 * Checks the containment predicates IsSameOrInside and IsStrictlyInside and the trimmer
 * WithoutTrailingSeparator. Each row is fed both as a QString and as a UTF-8 std::string_view, so
 * both overloads must give the same answer. The rows expect whole-component, case-sensitive
 * matching that ignores trailing separators.
 */
#include "util/Paths.h"

#include <QTest>

using namespace vora::util;

class TestPaths : public QObject
{
    Q_OBJECT

private slots:
    void inside_data();
    void inside();
    void withoutTrailingSeparator_data();
    void withoutTrailingSeparator();
};

void TestPaths::inside_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("sameOrInside");
    QTest::addColumn<bool>("strictlyInside");

    QTest::newRow("same") << "/media/stick"
                          << "/media/stick" << true << false;
    // Trailing separators on either side are ignored: "/media/stick/" matches "/media/stick//".
    QTest::newRow("same, trailing separators") << "/media/stick/"
                                               << "/media/stick//" << true << false;
    QTest::newRow("below") << "/media/stick/a/b"
                           << "/media/stick" << true << true;
    QTest::newRow("below, folder with separator") << "/media/stick/a"
                                                  << "/media/stick/" << true << true;
    // Containment is by whole components, so a shared text prefix such as stick2 is not inside
    // stick.
    QTest::newRow("sibling sharing the prefix") << "/media/stick2"
                                                << "/media/stick" << false << false;
    QTest::newRow("sibling below") << "/media/stick2/a"
                                   << "/media/stick" << false << false;
    QTest::newRow("parent") << "/media"
                            << "/media/stick" << false << false;
    // "/" holds every absolute path, yet "/" itself is only the same, not strictly inside.
    QTest::newRow("root holds all") << "/media"
                                    << "/" << true << true;
    QTest::newRow("root itself") << "/"
                                 << "/" << true << false;
    // An empty folder matches no path.
    QTest::newRow("empty folder") << "/media"
                                  << "" << false << false;
    // Case is significant in the comparison.
    QTest::newRow("case differs") << "/Media/Stick/a"
                                  << "/media/stick" << false << false;
    QTest::newRow("non-ASCII") << QString::fromUtf8("/média/clé/x") << QString::fromUtf8("/média/clé") << true << true;
}

void TestPaths::inside()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QFETCH(bool, sameOrInside);
    QFETCH(bool, strictlyInside);
    QCOMPARE(IsSameOrInside(path, folder), sameOrInside);
    QCOMPARE(IsStrictlyInside(path, folder), strictlyInside);
    // The string_view overloads get the same rows as UTF-8 bytes, so the non-ASCII row checks the
    // byte-wise comparison as well.
    const QByteArray narrowPath = path.toUtf8();
    const QByteArray narrowFolder = folder.toUtf8();
    const std::string_view p(narrowPath.constData(), narrowPath.size());
    const std::string_view f(narrowFolder.constData(), narrowFolder.size());
    QCOMPARE(IsSameOrInside(p, f), sameOrInside);
    QCOMPARE(IsStrictlyInside(p, f), strictlyInside);
}

void TestPaths::withoutTrailingSeparator_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "/a/b"
                          << "/a/b";
    QTest::newRow("one") << "/a/b/"
                         << "/a/b";
    QTest::newRow("several") << "/a/b///"
                             << "/a/b";
    // Root keeps one separator, even when written three times; an empty path stays empty.
    QTest::newRow("root") << "/"
                          << "/";
    QTest::newRow("root repeated") << "///"
                                   << "/";
    QTest::newRow("empty") << ""
                           << "";
}

void TestPaths::withoutTrailingSeparator()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(WithoutTrailingSeparator(path), expected);
    const QByteArray narrow = path.toUtf8();
    // The result is a view into narrow, taken once for its data and once for its size, then
    // compared as bytes with the UTF-8 form of expected.
    QCOMPARE(QByteArray(WithoutTrailingSeparator(std::string_view(narrow.constData(), narrow.size())).data(),
                        int(WithoutTrailingSeparator(std::string_view(narrow.constData(), narrow.size())).size())),
             expected.toUtf8());
}

// Runs the slots without creating any application object.
QTEST_APPLESS_MAIN(TestPaths)
#include "TestPaths.moc"
