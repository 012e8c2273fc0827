// The store's own operations, pulled out at every call: each operation runs once on a store that already holds
// files, recorded call by call; every state a weak file system may be left in after any of those calls is written
// out and read the way the next start reads it. What was stored before must read back, the new item is whole or
// absent, and once the operation returned the new item is there.

#include "CrashCheck.h"

#include "crypt/FileStream.h"
#include "store/FileTrace.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"
#include "support/RecordingProgress.h"
#include "support/TempStore.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <cwchar>
#include <functional>

using namespace vora::vaultora;
using namespace vora::test::crash;
using vora::test::TempStore;

namespace {

// Recovery is given only this password. A crash state that this password no longer opens fails at
// once, and none of its other checks run.
const QString kPassword = QStringLiteral("correct horse");

// The record starts zeroed, so everything past the copied name stays zero. At most 1023 characters
// of the name are copied. Folders get the attribute value 16 and files get 0.
FileInfoRecord Record(const QString& name, bool folder)
{
    FileInfoRecord r {};
    r.attributes = folder ? 16 : 0;
    const std::wstring w = name.toStdWString();
    std::wmemcpy(r.name, w.data(), std::min<std::size_t>(w.size(), 1023));
    return r;
}

// Content that tells files apart and spans several blocks of the cipher.
QByteArray Content(const QString& name, int size = 3000)
{
    // Each piece is the seed plus the current length, so both the file and the offset show in the
    // bytes. For "keep.txt" the data begins "keep.txt 0\n" (11 bytes), then "keep.txt 11\n" (23 in
    // all). The loop may overshoot, so the result is cut to exactly size.
    QByteArray data;
    const QByteArray seed = name.toUtf8() + ' ';
    while (data.size() < size)
        data += seed + QByteArray::number(data.size()) + '\n';
    data.truncate(size);
    return data;
}

// What the store held before the operation, display path -> content.
using Files = QMap<QString, QByteArray>;

// Gives each test case its own temporary folder and TempStore, with the same starting files.
// Prepare must succeed before Crash or any other helper is used.
class Fixture
{
public:
    // m_dir is declared before m_store, so it is constructed first and its path exists when the
    // store is built on it.
    Fixture()
        : m_store(m_dir.path())
    {
    }

    // Any failed step makes this return false. Because the steps are chained with "saved &&",
    // nothing after a failure is attempted.
    bool Prepare()
    {
        if (!m_dir.isValid() || !m_store.IsValid())
            return false;
        // The security file the next start opens.
        const QString security = m_store.Root() + QStringLiteral("/secparams.enc");
        // The stream is detached from the security parameters again before Release, so they hold
        // no pointer to it past this block.
        auto* stream = new FileStream;
        bool saved = SUCCEEDED(stream->Open(security.toStdWString().c_str(), 1048576));
        if (saved) {
            m_store.GetSecurityParameters().SetStream(stream);
            saved = SUCCEEDED(m_store.GetSecurityParameters().Save());
            m_store.GetSecurityParameters().SetStream(nullptr);
        }
        stream->Release();
        // Files stored before: two in the root, a folder of two.
        const QString staging = m_dir.path() + QStringLiteral("/staging");
        // before is a QMap, so the loop below visits these paths in key order. For the Docs
        // entries, mkpath makes the staging subfolder first.
        for (const QString& path : {QStringLiteral("keep.txt"), QStringLiteral("over.txt"),
                                    QStringLiteral("Docs/a.txt"), QStringLiteral("Docs/b.txt")})
            before[path] = Content(path);
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            QDir().mkpath(QFileInfo(staging + QLatin1Char('/') + it.key()).path());
            QFile file(staging + QLatin1Char('/') + it.key());
            // Each QFile closes when it goes out of scope at the end of its iteration. So every
            // staged file is complete on disk before the AddFileToStore calls below read it.
            saved = saved && file.open(QIODevice::WriteOnly) && file.write(it.value()) == it.value().size();
        }
        std::uint32_t id = 0;
        // The final flag is false here, as in every add in this file except the overwrite case. id
        // is an output and is simply reused.
        for (const QString& name : {QStringLiteral("keep.txt"), QStringLiteral("over.txt")}) {
            const FileInfoRecord r = Record(name, false);
            saved = saved
                && SUCCEEDED(AddFileToStore((staging + QLatin1Char('/') + name).toStdWString().c_str(),
                                            m_store.RootW().c_str(), &r, &id, nullptr, nullptr, false));
        }
        vora::test::RecordingCopyContext context;
        const FileInfoRecord docs = Record(QStringLiteral("Docs"), true);
        saved = saved
            && SUCCEEDED(AddDirectoryToStore((staging + QStringLiteral("/Docs")).toStdWString().c_str(),
                                             m_store.RootW().c_str(), &docs, &id, nullptr, &context, false));
        // The staging copies are removed, so the four files exist only inside the store when an
        // operation runs.
        return saved && QDir(staging).removeRecursively();
    }

    TempStore& Store() { return m_store; }
    // WriteHost puts sources in this folder. Crash records it under its own "host" label, apart
    // from the device.
    QString Host() const { return m_store.HostDir(); }
    // Each crash state is written out beneath this folder.
    QString Scratch() const { return m_dir.path() + QStringLiteral("/states"); }

    // Returns the written file's path. Callers treat an empty result as a failed write.
    QString WriteHost(const QString& relative, const QByteArray& content)
    {
        return m_store.WriteHostFile(relative, content);
    }

    // Copies the host folder of that name into the store root.
    bool CopyFolderIn(const QString& name)
    {
        const FileInfoRecord r = Record(name, true);
        std::uint32_t id = 0;
        vora::test::RecordingCopyContext context;
        return SUCCEEDED(AddDirectoryToStore((Host() + QLatin1Char('/') + name).toStdWString().c_str(),
                                             m_store.RootW().c_str(), &r, &id, nullptr, &context, false));
    }

    // The display path's entry on disk, or empty.
    QString EntryOf(const QString& displayPath) const
    {
        // MakeStorePath maps the display path to the on-disk entry. A failed mapping gives an
        // empty string, which deleteItem checks for.
        std::wstring path;
        if (FAILED(MakeStorePath(m_store.RootW().c_str(), displayPath.toStdWString().c_str(), path)))
            return QString();
        return QString::fromStdWString(path);
    }

    // Runs the operation under the recorder, then every crash state through check (given the recovered store and
    // the state's folder); fails the test case when a state loses something.
    void Crash(const QString& name, const std::function<bool()>& operation,
               const std::function<QStringList(const Recovered&, const CrashState&, const QString&)>& check)
    {
        // The recording covers the folder that contains the store root, labelled "device". Each
        // written state therefore has a "device" folder, and that is the folder Recovery reads.
        const QString device = QFileInfo(m_store.Root()).path();
        StartRecording({{QFile::encodeName(device).toStdString(), "device", 0},
                        {QFile::encodeName(Host()).toStdString(), "host", 1}});
        // The operation runs between StartRecording and StopRecording, so every call it makes is
        // recorded. It is checked only after recording stops, because a failing QVERIFY2 returns
        // from this method and would otherwise leave the recorder running.
        const bool done = operation();
        const Recording recording = StopRecording();
        QVERIFY2(done, qPrintable(name + QStringLiteral(" failed")));
        Recovery recovery({kPassword});
        const CrashRun run
            = TryCrashStates(name, recording, Scratch(), [&](const CrashState& state, const QString& folder) {
                  // The state's version of the security file is passed to Recovery when the state
                  // has one; otherwise null is passed.
                  const CrashState::Entry* security = state.Find(kSecurityEntry);
                  const Recovered found
                      = recovery.Read(folder + QStringLiteral("/device"), security ? &security->content : nullptr);
                  QStringList lost;
                  // Nothing else can be read without opening the store, so this failure is
                  // reported alone.
                  if (!found.opensWith.contains(kPassword))
                      return QStringList {QStringLiteral("the password does not open the store")};
                  if (!found.storeOpens)
                      lost << QStringLiteral("the store root does not open");
                  lost += found.damaged;
                  lost += check(found, state, folder);
                  return lost;
              });
        QVERIFY2(run.tried > 0, "no crash state was tried");
        // The message gives the number of failing states, the number tried, and only the first
        // failure's text.
        QVERIFY2(run.failures.isEmpty(),
                 qPrintable(QStringLiteral("%1 of %2 crash states lose data; the first: %3")
                                .arg(run.failures.size())
                                .arg(run.tried)
                                .arg(run.failures.value(0))));
    }

    // Every file stored before is read back whole, but those the operation may change.
    QStringList Kept(const Recovered& found, const QStringList& changing = {}) const
    {
        // Paths listed in changing are skipped; each other file stored before must read back with
        // its exact old content.
        QStringList lost;
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            if (!changing.contains(it.key()) && !found.HasFile(it.key(), it.value()))
                lost << QStringLiteral("%1, stored before, is %2").arg(it.key(), Fate(found, it.key()));
        return lost;
    }

    // Only called once HasFile has failed, so "changed" means the path was read back with other
    // bytes. Its size is shown.
    static QString Fate(const Recovered& found, const QString& path)
    {
        if (!found.files.contains(path))
            return QStringLiteral("gone");
        return QStringLiteral("changed (%1 bytes)").arg(found.files.value(path).size());
    }

    // path is whole, or (before the operation returned) absent.
    static QStringList WholeOrAbsent(const Recovered& found, const CrashState& state, const QString& path,
                                     const QByteArray& content)
    {
        // In the final state the exact content is required. Before that, a missing path is also
        // accepted, but a path present with other bytes never is.
        if (found.HasFile(path, content) || (!state.final && found.Lacks(path)))
            return {};
        return {QStringLiteral("%1 is %2").arg(path, Fate(found, path))};
    }

    // Public, so test cases can read the old content of a file they replace or delete.
    Files before;

private:
    QTemporaryDir m_dir;
    TempStore m_store;
};

// The store host of a crash state: its store root is the state's, for the trace log's next append there.
class StateHost : public IStoreHost
{
public:
    // Registers itself as the current store host and remembers the previous one; the destructor
    // restores it. It must therefore live in a nested scope. Only the device document path
    // variable is redirected to the state's root; every other query goes to the base host, and
    // IsQvtClientRunning always answers false.
    StateHost(IStoreHost& base, QString root)
        : m_base(base)
        , m_root(std::move(root))
        , m_previous(GetStoreHost())
    {
        SetStoreHost(this);
    }
    ~StateHost() override { SetStoreHost(m_previous); }

    QString GetVariable(const QString& name) const override
    {
        return name == QLatin1String("VORA_EVAR_DEVICE_DOCUMENT_PATH") ? m_root : m_base.GetVariable(name);
    }
    vora::crypt::CryptFactory& GetCryptFactory() override { return m_base.GetCryptFactory(); }
    vora::crypt::SecurityParameters& GetSecurityParameters() override { return m_base.GetSecurityParameters(); }
    QString GetSettingsFileName() const override { return m_base.GetSettingsFileName(); }
    bool IsQvtClientRunning() const override { return false; }

private:
    IStoreHost& m_base;
    QString m_root;
    IStoreHost* m_previous;
};

// A record as the local log holds it: padded with line feeds to the cipher's block.
QString PaddedRecord(int operation, const QString& name1, const QString& name2)
{
    // Padding counts UTF-8 bytes and each line feed adds one byte. A 37-byte record gets 11 line
    // feeds and becomes 48 bytes.
    QString record = BuildTraceRecord(operation, name1, name2);
    while (record.toUtf8().size() % 16 != 0)
        record += QLatin1Char('\n');
    return record;
}

} // namespace

// Each slot builds its own Fixture, so no store or scratch folder is shared between cases.
class TestCrashStore : public QObject
{
    Q_OBJECT

private slots:
    void copyFileIn();
    void copyFolderIn();
    void overwrite();
    void deleteItem();
    void newFolder();
    void tracedCopy();
};

void TestCrashStore::copyFileIn()
{
    Fixture f;
    QVERIFY(f.Prepare());
    // At 5000 bytes the new file is larger than any file stored before, which are 3000 bytes each.
    const QByteArray content = Content(QStringLiteral("new.txt"), 5000);
    const QString source = f.WriteHost(QStringLiteral("new.txt"), content);
    f.Crash(
        QStringLiteral("copy a file in"),
        [&] {
            const FileInfoRecord r = Record(QStringLiteral("new.txt"), false);
            std::uint32_t id = 0;
            return SUCCEEDED(AddFileToStore(source.toStdWString().c_str(), f.Store().RootW().c_str(), &r, &id, nullptr,
                                            nullptr, false));
        },
        [&](const Recovered& found, const CrashState& state, const QString&) {
            return f.Kept(found) + Fixture::WholeOrAbsent(found, state, QStringLiteral("new.txt"), content);
        });
}

void TestCrashStore::copyFolderIn()
{
    Fixture f;
    QVERIFY(f.Prepare());
    Files album;
    for (int i = 0; i < 20; ++i) {
        // The number is padded to two digits with '0', so for i = 7 the name is
        // "Album/photo07.jpg" and its size is 1000 + 200 × 7 = 2400 bytes.
        const QString name = QStringLiteral("Album/photo%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        album[name] = Content(name, 1000 + 200 * i);
        QVERIFY(!f.WriteHost(name, album[name]).isEmpty());
    }
    f.Crash(
        QStringLiteral("copy a folder of 20 files in"), [&] { return f.CopyFolderIn(QStringLiteral("Album")); },
        [&](const Recovered& found, const CrashState& state, const QString&) {
            QStringList lost = f.Kept(found);
            // The folder entry is required only in the final state. Earlier states may lack it,
            // and each photo may be missing but never partial.
            if (state.final && !found.folders.contains(QStringLiteral("Album")))
                lost << QStringLiteral("the folder Album is gone");
            for (auto it = album.cbegin(); it != album.cend(); ++it)
                lost += Fixture::WholeOrAbsent(found, state, it.key(), it.value());
            return lost;
        });
}

void TestCrashStore::overwrite()
{
    Fixture f;
    QVERIFY(f.Prepare());
    // A different seed makes the new bytes differ from the old over.txt, so the old and new
    // contents can always be told apart.
    const QByteArray content = Content(QStringLiteral("over.txt, the new one"), 4100);
    const QString source = f.WriteHost(QStringLiteral("over.txt"), content);
    const QByteArray old = f.before.value(QStringLiteral("over.txt"));
    f.Crash(
        QStringLiteral("overwrite a stored file"),
        [&] {
            const FileInfoRecord r = Record(QStringLiteral("over.txt"), false);
            std::uint32_t id = 0;
            return SUCCEEDED(AddFileToStore(source.toStdWString().c_str(), f.Store().RootW().c_str(), &r, &id, nullptr,
                                            nullptr, true));
        },
        [&](const Recovered& found, const CrashState& state, const QString&) {
            QStringList lost = f.Kept(found, {QStringLiteral("over.txt")});
            const QString path = QStringLiteral("over.txt");
            // In the final state only the new content passes. Before that, a state fails only when
            // over.txt is neither the new nor the old content, which includes it being gone.
            if (!found.HasFile(path, content) && (state.final || !found.HasFile(path, old)))
                lost << QStringLiteral("over.txt is neither the old nor the new one: %1")
                            .arg(Fixture::Fate(found, path));
            return lost;
        });
}

void TestCrashStore::deleteItem()
{
    Fixture f;
    QVERIFY(f.Prepare());
    // The on-disk entry is looked up before the operation, while Docs/b.txt still exists, because
    // DeleteStoreItem takes that path and not the display path.
    const QString entry = f.EntryOf(QStringLiteral("Docs/b.txt"));
    QVERIFY(!entry.isEmpty());
    const QByteArray old = f.before.value(QStringLiteral("Docs/b.txt"));
    f.Crash(
        QStringLiteral("delete a stored file"),
        [&] { return SUCCEEDED(DeleteStoreItem(entry.toStdWString().c_str(), nullptr)); },
        [&](const Recovered& found, const CrashState& state, const QString&) {
            QStringList lost = f.Kept(found, {QStringLiteral("Docs/b.txt")});
            const QString path = QStringLiteral("Docs/b.txt");
            // After the delete returned, the file must be gone. Before that, it must be either
            // gone or still whole with its old bytes.
            if (state.final ? !found.Lacks(path) : !(found.Lacks(path) || found.HasFile(path, old)))
                lost << QStringLiteral("Docs/b.txt is %1")
                            .arg(state.final ? QStringLiteral("still listed") : Fixture::Fate(found, path));
            return lost;
        });
}

void TestCrashStore::newFolder()
{
    Fixture f;
    QVERIFY(f.Prepare());
    f.Crash(
        QStringLiteral("make a new folder"),
        [&] {
            std::wstring path;
            FolderManifestItem item;
            // The returned path and item are not checked. Only the folder listing in the final
            // state and the earlier files are.
            return SUCCEEDED(MakeStoreDirectory(f.Store().RootW().c_str(), L"New folder", path, item));
        },
        [&](const Recovered& found, const CrashState& state, const QString&) {
            QStringList lost = f.Kept(found);
            if (state.final && !found.folders.contains(QStringLiteral("New folder")))
                lost << QStringLiteral("the new folder is gone");
            return lost;
        });
}

// A traced copy writes its records to the local log once, at its end. Whatever the pull leaves, the next append keeps
// the log as it was before, and once the copy returned its records too.
void TestCrashStore::tracedCopy()
{
    Fixture f;
    QVERIFY(f.Prepare());
    // The key is set for the whole case; the scope guard unsets it even when a QVERIFY or QCOMPARE
    // returns early.
    qputenv(kTraceLogKeyVariable, "0123456789abcdefFEDCBA9876543210x");
    const auto noKey = qScopeGuard([] { qunsetenv(kTraceLogKeyVariable); });
    f.Store().SetSetting(QStringLiteral("Application/IFTE"), true);
    // One record is written before the copy. The comparison confirms the log holds exactly that
    // padded record and nothing else.
    TraceFileOperation(TraceDeleted, QStringLiteral("/s/0"), QStringLiteral("before"));
    const QString before = PaddedRecord(TraceDeleted, QStringLiteral("/s/0"), QStringLiteral("before"));
    QCOMPARE(ReadTraceLog(), before);
    QStringList sources;
    for (int i = 0; i < 4; ++i) {
        const QString name = QStringLiteral("Trip/day%1.txt").arg(i);
        sources << f.WriteHost(name, Content(name));
        QVERIFY(!sources.last().isEmpty());
    }
    // This is the padded form of the record that each state's own append must end with.
    const QString next = PaddedRecord(TraceDeleted, QStringLiteral("/s/next"), QStringLiteral("next"));
    f.Crash(
        QStringLiteral("copy a traced folder of 4 files in"), [&] { return f.CopyFolderIn(QStringLiteral("Trip")); },
        [&](const Recovered&, const CrashState& state, const QString& folder) {
            // The host is replaced only for the duration of this lambda, so the append and read
            // below act on the state's copy of the store root.
            StateHost host(f.Store(), folder + QStringLiteral("/device/.Encrypted Data"));
            TraceFileOperation(TraceDeleted, QStringLiteral("/s/next"), QStringLiteral("next"));
            const QString text = ReadTraceLog();
            if (!text.startsWith(before) || !text.endsWith(next))
                return QStringList {
                    QStringLiteral("the log lost what it held before (%1 characters left)").arg(text.size())};
            // The part between the two known records. For example, with 48 characters of before,
            // 48 of next and a 400-character log, it is the 304 characters that start at position
            // 48.
            const QString copy = text.mid(before.size(), text.size() - before.size() - next.size());
            QStringList missing;
            for (const QString& source : sources)
                if (!copy.contains(QStringLiteral("fileName1: ") + source + QLatin1Char('\n')))
                    missing << QFileInfo(source).fileName();
            // Before the copy returned, either every source's record or none may be present. A
            // state holding only some of them fails, as does a final state missing any.
            if (missing.isEmpty() || (!state.final && missing.size() == sources.size()))
                return QStringList();
            return QStringList {
                QStringLiteral("the log lacks the records of %1").arg(missing.join(QLatin1String(", ")))};
        });
}

QTEST_GUILESS_MAIN(TestCrashStore)
#include "TestCrashStore.moc"
