#pragma once

#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/StoreHost.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Reads the store of a simulated device from outside the program, the way the next start would: unlocks the
// master key from a copy of "secparams.enc" with the password, lists folders through their manifests and
// decrypts files. Beside reading it can put a host file into the store's root the way a finished copy does, to
// prepare a journey; the program must not run while a reader is used.
class StoreReader : public vora::vaultora::IStoreHost
{
public:
    StoreReader(const QString& deviceRoot, const QString& password);
    ~StoreReader() override;

    bool IsValid() const { return m_valid; }
    QString StoreRoot() const { return m_storeRoot; }

    // The display names of a store folder (an on-disk path; the root when empty), in manifest order.
    QStringList Names(const QString& storeFolder = QString()) const;
    // The on-disk path of the item with this display name in the folder, or empty.
    QString PathOf(const QString& name, const QString& storeFolder = QString()) const;
    // The decrypted contents of a store file, or a null array.
    QByteArray Decrypt(const QString& storeFile);
    // Encrypts a host file into the store's root under its own name.
    bool AddToRoot(const QString& hostFile);

    QString GetVariable(const QString& name) const override;
    vora::crypt::CryptFactory& GetCryptFactory() override { return m_factory; }
    vora::crypt::SecurityParameters& GetSecurityParameters() override { return m_security; }
    QString GetSettingsFileName() const override;
    bool IsQvtClientRunning() const override { return false; }

private:
    QString m_deviceRoot;
    QString m_storeRoot;
    QTemporaryDir m_scratch;
    vora::crypt::CryptFactory m_factory;
    vora::crypt::SecurityParameters m_security;
    bool m_valid = false;
};
