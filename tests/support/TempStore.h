#pragma once

#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/StoreHost.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

#include <string>

namespace vora::test {

// A store over a temporary folder, with a real master key and engine factory, registered as the store host for
// its lifetime. Layout: <dir>/device/.Encrypted Data (the store root), <dir>/device/settings/Settings.ini and
// <dir>/host for source files.
class TempStore : public vora::vaultora::IStoreHost
{
public:
    // parent: a folder to create the layout in (a tmpfs mount); empty for a fresh temporary folder.
    explicit TempStore(const QString& parent = QString());
    ~TempStore() override;

    bool IsValid() const { return m_valid; }
    QString Root() const { return m_root; }
    std::wstring RootW() const { return m_root.toStdWString(); }
    QString HostDir() const { return m_host; }

    // A host file below HostDir (folders created); returns its path.
    QString WriteHostFile(const QString& relativePath, const QByteArray& content);
    // Decrypted contents of a store file, or a null array.
    QByteArray DecryptStoreFile(const QString& storeFile);

    void SetSetting(const QString& key, const QVariant& value);
    void SetQvtClientRunning(bool running) { m_clientRunning = running; }

    QString GetVariable(const QString& name) const override;
    vora::crypt::CryptFactory& GetCryptFactory() override { return m_factory; }
    vora::crypt::SecurityParameters& GetSecurityParameters() override { return m_params; }
    QString GetSettingsFileName() const override;
    bool IsQvtClientRunning() const override { return m_clientRunning; }

private:
    QTemporaryDir m_dir;
    QString m_base;
    QString m_root;
    QString m_host;
    QString m_settings;
    vora::crypt::CryptFactory m_factory;
    vora::crypt::SecurityParameters m_params;
    bool m_valid = false;
    bool m_clientRunning = false;
};

// A small tmpfs mounted over a fresh temporary folder (needs root); Mounted() is false when that fails. A read-only
// one refuses every write, also root's.
class TmpfsMount
{
public:
    explicit TmpfsMount(qint64 bytes, bool readOnly = false);
    ~TmpfsMount();
    bool Mounted() const { return m_mounted; }
    QString Path() const { return m_dir.path(); }
    QString Error() const { return m_error; }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_error;
};

} // namespace vora::test
