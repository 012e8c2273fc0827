/*
 * Runs RecoverDataDialog against a store that init fills through CopyToDeviceThread before every
 * test, then checks what appears in a fresh temporary target folder and which message boxes show.
 * One SecurityFile and the security parameters made from kPassword in initTestCase serve the whole
 * suite. init copies kContents into the store and makes a new target, and cleanup empties the
 * store except secparams.enc and then drops the target. The tests find the dialog's widgets by
 * object name and press OK. They then compare the boxes that BoxAnswerer recorded, and the files
 * on disk, with kContents byte for byte.
 */
#include "DialogTestMain.h"
#include "DialogTestSupport.h"
#include "support/BoxAnswerer.h"

#include "app/Application.h"
#include "app/ProgressDialog.h"
#include "dialogs/RecoverDataDialog.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "transfer/CopyToDeviceThread.h"
#include "util/StatusCodes.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>

using vora::vaultora::Application;
using vora::vaultora::RecoverDataDialog;

namespace {

// initTestCase creates the security parameters from this password once, and every test reuses
// them.
const QString kPassword = QStringLiteral("Blue-kettle-42");

// Makes any missing parent folders first, so a nested path such as Fotos/Grüße.jpg is written in
// one call. Returns true only when the open succeeds and every byte is written.
bool WriteFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// An empty array stands for a file that could not be opened, so a missing file never equals
// non-empty expected content.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the store holds after init, by display path.
const QList<QPair<QString, QByteArray>> kContents {
    {QStringLiteral("report.txt"), "quarterly\n"},
    {QStringLiteral("Fotos/Grüße.jpg"), QByteArray(70000, 'g')},
    {QStringLiteral("Fotos/2026/deep.bin"), QByteArray(3000, 'd')},
};

} // namespace

// For each test function, and for each data row, Qt Test calls init before and cleanup after.
// Every test therefore starts from a freshly filled store and an empty target.
class TestRecoverDataDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void newDialog();
    void validation_data();
    void validation();
    void chooseButtonFillsField();
    void recoversWholeStore_data();
    void recoversWholeStore();
    void emptyStoreClosesSilently();
    void unreadableListingSaysSo_data();
    void unreadableListingSaysSo();
    void damagedItemsAreNamed_data();
    void damagedItemsAreNamed();
    void cancelKeepsWhatWasWritten();

private:
    // The store folder comes from the global g_device, which all tests share, so it outlives each
    // test and cleanup must empty it by hand.
    QString StoreRoot() const { return g_device->StoreFolder(); }
    static QLineEdit* Field(RecoverDataDialog& dialog);
    static QPushButton* Ok(RecoverDataDialog& dialog);

    // Stays open for the whole suite: initTestCase checks that it opened before creating the
    // security parameters, and cleanupTestCase releases it.
    std::unique_ptr<SecurityFile> m_file;
    // New for each test: init creates it and cleanup destroys it, which deletes whatever a
    // recovery wrote there.
    std::unique_ptr<QTemporaryDir> m_target;
};

void TestRecoverDataDialog::initTestCase()
{
    m_file = std::make_unique<SecurityFile>(*g_device);
    QVERIFY(m_file->IsOpen());
    // The length is passed in bytes: kPassword.size() counts UTF-16 code units, and each one takes
    // two bytes.
    QCOMPARE(Application::Instance()->GetSecurityParameters().Create(kPassword.utf16(), kPassword.size() * 2), S_OK);
}

void TestRecoverDataDialog::cleanupTestCase()
{
    m_file.reset();
}

void TestRecoverDataDialog::init()
{
    // The store is filled the way the program fills it: the copy into the store, without questions.
    QTemporaryDir source;
    QVERIFY(source.isValid());
    for (const auto& [path, content] : kContents)
        QVERIFY(WriteFile(source.path() + QLatin1Char('/') + path, content));
    // Copies report.txt and the whole Fotos folder. The store root then holds exactly two items,
    // report.txt and Fotos, and the "of 2 items" counts in damagedItemsAreNamed rely on this.
    vora::vaultora::CopyToDeviceThread thread(nullptr,
                                              {QUrl::fromLocalFile(source.path() + QStringLiteral("/report.txt")),
                                               QUrl::fromLocalFile(source.path() + QStringLiteral("/Fotos"))},
                                              StoreRoot());
    thread.RunAsync();
    // Waits up to 60 seconds. A timeout or a non-zero return code fails init, and the test itself
    // does not run.
    QVERIFY(thread.wait(60000));
    QCOMPARE(thread.GetReturnCode(), 0);
    m_target = std::make_unique<QTemporaryDir>();
    QVERIFY(m_target->isValid());
}

void TestRecoverDataDialog::cleanup()
{
    QDir store(StoreRoot());
    // Hidden entries are included so that .manifest and .manifest.bak are removed too. Only
    // secparams.enc is kept, so it carries over from one test to the next.
    for (const QString& entry : store.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("secparams.enc"))
            QFileInfo(store.filePath(entry)).isDir() ? QDir(store.filePath(entry)).removeRecursively()
                                                     : QFile::remove(store.filePath(entry));
    m_target.reset();
}

QLineEdit* TestRecoverDataDialog::Field(RecoverDataDialog& dialog)
{
    // Looks up the destination field by object name. The result is null if no child has that name.
    return dialog.findChild<QLineEdit*>(QStringLiteral("m_pDestDirLineEdit"));
}

QPushButton* TestRecoverDataDialog::Ok(RecoverDataDialog& dialog)
{
    // The enabled state of OK is how the dialog shows whether the destination text is accepted.
    return dialog.findChild<QDialogButtonBox*>(QStringLiteral("m_pButtonBox"))->button(QDialogButtonBox::Ok);
}

void TestRecoverDataDialog::newDialog()
{
    RecoverDataDialog dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Recover Data"));
    QVERIFY(dialog.windowIcon().isNull());
    QVERIFY(Field(dialog)->text().isEmpty());
    // With an empty destination, OK starts disabled.
    QVERIFY(!Ok(dialog)->isEnabled());
    QCOMPARE(dialog.findChild<QToolButton*>(QStringLiteral("m_pChooseDestDirToolButton"))->text(),
             QStringLiteral("..."));
}

void TestRecoverDataDialog::validation_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("existing folder") << "folder" << true;
    QTest::newRow("empty") << "empty" << false;
    QTest::newRow("missing") << "missing" << false;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("existing folder with a colon") << "colon" << false;
    // A symbolic link to an existing folder is accepted, while a real folder whose name holds a
    // colon is refused. The check therefore depends on the text as well as on what the path points
    // to.
    QTest::newRow("link to a folder") << "link" << true;
}

void TestRecoverDataDialog::validation()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);
    const QString base = m_target->path();
    QString text;
    if (kind == QLatin1String("folder")) {
        text = base;
    } else if (kind == QLatin1String("missing")) {
        text = base + QStringLiteral("/nowhere");
    } else if (kind == QLatin1String("file")) {
        text = base + QStringLiteral("/plain.txt");
        // The file really exists, so this row checks that an existing non-folder is refused, not
        // merely a missing path.
        QVERIFY(WriteFile(text, "x"));
    } else if (kind == QLatin1String("colon")) {
        text = base + QStringLiteral("/a:b");
        QVERIFY(QDir().mkpath(text));
    } else if (kind == QLatin1String("link")) {
        QVERIFY(QDir().mkpath(base + QStringLiteral("/real")));
        text = base + QStringLiteral("/link");
        QVERIFY(QFile::link(base + QStringLiteral("/real"), text));
    }
    RecoverDataDialog dialog;
    // keyClicks sends one key event per character, so the text arrives through the same edit path
    // as typing.
    QTest::keyClicks(Field(dialog), text);
    QCOMPARE(Ok(dialog)->isEnabled(), enabled);
}

void TestRecoverDataDialog::chooseButtonFillsField()
{
    RecoverDataDialog dialog;
    dialog.show();
    const QString folder = m_target->path();
    bool seen = false;
    // The click opens a modal chooser that blocks until it closes. This zero-delay timer runs
    // inside that nested event loop: it waits until the chooser is the active modal widget,
    // records whether the title matches, selects the target folder and accepts.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(qobject_cast<QFileDialog*>(QApplication::activeModalWidget()));
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        seen = chooser->windowTitle() == QLatin1String("Choose destination directory");
        chooser->setDirectory(folder);
        chooser->selectFile(folder);
        QMetaObject::invokeMethod(chooser, "accept");
    });
    dialog.findChild<QToolButton*>(QStringLiteral("m_pChooseDestDirToolButton"))->click();
    QVERIFY(seen);
    // Both sides go through cleanPath, so separator form and a trailing slash do not count.
    QCOMPARE(QDir::cleanPath(Field(dialog)->text()), QDir::cleanPath(folder));
    QVERIFY(Ok(dialog)->isEnabled());
}

void TestRecoverDataDialog::recoversWholeStore_data()
{
    QTest::addColumn<bool>("onlyBackup");
    QTest::newRow("manifest") << false;
    QTest::newRow("only the backup manifest") << true;
}

void TestRecoverDataDialog::recoversWholeStore()
{
    QFETCH(bool, onlyBackup);
    // With .manifest gone, the recovery must still list the store from .manifest.bak.
    if (onlyBackup)
        QVERIFY(QFile::remove(StoreRoot() + QStringLiteral("/.manifest")));
    RecoverDataDialog dialog;
    Field(dialog)->setText(m_target->path());
    // Records each message box shown after it is created; the test reads the records through seen.
    BoxAnswerer answerer;
    Ok(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Exactly one box, the closing notice: the target starts empty, so no question is asked.
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Attention!"));
    QCOMPARE(answerer.seen[0].text, QStringLiteral("Your data was recovered to %1").arg(m_target->path()));
    for (const auto& [path, content] : kContents)
        QCOMPARE(ReadFile(m_target->path() + QLatin1Char('/') + path), content);
    QStringList top = QDir(m_target->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    // Only the two root items show at the top of the target, so the recovery leaves no other
    // visible entries there.
    QCOMPARE(top, (QStringList {QStringLiteral("Fotos"), QStringLiteral("report.txt")}));
}

void TestRecoverDataDialog::emptyStoreClosesSilently()
{
    // Calling cleanup by hand empties the store and deletes the target that init made, so a new
    // target is made right after.
    cleanup();
    m_target = std::make_unique<QTemporaryDir>();
    RecoverDataDialog dialog;
    Field(dialog)->setText(m_target->path());
    BoxAnswerer answerer;
    Ok(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(answerer.seen.isEmpty());
    // No box and no ProgressDialog child: an empty store ends in a plain accept.
    QVERIFY(dialog.findChildren<vora::vaultora::ProgressDialog*>().isEmpty());
    QVERIFY(QDir(m_target->path()).isEmpty());
}

void TestRecoverDataDialog::unreadableListingSaysSo_data()
{
    QTest::addColumn<bool>("copyMissing"); // otherwise damaged too
    QTest::newRow("both copies damaged") << false;
    QTest::newRow("damaged, no copy") << true;
}

// A root listing that cannot be read leaves nothing to find the items by: the recovery says so, with the reason,
// rather than closing as if the store were empty.
void TestRecoverDataDialog::unreadableListingSaysSo()
{
    QFETCH(bool, copyMissing);
    // A byte of the key blob's MAC: the file no longer decrypts.
    const auto damage = [](const QString& path) {
        QFile file(path);
        // Flips one byte at a fixed offset by XOR with 0x5A. XOR with a non-zero value always
        // changes the byte. Returns false if the file cannot be opened or any seek or byte
        // read/write fails.
        if (!file.open(QIODevice::ReadWrite) || !file.seek(44 + 68 + 8))
            return false;
        char byte = 0;
        return file.getChar(&byte) && file.seek(44 + 68 + 8) && file.putChar(static_cast<char>(byte ^ 0x5A));
    };
    QVERIFY(damage(StoreRoot() + QStringLiteral("/.manifest")));
    const QString copy = StoreRoot() + QStringLiteral("/.manifest.bak");
    // One row deletes the backup and the other damages it the same way, so in both rows neither
    // copy of the root listing can be read.
    QVERIFY(copyMissing ? QFile::remove(copy) : damage(copy));

    RecoverDataDialog dialog;
    Field(dialog)->setText(m_target->path());
    BoxAnswerer answerer;
    Ok(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    // The reason must be the text for E_CRYPT_NOT_AUTHENTIC. The flipped byte has to make
    // decryption fail authentication, not make the file fail to open.
    QCOMPARE(answerer.seen[0].text,
             QStringLiteral("Failed to recover data\n\nThe list of the stored items cannot be read:\n")
                 + vora::util::ErrorText(vora::util::E_CRYPT_NOT_AUTHENTIC));
    // When the listing cannot be read, nothing is written to the target.
    QVERIFY(QDir(m_target->path()).isEmpty());
}

void TestRecoverDataDialog::damagedItemsAreNamed_data()
{
    QTest::addColumn<QStringList>("damaged"); // display paths whose stored content is cut short
    QTest::addColumn<QString>("summary"); // %1 the folder
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QStringList>("recovered");
    const QString damagedText = QStringLiteral("%1 was left out:\nThe stored item is damaged.");
    // report.txt is cut short and Fotos comes out whole, so 1 of the 2 root items is recovered.
    QTest::newRow("a file of the root") << QStringList {QStringLiteral("report.txt")}
                                        << QStringLiteral("1 of 2 items were recovered to %1.")
                                        << QStringList {damagedText.arg(QStringLiteral("report.txt"))}
                                        << QStringList {QStringLiteral("Fotos/Grüße.jpg"),
                                                        QStringLiteral("Fotos/2026/deep.bin")};
    // Both root items come out. Fotos counts as one that came out with something missing inside
    // it.
    QTest::newRow("a file deep in a folder")
        << QStringList {QStringLiteral("Fotos/2026/deep.bin")}
        << QStringLiteral("2 of 2 items were recovered to %1. 1 of them came out without the items named below.")
        << QStringList {damagedText.arg(QStringLiteral("Fotos/2026/deep.bin"))}
        << QStringList {QStringLiteral("report.txt"), QStringLiteral("Fotos/Grüße.jpg")};
    // Both root items are damaged, so the summary is the plain failure text with no %1. The
    // left-out notes come as Fotos then report.txt, not in the order of the damaged list.
    QTest::newRow("nothing comes out") << QStringList {QStringLiteral("report.txt"), QStringLiteral("Fotos")}
                                       << QStringLiteral("Failed to recover data")
                                       << QStringList {damagedText.arg(QStringLiteral("Fotos")),
                                                       damagedText.arg(QStringLiteral("report.txt"))}
                                       << QStringList();
}

// A recovery that leaves items out says how many of the store's items came out, where, and names each item left out
// by its path in the store with the reason; the rest is there whole.
void TestRecoverDataDialog::damagedItemsAreNamed()
{
    QFETCH(QStringList, damaged);
    QFETCH(QString, summary);
    QFETCH(QStringList, leftOut);
    QFETCH(QStringList, recovered);
    for (const QString& item : damaged) {
        // Found by its names, folder by folder: the path of its entry.
        QString entry = StoreRoot();
        // Walks the display path one name at a time: each folder's manifest maps the plain name to
        // the item's file name on the device, and that becomes the next folder to search. For
        // Fotos/2026/deep.bin this means three lookups, starting at StoreRoot.
        for (const QString& name : item.split(QLatin1Char('/'))) {
            const std::wstring folder = entry.toStdWString();
            vora::vaultora::FolderManifest manifest(vora::vaultora::ManifestPathOf(folder.c_str()).c_str(), true);
            const auto found = manifest.FindItemByName(name.toStdWString().c_str());
            QVERIFY(found != manifest.End());
            entry += QLatin1Char('/') + QString::fromStdWString(found->ItemFileName());
        }
        // A folder is replaced by a file that is no stored file; a file is cut short on the device.
        if (QFileInfo(entry).isDir()) {
            QVERIFY(QDir(entry).removeRecursively());
            QVERIFY(WriteFile(entry, QByteArray(300, 'x')));
        } else {
            QFile file(entry);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Removing 5 bytes from the end is enough for the item to be reported as "The stored
            // item is damaged."
            QVERIFY(file.resize(file.size() - 5));
        }
    }

    RecoverDataDialog dialog;
    Field(dialog)->setText(m_target->path());
    BoxAnswerer answerer;
    Ok(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // One box at the end, and none before it.
    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(answerer.seen[0].title, QStringLiteral("Error"));
    QCOMPARE(answerer.seen[0].text,
             (summary.contains(QLatin1String("%1")) ? summary.arg(m_target->path()) : summary) + QStringLiteral("\n\n")
                 + leftOut.join(QStringLiteral("\n\n")));
    for (const QString& path : recovered) {
        const auto content = std::find_if(kContents.begin(), kContents.end(),
                                          [&path](const auto& item) { return item.first == path; });
        // Each recovered path is a key of kContents, so find_if always finds it.
        QCOMPARE(ReadFile(m_target->path() + QLatin1Char('/') + path), content->second);
    }
    for (const QString& path : damaged)
        QVERIFY(!QFileInfo(m_target->path() + QLatin1Char('/') + path).isFile());
}

void TestRecoverDataDialog::cancelKeepsWhatWasWritten()
{
    // An existing host file asks; the user cancels the extraction there and keeps that file.
    QVERIFY(WriteFile(m_target->path() + QStringLiteral("/report.txt"), "host copy"));
    RecoverDataDialog dialog;
    Field(dialog)->setText(m_target->path());
    // Answers No to the question. onBox clicks Cancel in every open progress dialog while the
    // question is up, so the cancel is already pending when the question returns.
    BoxAnswerer answerer(QMessageBox::No);
    answerer.onBox = [&](QMessageBox*) {
        for (auto* progress : dialog.findChildren<vora::vaultora::ProgressDialog*>())
            if (auto* cancel = progress->findChild<QPushButton*>(QStringLiteral("btnCancel")))
                cancel->click();
    };
    Ok(dialog)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Only the question: no closing box after a cancel.
    QCOMPARE(answerer.seen.size(), 1);
    // The question names the file that is in the way.
    QVERIFY(answerer.seen[0].text.contains(QStringLiteral("report.txt")));
    // Folders come first: what was written before the question stays.
    QCOMPARE(ReadFile(m_target->path() + QStringLiteral("/Fotos/Grüße.jpg")), kContents[1].second);
    // The host's own copy of report.txt is left untouched.
    QCOMPARE(ReadFile(m_target->path() + QStringLiteral("/report.txt")), QByteArray("host copy"));
}

// Expands to the test program's main for this class. The .moc include brings in the meta-object
// code for the Q_OBJECT class defined in this .cpp file.
VORA_DIALOG_TEST_MAIN(TestRecoverDataDialog)
#include "TestRecoverDataDialog.moc"
