/*
 * Checks what a store keeps through a crash. TryCrashStates takes the crash states that
 * BuildCrashStates makes from a recording, writes each into a folder of its own, hands it to the
 * caller's check and counts what held and what was lost. Recovery is a reader such a check can
 * use: it tries every known password on a security file's content and reads its reminder and wipe
 * marker. When a password logs in, it makes itself the store host while a recursive walk of the
 * folder listings decrypts each file into memory. Logins and records are cached per distinct
 * security content.
 */
#include "CrashCheck.h"

#include "crypt/ApplicationPropertyBag.h"
#include "crypt/FileStream.h"
#include "crypt/ICrypt.h"
#include "store/FolderManifest.h"
#include "store/StoreEngine.h"
#include "store/StoreOperations.h"
#include "util/StatusCodes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

namespace vora::test::crash {

Recovery::Recovery(QStringList passwords)
    : m_passwords(std::move(passwords))
{
}

Recovery::~Recovery() = default;

QString Recovery::GetVariable(const QString& name) const
{
    // Only this name gets an answer: the store root that the last Read set. Any other name gives
    // an empty string.
    if (name == QLatin1String("VORA_EVAR_DEVICE_DOCUMENT_PATH"))
        return m_storeRoot;
    return QString();
}

namespace {

// The reminder and the wipe marker of a security file's content, read through a copy at path.
std::pair<QString, QString> ReadRecords(const QByteArray& content, const QString& path)
{
    std::pair<QString, QString> records;
    QFile file(path);
    // Empty content or a failed write leaves both records empty. The bag reads from a file, so the
    // content goes to disk first.
    if (content.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.flush())
        return records;
    file.close();
    auto* stream = new vaultora::FileStream;
    if (SUCCEEDED(stream->Open(path.toStdWString().c_str(), 1048576))) {
        vaultora::ApplicationPropertyBag bag;
        if (SUCCEEDED(bag.Initialize(stream, vaultora::ApplicationPropertyBag::DefaultBaseOffset,
                                     vaultora::ApplicationPropertyBag::DefaultRecordSize,
                                     vaultora::ApplicationPropertyBag::DefaultRecordCount))) {
            char buffer[vaultora::ApplicationPropertyBag::DefaultRecordSize] = {};
            std::uint32_t length = sizeof buffer;
            if (SUCCEEDED(bag.ReadProperty(vaultora::ApplicationPropertyBag::PasswordReminder, &length, buffer)))
                records.first = QString(reinterpret_cast<const QChar*>(buffer), static_cast<qsizetype>(length / 2));
            std::wstring marker;
            if (SUCCEEDED(bag.ReadStringProperty(vaultora::ApplicationPropertyBag::WipeMarker, &marker)))
                records.second = QString::fromStdWString(marker);
        }
    }
    // The stream is released whether or not it opened, and the copy is removed once it has been
    // read.
    stream->Release();
    QFile::remove(path);
    return records;
}

} // namespace

Recovered Recovery::Read(const QString& device, const std::string_view* security)
{
    Recovered out;
    m_storeRoot = device + QStringLiteral("/.Encrypted Data");
    const QByteArray content
        = security ? QByteArray::fromRawData(security->data(), static_cast<qsizetype>(security->size())) : QByteArray();
    // The key joins the content's hash and its size, for example "H:3" for three bytes. A missing
    // security file gives the hash of an empty view plus ":0none", so it stays apart from present
    // but empty content ("…:0").
    const QByteArray digest = QByteArray::number(static_cast<qulonglong>(
                                  std::hash<std::string_view> {}(security ? *security : std::string_view())))
        + ':' + QByteArray::number(content.size()) + (security ? "" : "none");
    auto& logins = m_logins[digest];
    // This is empty only the first time a content is seen, so each password tries to log in once
    // per distinct content. With no passwords the map stays empty and this block runs on every
    // call.
    if (logins.empty()) {
        // The login reads a copy of its own.
        const QString copy = m_scratch.path() + QStringLiteral("/secparams.enc");
        for (const QString& password : m_passwords) {
            std::unique_ptr<crypt::SecurityParameters> params;
            // Each attempt writes a fresh copy and removes it afterwards, so every login starts
            // from the unchanged content.
            QFile::remove(copy);
            QFile file(copy);
            if (!content.isEmpty() && file.open(QIODevice::WriteOnly) && file.write(content) == content.size()
                && file.flush()) {
                file.close();
                auto* stream = new vaultora::FileStream;
                if (SUCCEEDED(stream->Open(copy.toStdWString().c_str(), 1048576))) {
                    params = std::make_unique<crypt::SecurityParameters>();
                    params->SetStream(stream);
                    // The password goes in as UTF-16 with its length in bytes ("abc" gives 6).
                    // After a login succeeds, the stream is detached before Release, so the kept
                    // parameters no longer use the copy.
                    if (FAILED(params->Login(password.utf16(), static_cast<std::uint32_t>(password.size() * 2))))
                        params.reset();
                    else
                        params->SetStream(nullptr);
                }
                stream->Release();
                QFile::remove(copy);
            }
            // A failed password is stored as null, so later lookups find an entry either way.
            logins[password] = std::move(params);
        }
        // The copy has been removed by now; ReadRecords writes it again and removes it itself.
        m_records[digest] = ReadRecords(content, copy);
    }
    out.reminder = m_records[digest].first;
    out.wipeMarker = m_records[digest].second;
    for (const QString& password : m_passwords)
        if (logins[password]) {
            out.opensWith << password;
            // The first password in list order that logs in becomes current. Any later ones are
            // only listed in opensWith.
            if (m_current == &m_locked)
                m_current = logins[password].get();
        }
    // If no password logs in, only the reminder and the wipe marker come back, and storeOpens
    // stays false.
    if (m_current == &m_locked)
        return out;

    // The store host is swapped only for the walk and then put back. Resetting m_current makes the
    // next Read start locked.
    vaultora::IStoreHost* previous = vaultora::GetStoreHost();
    vaultora::SetStoreHost(this);
    ReadFolder(m_storeRoot, QString(), out, 0);
    vaultora::SetStoreHost(previous);
    m_current = &m_locked;
    return out;
}

void Recovery::ReadFolder(const QString& folder, const QString& display, Recovered& out, int depth)
{
    const std::wstring wide = folder.toStdWString();
    const vaultora::FolderManifest manifest(vaultora::ManifestPathOf(wide.c_str()).c_str(), true);
    if (!manifest.IsLoaded()) {
        // An empty display means the top call, so the message names the store root instead.
        out.damaged << (display.isEmpty() ? QStringLiteral("the store root") : display)
                + QStringLiteral(": its listing does not load");
        return;
    }
    // Only a root listing that loads counts as an opened store. A deeper listing that fails only
    // adds to damaged.
    if (depth == 0)
        out.storeOpens = true;
    crypt::ComPtr<crypt::ICrypt> engine;
    if (FAILED(vaultora::CreateStoreEngine(&engine))) {
        out.damaged << QStringLiteral("no engine");
        return;
    }
    for (auto item = manifest.Begin(); item != manifest.End(); ++item) {
        const QString name = QString::fromStdWString(item->GetName());
        const QString path = display.isEmpty() ? name : display + QLatin1Char('/') + name;
        const std::wstring entry = vaultora::ItemPathOf(*item, wide.c_str());
        if (item->IsDirectory()) {
            out.folders.insert(path);
            // Folders at any depth are listed, but reading stops at depth 16: a folder found at
            // depth 16 is recorded, and its contents are not read.
            if (depth < 16)
                ReadFolder(QString::fromStdWString(entry), path, out, depth + 1);
            continue;
        }
        void* data = nullptr;
        std::uint32_t size = 0;
        const HRESULT hr = engine->DecryptFileToMemory(entry.c_str(), &data, &size);
        // The buffer is owned here whether or not decryption failed, so it is freed on both paths.
        const std::unique_ptr<char[]> buffer(static_cast<char*>(data));
        // The code is shown as eight hex digits with leading zeros, for example 0x1F prints as
        // 0x0000001f.
        if (FAILED(hr))
            out.damaged << path
                    + QStringLiteral(": does not decrypt (0x%1)")
                          .arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0'));
        else
            out.files.insert(path, QByteArray(buffer.get(), static_cast<qsizetype>(size)));
    }
}

QByteArray ReadStateFile(const QString& folder, const QString& path)
{
    QFile file(folder + QLatin1Char('/') + path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray data = file.readAll();
    // An existing empty file gives a non-null empty array, so callers can tell it apart from a
    // missing file, which gives a null one.
    return data.isNull() ? QByteArray("") : data;
}

CrashRun TryCrashStates(const QString& operation, const Recording& recording, const QString& scratch,
                        const std::function<QStringList(const CrashState&, const QString& folder)>& check)
{
    CrashRun run;
    // The states are written out and removed by the thousand: in memory when the machine has a memory file
    // system, since removing a folder on a journaled disk waits for the journal.
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir memory(shm + QStringLiteral("/vora-crash-XXXXXX"));
    // The code falls back to the caller's scratch folder when /dev/shm is absent or no temporary
    // folder can be made there.
    const QString base = QFileInfo(shm).isDir() && memory.isValid() ? memory.path() : scratch;
    // Calls the recording could not follow are reported once, as failures, before any state is
    // tried.
    for (const std::string& untracked : recording.untracked)
        run.failures << QStringLiteral("the recording is incomplete: %1").arg(QString::fromStdString(untracked));
    int number = 0;
    const BuildCounts counts = BuildCrashStates(recording, [&](const CrashState& state) {
        // Folders are numbered state1, state2 and so on, one per state. Each is removed before the
        // next is built, so only one exists at a time.
        const QString folder = base + QStringLiteral("/state%1").arg(++number);
        QStringList lost;
        // If writing the state fails, the check is skipped and the state counts as tried but not
        // held.
        if (!QDir().mkpath(folder) || !Materialise(state, folder.toStdString(), {kSecurityEntry}))
            lost << QStringLiteral("the state could not be written out");
        else
            lost = check(state, folder);
        QDir(folder).removeRecursively();
        ++run.tried;
        if (lost.isEmpty()) {
            ++run.held;
            return;
        }
        run.failures << QStringLiteral("after %1, %2%3: %4")
                            .arg(QString::fromStdString(state.point), QString::fromStdString(state.combination),
                                 state.final ? QStringLiteral(" (after the operation returned)") : QString(),
                                 lost.join(QStringLiteral("; ")));
    });
    std::printf("%s: %d crash states tried, %d held (%d crash points, %d calls recorded, %d repeated states)\n",
                qPrintable(operation), run.tried, run.held, counts.points, static_cast<int>(recording.events.size()),
                counts.repeated);
    // At most twelve failures are printed: with 15, twelve lines follow and then "... and 3 more".
    for (qsizetype i = 0; i < run.failures.size() && i < 12; ++i)
        std::printf("  lost: %s\n", qPrintable(run.failures[i]));
    if (run.failures.size() > 12)
        std::printf("  ... and %d more\n", static_cast<int>(run.failures.size() - 12));
    std::fflush(stdout);
    return run;
}

} // namespace vora::test::crash
