/*
 * Checks the tree nodes that represent the encrypted store. A default-built node is expected to be
 * the root, named "Encrypted" and placed at the store's root folder. Nodes built from manifest
 * items take their display paths from item names and their disk paths from item numbers. Each test
 * builds its tree by hand, constructing a child with its parent and then appending it to that
 * parent. The tests also cover populated state, icons handed out by a provider, and ordering of
 * nodes by kind and name.
 */
#include "store/EncryptedFileSystemNode.h"
#include "support/TempStore.h"

#include <QAbstractFileIconProvider>
#include <QFile>
#include <QPixmap>
#include <QtTest>

using namespace vora::vaultora;
using vora::test::TempStore;

namespace {

// Gives a distinct icon per type, so the tests can tell which one a node asked for.
class ColourIconProvider : public QAbstractFileIconProvider
{
public:
    // Folder gives blue, File gives green, and any other type gives red. A node's icon colour
    // therefore shows which type it asked for.
    QIcon icon(IconType type) const override
    {
        QPixmap pixmap(4, 4);
        pixmap.fill(type == Folder ? Qt::blue : type == File ? Qt::green : Qt::red);
        return QIcon(pixmap);
    }
    // A lookup by file info answers as Computer, red, so it cannot be mistaken for a folder or
    // file icon.
    QIcon icon(const QFileInfo&) const override { return icon(Computer); }
};

QRgb ColourOf(const QIcon& icon)
{
    // The pixmap is one flat colour, so any inner pixel gives the icon's colour.
    return icon.pixmap(4, 4).toImage().pixel(1, 1);
}

} // namespace

class TestEncryptedFileSystemNode : public QObject
{
    Q_OBJECT

private slots:
    // TempStore is created first because the root's disk path and disk name are both expected to
    // equal the store's root. The root is a directory that is not yet populated.
    void root()
    {
        TempStore store;
        EncryptedFileSystemNode root;
        QCOMPARE(root.GetRow(), 0);
        QVERIFY(!root.GetParent());
        QCOMPARE(root.GetName(), QStringLiteral("Encrypted"));
        QCOMPARE(root.GetDisplayPath(), QStringLiteral("Encrypted"));
        QCOMPARE(root.GetDiskPath(), store.Root());
        QCOMPARE(root.GetDiskName(), store.Root());
        QVERIFY(root.IsDirectory());
        QVERIFY(!root.IsPopulated());
        QCOMPARE(root.GetChildCount(), 0);
        QVERIFY(EncryptedFileSystemNode::IsCaseSensitive());
    }

    void treePaths()
    {
        TempStore store;
        EncryptedFileSystemNode root;
        auto* docs = new EncryptedFileSystemNode(FolderManifestItem(3, L"Docs", true, 0), &root);
        root.AppendChild(docs);
        auto* file = new EncryptedFileSystemNode(FolderManifestItem(7, L"a.txt", false, 0), docs);
        docs->AppendChild(file);
        QVERIFY(root.IsPopulated());
        QVERIFY(docs->IsPopulated());
        QCOMPARE(file->GetDisplayPath(), QStringLiteral("Encrypted/Docs/a.txt"));
        // The disk path is built from item numbers, 3 then 7, while the display path uses the
        // names Docs and a.txt.
        QCOMPARE(file->GetDiskPath(), store.Root() + QStringLiteral("/3/7"));
        QCOMPARE(file->GetDiskName(), QStringLiteral("7"));
        QCOMPARE(file->GetTypeName(), QStringLiteral("File"));
        QCOMPARE(docs->GetTypeName(), QStringLiteral("Directory"));
        QCOMPARE(docs->GetRow(), 0);
        QCOMPARE(root.GetChild(0), docs);
        QVERIFY(!root.GetChild(-1));
        QVERIFY(!root.GetChild(1));

        // Properties come from the entry on disk, on every call.
        QVERIFY(QDir().mkpath(store.Root() + "/3"));
        QFile entry(store.Root() + "/3/7");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("0123456789");
        entry.close();
        QCOMPARE(file->GetSize(), 10);
        QVERIFY(file->IsReadable());
        QVERIFY(file->IsWritable());
        QVERIFY(file->GetLastModified().isValid());
        QVERIFY(file->GetPermissions() & QFile::ReadOwner);
        QVERIFY(QFile::resize(store.Root() + "/3/7", 3));
        QCOMPARE(file->GetSize(), 3);
    }

    void populatedStates()
    {
        EncryptedFileSystemNode root;
        EncryptedFileSystemNode fileNode(FolderManifestItem(1, L"f", false, 0), &root);
        // A file node counts as populated from the start. A folder node does not until it is given
        // children.
        QVERIFY(fileNode.IsPopulated());
        QCOMPARE(fileNode.GetChildCount(), 0);
        auto* folder = new EncryptedFileSystemNode(FolderManifestItem(2, L"d", true, 0), &root);
        QVERIFY(!folder->IsPopulated());
        root.SetChildren({folder});
        folder->SetChildren({new EncryptedFileSystemNode(FolderManifestItem(3, L"x", false, 0), folder),
                             new EncryptedFileSystemNode(FolderManifestItem(4, L"y", true, 0), folder)});
        QCOMPARE(folder->GetChildCount(), 2);
        QCOMPARE(folder->GetChild(1)->GetRow(), 1);
        // Reordering keeps the nodes.
        QList<EncryptedFileSystemNode*> reversed = folder->GetChildren();
        std::reverse(reversed.begin(), reversed.end());
        folder->SetChildren(reversed);
        QCOMPARE(folder->GetChild(0)->GetName(), QStringLiteral("y"));
        folder->ClearChildren();
        QVERIFY(!folder->IsPopulated());
        QCOMPARE(folder->GetChildCount(), 0);
        // A second clear on an empty folder is expected to leave it unpopulated without failing.
        folder->ClearChildren();
        QVERIFY(!folder->IsPopulated());
        // SetPopulated(true) marks the folder populated while it still has no children.
        folder->SetPopulated(true);
        QVERIFY(folder->IsPopulated());
    }

    void icons()
    {
        EncryptedFileSystemNode root;
        auto* early = new EncryptedFileSystemNode(FolderManifestItem(1, L"d", true, 0), &root);
        root.AppendChild(early);
        // No provider is set yet, so the node has no icon.
        QVERIFY(early->GetIcon().isNull());

        ColourIconProvider provider;
        root.SetIconProvider(&provider);
        auto* file = new EncryptedFileSystemNode(FolderManifestItem(2, L"picture.png", false, 0), &root);
        root.AppendChild(file);
        auto* grandChild = new EncryptedFileSystemNode(FolderManifestItem(3, L"g", true, 0), early);
        early->AppendChild(grandChild);
        // Nodes appended after the provider was set, including the grandchild, are expected to get
        // the folder or file colour.
        QCOMPARE(ColourOf(early->GetIcon()), QColor(Qt::blue).rgb());
        QCOMPARE(ColourOf(file->GetIcon()), QColor(Qt::green).rgb());
        QCOMPARE(ColourOf(grandChild->GetIcon()), QColor(Qt::blue).rgb());

        // The provider reaches direct children only.
        auto* deep = new EncryptedFileSystemNode(FolderManifestItem(4, L"h", false, 0), grandChild);
        grandChild->AppendChild(deep);
        // Once the root's provider is removed, the direct child's icon is expected to be null
        // while the grandchild keeps one.
        root.SetIconProvider(nullptr);
        QVERIFY(early->GetIcon().isNull());
        QVERIFY(!grandChild->GetIcon().isNull());
    }

    void comparison_data()
    {
        QTest::addColumn<QString>("nameA");
        QTest::addColumn<bool>("folderA");
        QTest::addColumn<QString>("nameB");
        QTest::addColumn<bool>("folderB");
        QTest::addColumn<bool>("equal");
        QTest::addColumn<bool>("less");
        // Each row fixes a pair's expected equality and order. The other four operators are
        // derived from these in comparison().
        QTest::newRow("same file") << "a" << false << "a" << false << true << false;
        // The comparison is case-sensitive: "A" sorts before "a" and differs from it.
        QTest::newRow("case differs") << "A" << false << "a" << false << false << true;
        // A folder comes before a file even when its name sorts later.
        QTest::newRow("folder before file") << "z" << true << "a" << false << false << true;
        // The same name on a file and a folder is neither equal nor less: the file sorts after.
        QTest::newRow("file after folder") << "a" << false << "a" << true << false << false;
        QTest::newRow("names ordered") << "b" << true << "c" << true << false << true;
    }

    void comparison()
    {
        QFETCH(QString, nameA);
        QFETCH(bool, folderA);
        QFETCH(QString, nameB);
        QFETCH(bool, folderB);
        QFETCH(bool, equal);
        QFETCH(bool, less);
        EncryptedFileSystemNode root;
        EncryptedFileSystemNode a(FolderManifestItem(1, nameA.toStdWString(), folderA, 0), &root);
        EncryptedFileSystemNode b(FolderManifestItem(2, nameB.toStdWString(), folderB, 0), &root);
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
        QCOMPARE(a < b, less);
        QCOMPARE(a <= b, less || equal);
        QCOMPARE(a > b, !less && !equal);
        QCOMPARE(a >= b, !less);
    }
};

QTEST_MAIN(TestEncryptedFileSystemNode)
#include "TestEncryptedFileSystemNode.moc"
