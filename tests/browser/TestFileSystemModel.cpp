// The host panel's model on a real host folder: the toolkit's model underneath, the display roles, tool tips,
// and drops handed to the main window.
#include "RecordingCommands.h"

#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/FileSystemModel.h"

#include <QAbstractFileIconProvider>
#include <QAbstractItemModelTester>
#include <QPointer>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace vora::vaultora;

namespace {

bool Write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QList<QUrl> Urls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    return urls;
}

// Icons by kind only. The tester walks the whole host tree from "/", and the toolkit's provider sniffs the
// contents of every file it meets to find its type, which blocks on a named pipe somewhere on the machine.
class KindIconProvider : public QAbstractFileIconProvider
{
public:
    QIcon icon(IconType) const override { return {}; }
    QIcon icon(const QFileInfo&) const override { return {}; }
    QString type(const QFileInfo& info) const override
    {
        return info.isDir() ? QStringLiteral("Folder") : QStringLiteral("File");
    }
};

} // namespace

class TestFileSystemModel : public QObject
{
    Q_OBJECT

private:
    // The host folder of every test:
    //   dir/       inner.txt
    //   b.txt      (12 bytes)
    //   a10.txt, a2.txt
    std::unique_ptr<QTemporaryDir> m_dir;
    KindIconProvider m_icons;
    std::unique_ptr<FileSystemModel> m_model;

    QString Path(const QString& relative) const { return m_dir->path() + QLatin1Char('/') + relative; }

    // The folder's index once the toolkit's thread has read it.
    QModelIndex Loaded(const QString& path, int rows)
    {
        const QModelIndex index = m_model->index(path);
        if (m_model->canFetchMore(index))
            m_model->fetchMore(index);
        if (!QTest::qWaitFor([&] { return m_model->rowCount(index) == rows; }, 10000))
            return {};
        return index;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(Write(Path("dir/inner.txt"), "inner"));
        QVERIFY(Write(Path("b.txt"), "twelve bytes"));
        QVERIFY(Write(Path("a10.txt"), "10"));
        QVERIFY(Write(Path("a2.txt"), "2"));
        m_model = std::make_unique<FileSystemModel>();
        m_model->setIconProvider(&m_icons);
        // The model's tree starts at "/", and the tester walks all of it: only the folders on the way to the
        // test's folder, and the test's own entries, pass the name filter.
        QStringList names = QDir(m_dir->path()).absolutePath().split('/', Qt::SkipEmptyParts);
        names << QStringLiteral("*.txt") << QStringLiteral("dir") << QStringLiteral("made");
        m_model->setNameFilters(names);
        m_model->setNameFilterDisables(false);
        // Without AllDirs the names filter the folders too.
        m_model->setFilter(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
        m_model->setRootPath(m_dir->path());
    }

    void cleanup()
    {
        m_model.reset();
        m_dir.reset();
    }

    void constructedWritable()
    {
        QVERIFY(!m_model->isReadOnly());
        QCOMPARE(m_model->supportedDropActions(), Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(m_model->supportedDragActions(), Qt::CopyAction | Qt::MoveAction);
        QCOMPARE(m_model->columnCount(), 4);
        QCOMPARE(m_model->DisplayRootPath(), m_dir->path());
        QCOMPARE(m_model->mimeTypes(), QStringList {"text/uri-list"});
        QVERIFY(!m_model->removeRows(0, 1, QModelIndex()));
    }

    void consistentWhileLoadedSortedRenamedMadeAndDeleted()
    {
        QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        const QModelIndex root = Loaded(m_dir->path(), 4);
        QVERIFY(root.isValid());
        QVERIFY(Loaded(Path("dir"), 1).isValid());
        for (int column = 0; column < 4; ++column) {
            m_model->sort(column, Qt::AscendingOrder);
            m_model->sort(column, Qt::DescendingOrder);
        }
        m_model->sort(0, Qt::AscendingOrder);

        const QModelIndex b = m_model->index(Path("b.txt"));
        QVERIFY(m_model->setData(b, QStringLiteral("c.txt"), Qt::EditRole));
        QTRY_VERIFY(QFileInfo::exists(Path("c.txt")));
        QVERIFY(!QFileInfo::exists(Path("b.txt")));

        const QModelIndex made = m_model->mkdir(root, QStringLiteral("made"));
        QVERIFY(made.isValid());
        QVERIFY(QFileInfo(Path("made")).isDir());
        QVERIFY(m_model->rmdir(m_model->index(Path("made"))));
        QVERIFY(!QFileInfo::exists(Path("made")));
        // A folder with something in it is not removed by rmdir.
        QVERIFY(!m_model->rmdir(m_model->index(Path("dir"))));
        QVERIFY(QFileInfo::exists(Path("dir/inner.txt")));
        QVERIFY(m_model->remove(m_model->index(Path("a2.txt"))));
        QTRY_COMPARE(m_model->rowCount(root), 3);
        // A refresh reads the folder again and keeps its rows.
        QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
        m_model->RefreshDirectory(root);
        QCOMPARE(reset.size(), 0);
        QCOMPARE(m_model->rowCount(root), 3);
    }

    // Another program writes a file: the system's watch tells nothing, the refresh of its folder shows it. The
    // root path stays, whether the folder is the root or lies below it.
    void refreshReadsChangedFilesAgain_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("keepsTime"); // written back with its old modification time, as cp -p does
        QTest::newRow("in the root folder") << "b.txt" << false;
        QTest::newRow("in a folder below") << "dir/inner.txt" << false;
        QTest::newRow("in the root folder, same time") << "b.txt" << true;
        QTest::newRow("in a folder below, same time") << "dir/inner.txt" << true;
    }

    // Another program writes a file; then it writes the first content back. The toolkit's cache tells files
    // apart by their modification times only, and a write within the same tick of the clock keeps it too.
    void refreshReadsChangedFilesAgain()
    {
        QFETCH(QString, file);
        QFETCH(bool, keepsTime);
        QVERIFY(Loaded(m_dir->path(), 4).isValid());
        const QModelIndex folder
            = Loaded(QFileInfo(Path(file)).path(), QFileInfo(Path(file)).path() == m_dir->path() ? 4 : 1);
        QVERIFY(folder.isValid());
        QTRY_VERIFY(m_model->size(m_model->index(Path(file))) > 0);
        const QDateTime time = m_model->lastModified(m_model->index(Path(file)));
        QFile first(Path(file));
        QVERIFY(first.open(QIODevice::ReadOnly));
        const QByteArray original = first.readAll();
        first.close();
        for (const QByteArray& content : {QByteArray(1000, 'n'), original}) {
            QCOMPARE(QProcess::execute(QStringLiteral("sh"),
                                       {QStringLiteral("-c"), QStringLiteral("printf %s \"$2\" > \"$1\""),
                                        QStringLiteral("sh"), Path(file), QString::fromLatin1(content)}),
                     0);
            if (keepsTime) {
                QFile written(Path(file));
                QVERIFY(written.open(QIODevice::ReadWrite));
                QVERIFY(written.setFileTime(time, QFileDevice::FileModificationTime));
            }
            m_model->RefreshDirectory(folder);
            QTRY_COMPARE(m_model->size(m_model->index(Path(file))), qint64(content.size()));
            QCOMPARE(m_model->lastModified(m_model->index(Path(file))), QFileInfo(Path(file)).lastModified());
            QCOMPARE(m_model->index(Path(file), 1).data().toString(), FileSizeText(content.size()));
        }
        QCOMPARE(m_model->rootPath(), m_dir->path());
        QCOMPARE(m_model->rowCount(m_model->index(m_dir->path())), 4);
    }

    // Another program writes a file twice, keeping its time, and the user refreshes after each write while the
    // folder is slow to read: the first read is still going when the next refreshes come. The details shown are
    // the second write's, never the first's after them, and one reader at a time reads the folder.
    void refreshShowsTheNewestRead()
    {
        // A time the system stores whole, so that writing it back gives the file the very time it had; the file
        // comes in by a rename, complete with its time.
        const QString file = Path("timed.txt");
        const QDateTime time = QDateTime::fromSecsSinceEpoch(QDateTime::currentSecsSinceEpoch() - 60);
        const auto write = [&](const QString& path, qint64 size) {
            QFile written(path);
            return written.open(QIODevice::WriteOnly | QIODevice::Truncate)
                && written.write(QByteArray(size, 'w')) == size && written.flush()
                && written.setFileTime(time, QFileDevice::FileModificationTime);
        };
        QVERIFY(write(file + QStringLiteral(".part"), 12));
        QVERIFY(QFile::rename(file + QStringLiteral(".part"), file));
        QVERIFY(Loaded(m_dir->path(), 5).isValid());
        QTRY_COMPARE(m_model->size(m_model->index(file)), qint64(12));
        QCOMPARE(m_model->lastModified(m_model->index(file)), time);

        // The first read waits once it has read, until it is let go. The readers are kept to see them end.
        QSemaphore firstRead;
        QSemaphore letFirstGo;
        QSemaphore laterRead;
        QMutex mutex;
        QList<QPointer<QThread>> readers;
        FileSystemModel::SetReaderHook([&](const QString&) {
            qsizetype count = 0;
            {
                const QMutexLocker lock(&mutex);
                readers.append(QThread::currentThread());
                count = readers.size();
            }
            if (count == 1) {
                firstRead.release();
                letFirstGo.tryAcquire(1, 30000);
            } else {
                laterRead.release();
            }
        });
        const auto unhook = qScopeGuard([&] {
            letFirstGo.release();
            FileSystemModel::SetReaderHook({});
        });
        const auto readersGone = [&] {
            const QMutexLocker lock(&mutex);
            return std::none_of(readers.begin(), readers.end(), [](const QPointer<QThread>& reader) { return reader; });
        };
        QObject watch;
        QList<qint64> shown;
        connect(m_model.get(), &QAbstractItemModel::dataChanged, &watch,
                [&](const QModelIndex& from, const QModelIndex& to) {
                    const QModelIndex item = m_model->index(file);
                    if (item.parent() == from.parent() && from.row() <= item.row() && item.row() <= to.row())
                        shown.append(m_model->size(item));
                });

        QVERIFY(write(file, 28));
        m_model->RefreshDirectory(m_model->index(m_dir->path()));
        QVERIFY(firstRead.tryAcquire(1, 30000));
        QVERIFY(write(file, 33));
        m_model->RefreshDirectory(m_model->index(m_dir->path()));
        m_model->RefreshDirectory(m_model->index(m_dir->path()));
        letFirstGo.release();
        // The next read starts once the first one's end has reached the model, on this thread.
        QVERIFY(QTest::qWaitFor([&] { return laterRead.tryAcquire(); }, 30000));
        QTRY_VERIFY_WITH_TIMEOUT(readersGone(), 30000);
        QCOMPARE(m_model->size(m_model->index(file)), qint64(33));
        QStringList sizes;
        for (qint64 size : shown)
            sizes << QString::number(size);
        QVERIFY2(!shown.contains(28), qPrintable(QStringLiteral("sizes shown: ") + sizes.join(QLatin1Char(' '))));
        QCOMPARE(readers.size(), 2);
    }

    // Both panels write sizes alike: in the store panel's units, with the interface language's numbers.
    void sizesInTheStorePanelsUnits_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("bytes") << 189 << "189 bytes";
        QTest::newRow("KB") << 20000 << "19 KB";
        QTest::newRow("MB") << 2 * 1024 * 1024 + 5000 << "2.0 MB";
    }

    void sizesInTheStorePanelsUnits()
    {
        QFETCH(int, bytes);
        QFETCH(QString, text);
        // Written whole under a name the filter hides, then renamed: the model watches the folder and would
        // otherwise read the file's size halfway through the write.
        QVERIFY(Write(Path("sized.part"), QByteArray(bytes, 's')));
        QVERIFY(QFile::rename(Path("sized.part"), Path("sized.txt")));
        QVERIFY(Loaded(m_dir->path(), 5).isValid());
        QTRY_COMPARE(m_model->size(m_model->index(Path("sized.txt"))), qint64(bytes));
        QCOMPARE(m_model->index(Path("sized.txt"), 1).data().toString(), text);
        QVERIFY(!m_model->index(Path("dir"), 1).data().toString().contains(QLatin1String("KB")));
    }

    void displayRolesAreTheFileRoles()
    {
        QVERIFY(Loaded(m_dir->path(), 4).isValid());
        for (const QString& name : {QStringLiteral("b.txt"), QStringLiteral("dir")}) {
            const QModelIndex index = m_model->index(Path(name));
            QCOMPARE(index.data(VirtualFileSystemModel::DisplayFileNameRole).toString(), name);
            QCOMPARE(index.data(VirtualFileSystemModel::DisplayFileNameRole),
                     index.data(QFileSystemModel::FileNameRole));
            QCOMPARE(index.data(VirtualFileSystemModel::DisplayFilePathRole).toString(), Path(name));
            QCOMPARE(m_model->fileName(index), name);
            QCOMPARE(m_model->DisplayFileName(index), name);
            QCOMPARE(m_model->DisplayFilePath(index), Path(name));
            QCOMPARE(m_model->fileInfo(index), QFileInfo(Path(name)));
            QCOMPARE(m_model->rowCount(m_model->index(index.row(), 1, index.parent())), 0);
            QCOMPARE(m_model->columnCount(m_model->index(index.row(), 1, index.parent())), 0);
        }
        QCOMPARE(m_model->myComputer(VirtualFileSystemModel::DisplayFileNameRole),
                 m_model->myComputer(QFileSystemModel::FileNameRole));
    }

    void toolTip()
    {
        QVERIFY(Loaded(m_dir->path(), 4).isValid());
        QVERIFY(!m_model->index(Path("dir")).data(Qt::ToolTipRole).isValid());
        QVERIFY(!m_model->data(QModelIndex(), Qt::ToolTipRole).isValid());
        const QString tip = m_model->index(Path("b.txt")).data(Qt::ToolTipRole).toString();
        const QFileInfo info(Path("b.txt"));
        QVERIFY2(tip.startsWith(QStringLiteral("Type: ")), qPrintable(tip));
        QVERIFY(tip.contains(QStringLiteral("\nLast Modified: ") + info.lastModified().toString(Qt::TextDate)));
        QVERIFY(tip.contains(QStringLiteral("\nLast Read: ")));
        QVERIFY(tip.contains(QStringLiteral("\nSize: 12")));
        if (!info.owner().isEmpty())
            QVERIFY(tip.endsWith(QStringLiteral("\nSize: 12\nOwner: ") + info.owner()));
        else
            QVERIFY(tip.endsWith(QStringLiteral("\nSize: 12")));
    }

    void drops_data()
    {
        QTest::addColumn<QString>("source"); // host:<names> or store:<numbered paths>
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("target"); // a folder below the host folder, "" for the folder itself
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("operation");
        const int copy = Qt::CopyAction;
        const int move = Qt::MoveAction;
        const int link = Qt::LinkAction;
        QTest::newRow("store copy to host")
            << "store:/s/.Encrypted Data/7,/s/.Encrypted Data/3" << copy << "dir" << true << "CopyFromDevice";
        QTest::newRow("store move to host") << "store:/s/.Encrypted Data/3" << move << "" << true << "MoveFromDevice";
        QTest::newRow("store link refused") << "store:/s/.Encrypted Data/3" << link << "dir" << false << "";
        QTest::newRow("host copy") << "host:b.txt,a2.txt" << copy << "dir" << true << "CopyOnHost";
        QTest::newRow("host move") << "host:b.txt" << move << "dir" << true << "MoveOnHost";
        QTest::newRow("host link refused") << "host:b.txt" << link << "dir" << false << "";
        QTest::newRow("host on a file refused") << "host:a2.txt" << copy << "b.txt" << false << "";
        QTest::newRow("host folder onto itself refused") << "host:dir" << move << "dir" << false << "";
    }

    void drops()
    {
        QFETCH(QString, source);
        QFETCH(int, action);
        QFETCH(QString, target);
        QFETCH(bool, result);
        QFETCH(QString, operation);
        QVERIFY(Loaded(m_dir->path(), 4).isValid());
        const QModelIndex targetIndex = m_model->index(target.isEmpty() ? m_dir->path() : Path(target));
        QVERIFY(targetIndex.isValid());

        QStringList paths;
        for (const QString& item : source.section(':', 1).split(','))
            paths << (source.startsWith(QLatin1String("store")) ? item : Path(item));
        std::unique_ptr<QMimeData> payload;
        if (source.startsWith(QLatin1String("store"))) {
            auto store = std::make_unique<EncryptedFileSystemMimeData>();
            store->SetStoreUrls(Urls(paths));
            payload = std::move(store);
        } else {
            QModelIndexList indexes;
            for (const QString& path : paths)
                indexes << m_model->index(path);
            payload.reset(m_model->mimeData(indexes));
        }
        QVERIFY(payload);

        RecordingCommands window;
        QCOMPARE(m_model->dropMimeData(payload.get(), Qt::DropAction(action), -1, -1, targetIndex), result);
        if (operation.isEmpty()) {
            QCOMPARE(window.calls.size(), 0);
            return;
        }
        QCOMPARE(window.calls.size(), 1);
        const TransferCall& call = window.calls.at(0);
        QCOMPARE(call.operation, operation);
        QList<QUrl> expected = Urls(paths);
        std::sort(expected.begin(), expected.end());
        QCOMPARE(call.urls, expected);
        QCOMPARE(call.folder, m_model->filePath(targetIndex));
        QVERIFY(!call.confirmed);

        // The window's answer is the drop's.
        window.calls.clear();
        window.result = false;
        QVERIFY(!m_model->dropMimeData(payload.get(), Qt::DropAction(action), -1, -1, targetIndex));
        QCOMPARE(window.calls.size(), 1);
    }

    void dropsRefused()
    {
        QVERIFY(Loaded(m_dir->path(), 4).isValid());
        const QModelIndex dir = m_model->index(Path("dir"));
        QMimeData payload;
        payload.setUrls(Urls({Path("b.txt")}));
        // No main window.
        QVERIFY(!m_model->dropMimeData(&payload, Qt::CopyAction, -1, -1, dir));
        RecordingCommands window;
        QVERIFY(!m_model->dropMimeData(nullptr, Qt::CopyAction, -1, -1, dir));
        QMimeData text;
        text.setText(QStringLiteral("words"));
        QVERIFY(!m_model->dropMimeData(&text, Qt::CopyAction, -1, -1, dir));
        m_model->setReadOnly(true);
        QVERIFY(!m_model->dropMimeData(&payload, Qt::CopyAction, -1, -1, dir));
        m_model->setReadOnly(false);
        // An empty list: nothing to do.
        QMimeData empty;
        empty.setData(QStringLiteral("text/uri-list"), QByteArray());
        QVERIFY(m_model->dropMimeData(&empty, Qt::CopyAction, -1, -1, dir));
        QCOMPARE(window.calls.size(), 0);
    }
};

VORA_BROWSER_TEST_MAIN(TestFileSystemModel)
#include "TestFileSystemModel.moc"
