// The store model's order of rows and its drag payload and drops, on a real temporary store.
#include "RecordingCommands.h"

#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/EncryptedFileSystemModel.h"
#include "browser/NaturalCompare.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "support/BoxAnswerer.h"
#include "support/TempStore.h"

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>

#include <cwchar>
#include <memory>

using namespace vora::vaultora;
using vora::test::TempStore;

namespace {

// Converts a QString to the wide string that the store functions take as C strings through
// c_str().
std::wstring W(const QString& s)
{
    return s.toStdWString();
}

// Makes one local-file URL per path, in the order given. An empty list gives an empty list.
QList<QUrl> Urls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

} // namespace

// Each test gets a fresh store and a fresh path map from init(), and cleanup() drops the store.
// Helpers build items through the store functions and then start a model over them. Drop tests
// also watch the run's temporary folder, which initTestCase redirects.
class TestEncryptedFileSystemModelDragDrop : public QObject
{
    Q_OBJECT

private:
    // Made anew in init() for every test and data row, and reset in cleanup(), so no items carry
    // over between rows.
    std::unique_ptr<TempStore> m_store;
    // Keyed by display name only, so two items with the same name in different folders would
    // overwrite each other. Every test here uses unique names.
    QMap<QString, QString> m_paths; // display name -> on-disk path
    // The temporary folder of the whole run, so that what a drop leaves behind there can be seen.
    QTemporaryDir m_tmp;

    QString Root() const { return m_store->Root(); }

    // Writes the content as a host file under src/ and adds it to the given store folder. The
    // record holds the display name. The store path is built from the returned id and registered
    // under the name. Returns an empty string on failure, which callers check with isEmpty().
    QString AddFile(const QString& folder, const QString& name, const QByteArray& content)
    {
        const QString source = m_store->WriteHostFile(QStringLiteral("src/") + name, content);
        // The record is value-initialized, so every byte after the copied name is zero, and the
        // name ends with those zeros.
        FileInfoRecord record {};
        const std::wstring wide = W(name);
        std::wmemcpy(record.name, wide.data(), wide.size());
        std::uint32_t id = 0;
        // A failed result leaves m_paths untouched, so later lookups by this name find nothing.
        if (FAILED(AddFileToStore(W(source).c_str(), W(folder).c_str(), &record, &id, nullptr, nullptr, false)))
            return QString();
        // The store path is the folder plus the numeric id, not the display name: folder "/r" with
        // id 7 gives "/r/7".
        const QString path = folder + QLatin1Char('/') + QString::number(id);
        m_paths[name] = path;
        return path;
    }

    // Creates a store folder and records the path the store reports for it under the display name.
    // Returns an empty string on failure.
    QString AddFolder(const QString& parent, const QString& name)
    {
        std::wstring path;
        FolderManifestItem item;
        if (FAILED(MakeStoreDirectory(W(parent).c_str(), W(name).c_str(), path, item)))
            return QString();
        m_paths[name] = QString::fromStdWString(path);
        return m_paths[name];
    }

    // Items given as "name" (a file of 1 byte), "name:size" (a file of that size) or "name/" (a folder).
    bool AddItems(const QStringList& items)
    {
        // Every item is created at the store's root. The first failure stops the loop and returns
        // false, leaving the earlier items in place.
        for (const QString& item : items) {
            // A trailing slash marks a folder: "b/" becomes folder "b".
            if (item.endsWith(QLatin1Char('/'))) {
                if (AddFolder(Root(), item.chopped(1)).isEmpty())
                    return false;
                continue;
            }
            // "big:3000" gives the name "big" and 3000 bytes, and a plain "a" gives 1 byte. A size
            // that is not a number converts to 0.
            const qsizetype colon = item.indexOf(QLatin1Char(':'));
            const QString name = colon < 0 ? item : item.left(colon);
            const int size = colon < 0 ? 1 : item.mid(colon + 1).toInt();
            if (AddFile(Root(), name, QByteArray(size, 'x')).isEmpty())
                return false;
        }
        return true;
    }

    // Reads the DisplayFileNameRole of column 0 for each direct child of the parent. It sees only
    // rows already fetched, so callers must fetchMore a folder first.
    static QStringList RowNames(const QAbstractItemModel& model, const QModelIndex& parent = {})
    {
        QStringList names;
        for (int row = 0; row < model.rowCount(parent); ++row)
            names << model.index(row, 0, parent).data(VirtualFileSystemModel::DisplayFileNameRole).toString();
        return names;
    }

    // Returns the first direct child of the parent whose display name matches, or an invalid index
    // when none does. It does not search deeper levels.
    static QModelIndex Row(const QAbstractItemModel& model, const QString& name, const QModelIndex& parent = {})
    {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (index.data(VirtualFileSystemModel::DisplayFileNameRole).toString() == name)
                return index;
        }
        return {};
    }

    // Starts a model the way the tests expect. The root is set, the optional fatal tester is
    // attached, and then the top level is fetched, so the tester sees the first load and
    // Row/RowNames can read rows at once.
    struct Started
    {
        std::unique_ptr<EncryptedFileSystemModel> model = std::make_unique<EncryptedFileSystemModel>();
        std::unique_ptr<QAbstractItemModelTester> tester;
        explicit Started(bool withTester = false)
        {
            model->setRootPath(QStringLiteral("/"));
            if (withTester)
                tester = std::make_unique<QAbstractItemModelTester>(
                    model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
            // Without this fetch the top level has not been loaded, and tests would read rows that
            // are not there yet.
            model->fetchMore(QModelIndex());
        }
    };

    // The store of the drop cases:
    //   Docs/  a.txt "alpha", Sub/ b.txt "beta"
    //   top.txt "top"
    void BuildDropStore()
    {
        // QVERIFY here returns only from this helper. The failure is still recorded for the
        // calling test.
        const QString docs = AddFolder(Root(), QStringLiteral("Docs"));
        QVERIFY(!docs.isEmpty());
        QVERIFY(!AddFile(docs, QStringLiteral("a.txt"), "alpha").isEmpty());
        const QString sub = AddFolder(docs, QStringLiteral("Sub"));
        QVERIFY(!sub.isEmpty());
        QVERIFY(!AddFile(sub, QStringLiteral("b.txt"), "beta").isEmpty());
        QVERIFY(!AddFile(Root(), QStringLiteral("top.txt"), "top").isEmpty());
    }

private slots:
    // Points TMPDIR at the run's own temporary folder before any test runs. The QCOMPARE confirms
    // that QDir::tempPath now follows it, so drops() can check that no folder is left behind
    // there.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        QCOMPARE(QDir::tempPath(), m_tmp.path());
    }

    // A new store per test and per data row keeps sorting and drop cases independent. The name map
    // is cleared with it, because old paths belong to the discarded store.
    void init()
    {
        m_store = std::make_unique<TempStore>();
        QVERIFY(m_store->IsValid());
        m_paths.clear();
    }

    void cleanup() { m_store.reset(); }

    // Each row gives an expected sign only. naturalCompare also checks the swapped pair for the
    // opposite sign.
    void naturalCompare_data()
    {
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("expected");
        QTest::newRow("numbers, not digits") << "file2"
                                             << "file10" << -1;
        QTest::newRow("longer run is larger") << "a100"
                                              << "a99" << 1;
        QTest::newRow("same length, first different digit") << "v123"
                                                            << "v132" << -1;
        // The leading zeros are skipped, so 2 is compared with 1, giving 1.
        QTest::newRow("leading zeros ignored") << "x002"
                                               << "x1" << 1;
        QTest::newRow("leading zeros, longer") << "x002"
                                               << "x010" << -1;
        // The numeric values are equal (2 and 2), so the extra zero decides, and "n02" comes
        // first.
        QTest::newRow("zeros only differ at the end") << "n02"
                                                      << "n2" << -1;
        QTest::newRow("case ignored") << "apple"
                                      << "Banana" << -1;
        QTest::newRow("case only: equal when case is ignored") << "Apple"
                                                               << "apple" << 0;
        // With the space skipped, 2 is compared with 1, so "b 2" is larger.
        QTest::newRow("white space skipped") << "b 2"
                                             << "b1" << 1;
        // The values are equal without the space, so the plain order decides: a space (0x20) is
        // below '1' (0x31), giving -1.
        QTest::newRow("white space only, plain order decides") << "a 1"
                                                               << "a1" << -1;
        QTest::newRow("prefix first") << "file"
                                      << "file1" << -1;
        QTest::newRow("equal") << "same"
                               << "same" << 0;
        QTest::newRow("non-ASCII letter with its base letter") << QString::fromUtf8("Ärger") << "Zebra" << -1;
        QTest::newRow("non-ASCII after its base letter") << "Apfel" << QString::fromUtf8("Ärger") << -1;
        QTest::newRow("non-ASCII digits") << QString::fromUtf8("n\u0662") << QString::fromUtf8("n\u0661\u0660") << -1;
    }

    // Compares case-insensitively both ways. Normalizing the results to -1/0/1 means only the sign
    // has to match, not the size of the returned number.
    void naturalCompare()
    {
        QFETCH(QString, left);
        QFETCH(QString, right);
        QFETCH(int, expected);
        const int result = NaturalCompare(left, right, Qt::CaseInsensitive);
        QCOMPARE(result < 0 ? -1 : (result > 0 ? 1 : 0), expected);
        const int reverse = NaturalCompare(right, left, Qt::CaseInsensitive);
        QCOMPARE(reverse < 0 ? -1 : (reverse > 0 ? 1 : 0), -expected);
    }

    // Columns used: 0 name, 1 size, 2 type, and 7, a column with no key of its own. The date
    // column 3 is covered by sortByDate. Items are given in AddItems form.
    void sortByColumn_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        const int up = Qt::AscendingOrder;
        const int down = Qt::DescendingOrder;

        QTest::newRow("name: natural, case ignored")
            << QStringList {"file10", "File2", "file1"} << 0 << up << QStringList {"file1", "File2", "file10"};
        QTest::newRow("name: folders and files mixed")
            << QStringList {"c", "b/", "a"} << 0 << up << QStringList {"a", "b", "c"};
        // The numbers ordered are 1, 2 (leading zeros dropped), 3 (space skipped) and 10, which
        // gives x1, x002, x 3, x010.
        QTest::newRow("name: leading zeros, lengths, spaces")
            << QStringList {"x010", "x 3", "x002", "x1"} << 0 << up << QStringList {"x1", "x002", "x 3", "x010"};
        QTest::newRow("name: descending")
            << QStringList {"file10", "File2", "file1"} << 0 << down << QStringList {"file10", "File2", "file1"};
        QTest::newRow("name: non-ASCII") << QStringList {"Zebra", QString::fromUtf8("Ärger"), "Apfel"} << 0 << up
                                         << QStringList {"Apfel", QString::fromUtf8("Ärger"), "Zebra"};
        // Ascending by size puts both folders before any file and keeps the folders in name order.
        // Then small (10 bytes) comes before big (3000).
        QTest::newRow("size: folders first") << QStringList {"big:3000", "f1/", "small:10", "f2/"} << 1 << up
                                             << QStringList {"f1", "f2", "small", "big"};
        QTest::newRow("size: descending, largest first, folders last")
            << QStringList {"big:3000", "f1/", "small:10", "f2/"} << 1 << down
            << QStringList {"big", "small", "f2", "f1"};
        // A loaded folder is sorted by name first; equal keys keep that order (reversed when descending).
        QTest::newRow("size: equal sizes keep the previous order")
            << QStringList {"q:5", "p:5", "r:5"} << 1 << up << QStringList {"p", "q", "r"};
        QTest::newRow("size: equal sizes descending are reversed")
            << QStringList {"q:5", "p:5", "r:5"} << 1 << down << QStringList {"r", "q", "p"};
        // Type sorts as text: "Directory" comes before "File". The two files keep their earlier
        // name order, x then z.
        QTest::newRow("type: Directory before File")
            << QStringList {"z", "y/", "x"} << 2 << up << QStringList {"y", "x", "z"};
        // Descending reverses the whole ascending result y, x, z, folder included.
        QTest::newRow("type: descending") << QStringList {"z", "y/", "x"} << 2 << down << QStringList {"z", "x", "y"};
        // With no key for column 7, every item ties, so the name order from loading stays.
        // Descending simply reverses it.
        QTest::newRow("other column keeps the order")
            << QStringList {"m", "k", "l"} << 7 << up << QStringList {"k", "l", "m"};
        QTest::newRow("other column descending reverses")
            << QStringList {"m", "k", "l"} << 7 << down << QStringList {"m", "l", "k"};
    }

    // Items are added before the model starts, so the sort applies to the loaded root. The tester
    // checks the model's consistency while it sorts.
    void sortByColumn()
    {
        QFETCH(QStringList, items);
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        QVERIFY(AddItems(items));
        Started s(true);
        s.model->sort(column, Qt::SortOrder(order));
        QCOMPARE(RowNames(*s.model), expected);
    }

    // The expected orders differ from both the name order (mid, new, old) and the insertion order,
    // so only the date can produce them.
    void sortByDate_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("ascending") << int(Qt::AscendingOrder) << QStringList {"old", "mid", "new"};
        QTest::newRow("descending") << int(Qt::DescendingOrder) << QStringList {"new", "mid", "old"};
    }

    void sortByDate()
    {
        QFETCH(int, order);
        QFETCH(QStringList, expected);
        QVERIFY(AddItems({"mid", "new", "old"}));
        // Ten days back keeps every time in the past. The files get base+0, +1 and +2 days for
        // old, mid and new.
        const QDateTime base = QDateTime::currentDateTime().addDays(-10);
        const QMap<QString, int> days {{"old", 0}, {"mid", 1}, {"new", 2}};
        for (auto it = days.cbegin(); it != days.cend(); ++it) {
            // The time is set on the store's entry at its path in m_paths, not on the src/ host
            // copy.
            QFile file(m_paths[it.key()]);
            // QFileDevice::setFileTime works only on an open file, so the file is opened
            // read-write first.
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(base.addDays(it.value()), QFileDevice::FileModificationTime));
        }
        Started s(true);
        s.model->sort(3, Qt::SortOrder(order));
        QCOMPARE(RowNames(*s.model), expected);
    }

    // The sort is set while F is still unloaded. Fetching F afterwards must already give
    // size-descending children: b (3000), c (200), a (10).
    void sortStateAppliesToFoldersLoadedLater()
    {
        const QString folder = AddFolder(Root(), QStringLiteral("F"));
        // Sizes far apart: the encrypted entries are rounded up to whole blocks.
        for (const QString& name : {QStringLiteral("b:3000"), QStringLiteral("a:10"), QStringLiteral("c:200")}) {
            // "b:3000" splits into the name "b" and the size "3000".
            const QStringList parts = name.split(':');
            QVERIFY(!AddFile(folder, parts[0], QByteArray(parts[1].toInt(), 'x')).isEmpty());
        }
        Started s(true);
        s.model->sort(1, Qt::DescendingOrder);
        const QModelIndex f = Row(*s.model, QStringLiteral("F"));
        s.model->fetchMore(f);
        QCOMPARE(RowNames(*s.model, f), (QStringList {"b", "c", "a"}));
        // A folder made in a sorted folder goes to its sorted place (folders last when descending by size).
        s.model->sort(0, Qt::AscendingOrder);
        // After switching to name ascending, the new folder "aa" belongs between "a" and "b", so
        // it must land at row 1.
        const QModelIndex made = s.model->mkdir(f, QStringLiteral("aa"));
        QVERIFY(made.isValid());
        QCOMPARE(made.row(), 1);
        QCOMPARE(RowNames(*s.model, f), (QStringList {"a", "aa", "b", "c"}));
    }

    // Sorts by size, descending, twice. The test checks that the selection on "c" survives, and so
    // does the current index on "inner10" one level down. A persistent index on a's size cell must
    // also follow the sort.
    void sortKeepsSelectionAndCurrent()
    {
        QVERIFY(AddItems({"b:3000", "a:10", "c:200"}));
        const QString folder = AddFolder(Root(), QStringLiteral("d"));
        QVERIFY(!AddFile(folder, QStringLiteral("inner2"), QByteArray(10, '2')).isEmpty());
        QVERIFY(!AddFile(folder, QStringLiteral("inner10"), QByteArray(3000, '1')).isEmpty());
        Started s(true);
        const QModelIndex d = Row(*s.model, QStringLiteral("d"));
        s.model->fetchMore(d);
        QItemSelectionModel selection(s.model.get());
        selection.select(Row(*s.model, QStringLiteral("c")), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selection.setCurrentIndex(Row(*s.model, QStringLiteral("inner10"), d), QItemSelectionModel::NoUpdate);
        // Column 1 of a's row, so the persistent index also checks that the sort keeps columns and
        // not just rows.
        const QPersistentModelIndex sizeOfA = s.model->index(Row(*s.model, QStringLiteral("a")).row(), 1);

        QSignalSpy about(s.model.get(), &QAbstractItemModel::layoutAboutToBeChanged);
        QSignalSpy changed(s.model.get(), &QAbstractItemModel::layoutChanged);
        // Descending size gives b (3000), c (200), a (10), then folder d last. Inside d, inner10
        // (3000 bytes) comes before inner2 (10 bytes).
        for (int pass = 0; pass < 2; ++pass) {
            // The same column and order a second time still sorts and announces it.
            s.model->sort(1, Qt::DescendingOrder);
            // The spies count across both passes, so after pass n each signal has fired exactly
            // n+1 times.
            QCOMPARE(about.size(), pass + 1);
            QCOMPARE(changed.size(), pass + 1);
            QCOMPARE(RowNames(*s.model), (QStringList {"b", "c", "a", "d"}));
            QCOMPARE(RowNames(*s.model, Row(*s.model, QStringLiteral("d"))), (QStringList {"inner10", "inner2"}));
            const QModelIndexList rows = selection.selectedRows();
            QCOMPARE(rows.size(), 1);
            QCOMPARE(rows.at(0).data().toString(), QStringLiteral("c"));
            QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("inner10"));
            QCOMPARE(selection.currentIndex().parent(), Row(*s.model, QStringLiteral("d")));
            // After the sort, a is third at root, so the persistent index must report row 2, still
            // in column 1.
            QCOMPARE(sizeOfA.row(), 2);
            QCOMPARE(sizeOfA.column(), 1);
        }
    }

    // A model with no root path must ignore sort(): it emits no layout signals and keeps no sort
    // state for later.
    void sortBeforeStartDoesNothing()
    {
        QVERIFY(AddItems({"b", "a"}));
        EncryptedFileSystemModel model;
        QSignalSpy about(&model, &QAbstractItemModel::layoutAboutToBeChanged);
        model.sort(0, Qt::DescendingOrder);
        QCOMPARE(about.size(), 0);
        // The state was not taken either: the rows come ascending once started.
        model.setRootPath(QStringLiteral("/"));
        model.fetchMore(QModelIndex());
        QCOMPARE(RowNames(model), (QStringList {"a", "b"}));
    }

    // The fatal tester aborts on any inconsistency while both loaded levels are sorted on every
    // column, folders are made and an item is deleted.
    void consistentWhileLoadedSortedMadeAndDeleted()
    {
        BuildDropStore();
        Started s(true);
        const QModelIndex docs = Row(*s.model, QStringLiteral("Docs"));
        s.model->fetchMore(docs);
        s.model->fetchMore(Row(*s.model, QStringLiteral("Sub"), docs));
        for (int column = 0; column < 4; ++column) {
            s.model->sort(column, Qt::AscendingOrder);
            s.model->sort(column, Qt::DescendingOrder);
        }
        s.model->sort(0, Qt::AscendingOrder);
        QVERIFY(s.model->mkdir(docs, QStringLiteral("New")).isValid());
        // "0 first" sorts before "Docs", so Docs moves down a row. That is why the code below
        // looks Docs up again instead of reusing the old, non-persistent index.
        QVERIFY(s.model->mkdir(QModelIndex(), QStringLiteral("0 first")).isValid());
        // The deletion bypasses the model, so the row of a.txt stays until RefreshDirectory
        // reloads Docs from the store.
        QVERIFY(SUCCEEDED(DeleteStoreItem(W(m_paths[QStringLiteral("a.txt")]).c_str(), nullptr)));
        s.model->RefreshDirectory(Row(*s.model, QStringLiteral("Docs")));
        QCOMPARE(RowNames(*s.model, Row(*s.model, QStringLiteral("Docs"))), (QStringList {"New", "Sub"}));
    }

    // Payload

    void mimeTypesAndActions()
    {
        // The model advertises both the plain URI list and the store's own list format, and
        // accepts copy and move but no link.
        EncryptedFileSystemModel model;
        QCOMPARE(model.mimeTypes(), (QStringList {"text/uri-list", "application/vaultora-efs-uri-list"}));
        QCOMPARE(model.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
    }

    // mimeData must refuse an empty list, and refuse a list holding only cells outside column 0.
    // It must give one URL per item even when the list repeats a row in another column or holds an
    // invalid index.
    void mimeDataOfSelection()
    {
        BuildDropStore();
        Started s;
        const QModelIndex docs = Row(*s.model, QStringLiteral("Docs"));
        const QModelIndex top = Row(*s.model, QStringLiteral("top.txt"));
        QVERIFY(!s.model->mimeData({}));
        // Cells in columns 1 and 3 only, so no item is selected by name column.
        QVERIFY(!s.model->mimeData({s.model->index(top.row(), 1), s.model->index(docs.row(), 3)}));

        EncryptedFileSystemModel other;
        // top appears twice (columns 0 and 2), and there is an invalid index. Only top.txt and
        // Docs should come out.
        std::unique_ptr<QMimeData> payload(s.model->mimeData({top, s.model->index(top.row(), 2), docs, QModelIndex()}));
        QVERIFY(payload);
        auto* store = qobject_cast<EncryptedFileSystemMimeData*>(payload.get());
        QVERIFY(store);
        QList<QUrl> expected = Urls({m_paths["top.txt"], m_paths["Docs"]});
        // StoreUrls is expected in sorted order, so the expected list is sorted before comparing.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(store->StoreUrls(), expected);
        // The same payload also carries a plain URI list, alongside the store format.
        QVERIFY(payload->hasFormat(QStringLiteral("text/uri-list")));
    }

    // Drops

    void drops_data()
    {
        // Each row gives the source, the action, the target and the confirm setting. It also gives
        // the button the answerer presses and the expected return. The last four columns are the
        // expected call, the names sent, the confirmed flag and the number of boxes shown.
        QTest::addColumn<QString>("source"); // host:<names> or store:<names>
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("target"); // a display name, or "" for the store's root
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("operation"); // "" for none
        QTest::addColumn<QStringList>("sent"); // names of the items handed on
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("boxes");
        const int copy = Qt::CopyAction;
        const int move = Qt::MoveAction;
        const int link = Qt::LinkAction;
        const int yes = QMessageBox::Yes;

        // h2 is given before h1, but the call must carry them sorted as h1, h2.
        QTest::newRow("host copy to root") << "host:h2.txt,h1.txt" << copy << "" << true << yes << true
                                           << "CopyToDevice" << QStringList {"h1.txt", "h2.txt"} << false << 0;
        QTest::newRow("host move to folder") << "host:h1.txt" << move << "Docs" << true << yes << true << "MoveToDevice"
                                             << QStringList {"h1.txt"} << false << 0;
        QTest::newRow("host link refused")
            << "host:h1.txt" << link << "Docs" << true << yes << false << "" << QStringList {} << false << 0;
        // A file is not a folder to drop into, so the drop is refused and nothing is called.
        QTest::newRow("host on a file refused")
            << "host:h1.txt" << copy << "top.txt" << true << yes << false << "" << QStringList {} << false << 0;
        // Store items go to the window's commands by their store paths: the commands ask, skip and decrypt.
        QTest::newRow("store copy") << "store:a.txt" << copy << "" << true << yes << true << "CopyInStore"
                                    << QStringList {"a.txt"} << false << 0;
        // The two sources come from different levels: top.txt from root and Sub from Docs.
        QTest::newRow("store copy of two") << "store:top.txt,Sub" << copy << "Docs" << false << yes << true
                                           << "CopyInStore" << QStringList {"Sub", "top.txt"} << false << 0;
        QTest::newRow("store move") << "store:a.txt" << move << "" << true << yes << true << "MoveInStore"
                                    << QStringList {"a.txt"} << false << 0;
        // a.txt already sits in Docs, yet moving it into Docs is still handed on as a move.
        QTest::newRow("store move into its own folder") << "store:a.txt" << move << "Docs" << false << yes << true
                                                        << "MoveInStore" << QStringList {"a.txt"} << false << 0;
        QTest::newRow("store folder onto itself refused")
            << "store:Docs" << move << "Docs" << false << yes << false << "" << QStringList {} << false << 0;
        // Sub is inside Docs, so copying Docs into Sub is refused before any call.
        QTest::newRow("store folder into its subfolder refused")
            << "store:Docs" << copy << "Sub" << false << yes << false << "" << QStringList {} << false << 0;
        QTest::newRow("store link refused")
            << "store:a.txt" << link << "" << false << yes << false << "" << QStringList {} << false << 0;
    }

    // Builds the store and two host files, loads every folder, and builds the payload. Then it
    // drops with a recording window and an automatic box answerer. It checks the return, the
    // boxes, the single recorded call and its URLs, and that the temporary folder is unchanged.
    void drops()
    {
        QFETCH(QString, source);
        QFETCH(int, action);
        QFETCH(QString, target);
        QFETCH(bool, confirm);
        QFETCH(int, answer);
        QFETCH(bool, result);
        QFETCH(QString, operation);
        QFETCH(QStringList, sent);
        QFETCH(bool, confirmed);
        QFETCH(int, boxes);

        BuildDropStore();
        // The plain bytes are used only to check what host drops hand on. The store entries are
        // not read back.
        const QMap<QString, QByteArray> plain {
            {"a.txt", "alpha"}, {"top.txt", "top"}, {"h1.txt", "host one"}, {"h2.txt", "host two"}};
        // Host files are registered in m_paths like store items, so the same names work for URLs
        // and expectations.
        const QString h1 = m_store->WriteHostFile(QStringLiteral("h1.txt"), plain["h1.txt"]);
        const QString h2 = m_store->WriteHostFile(QStringLiteral("h2.txt"), plain["h2.txt"]);
        m_paths["h1.txt"] = h1;
        m_paths["h2.txt"] = h2;

        Started s(true);
        // Every folder loaded, so that every name has a row.
        const QModelIndex docs = Row(*s.model, QStringLiteral("Docs"));
        s.model->fetchMore(docs);
        s.model->fetchMore(Row(*s.model, QStringLiteral("Sub"), docs));
        // Looks up an index by the item's store path, so it needs the folder already fetched. An
        // unknown name gives an empty path.
        auto rowOf = [&](const QString& name) { return s.model->index(m_paths.value(name), 0); };

        // "store:top.txt,Sub" gives {"top.txt", "Sub"}.
        const QStringList names = source.section(':', 1).split(',');
        std::unique_ptr<QMimeData> payload;
        // Host sources are a plain QMimeData of file URLs. Store sources come from the model's own
        // mimeData, so they carry the store format.
        if (source.startsWith(QLatin1String("host"))) {
            payload = std::make_unique<QMimeData>();
            QStringList paths;
            for (const QString& name : names)
                paths << m_paths[name];
            payload->setUrls(Urls(paths));
        } else {
            QModelIndexList indexes;
            for (const QString& name : names)
                indexes << rowOf(name);
            payload.reset(s.model->mimeData(indexes));
        }
        QVERIFY(payload);

        // The window must exist during the drop. dropsNeedAMainWindow shows that a drop made
        // without one is refused.
        RecordingCommands window;
        window.SetConfirmCopy(confirm);
        window.SetConfirmMove(confirm);
        BoxAnswerer answerer {QMessageBox::StandardButton(answer)};
        // Errors have only Ok.
        answerer.onBox = [answer](QMessageBox* box) {
            if (!box->button(QMessageBox::StandardButton(answer)))
                box->button(QMessageBox::Ok)->click();
        };
        // An empty target means the store's root, which is the invalid index.
        const QModelIndex targetIndex = target.isEmpty() ? QModelIndex() : rowOf(target);
        QVERIFY(target.isEmpty() || targetIndex.isValid());
        // Lists the folders in the redirected temporary folder before the drop, to compare with
        // the list afterwards.
        const QStringList before = QDir::temp().entryList(QDir::Dirs | QDir::NoDotAndDotDot);

        // Row and column -1 mean the drop lands on the target itself, not between its rows.
        QCOMPARE(s.model->dropMimeData(payload.get(), Qt::DropAction(action), -1, -1, targetIndex), result);

        QCOMPARE(answerer.seen.size(), boxes);
        if (operation.isEmpty()) {
            QCOMPARE(window.calls.size(), 0);
        } else {
            QCOMPARE(window.calls.size(), 1);
            const TransferCall& call = window.calls.at(0);
            QCOMPARE(call.operation, operation);
            // The call names the target both by its store path and by its displayed path. For the
            // root, both come from the invalid index.
            QCOMPARE(call.folder, s.model->filePath(targetIndex));
            QCOMPARE(call.display, s.model->DisplayFilePath(targetIndex));
            QCOMPARE(call.confirmed, confirmed);
            QCOMPARE(call.urls.size(), sent.size());
            // The URLs must arrive already sorted. Comparing them with a sorted copy checks that
            // order before the contents are checked.
            QList<QUrl> sorted = call.urls;
            std::sort(sorted.begin(), sorted.end());
            QCOMPARE(call.urls, sorted);
            QStringList paths;
            for (const QString& name : sent)
                paths << m_paths[name];
            QList<QUrl> expected = Urls(paths);
            std::sort(expected.begin(), expected.end());
            QCOMPARE(call.urls, expected);
            // Only host drops have plain contents to compare. Each is matched to its name by
            // position in the sorted sent list.
            for (int i = 0; i < sent.size() && source.startsWith(QLatin1String("host")); ++i)
                QCOMPARE(call.contents.at(i).value(QString()), plain[sent.at(i)]);
        }
        // No plain copy stays behind once the drop has returned.
        QCOMPARE(QDir::temp().entryList(QDir::Dirs | QDir::NoDotAndDotDot), before);
    }

    // Covers refusals: no window, no payload, a payload in neither format, and a read-only model.
    // It also covers a store list that cannot be read, which is accepted as an empty drop.
    void dropsNeedAMainWindow()
    {
        BuildDropStore();
        Started s;
        QMimeData payload;
        payload.setUrls(Urls({m_store->WriteHostFile(QStringLiteral("h.txt"), "h")}));
        // No RecordingCommands window exists yet, so a valid host drop is refused.
        QVERIFY(!s.model->dropMimeData(&payload, Qt::CopyAction, -1, -1, QModelIndex()));
        // No payload, or one of neither format: refused.
        RecordingCommands window;
        QVERIFY(!s.model->dropMimeData(nullptr, Qt::CopyAction, -1, -1, QModelIndex()));
        QMimeData text;
        text.setText(QStringLiteral("words"));
        QVERIFY(!s.model->dropMimeData(&text, Qt::CopyAction, -1, -1, QModelIndex()));
        // A read-only model refuses every drop.
        s.model->setReadOnly(true);
        // Read-only refuses even a payload that would otherwise be handed on, and records no call.
        QVERIFY(!s.model->dropMimeData(&payload, Qt::CopyAction, -1, -1, QModelIndex()));
        QCOMPARE(window.calls.size(), 0);
        // A store list that cannot be read counts as empty: done, nothing to do.
        s.model->setReadOnly(false);
        QMimeData damaged;
        // The data is stored under the store format but cannot be read as a list.
        damaged.setData(QString::fromLatin1(kStoreMimeType), QByteArray("\x00\x00\x00\x05\x00", 5));
        // Unlike the refusals above, this returns true, yet no call is recorded.
        QVERIFY(s.model->dropMimeData(&damaged, Qt::CopyAction, -1, -1, QModelIndex()));
        QCOMPARE(window.calls.size(), 0);
    }
};

VORA_BROWSER_TEST_MAIN(TestEncryptedFileSystemModelDragDrop)
#include "TestEncryptedFileSystemModelDragDrop.moc"
