// The store's drag and clipboard payload on a real temporary store: its store-format bytes, the lazy URL list
// and its temporary folder, and a paste into another process through the X clipboard.
#include "RecordingCommands.h"

#include "app/ProgressDialog.h"
#include "browser/EncryptedFileSystemMimeData.h"
#include "browser/EncryptedFileSystemModel.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "support/BoxAnswerer.h"
#include "support/PrivateXServer.h"
#include "support/TempStore.h"
#include "support/Xclip.h"

#include <QClipboard>
#include <QDirIterator>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

#include <cwchar>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <utility>

using namespace vora::vaultora;
using vora::test::TempStore;

namespace {

std::wstring W(const QString& s)
{
    return s.toStdWString();
}

Qt::MouseButtons g_buttons = Qt::NoButton;
Qt::MouseButtons TestButtons()
{
    return g_buttons;
}

QByteArray BigEndian32(quint32 value)
{
    QByteArray bytes(4, Qt::Uninitialized);
    qToBigEndian(value, bytes.data());
    return bytes;
}

int Mode(const QString& path)
{
    struct stat st
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Cancels every progress dialog as soon as it shows, and counts them.
class Canceller : public QObject
{
public:
    Canceller() { qApp->installEventFilter(this); }
    ~Canceller() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<ProgressDialog*>(object)) {
                ++shown;
                // Once the job has begun (its start clears an earlier cancel), in the middle of the big file.
                auto fired = std::make_shared<bool>(false);
                connect(
                    dialog, &ProgressDialog::JobIoCompletedStepsPartial_SI, dialog,
                    [dialog, fired](int) {
                        if (std::exchange(*fired, true))
                            return;
                        dialog->findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                    },
                    Qt::BlockingQueuedConnection);
            }
        }
        return false;
    }
};

// Runs an action once on the GUI thread while a progress dialog's loop runs and its decryption is under way: the
// worker waits for it, so the decryption cannot end first.
class InsideTheLoop : public QObject
{
public:
    explicit InsideTheLoop(std::function<void()> action)
        : m_action(std::move(action))
    {
        qApp->installEventFilter(this);
    }
    ~InsideTheLoop() override { qApp->removeEventFilter(this); }
    bool ran = false;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<ProgressDialog*>(object)) {
                connect(
                    dialog, &ProgressDialog::JobIoCompletedStepsPartial_SI, this,
                    [this](int) {
                        if (std::exchange(ran, true))
                            return;
                        m_action();
                    },
                    Qt::BlockingQueuedConnection);
            }
        }
        return false;
    }

private:
    std::function<void()> m_action;
};

// Counts the progress dialogs that show.
class DialogCounter : public QObject
{
public:
    DialogCounter() { qApp->installEventFilter(this); }
    ~DialogCounter() override { qApp->removeEventFilter(this); }
    int shown = 0;
    QWidget* parent = nullptr;

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<ProgressDialog*>(object)) {
                ++shown;
                parent = dialog->parentWidget();
            }
        }
        return false;
    }
};

} // namespace

class TestEncryptedFileSystemMimeData : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    // Made before the temporary path moves into m_tmp, so that only the payload's folders appear there.
    QTemporaryDir m_stores;
    int m_storeCount = 0;
    std::unique_ptr<TempStore> m_store;
    QString m_file; // a.txt
    QString m_folder; // F/ with b.txt and G/c.txt
    QString m_big; // F/G/c.txt
    const QByteArray m_bigContent = QByteArray(6 << 20, 'z');

    QString AddFile(const QString& folder, const QString& name, const QByteArray& content)
    {
        const QString source = m_store->WriteHostFile(QStringLiteral("src/") + name, content);
        FileInfoRecord record {};
        const std::wstring wide = W(name);
        std::wmemcpy(record.name, wide.data(), wide.size());
        std::uint32_t id = 0;
        if (FAILED(AddFileToStore(W(source).c_str(), W(folder).c_str(), &record, &id, nullptr, nullptr, false)))
            return QString();
        return folder + QLatin1Char('/') + QString::number(id);
    }

    QString AddFolder(const QString& parent, const QString& name)
    {
        std::wstring path;
        FolderManifestItem item;
        if (FAILED(MakeStoreDirectory(W(parent).c_str(), W(name).c_str(), path, item)))
            return QString();
        return QString::fromStdWString(path);
    }

    QStringList TempFolders() const
    {
        QStringList folders = QDir(m_tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        // The toolkit's stand-in for a missing XDG_RUNTIME_DIR lives there too, and the (unused) temporary
        // folder of each TempStore.
        folders.removeIf([](const QString& name) {
            return name.startsWith(QLatin1String("runtime-"))
                || name.startsWith(QCoreApplication::applicationName() + QLatin1Char('-'));
        });
        return folders;
    }

    std::unique_ptr<EncryptedFileSystemMimeData> Payload(const QStringList& paths)
    {
        auto payload = std::make_unique<EncryptedFileSystemMimeData>();
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        payload->SetStoreUrls(urls);
        return payload;
    }

    // The plain copies as the store holds them: a.txt, and F with b.txt and G/c.txt.
    void VerifyCopies(const QList<QUrl>& urls)
    {
        QCOMPARE(urls.size(), 2);
        QMap<QString, QString> byName;
        for (const QUrl& url : urls) {
            QVERIFY(url.isLocalFile());
            byName.insert(QFileInfo(url.toLocalFile()).fileName(), url.toLocalFile());
        }
        QCOMPARE(byName.keys(), (QStringList {"F", "a.txt"}));
        QCOMPARE(ReadFile(byName["a.txt"]), QByteArray("alpha"));
        QCOMPARE(ReadFile(byName["F"] + "/b.txt"), QByteArray("beta"));
        QCOMPARE(ReadFile(byName["F"] + "/G/c.txt"), m_bigContent);
        // One fresh private folder below the temporary path holds them.
        const QString folder = QFileInfo(byName["a.txt"]).path();
        QCOMPARE(QFileInfo(folder).path(), QDir::tempPath());
        QCOMPARE(Mode(folder), 0700);
        QCOMPARE(Mode(byName["a.txt"]), 0600);
        QCOMPARE(Mode(byName["F"]), 0700);
        QCOMPARE(Mode(byName["F"] + "/G"), 0700);
        QCOMPARE(Mode(byName["F"] + "/G/c.txt"), 0600);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid() && m_stores.isValid());
        qputenv("TMPDIR", QFile::encodeName(m_tmp.path()));
        QCOMPARE(QDir::tempPath(), m_tmp.path());
    }

    void init()
    {
        EncryptedFileSystemMimeData::SetMouseButtonsQuery(&TestButtons);
        g_buttons = Qt::NoButton;
        const QString base = m_stores.path() + QLatin1Char('/') + QString::number(++m_storeCount);
        QVERIFY(QDir().mkpath(base));
        m_store = std::make_unique<TempStore>(base);
        QVERIFY(m_store->IsValid());
        m_file = AddFile(m_store->Root(), QStringLiteral("a.txt"), "alpha");
        m_folder = AddFolder(m_store->Root(), QStringLiteral("F"));
        QVERIFY(!m_file.isEmpty() && !m_folder.isEmpty());
        QVERIFY(!AddFile(m_folder, QStringLiteral("b.txt"), "beta").isEmpty());
        const QString g = AddFolder(m_folder, QStringLiteral("G"));
        m_big = AddFile(g, QStringLiteral("c.txt"), m_bigContent);
        QVERIFY(!m_big.isEmpty());
    }

    void cleanup()
    {
        EncryptedFileSystemMimeData::SetMouseButtonsQuery(nullptr);
        m_store.reset();
        QDir(m_tmp.path()).removeRecursively();
        QDir().mkpath(m_tmp.path());
    }

    void storeFormatBytes()
    {
        const QString a = QStringLiteral("/store/.Encrypted Data/10");
        const QString b = QStringLiteral("/store/.Encrypted Data/2/7");
        EncryptedFileSystemMimeData payload;
        QVERIFY(!payload.HasStoreUrls());
        QVERIFY(payload.StoreUrls().isEmpty());
        payload.SetStoreUrls({QUrl::fromLocalFile(b), QUrl::fromLocalFile(a)});
        QVERIFY(payload.HasStoreUrls());

        // A count, then each URL's encoded form with its length, all big-endian; in URL order.
        const QByteArray first = "file:///store/.Encrypted%20Data/10";
        const QByteArray second = "file:///store/.Encrypted%20Data/2/7";
        const QByteArray expected = BigEndian32(2) + BigEndian32(quint32(first.size())) + first
            + BigEndian32(quint32(second.size())) + second;
        QCOMPARE(payload.data(QString::fromLatin1(kStoreMimeType)), expected);
        QCOMPARE(payload.StoreUrls(), (QList<QUrl> {QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)}));
        QVERIFY(payload.hasFormat(QStringLiteral("text/uri-list")));

        // A list another process damaged reads as empty.
        QVERIFY(EncryptedFileSystemMimeData::DecodeStoreUrls(expected.left(expected.size() - 3)).isEmpty());
        QVERIFY(EncryptedFileSystemMimeData::DecodeStoreUrls(BigEndian32(0x7fffffff)).isEmpty());
        QVERIFY(EncryptedFileSystemMimeData::DecodeStoreUrls(QByteArray()).isEmpty());
    }

    void otherFormatsAreStoredData()
    {
        auto payload = Payload({m_file});
        payload->setText(QStringLiteral("words"));
        QCOMPARE(payload->text(), QStringLiteral("words"));
        // Without store items the URL list is the stored one.
        EncryptedFileSystemMimeData plain;
        plain.setUrls({QUrl::fromLocalFile(QStringLiteral("/x"))});
        QCOMPARE(plain.urls(), (QList<QUrl> {QUrl::fromLocalFile(QStringLiteral("/x"))}));
        QVERIFY(TempFolders().isEmpty());
    }

    void whileTheButtonIsHeldNothingIsDecrypted()
    {
        auto payload = Payload({m_file, m_folder});
        g_buttons = Qt::LeftButton;
        DialogCounter dialogs;
        const QList<QUrl> placeholder {QUrl::fromLocalFile(QStringLiteral("MimeData3rdPartyBugDummyUrl"))};
        QCOMPARE(payload->urls(), placeholder);
        QCOMPARE(payload->urls(), placeholder);
        QCOMPARE(dialogs.shown, 0);
        QVERIFY(TempFolders().isEmpty());
        QVERIFY(payload->ExtractionFolder().isEmpty());
        // Other buttons are no drag.
        g_buttons = Qt::RightButton;
        VerifyCopies(payload->urls());
        QCOMPARE(dialogs.shown, 1);
    }

    void decryptsOnceAfterTheDrop()
    {
        RecordingCommands window;
        auto payload = Payload({m_folder, m_file});
        DialogCounter dialogs;
        const QList<QUrl> first = payload->urls();
        VerifyCopies(first);
        QCOMPARE(dialogs.shown, 1);
        QCOMPARE(dialogs.parent, static_cast<QWidget*>(&window));
        QCOMPARE(TempFolders().size(), 1);
        QCOMPARE(payload->ExtractionFolder(), QDir::tempPath() + '/' + TempFolders().at(0));

        // Later requests, also as bytes, get the same copies without decrypting again.
        QCOMPARE(payload->urls(), first);
        QList<QUrl> sorted = first;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(first, sorted);
        QCOMPARE(payload->data(QStringLiteral("text/uri-list")),
                 first.at(0).toEncoded() + "\r\n" + first.at(1).toEncoded() + "\r\n");
        g_buttons = Qt::LeftButton;
        QCOMPARE(payload->urls().size(), 1);
        g_buttons = Qt::NoButton;
        QCOMPARE(payload->urls(), first);
        QCOMPARE(dialogs.shown, 1);
        QCOMPARE(TempFolders().size(), 1);

        // The folder goes with the payload.
        payload.reset();
        QVERIFY(TempFolders().isEmpty());
    }

    void cancelLeavesNoFolder()
    {
        auto payload = Payload({m_file, m_folder});
        {
            Canceller canceller;
            QVERIFY(payload->urls().isEmpty());
            QCOMPARE(canceller.shown, 1);
        }
        QVERIFY(TempFolders().isEmpty());
        QVERIFY(payload->ExtractionFolder().isEmpty());
        // Not tried again.
        DialogCounter dialogs;
        QVERIFY(payload->urls().isEmpty());
        QCOMPARE(dialogs.shown, 0);
        payload.reset();
        QVERIFY(TempFolders().isEmpty());
    }

    void failedDecryptionLeavesNoFolder()
    {
        // An item that is not in the store: the copy reports it, leaves it out and fails.
        BoxAnswerer reported(QMessageBox::Ok);
        auto payload = Payload({m_store->Root() + QStringLiteral("/999")});
        QVERIFY(payload->urls().isEmpty());
        QCOMPARE(reported.seen.size(), 1);
        QVERIFY(TempFolders().isEmpty());
    }

    void itemThatCannotComeOut_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("box"); // the start of the one box
        QTest::addColumn<QStringList>("copies"); // the top-level copies answered
        QTest::addColumn<QStringList>("out"); // everything below the folder
        const QStringList withoutA {"F", "F/G", "F/G/c.txt", "F/b.txt"};
        QTest::newRow("damaged file in a folder")
            << "damage c.txt"
            << "F/G/c.txt was left out:\n"
            << QStringList {"F", "a.txt"} << QStringList {"F", "F/G", "F/b.txt", "a.txt"};
        QTest::newRow("damaged top file") << "damage a.txt"
                                          << "a.txt was left out:\n"
                                          << QStringList {"F"} << withoutA;
        QTest::newRow("deleted since it was copied")
            << "delete a.txt"
            << "a.txt was left out:\nThe item is no longer in the store." << QStringList {"F"} << withoutA;
        QTest::newRow("stored again since it was copied")
            << "store a.txt again"
            << "a.txt was left out:\nThe item is no longer in the store." << QStringList {"F"} << withoutA;
    }

    // Another program asks for items one of which cannot come out: the others still come out, and the user learns
    // which one stayed behind by its name in the store (never by the private folder's path).
    void itemThatCannotComeOut()
    {
        QFETCH(QString, fault);
        QFETCH(QString, box);
        QFETCH(QStringList, copies);
        QFETCH(QStringList, out);
        auto payload = Payload({m_file, m_folder});
        if (fault == QLatin1String("delete a.txt")) {
            QCOMPARE(DeleteStoreItem(W(m_file).c_str(), nullptr), S_OK);
        } else if (fault == QLatin1String("store a.txt again")) {
            // Another version under the number the payload names.
            const QString source = m_store->WriteHostFile(QStringLiteral("again/a.txt"), "another alpha");
            FileInfoRecord record {};
            std::wmemcpy(record.name, L"a.txt", 5);
            std::uint32_t id = 0;
            QCOMPARE(
                AddFileToStore(W(source).c_str(), W(m_store->Root()).c_str(), &record, &id, nullptr, nullptr, true),
                S_OK);
            QCOMPARE(m_store->Root() + QLatin1Char('/') + QString::number(id), m_file);
        } else {
            // Cut inside a cipher block: no whole number of blocks is left.
            const QString entry = fault == QLatin1String("damage a.txt") ? m_file : m_big;
            QVERIFY(QFile::resize(entry, QFileInfo(entry).size() - 5));
        }

        BoxAnswerer answerer(QMessageBox::Ok);
        const QList<QUrl> urls = payload->urls();
        QCOMPARE(answerer.seen.size(), 1);
        QVERIFY2(answerer.seen[0].text.startsWith(box), qPrintable(answerer.seen[0].text));
        QVERIFY2(!answerer.seen[0].text.contains(QDir::tempPath()), qPrintable(answerer.seen[0].text));
        QVERIFY(!answerer.seen[0].text.contains(QStringLiteral("tampered")));

        auto names = [](const QList<QUrl>& list) {
            QStringList result;
            for (const QUrl& url : list)
                result << QFileInfo(url.toLocalFile()).fileName();
            result.sort();
            return result;
        };
        QCOMPARE(names(urls), copies);
        const QString folder = payload->ExtractionFolder();
        QVERIFY(!folder.isEmpty());
        QStringList below;
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            below << it.next().mid(folder.size() + 1);
        below.sort();
        QCOMPARE(below, out);

        payload.reset();
        QVERIFY(TempFolders().isEmpty());
    }

    void neverAskedRemovesNothing()
    {
        QDir().mkpath(m_tmp.path() + QStringLiteral("/someone else's"));
        {
            auto payload = Payload({m_file});
        }
        QCOMPARE(TempFolders(), (QStringList {"someone else's"}));
    }

    // The payload of a copy of every item of the store root, put on the clipboard.
    static QMimeData* CopyStoreRootToClipboard()
    {
        EncryptedFileSystemModel model;
        model.setRootPath(QStringLiteral("/"));
        model.fetchMore(QModelIndex());
        QModelIndexList selection;
        for (int row = 0; row < model.rowCount(); ++row)
            selection << model.index(row, 0) << model.index(row, 1);
        QMimeData* payload = model.mimeData(selection);
        if (payload)
            QGuiApplication::clipboard()->setMimeData(payload, QClipboard::Clipboard);
        return payload;
    }

    // A paste into another program: the clipboard is served to another process through the X server.
    void clipboardToAnotherProcess()
    {
        if (const QString skip = SkipWithoutXclip(); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        EncryptedFileSystemMimeData::SetMouseButtonsQuery(nullptr);
        RecordingCommands window;

        QPointer<QMimeData> watch(CopyStoreRootToClipboard());
        QVERIFY(watch);

        const QByteArray targets = Xclip({"-selection", "clipboard", "-t", "TARGETS", "-o"});
        QVERIFY2(targets.contains("text/uri-list"), targets.constData());
        QVERIFY(TempFolders().isEmpty());

        const QByteArray list = Xclip({"-selection", "clipboard", "-t", "text/uri-list", "-o"});
        QList<QUrl> urls;
        for (const QByteArray& line : list.split('\n')) {
            if (!line.trimmed().isEmpty())
                urls << QUrl::fromEncoded(line.trimmed());
        }
        VerifyCopies(urls);
        // A second paste gets the same copies.
        QCOMPARE(Xclip({"-selection", "clipboard", "-t", "text/uri-list", "-o"}), list);
        QCOMPARE(TempFolders().size(), 1);

        // Replacing the clipboard's content destroys the payload and its copies.
        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        QTRY_VERIFY(watch.isNull());
        QVERIFY(TempFolders().isEmpty());
    }

    // The clipboard changes hands while another program's paste has the payload decrypting: the clipboard
    // destroys the payload inside the decryption's own progress loop. The decryption ends on its own, the paste
    // gets no files, and no plain copy stays behind.
    void clipboardChangesHandsWhileDecrypting_data()
    {
        QTest::addColumn<bool>("byAnotherProgram");
        QTest::newRow("this program copies something else") << false;
        QTest::newRow("another program takes the clipboard") << true;
    }

    void clipboardChangesHandsWhileDecrypting()
    {
        QFETCH(bool, byAnotherProgram);
        if (const QString skip = SkipWithoutXclip(); !skip.isEmpty())
            QSKIP(qPrintable(skip));
        EncryptedFileSystemMimeData::SetMouseButtonsQuery(nullptr);
        RecordingCommands window;
        QPointer<QMimeData> watch(CopyStoreRootToClipboard());
        QVERIFY(watch);

        QProcess owner;
        bool destroyedInside = false;
        InsideTheLoop change([&] {
            if (byAnotherProgram) {
                owner.start(QStandardPaths::findExecutable(QStringLiteral("xclip")),
                            {"-quiet", "-selection", "clipboard", "-i"});
                if (!owner.waitForStarted())
                    return;
                owner.write("taken over");
                owner.closeWriteChannel();
                // The other program's ownership reaches this process as an event of the loop it runs in.
                if (!QTest::qWaitFor([&] { return watch.isNull(); }, 20000))
                    return;
            } else {
                auto* other = new QMimeData;
                other->setText(QStringLiteral("copied meanwhile"));
                QGuiApplication::clipboard()->setMimeData(other, QClipboard::Clipboard);
            }
            destroyedInside = watch.isNull();
        });

        const QByteArray pasted = Xclip({"-selection", "clipboard", "-t", "text/uri-list", "-o"});
        QVERIFY(change.ran);
        QVERIFY(destroyedInside);
        QVERIFY2(!pasted.contains("file:"), pasted.constData());
        QVERIFY(TempFolders().isEmpty());
        // The new owner's content is what the clipboard holds.
        QCOMPARE(Xclip({"-selection", "clipboard", "-o"}),
                 byAnotherProgram ? QByteArray("taken over") : QByteArray("copied meanwhile"));

        QGuiApplication::clipboard()->clear(QClipboard::Clipboard);
        if (owner.state() != QProcess::NotRunning) {
            owner.terminate();
            QVERIFY(owner.waitForFinished(10000));
        }
    }
};

int main(int argc, char** argv)
{
    // A private X server for the clipboard cases, so that the test neither needs nor disturbs the user's display.
    PrivateXServer server;
    if (!server.IsRunning())
        std::fprintf(stderr, "clipboard cases skipped: %s\n", qPrintable(server.Error()));
    return RunBrowserTest<TestEncryptedFileSystemMimeData>(argc, argv);
}

#include "TestEncryptedFileSystemMimeData.moc"
