#pragma once

#include "support/CrashStates.h"

#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/StoreHost.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace vora::test::crash {

// What the next start finds on a device left in a crash state: which password opens the security file, and the
// store as its manifests list it, every file decrypted.
struct Recovered
{
    // The passwords that open "secparams.enc".
    QStringList opensWith;
    // Its records: the password reminder and the wipe marker (null when not set or unreadable).
    QString reminder;
    QString wipeMarker;
    // The store root's listing loaded (also when it is a new, empty one).
    bool storeOpens = false;
    // Display path ("Docs/a.txt") -> decrypted content.
    QMap<QString, QByteArray> files;
    QSet<QString> folders;
    // Listed items that could not be read, with why.
    QStringList damaged;

    bool HasFile(const QString& path, const QByteArray& content) const
    {
        return files.contains(path) && files.value(path) == content;
    }
    bool Lacks(const QString& path) const { return !files.contains(path) && !folders.contains(path); }
};

// Runs the recovery on materialised states: logs in with each password (the result is kept per content of the
// security file, since the key derivation is slow), lists every folder of the store through its manifest and
// decrypts every file, with the store host pointed at the state. The store host in place before is put back after
// each reading.
class Recovery : public vaultora::IStoreHost
{
public:
    explicit Recovery(QStringList passwords);
    ~Recovery() override;

    // device: the materialised device folder (holding ".Encrypted Data"); security: the content of its
    // "secparams.enc", which the state keeps in memory (null: none there).
    Recovered Read(const QString& device, const std::string_view* security);

    QString GetVariable(const QString& name) const override;
    crypt::CryptFactory& GetCryptFactory() override { return m_factory; }
    crypt::SecurityParameters& GetSecurityParameters() override { return *m_current; }
    QString GetSettingsFileName() const override { return m_scratch.path() + QStringLiteral("/Settings.ini"); }
    bool IsQvtClientRunning() const override { return false; }

private:
    void ReadFolder(const QString& folder, const QString& display, Recovered& out, int depth);

    QStringList m_passwords;
    QTemporaryDir m_scratch;
    crypt::CryptFactory m_factory;
    // Digest of the security file -> password -> unlocked parameters (null: that password fails).
    std::map<QByteArray, std::map<QString, std::unique_ptr<crypt::SecurityParameters>>> m_logins;
    std::map<QByteArray, std::pair<QString, QString>> m_records;
    crypt::SecurityParameters m_locked;
    crypt::SecurityParameters* m_current = &m_locked;
    QString m_storeRoot;
};

// Tries every crash state of a recording: materialises it below scratch, hands it to check (the state and the
// folder it lies in, with one folder per root label) and collects what check says was lost. Prints the counts as
// "<operation>: N crash states tried, M held" and, for the first failing states, the crash point, the combination
// and the loss.
struct CrashRun
{
    int tried = 0;
    int held = 0;
    QStringList failures;
};
// The security file, which is large and seldom changes, is not written out: the check reads it from the state
// (kSecurityEntry).
inline const std::string kSecurityEntry = "device/.Encrypted Data/secparams.enc";
CrashRun TryCrashStates(const QString& operation, const Recording& recording, const QString& scratch,
                        const std::function<QStringList(const CrashState&, const QString& folder)>& check);

// The file at path (relative to a state's folder) or a null array.
QByteArray ReadStateFile(const QString& folder, const QString& path);

} // namespace vora::test::crash
