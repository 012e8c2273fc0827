/*
 * Tests EncryptedFileSystemModel against a small encrypted store that init() builds again before
 * every test through the store's own functions. Each test starts a model through Started, looks
 * items up by on-disk path with Expand, and checks rows, names, columns, flags, folder creation
 * and refreshes. Loading is lazy, so tests call fetchMore or a path lookup to read a folder's
 * manifest before checking its rows. Damaged or missing manifests are made on disk, and BoxCloser
 * records and closes the error boxes the model shows. Other changes are made through the store
 * functions, behind the model's back, before a refresh.
 */
#include "browser/EncryptedFileSystemModel.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "support/TempStore.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QItemSelectionModel>
#include <QMessageBox>
#include <QPixmap>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <cwchar>
#include <memory>

using namespace vora::vaultora;
using vora::test::TempStore;

namespace {

// The text the error box must start with when a folder's manifest cannot be read; damagedManifest
// adds a newline and the manifest's path to it.
const QString kTampered = QStringLiteral("Encrypted file system on the device has been tampered with.");

// The store functions take wide C strings, so every path and name passed to them goes through
// here.
std::wstring W(const QString& s)
{
    return s.toStdWString();
}

// Closes every modal message box the code under test opens and keeps what it said.
class BoxCloser : public QObject
{
public:
    // One record per closed box, holding its title and text as they were shown.
    struct Box
    {
        QString title;
        QString text;
    };

    BoxCloser()
    {
        // While a modal box waits in its own event loop, this timer still fires. Each tick closes
        // whatever message box is up, so the model call that showed it returns and the test goes
        // on.
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // No modal widget, or one that is not a message box: nothing is recorded on this tick.
            if (!box)
                return;
            boxes.append({box->windowTitle(), box->text()});
            // Ends the box as if Ok had been pressed; the title and text were saved just before,
            // because the box may go away.
            box->done(QMessageBox::Ok);
        });
        // Polls every 10 ms. Tests that expect no box wait 30 ms with qWait, so several ticks have
        // passed before they count.
        m_timer.start(10);
    }

    QList<Box> boxes;

private:
    QTimer m_timer;
};

// A provider that counts its calls and tells the test when it is deleted.
class CountingIconProvider : public QAbstractFileIconProvider
{
public:
    // The flag belongs to the test and outlives the provider. The destructor sets it, so the test
    // can see when the model deleted the provider.
    explicit CountingIconProvider(bool* deleted)
        : m_deleted(deleted)
    {
    }
    // Runs when the model deletes the provider on replacement or on its own destruction, as
    // iconProvider() checks.
    ~CountingIconProvider() override { *m_deleted = true; }

    // Draws a 4x4 pixmap: blue for folders, green for anything else. Tests read pixel (1, 1) to
    // see which provider and which kind of icon was used.
    QIcon icon(IconType type) const override
    {
        // Counts every call, including the ones made through the QFileInfo overload below.
        ++calls;
        QPixmap pixmap(4, 4);
        pixmap.fill(type == Folder ? Qt::blue : Qt::green);
        return QIcon(pixmap);
    }
    // Every file-info request is answered as a plain file, so a file's icon is always green.
    QIcon icon(const QFileInfo&) const override { return icon(File); }

    // Mutable because icon() is const but still has to count.
    mutable int calls = 0;

private:
    // Not owned; it points at a bool on the test's stack.
    bool* m_deleted;
};

// An unreadable or missing file gives an empty array, so comparing snapshots of a missing manifest
// still works.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test runs init() before and cleanup() after each private slot, so every test sees the same
// fresh store and nothing carries over between tests.
class TestEncryptedFileSystemModel : public QObject
{
    Q_OBJECT

private:
    // The store of every test:
    //   Docs/        a.txt (10 bytes), Sub/ deep.bin
    //   report.pdf   (1500 bytes)
    //   Empty/
    std::unique_ptr<TempStore> m_store;
    // Filled by AddFile and AddFolder and read by Expand. It is keyed by display name, so a name
    // stored twice keeps only its last id.
    QMap<QString, QString> m_ids; // display name -> decimal id
    // The default locale at start. sizeText changes the default, and cleanup puts this one back.
    QLocale m_locale;

    QString Root() const { return m_store->Root(); }
    // Joins a path relative to the store root, such as ".manifest", to the root on disk.
    QString Disk(const QString& relative) const { return Root() + QLatin1Char('/') + relative; }

    // Writes the content to a host file, stores it under folder with a record holding only its
    // name, and remembers the id the store returns. It returns the item's on-disk path (folder +
    // "/" + id), or an empty string if the store refuses.
    QString AddFile(const QString& folder, const QString& name, const QByteArray& content)
    {
        const QString source = m_store->WriteHostFile(name, content);
        // Value-initialised, so the record's other fields start at zero.
        FileInfoRecord record {};
        record.attributes = 0;
        const std::wstring wide = W(name);
        // Copies the characters without a terminator. The zeroed record ends the name, as long as
        // the name is shorter than the field.
        std::wmemcpy(record.name, wide.data(), wide.size());
        std::uint32_t id = 0;
        // The last argument is false here; the write-back in refreshReadsTheLoadedTreeInPlace
        // passes true to store new content for an existing item.
        if (FAILED(AddFileToStore(W(source).c_str(), W(folder).c_str(), &record, &id, nullptr, nullptr, false)))
            return QString();
        m_ids[name] = QString::number(id);
        // Stored items are named on disk by their decimal id, not by their display name.
        return folder + QLatin1Char('/') + QString::number(id);
    }

    // Creates a folder in the store and gets back both its on-disk path and its manifest item,
    // whose id is recorded under the display name.
    QString AddFolder(const QString& parent, const QString& name)
    {
        std::wstring path;
        FolderManifestItem item;
        if (FAILED(MakeStoreDirectory(W(parent).c_str(), W(name).c_str(), path, item)))
            return QString();
        m_ids[name] = QString::number(item.GetId());
        return QString::fromStdWString(path);
    }

    // "{R}" becomes the store root, "{Name}" the id of the item with that display name.
    QString Expand(QString path) const
    {
        // The root goes first. Then each known name in braces becomes its id, so
        // "{R}/{Docs}/{a.txt}" becomes the root, "/", the id of Docs, "/" and the id of a.txt.
        // Unknown names such as "999" stay as written.
        path.replace(QStringLiteral("{R}"), Root());
        for (auto it = m_ids.cbegin(); it != m_ids.cend(); ++it)
            path.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
        return path;
    }

    // A started model, optionally with a tester watching every change. The tester reads every folder when it
    // starts and after each change, so tests of what is read when leave it out.
    struct Started
    {
        // Built before the constructor body runs, so setRootPath below always has a model to act
        // on.
        std::unique_ptr<EncryptedFileSystemModel> model = std::make_unique<EncryptedFileSystemModel>();
        std::unique_ptr<QAbstractItemModelTester> tester;
        explicit Started(bool withTester = false)
        {
            // Starts the model. The path given is not used: filterAndActions shows that rootPath()
            // stays the store root. Without this call, notStartedReadsNothing shows the model
            // reads nothing.
            model->setRootPath(QStringLiteral("/ignored"));
            // The tester is attached only after the start, so its first full read sees the store's
            // items.
            if (withTester)
                tester = std::make_unique<QAbstractItemModelTester>(
                    model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        }
    };

    // Scans only rows already loaded under parent, because rowCount does not fetch. It matches the
    // display name in column 0 and returns an invalid index when no row has that name.
    QModelIndex RowNamed(const QAbstractItemModel& model, const QString& name, const QModelIndex& parent = {}) const
    {
        for (int row = 0; row < model.rowCount(parent); ++row) {
            const QModelIndex index = model.index(row, 0, parent);
            if (index.data(EncryptedFileSystemModel::DisplayFileNameRole).toString() == name)
                return index;
        }
        return QModelIndex();
    }

private slots:
    // Taken once, before any test changes the default.
    void initTestCase() { m_locale = QLocale(); }

    void init()
    {
        // A new store per test; the old one was reset in cleanup.
        m_store = std::make_unique<TempStore>();
        QVERIFY(m_store->IsValid());
        m_ids.clear();
        // The order of adding is Docs, a.txt, Sub, deep.bin, report.pdf, Empty. The root manifest
        // therefore lists Docs, report.pdf, Empty, which differs from the sorted order the tests
        // expect.
        const QString docs = AddFolder(Root(), QStringLiteral("Docs"));
        QVERIFY(!docs.isEmpty());
        QVERIFY(!AddFile(docs, QStringLiteral("a.txt"), QByteArray(10, 'a')).isEmpty());
        const QString sub = AddFolder(docs, QStringLiteral("Sub"));
        QVERIFY(!sub.isEmpty());
        QVERIFY(!AddFile(sub, QStringLiteral("deep.bin"), QByteArray(3, 'd')).isEmpty());
        // Plain content of 1500 bytes; columns checks that the encrypted entry on disk is larger.
        QVERIFY(!AddFile(Root(), QStringLiteral("report.pdf"), QByteArray(1500, 'r')).isEmpty());
        QVERIFY(!AddFolder(Root(), QStringLiteral("Empty")).isEmpty());
    }

    void cleanup()
    {
        // The locale goes back before the store is dropped, so a failed sizeText row cannot change
        // the next test's texts.
        QLocale::setDefault(m_locale);
        m_store.reset();
    }

    // A model that was never given a root path must read no manifest at all, whatever is called on
    // it.
    void notStartedReadsNothing()
    {
        // A damaged root manifest would show a box if anything read it.
        QVERIFY(QFile::resize(Disk(".manifest"), 40) && QFile::resize(Disk(".manifest.bak"), 40));
        // Records any box, so a read of the damaged root manifest would show up as a count above
        // zero.
        BoxCloser closer;
        EncryptedFileSystemModel model;
        QCOMPARE(model.rowCount(), 0);
        // The root reports that it may have children, yet offers nothing to fetch until the model
        // is started.
        QVERIFY(model.hasChildren());
        QVERIFY(!model.canFetchMore(QModelIndex()));
        model.fetchMore(QModelIndex());
        model.RefreshDirectory(QModelIndex());
        QCOMPARE(model.rowCount(), 0);
        // Path lookup loads folders on its way in a started model; here it must find nothing.
        QVERIFY(!model.index(Expand("{R}/{Docs}")).isValid());
        QVERIFY(!model.mkdir(QModelIndex(), QStringLiteral("New")).isValid());
        // Leaves the closer several ticks to catch a box that an event-loop callback might raise.
        QTest::qWait(30);
        QCOMPARE(closer.boxes.size(), 0);
        // The root's folder entries on disk must not have gained this name, so the refused mkdir
        // wrote no folder.
        QVERIFY(!QDir(Root()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).contains(QStringLiteral("4")));
    }

    void rowsSortedByName()
    {
        Started s;
        // A started model has the root ready to fetch, but has not read it yet.
        QVERIFY(s.model->canFetchMore(QModelIndex()));
        QSignalSpy inserted(s.model.get(), &QAbstractItemModel::rowsInserted);
        s.model->fetchMore(QModelIndex());
        // The whole root arrives in one insertion. Its arguments are parent, first and last, here
        // rows 0 to 2.
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 0);
        QCOMPARE(inserted.at(0).at(2).toInt(), 2);
        // Once loaded, a folder offers nothing more to fetch.
        QVERIFY(!s.model->canFetchMore(QModelIndex()));
        // A second fetch adds nothing.
        s.model->fetchMore(QModelIndex());
        QCOMPARE(s.model->rowCount(), 3);

        QStringList names;
        for (int row = 0; row < 3; ++row)
            names << s.model->index(row, 0).data().toString();
        // The manifest holds Docs, report.pdf, Empty; a loaded folder is sorted by name at once.
        QCOMPARE(names, (QStringList {"Docs", "Empty", "report.pdf"}));

        // Docs is row 0 only because of the sort; in the manifest it was also first, but Empty was
        // last.
        const QModelIndex docs = s.model->index(0, 0);
        QVERIFY(!docs.parent().isValid());
        QVERIFY(s.model->canFetchMore(docs));
        // rowCount never loads: Docs stays empty until fetchMore.
        QCOMPARE(s.model->rowCount(docs), 0);
        s.model->fetchMore(docs);
        QCOMPARE(s.model->rowCount(docs), 2);
        // In Docs, a.txt sorts before Sub, so the sort does not go by raw character codes, where
        // an upper-case S comes before a lower-case a.
        const QModelIndex sub = s.model->index(1, 0, docs);
        QCOMPARE(sub.data().toString(), QStringLiteral("Sub"));
        QCOMPARE(sub.parent(), docs);
        // A cell in a later column has the same parent as the name cell.
        QCOMPARE(s.model->index(0, 3, docs).parent(), docs);

        // An empty folder is loaded once and has no rows.
        const QModelIndex empty = s.model->index(1, 0);
        s.model->fetchMore(empty);
        QVERIFY(!s.model->canFetchMore(empty));
        QCOMPARE(s.model->rowCount(empty), 0);
        // A loaded empty folder still reports children, while files report none.
        QVERIFY(s.model->hasChildren(empty));

        // Files and other columns have no rows; out-of-range rows no index.
        const QModelIndex report = s.model->index(2, 0);
        QVERIFY(!s.model->hasChildren(report));
        QVERIFY(!s.model->canFetchMore(report));
        // Only the name column of a folder carries children: its other cells have no rows and no
        // columns.
        QVERIFY(!s.model->hasChildren(s.model->index(0, 1)));
        QCOMPARE(s.model->rowCount(s.model->index(0, 1)), 0);
        QCOMPARE(s.model->columnCount(), 4);
        QCOMPARE(s.model->columnCount(docs), 4);
        QCOMPARE(s.model->columnCount(s.model->index(0, 1)), 0);
        // Row 3 is one past the last row, and column 4 is one past the last column.
        QVERIFY(!s.model->index(3, 0).isValid());
        QVERIFY(!s.model->index(0, 4).isValid());
        QVERIFY(!s.model->index(-1, 0).isValid());
    }

    void diskAndDisplayNames()
    {
        Started s;
        // The lookup takes the on-disk path built from ids and loads the root and Docs on the way.
        const QModelIndex file = s.model->index(Expand("{R}/{Docs}/{a.txt}"));
        QVERIFY(file.isValid());
        // The file name is the stored id, while the display functions give the name the user gave.
        QCOMPARE(s.model->fileName(file), m_ids["a.txt"]);
        QCOMPARE(s.model->DisplayFileName(file), QStringLiteral("a.txt"));
        QCOMPARE(s.model->filePath(file), Expand("{R}/{Docs}/{a.txt}"));
        // The display path starts with "Encrypted" for the root and uses display names below it.
        QCOMPARE(s.model->DisplayFilePath(file), QStringLiteral("Encrypted/Docs/a.txt"));
        QCOMPARE(s.model->fileInfo(file).absoluteFilePath(), s.model->filePath(file));
        QVERIFY(!s.model->isDir(file));

        // The roles give the same texts as the functions.
        QCOMPARE(file.data(QFileSystemModel::FileNameRole).toString(), s.model->fileName(file));
        QCOMPARE(file.data(QFileSystemModel::FilePathRole).toString(), s.model->filePath(file));
        QCOMPARE(file.data(VirtualFileSystemModel::DisplayFileNameRole).toString(), s.model->DisplayFileName(file));
        QCOMPARE(file.data(VirtualFileSystemModel::DisplayFilePathRole).toString(), s.model->DisplayFilePath(file));
        // The edit role gives the display name, even though storeIsNotChangedThroughTheModel shows
        // that no cell is editable.
        QCOMPARE(file.data(Qt::EditRole).toString(), QStringLiteral("a.txt"));
        QCOMPARE(file.data(QFileSystemModel::FilePermissions).toInt(), int(s.model->permissions(file)));
        QCOMPARE(s.model->permissions(file), QFileInfo(s.model->filePath(file)).permissions());

        // The invalid index stands for the root.
        const QModelIndex root;
        QCOMPARE(s.model->rootPath(), Root());
        QCOMPARE(s.model->filePath(root), Root());
        // For the root, the file name is the whole root path, not its last part.
        QCOMPARE(s.model->fileName(root), Root());
        QCOMPARE(s.model->DisplayFileName(root), QStringLiteral("Encrypted"));
        QCOMPARE(s.model->DisplayFilePath(root), QStringLiteral("Encrypted"));
        QCOMPARE(s.model->DisplayRootPath(), QStringLiteral("Encrypted"));
        QVERIFY(s.model->isDir(root));
        QCOMPARE(s.model->size(root), 0);
        QCOMPARE(s.model->type(root), QStringLiteral("Directory"));
        // The root has no data of its own for any role, though the functions above answer for it.
        QVERIFY(!s.model->data(root).isValid());
        QVERIFY(!s.model->data(root, VirtualFileSystemModel::DisplayFileNameRole).isValid());
        // myComputer gives the root's display name and an icon, but no tooltip.
        QCOMPARE(s.model->myComputer().toString(), QStringLiteral("Encrypted"));
        QCOMPARE(s.model->myComputer(Qt::DecorationRole).userType(), QMetaType::QIcon);
        QVERIFY(!s.model->myComputer(Qt::ToolTipRole).isValid());
        QCOMPARE(s.model->rootDirectory().path(), Root());
        // The directory object carries the model's current filter; filterAndActions lists the root
        // with it.
        QCOMPARE(s.model->rootDirectory().filter(), s.model->filter());
    }

    void columns()
    {
        Started s;
        // Both lookups load the root, so the two indexes stay valid for the rest of the test.
        const QModelIndex report = s.model->index(Expand("{R}/{report.pdf}"));
        const QModelIndex docs = s.model->index(Expand("{R}/{Docs}"));
        QVERIFY(report.isValid() && docs.isValid());
        const QFileInfo entry(s.model->filePath(report));
        QVERIFY(entry.size() > 1500); // the encrypted entry, with its header

        // The size column and size() report the encrypted entry on disk, not the 1500 plain bytes.
        QCOMPARE(s.model->size(report), entry.size());
        QCOMPARE(report.siblingAtColumn(2).data().toString(), QStringLiteral("File"));
        QCOMPARE(docs.siblingAtColumn(2).data().toString(), QStringLiteral("Directory"));
        // A folder has no size; its size cell reads "--".
        QCOMPARE(docs.siblingAtColumn(1).data().toString(), QStringLiteral("--"));
        const QVariant date = report.siblingAtColumn(3).data();
        QCOMPARE(date.userType(), QMetaType::QDateTime);
        // The modification time comes from the entry on disk and is returned as a QDateTime, not
        // as text.
        QCOMPARE(date.toDateTime(), entry.lastModified());
        QCOMPARE(s.model->lastModified(report), entry.lastModified());

        // Right and centred in the row's height, as the other columns' texts are.
        QCOMPARE(report.siblingAtColumn(1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        // Only the size column sets an alignment; the name column leaves it to the view.
        QVERIFY(!report.data(Qt::TextAlignmentRole).isValid());
        QCOMPARE(report.data(Qt::DecorationRole).userType(), QMetaType::QIcon);
        // Only the name column has an icon.
        QVERIFY(!report.siblingAtColumn(1).data(Qt::DecorationRole).isValid());
        QVERIFY(!report.data(Qt::CheckStateRole).isValid());
    }

    void toolTip()
    {
        Started s;
        const QModelIndex report = s.model->index(Expand("{R}/{report.pdf}"));
        const QFileInfo entry(s.model->filePath(report));
        // The tooltip has three lines. The date is in Qt::TextDate form and the size is plain
        // digits with no grouping, unlike the size column.
        const QString expected = QStringLiteral("Type: File\nLast Modified: %1\nSize: %2")
                                     .arg(entry.lastModified().toString(Qt::TextDate))
                                     .arg(entry.size());
        QCOMPARE(report.data(Qt::ToolTipRole).toString(), expected);
        // Every column of a file's row gives the same tooltip.
        QCOMPARE(report.siblingAtColumn(2).data(Qt::ToolTipRole).toString(), expected);
        // Folders have no tooltip.
        QVERIFY(!s.model->index(Expand("{R}/{Docs}")).data(Qt::ToolTipRole).isValid());
    }

    void sizeText_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        // 2^30 bytes, one GB in the units the texts use.
        const qint64 gib = qint64(1) << 30;
        QTest::newRow("empty") << "en_US" << qint64(0) << "0 bytes";
        QTest::newRow("1023") << "en_US" << qint64(1023) << "1,023 bytes";
        QTest::newRow("1024") << "en_US" << qint64(1024) << "1 KB";
        QTest::newRow("KB truncated") << "en_US" << qint64(1535) << "1 KB";
        // 1048575 / 1024 is 1023.999, shown as 1,023 KB: kilobytes are cut off, not rounded up to
        // 1,024.
        QTest::newRow("1048575") << "en_US" << qint64(1048575) << "1,023 KB";
        QTest::newRow("1048576") << "en_US" << qint64(1048576) << "1.0 MB";
        QTest::newRow("2^30") << "en_US" << gib << "1.00 GB";
        // Shifting 2^30 left by 10 gives 2^40 bytes, shown as 1.000 TB.
        QTest::newRow("2^40") << "en_US" << (gib << 10) << "1.000 TB";
        QTest::newRow("German bytes") << "de_DE" << qint64(1023) << "1.023 bytes";
        // 1.5 * 2^30 bytes, written with a comma as the German decimal mark: "1,50 GB".
        QTest::newRow("German GB") << "de_DE" << (gib + gib / 2) << "1,50 GB";
    }

    void sizeText()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        // Set before the model is built; cleanup restores the saved default.
        QLocale::setDefault(QLocale(locale));
        Started s;
        const QModelIndex report = s.model->index(Expand("{R}/{report.pdf}"));
        // The size shown is that of the entry on disk: a sparse file stands for a big one.
        if (!QFile::resize(s.model->filePath(report), bytes))
            QSKIP("the file system cannot hold a sparse file of this size");
        QCOMPARE(report.siblingAtColumn(1).data().toString(), text);
        QCOMPARE(s.model->size(report), bytes);
        // The tooltip's size stays plain digits in every locale and for every size.
        QVERIFY(report.data(Qt::ToolTipRole).toString().endsWith(QStringLiteral("\nSize: %1").arg(bytes)));
    }

    void flags_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<int>("flags");
        // The base flags of a cell; no row ever expects ItemIsEditable.
        const int item = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
        QTest::newRow("file") << "{R}/{report.pdf}" << 0 << false << item;
        QTest::newRow("folder") << "{R}/{Docs}" << 0 << false << (item | Qt::ItemIsDropEnabled);
        // Only a folder's name cell accepts drops; its size cell has just the base flags.
        QTest::newRow("folder size cell") << "{R}/{Docs}" << 1 << false << item;
        QTest::newRow("nested folder") << "{R}/{Docs}/{Sub}" << 0 << false << (item | Qt::ItemIsDropEnabled);
        // An empty path leaves the index invalid, which stands for the empty area of the view.
        // There only a drop can be accepted.
        QTest::newRow("empty area") << "" << 0 << false << int(Qt::ItemIsDropEnabled);
        // Read-only mode takes the drop flag away from folders and from the empty area alike.
        QTest::newRow("read-only folder") << "{R}/{Docs}" << 0 << true << item;
        QTest::newRow("read-only empty area") << "" << 0 << true << 0;
    }

    void flags()
    {
        QFETCH(QString, path);
        QFETCH(int, column);
        QFETCH(bool, readOnly);
        QFETCH(int, flags);
        Started s;
        s.model->setReadOnly(readOnly);
        QCOMPARE(s.model->isReadOnly(), readOnly);
        // Stays invalid when the row gives no path.
        QModelIndex index;
        if (!path.isEmpty()) {
            index = s.model->index(Expand(path), column);
            QVERIFY(index.isValid());
            QCOMPARE(index.column(), column);
        }
        QCOMPARE(int(s.model->flags(index)), flags);
    }

    void damagedManifest()
    {
        BoxCloser closer;
        Started s;
        const QModelIndex docs = s.model->index(Expand("{R}/{Docs}"));
        QVERIFY(docs.isValid());
        const QString manifest = s.model->filePath(docs) + QStringLiteral("/.manifest");
        // Both the manifest and its .bak copy are spoiled, so neither can take the other's place.
        for (const QString& file : {manifest, manifest + QStringLiteral(".bak")}) {
            QByteArray bytes = ReadFile(file);
            // Over 100 bytes, so the byte 20 from the end lies well inside the file.
            QVERIFY(bytes.size() > 100);
            // Changes one byte near the end of each copy while keeping the file's length.
            bytes[bytes.size() - 20] = char(bytes[bytes.size() - 20] ^ 0x55);
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        }

        s.model->fetchMore(docs);
        // One box for the whole folder, not one per copy. Its text names the main manifest, not
        // the .bak copy.
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(closer.boxes.at(0).title, QStringLiteral("Error"));
        QCOMPARE(closer.boxes.at(0).text, kTampered + QStringLiteral("\nManifest file: ") + manifest);
        // The folder is shown empty but counts as loaded, so it offers nothing more to fetch.
        QCOMPARE(s.model->rowCount(docs), 0);
        QVERIFY(s.model->hasChildren(docs));
        QVERIFY(!s.model->canFetchMore(docs));

        // Opening it again shows nothing more; the rest of the tree is unaffected.
        s.model->fetchMore(docs);
        // The lookup goes through the same empty folder and finds no a.txt.
        QVERIFY(!s.model->index(Expand("{R}/{Docs}/{a.txt}")).isValid());
        QCOMPARE(closer.boxes.size(), 1);
        QCOMPARE(s.model->rowCount(), 3);
        QVERIFY(s.model->index(Expand("{R}/{report.pdf}")).isValid());

        // A refresh tries again.
        s.model->RefreshDirectory(docs);
        // The refresh reads the damaged manifest again and shows a second box, and the folder
        // stays empty.
        QCOMPARE(closer.boxes.size(), 2);
        QCOMPARE(s.model->rowCount(docs), 0);
    }

    void missingManifestIsEmptyFolder()
    {
        BoxCloser closer;
        Started s;
        const QModelIndex docs = s.model->index(Expand("{R}/{Docs}"));
        // Removes the manifest and its backup, leaving Docs with no manifest on disk.
        QVERIFY(DeleteManifestFiles(W(s.model->filePath(docs)).c_str()));
        s.model->fetchMore(docs);
        // A folder with no manifest loads as an empty folder, with no error box.
        QCOMPARE(s.model->rowCount(docs), 0);
        QVERIFY(!s.model->canFetchMore(docs));
        QTest::qWait(30);
        QCOMPARE(closer.boxes.size(), 0);
    }

    void pathLookup_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("column");
        // An empty expected display path means the lookup must give an invalid index.
        QTest::addColumn<QString>("displayPath"); // empty: no index
        // The root itself has no index: the invalid index stands for it.
        QTest::newRow("root") << "{R}" << 0 << "";
        QTest::newRow("root other column") << "{R}" << 2 << "";
        QTest::newRow("root with slash") << "{R}/" << 0 << "";
        QTest::newRow("file in root") << "{R}/{report.pdf}" << 0 << "Encrypted/report.pdf";
        QTest::newRow("folder") << "{R}/{Docs}" << 0 << "Encrypted/Docs";
        QTest::newRow("deep file") << "{R}/{Docs}/{Sub}/{deep.bin}" << 0 << "Encrypted/Docs/Sub/deep.bin";
        QTest::newRow("other column") << "{R}/{Docs}/{a.txt}" << 3 << "Encrypted/Docs/a.txt";
        QTest::newRow("column out of range") << "{R}/{Docs}/{a.txt}" << 4 << "";
        // Doubled and trailing slashes are ignored; pathLookup compares filePath with the cleaned
        // path.
        QTest::newRow("empty parts") << "{R}//{Docs}//{Sub}/" << 0 << "Encrypted/Docs/Sub";
        // Ids are numbered per folder: Sub's id names nothing in Empty, Empty's nothing in Docs.
        QTest::newRow("id of another folder") << "{R}/{Empty}/{Sub}" << 0 << "";
        QTest::newRow("id of another level") << "{R}/{Docs}/{Empty}" << 0 << "";
        QTest::newRow("unknown id") << "{R}/999" << 0 << "";
        QTest::newRow("below a file") << "{R}/{report.pdf}/{a.txt}" << 0 << "";
        // Paths use ids; a display name in their place names nothing.
        QTest::newRow("display name") << "{R}/Docs" << 0 << "";
        QTest::newRow("colon") << "{R}/{Docs}:x" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("outside the store") << "/tmp/{Docs}" << 0 << "";
        // The root path with an id glued on without a slash names a sibling folder of the root,
        // not an item inside it.
        QTest::newRow("sibling of the root") << "{R}{Docs}" << 0 << "";
        // The column -1 tells pathLookup to upper-case the whole path and then look in column 0.
        QTest::newRow("root in other case") << "{R}/{Docs}" << -1 << "";
    }

    void pathLookup()
    {
        QFETCH(QString, path);
        QFETCH(int, column);
        QFETCH(QString, displayPath);
        Started s;
        QString full = Expand(path);
        if (column < 0) {
            // Upper-cases the root part too, so a match would need the lookup to ignore case.
            full = full.toUpper();
            column = 0;
        }
        const QModelIndex index = s.model->index(full, column);
        if (displayPath.isEmpty()) {
            QVERIFY(!index.isValid());
            return;
        }
        QVERIFY(index.isValid());
        QCOMPARE(index.column(), column);
        QCOMPARE(s.model->DisplayFilePath(index), displayPath);
        // filePath gives the cleaned path, so doubled and trailing slashes are gone.
        QCOMPARE(s.model->filePath(index), QDir::cleanPath(full));
        // The same item through the rows: the lookup loaded the folders on its way.
        QModelIndex walked;
        // mid(1) drops "Encrypted", then each display name is found among the rows loaded under
        // the one before it.
        for (const QString& name : displayPath.split(QLatin1Char('/')).mid(1))
            walked = RowNamed(*s.model, name, walked);
        QCOMPARE(walked, index.siblingAtColumn(0));
    }

    void mkdirRefused_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("empty name") << ""
                                    << "" << false;
        QTest::newRow("colon") << ""
                               << "a:b" << false;
        QTest::newRow("slash") << "{R}/{Docs}"
                               << "a/b" << false;
        QTest::newRow("dot dot") << ""
                                 << ".." << false;
        // Docs exists, so the same name in lower case counts as taken.
        QTest::newRow("existing name") << ""
                                       << "docs" << false;
        QTest::newRow("parent is a file") << "{R}/{report.pdf}"
                                          << "New" << false;
        QTest::newRow("read-only") << ""
                                   << "New" << true;
    }

    void mkdirRefused()
    {
        QFETCH(QString, parent);
        QFETCH(QString, name);
        QFETCH(bool, readOnly);
        Started s;
        // An empty parent stands for the root, whose index is invalid.
        const QModelIndex parentIndex = parent.isEmpty() ? QModelIndex() : s.model->index(Expand(parent));
        QVERIFY(parent.isEmpty() || parentIndex.isValid());
        // Loaded first, so the row count and the snapshots below are taken before mkdir runs.
        s.model->fetchMore(parentIndex);
        const QString folder = parent.isEmpty() ? Root() : s.model->filePath(parentIndex);
        // Snapshots the manifest bytes and the folder's entries on disk, hidden ones included.
        // Unchanged afterwards, they show that the refusal wrote nothing.
        const QByteArray manifest = ReadFile(folder + QStringLiteral("/.manifest"));
        const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const int rows = s.model->rowCount(parentIndex);
        // Set after loading, so only the mkdir call meets read-only mode.
        s.model->setReadOnly(readOnly);

        QVERIFY(!s.model->mkdir(parentIndex, name).isValid());
        QCOMPARE(s.model->rowCount(parentIndex), rows);
        QCOMPARE(ReadFile(folder + QStringLiteral("/.manifest")), manifest);
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), entries);
    }

    void mkdirInUnopenedFolder()
    {
        Started s;
        const QModelIndex docs = s.model->index(Expand("{R}/{Docs}"));
        // The lookup loaded the root, but not the inside of Docs.
        QVERIFY(s.model->canFetchMore(docs));
        QSignalSpy inserted(s.model.get(), &QAbstractItemModel::rowsInserted);

        // mkdir on a folder not yet loaded first loads the folder's own rows, then adds the new
        // one.
        const QModelIndex made = s.model->mkdir(docs, QStringLiteral("New Folder"));
        QVERIFY(made.isValid());
        // First the folder's own rows, then the new one.
        QCOMPARE(inserted.size(), 2);
        // The first insertion covers rows 0 to 1, which are a.txt and Sub.
        QCOMPARE(inserted.at(0).at(2).toInt(), 1);
        // The new folder goes in at row 2, after Sub, although its name sorts before Sub.
        QCOMPARE(inserted.at(1).at(1).toInt(), 2);
        QCOMPARE(inserted.at(1).at(2).toInt(), 2);
        QCOMPARE(s.model->rowCount(docs), 3);
        QCOMPARE(made.parent(), docs);
        QCOMPARE(made.column(), 0);
        QCOMPARE(s.model->DisplayFilePath(made), QStringLiteral("Encrypted/Docs/New Folder"));
        QVERIFY(s.model->isDir(made));
        QVERIFY(QFileInfo(s.model->filePath(made)).isDir());
        // A new folder loads as empty and then counts as loaded.
        s.model->fetchMore(made);
        QCOMPARE(s.model->rowCount(made), 0);
        QVERIFY(!s.model->canFetchMore(made));

        // Written to the store: a new model reads it from the manifest.
        Started fresh;
        // The second model finds the folder through the on-disk path, so the name came from the
        // manifest.
        const QModelIndex again = fresh.model->index(s.model->filePath(made));
        QVERIFY(again.isValid());
        QCOMPARE(fresh.model->DisplayFileName(again), QStringLiteral("New Folder"));
    }

    void mkdirInRoot()
    {
        Started s;
        // The root is loaded first, so the new row joins the three rows already there.
        s.model->fetchMore(QModelIndex());
        const QModelIndex made = s.model->mkdir(QModelIndex(), QStringLiteral("Photos"));
        QVERIFY(made.isValid());
        QVERIFY(!made.parent().isValid());
        QCOMPARE(s.model->rowCount(), 4);
        QCOMPARE(made.data().toString(), QStringLiteral("Photos"));
        // A name that exists, in another case, is refused by the store.
        QVERIFY(!s.model->mkdir(QModelIndex(), QStringLiteral("PHOTOS")).isValid());
        QCOMPARE(s.model->rowCount(), 4);
    }

    // The copy threads and the store's own functions change the store without the model; a refresh reads the loaded
    // tree again in place: what is still listed stays the same rows (and the same nodes), what went is removed and
    // what came is added, folders not loaded stay so.
    void refreshReadsTheLoadedTreeInPlace()
    {
        Started s;
        const QPersistentModelIndex a(s.model->index(Expand("{R}/{Docs}/{a.txt}")));
        const QPersistentModelIndex deep(s.model->index(Expand("{R}/{Docs}/{Sub}/{deep.bin}")));
        const QPersistentModelIndex sub(deep.parent());
        const QPersistentModelIndex report(s.model->index(Expand("{R}/{report.pdf}")));
        QVERIFY(a.isValid() && deep.isValid() && report.isValid());
        // The raw node pointer is kept to check that the refresh reuses Sub's node instead of
        // building a new one.
        void* const subNode = sub.internalPointer();
        const QModelIndex empty = RowNamed(*s.model, QStringLiteral("Empty"));
        // Empty has not been loaded, and the refresh must keep it that way.
        QVERIFY(s.model->canFetchMore(empty));

        // These changes go straight to the store; the model does not see them until a refresh.
        QVERIFY(!AddFile(Root(), QStringLiteral("new.txt"), "new").isEmpty());
        QVERIFY(SUCCEEDED(DeleteStoreItem(W(Expand("{R}/{report.pdf}")).c_str(), nullptr)));
        QVERIFY(SUCCEEDED(DeleteStoreItem(W(Expand("{R}/{Docs}/{a.txt}")).c_str(), nullptr)));
        QVERIFY(!AddFile(Expand("{R}/{Docs}/{Sub}"), QStringLiteral("more.bin"), "more").isEmpty());
        QVERIFY(!AddFile(Expand("{R}/{Empty}"), QStringLiteral("late.txt"), "late").isEmpty());
        // A write-back: the same item, a new content.
        const QString source = m_store->WriteHostFile(QStringLiteral("deep.bin"), QByteArray(3000, 'w'));
        FileInfoRecord record {};
        // Copies the 8 characters of "deep.bin". The zeroed record ends the name.
        std::wmemcpy(record.name, L"deep.bin", 8);
        // No id is asked for. The true flag stores new content for the existing deep.bin, making
        // its entry larger than 3000 bytes.
        QVERIFY(SUCCEEDED(AddFileToStore(W(source).c_str(), W(Expand("{R}/{Docs}/{Sub}")).c_str(), &record, nullptr,
                                         nullptr, nullptr, true)));
        // Still the three old root rows: nothing has told the model of the changes.
        QCOMPARE(s.model->rowCount(), 3);

        QSignalSpy reset(s.model.get(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(s.model.get(), &QAbstractItemModel::rowsRemoved);
        s.model->RefreshDirectory(QModelIndex());
        // No reset, so views keep their state.
        QCOMPARE(reset.size(), 0);
        // a.txt and report.pdf have different parents, so each goes in its own removal.
        QCOMPARE(removed.size(), 2);
        QVERIFY(!a.isValid());
        QVERIFY(!report.isValid());
        // Indexes of rows that stayed remain valid.
        QVERIFY(deep.isValid() && sub.isValid());
        QCOMPARE(sub.internalPointer(), subNode);
        // The write-back is seen: the size is read again from the new entry on disk.
        QCOMPARE(s.model->size(deep), QFileInfo(s.model->filePath(deep)).size());
        QVERIFY(s.model->size(deep) > 3000);
        QStringList names;
        for (int row = 0; row < s.model->rowCount(); ++row)
            names << s.model->index(row, 0).data().toString();
        // report.pdf is gone, and new.txt is added and sorted after Empty.
        QCOMPARE(names, (QStringList {"Docs", "Empty", "new.txt"}));
        // Docs keeps only Sub, while Sub now holds deep.bin and more.bin.
        QCOMPARE(s.model->rowCount(sub.parent()), 1);
        QCOMPARE(s.model->rowCount(sub), 2);
        // late.txt went into Empty, but Empty was not loaded and still is not.
        QVERIFY(s.model->canFetchMore(RowNamed(*s.model, QStringLiteral("Empty"))));

        // Items, and cells that are no folders, are left alone.
        QSignalSpy inserted(s.model.get(), &QAbstractItemModel::rowsInserted);
        removed.clear();
        // A file's row is no folder, so refreshing it does nothing.
        s.model->RefreshDirectory(RowNamed(*s.model, QStringLiteral("new.txt")));
        // A folder's size cell is not its name cell, so it is left alone too.
        s.model->RefreshDirectory(QModelIndex(sub).siblingAtColumn(1));
        QCOMPARE(removed.size() + inserted.size(), 0);

        // A folder not loaded yet is loaded; a loaded empty one is read again.
        s.model->RefreshDirectory(RowNamed(*s.model, QStringLiteral("Empty")));
        // Refreshing a folder that was not loaded loads it, with late.txt.
        QCOMPARE(s.model->rowCount(RowNamed(*s.model, QStringLiteral("Empty"))), 1);
        const QModelIndex inner = s.model->mkdir(sub, QStringLiteral("Inner"));
        // Inner is loaded while empty, then gains a file behind the model's back.
        s.model->fetchMore(inner);
        QVERIFY(!AddFile(s.model->filePath(inner), QStringLiteral("in.txt"), "in").isEmpty());
        s.model->RefreshDirectory(inner);
        QCOMPARE(s.model->rowCount(inner), 1);
        // None of these refreshes removed a row.
        QCOMPARE(removed.size(), 0);
    }

    // Rows that went in several places leave as one block; the rows that stay keep their selection.
    void scatteredRemovalsLeaveInOneBlock()
    {
        // Made before the model starts, with eight files f1.txt to f8.txt.
        const QString many = AddFolder(Root(), QStringLiteral("Many"));
        for (int i = 1; i <= 8; ++i)
            QVERIFY(!AddFile(many, QStringLiteral("f%1.txt").arg(i), "f").isEmpty());
        // The tester watches every signal of the removal, so a wrong row count or a stale index
        // fails the test.
        Started s(true);
        const QModelIndex folder = s.model->index(many);
        s.model->fetchMore(folder);
        QItemSelectionModel selection(s.model.get());
        selection.select(RowNamed(*s.model, QStringLiteral("f3.txt"), folder), QItemSelectionModel::Select);
        selection.select(RowNamed(*s.model, QStringLiteral("f7.txt"), folder), QItemSelectionModel::Select);
        // The current index moves without changing the selection.
        selection.setCurrentIndex(RowNamed(*s.model, QStringLiteral("f5.txt"), folder), QItemSelectionModel::NoUpdate);
        // The even files go, leaving gaps between the rows that stay.
        for (const char* gone : {"f2.txt", "f4.txt", "f6.txt", "f8.txt"})
            QVERIFY(SUCCEEDED(
                DeleteStoreItem(W(Expand(QStringLiteral("%1/{%2}").arg(many, QLatin1String(gone)))).c_str(), nullptr)));

        QSignalSpy removed(s.model.get(), &QAbstractItemModel::rowsRemoved);
        // RefreshFolder takes an on-disk path, here the one AddFolder returned.
        s.model->RefreshFolder(many);
        QCOMPARE(removed.size(), 1);
        // One signal spans four rows: last minus first is 3.
        QCOMPARE(removed.at(0).at(2).toInt() - removed.at(0).at(1).toInt(), 3);
        QStringList rows;
        for (int row = 0; row < s.model->rowCount(folder); ++row)
            rows << s.model->index(row, 0, folder).data().toString();
        // The kept files remain in name order after the single removal.
        QCOMPARE(rows, (QStringList {"f1.txt", "f3.txt", "f5.txt", "f7.txt"}));
        QStringList selected;
        for (const QModelIndex& index : selection.selectedIndexes())
            selected << index.data().toString();
        selected.sort();
        // The selection and the current item stay on the same files, even though they were moved
        // to close the gaps.
        QCOMPARE(selected, (QStringList {"f3.txt", "f7.txt"}));
        QCOMPARE(selection.currentIndex().data().toString(), QStringLiteral("f5.txt"));
    }

    // The store gives a number that a delete freed to the next item it stores: a number names a place, and an item
    // of another name under it is another row.
    void aFreedNumberNamesANewRow()
    {
        Started s;
        // A persistent index to Empty, to check whether the reused number keeps the old row.
        const QPersistentModelIndex old(s.model->index(Expand("{R}/{Empty}")));
        QVERIFY(old.isValid());
        const QString number = m_ids.value(QStringLiteral("Empty"));
        QVERIFY(SUCCEEDED(DeleteStoreItem(W(Expand("{R}/{Empty}")).c_str(), nullptr)));
        QVERIFY(!AddFolder(Root(), QStringLiteral("Other")).isEmpty());
        // The new folder received the number the deleted Empty had.
        QCOMPARE(m_ids.value(QStringLiteral("Other")), number);

        s.model->RefreshFolder(Root());
        // Same number but another name: the old row is removed, not renamed.
        QVERIFY(!old.isValid());
        const QModelIndex other = RowNamed(*s.model, QStringLiteral("Other"));
        QVERIFY(other.isValid());
        QVERIFY(!RowNamed(*s.model, QStringLiteral("Empty")).isValid());
        // The new row starts unloaded, like any folder seen for the first time.
        QVERIFY(s.model->canFetchMore(other));
    }

    // An announced path re-reads only a loaded folder, and looks for it without loading anything.
    void refreshFolderOfAPathReadsOnlyLoadedFolders_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("changes");
        // Docs is loaded in the test and gains new.txt, giving one insertion.
        QTest::newRow("loaded folder") << "{R}/{Docs}" << 1;
        QTest::newRow("loaded folder, trailing slash") << "{R}/{Docs}/" << 1;
        // Refreshing the root also reads the loaded Docs below it, so new.txt gives the one
        // insertion.
        QTest::newRow("the root") << "{R}" << 1;
        // Empty is not loaded, so announcing it reads nothing, not even its damaged manifest.
        QTest::newRow("folder not loaded") << "{R}/{Empty}" << 0;
        QTest::newRow("below a folder not loaded") << "{R}/{Empty}/4" << 0;
        QTest::newRow("a file") << "{R}/{report.pdf}" << 0;
        QTest::newRow("unknown number") << "{R}/999" << 0;
        QTest::newRow("outside the store") << "/tmp" << 0;
        QTest::newRow("empty") << "" << 0;
    }

    void refreshFolderOfAPathReadsOnlyLoadedFolders()
    {
        QFETCH(QString, path);
        QFETCH(int, changes);
        BoxCloser closer;
        Started s;
        // Loads the root and Docs; Empty stays unloaded.
        s.model->fetchMore(s.model->index(Expand("{R}/{Docs}")));
        QVERIFY(!AddFile(Expand("{R}/{Docs}"), QStringLiteral("new.txt"), "new").isEmpty());
        // Read, it would show a box.
        const QString damaged = Expand("{R}/{Empty}/.manifest");
        // Empty gains a file in the store before its manifest and backup are cut short.
        QVERIFY(!AddFile(Expand("{R}/{Empty}"), QStringLiteral("x.txt"), "x").isEmpty());
        QVERIFY(QFile::resize(damaged, 40) && QFile::resize(damaged + QStringLiteral(".bak"), 40));

        QSignalSpy inserted(s.model.get(), &QAbstractItemModel::rowsInserted);
        s.model->RefreshFolder(Expand(path));
        QCOMPARE(int(inserted.size()), changes);
        // Whatever path was announced, Empty is still not loaded.
        QVERIFY(s.model->canFetchMore(s.model->index(Expand("{R}/{Empty}"))));
        QTest::qWait(30);
        // No box, so the damaged manifest was never read.
        QCOMPARE(closer.boxes.size(), 0);
    }

    // A manifest that became unreadable: its folder is shown empty and the box comes once the rows are gone.
    void rereadOfADamagedManifest()
    {
        // With the tester, every folder, Docs and Sub included, is loaded before the manifest is
        // damaged.
        Started s(true);
        const QModelIndex docs = s.model->index(Expand("{R}/{Docs}"));
        const QPersistentModelIndex deep(s.model->index(Expand("{R}/{Docs}/{Sub}/{deep.bin}")));
        const QString manifest = s.model->filePath(docs) + QStringLiteral("/.manifest");
        QVERIFY(QFile::resize(manifest, 40) && QFile::resize(manifest + QStringLiteral(".bak"), 40));
        // Stays -1 unless a box appears; the lambda stores Docs's row count at the moment the box
        // is up.
        int rowsWhenShown = -1;
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                rowsWhenShown = s.model->rowCount(docs);
                box->done(QMessageBox::Ok);
            }
        });
        watch.start(10);
        s.model->RefreshDirectory(QModelIndex());
        // 0 rows while the box was shown: the rows were removed before the box appeared.
        QCOMPARE(rowsWhenShown, 0);
        // deep.bin lived below Docs, so its row went with the rest.
        QVERIFY(!deep.isValid());
        // Docs stays loaded and empty, so it offers nothing more to fetch.
        QVERIFY(!s.model->canFetchMore(docs));
        // The rest of the root is untouched.
        QCOMPARE(s.model->rowCount(), 3);
    }

    void consistentUnderTester()
    {
        // The tester loads every folder at start, so row counts are known without fetchMore.
        Started s(true);
        const QModelIndex docs = s.model->index(Expand("{R}/{Docs}"));
        const QModelIndex sub = s.model->index(Expand("{R}/{Docs}/{Sub}"));
        QCOMPARE(s.model->rowCount(docs), 2);
        QCOMPARE(s.model->rowCount(sub), 1);

        // Sub now has deep.bin and Inner.
        QVERIFY(s.model->mkdir(sub, QStringLiteral("Inner")).isValid());
        QVERIFY(s.model->mkdir(QModelIndex(), QStringLiteral("Top")).isValid());
        QVERIFY(!AddFile(s.model->filePath(sub), QStringLiteral("more.bin"), "more").isEmpty());
        // more.bin was stored behind the model, and the refresh brings Sub to 3 rows.
        s.model->RefreshDirectory(sub);
        QCOMPARE(s.model->rowCount(sub), 3);
        QVERIFY(SUCCEEDED(DeleteStoreItem(W(Expand("{R}/{Docs}/{a.txt}")).c_str(), nullptr)));
        s.model->RefreshDirectory(QModelIndex());
        // Docs, Empty, report.pdf and the new Top.
        QCOMPARE(s.model->rowCount(), 4);
        QCOMPARE(s.model->rowCount(docs), 1);
        // A fresh lookup after the root refresh still finds Sub with its three rows.
        QCOMPARE(s.model->rowCount(s.model->index(Expand("{R}/{Docs}/{Sub}"))), 3);
    }

    void storeIsNotChangedThroughTheModel()
    {
        Started s;
        const QModelIndex report = s.model->index(Expand("{R}/{report.pdf}"));
        const QModelIndex docs = s.model->index(Expand("{R}/{Docs}"));
        // Renaming, deleting folders or files, and removing rows all fail, and the checks below
        // show nothing changed.
        QVERIFY(!s.model->setData(report, QStringLiteral("renamed.pdf")));
        QVERIFY(!s.model->rmdir(docs));
        QVERIFY(!s.model->remove(report));
        QVERIFY(!s.model->removeRows(0, 1));
        QCOMPARE(s.model->rowCount(), 3);
        QCOMPARE(report.data().toString(), QStringLiteral("report.pdf"));
        QVERIFY(QFileInfo::exists(s.model->filePath(report)));
        QVERIFY(QFileInfo(s.model->filePath(docs)).isDir());
        // No cell is editable, neither a file's nor a folder's.
        QVERIFY(!(s.model->flags(report) & Qt::ItemIsEditable));
        QVERIFY(!(s.model->flags(docs) & Qt::ItemIsEditable));
    }

    void iconProvider()
    {
        bool firstDeleted = false;
        bool secondDeleted = false;
        {
            Started s;
            // A provider is set even before the test gives one.
            QVERIFY(s.model->iconProvider());
            auto* first = new CountingIconProvider(&firstDeleted);
            // The model takes ownership, and the tests below watch it delete the provider.
            s.model->setIconProvider(first);
            const QModelIndex deep = s.model->index(Expand("{R}/{Docs}/{Sub}/{deep.bin}"));
            QVERIFY(deep.isValid());
            // The icon shown is the new provider's.
            QCOMPARE(s.model->fileIcon(deep).pixmap(4, 4).toImage().pixel(1, 1), QColor(Qt::green).rgb());
            QVERIFY(first->calls > 0);

            // Replacing it deletes the old one; loaded nodes at every depth take the new one.
            auto* second = new CountingIconProvider(&secondDeleted);
            s.model->setIconProvider(second);
            // Replacing the provider deleted the old one at once.
            QVERIFY(firstDeleted);
            QCOMPARE(s.model->fileIcon(deep).pixmap(4, 4).toImage().pixel(1, 1), QColor(Qt::green).rgb());
            QCOMPARE(deep.data(Qt::DecorationRole).value<QIcon>().isNull(), false);
            // At least one call for fileIcon and one for the decoration role.
            QVERIFY(second->calls >= 2);
            // Setting the same provider again does not delete it.
            s.model->setIconProvider(second);
            QVERIFY(!secondDeleted);
        }
        // The model was destroyed at the end of the block and took its provider with it.
        QVERIFY(secondDeleted);
    }

    void filterAndActions()
    {
        EncryptedFileSystemModel model;
        // The default filter lists folders and files without "." and "..".
        QCOMPARE(model.filter(), QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
        model.setFilter(QDir::Files);
        // The root folder on disk is listed with the filter: the stored file's entry, not the folders' entries.
        const QStringList listed = model.rootDirectory().entryList();
        // The root on disk holds at least report.pdf's entry.
        QVERIFY(!listed.isEmpty());
        for (const QString& entry : listed)
            QVERIFY2(QFileInfo(Root() + QLatin1Char('/') + entry).isFile(), qPrintable(entry));
        QCOMPARE(model.supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(model.supportedDragActions(), Qt::CopyAction | Qt::MoveAction);
        QVERIFY(!model.isReadOnly());
        // Another root path is refused; the root stays the store root.
        QVERIFY(!model.setRootPath(QStringLiteral("/")).isValid());
        QCOMPARE(model.rootPath(), Root());
    }

    void headerTexts()
    {
        // Header texts do not need a started model.
        EncryptedFileSystemModel model;
        QStringList texts;
        for (int section = 0; section < 4; ++section)
            texts << model.headerData(section, Qt::Horizontal).toString();
        QCOMPARE(texts, (QStringList {"Name", "Size", "Type", "Date Modified"}));
    }
};

// Builds the application object that the message boxes, timers and pixmaps need, then runs every
// private slot in turn.
QTEST_MAIN(TestEncryptedFileSystemModel)
#include "TestEncryptedFileSystemModel.moc"
