/*
 * Opens a device's store from outside the program. The constructor logs in with the password on a
 * copy of the security parameters in a scratch folder and, on success, registers itself with
 * SetStoreHost. Names and PathOf map display names to on-disk paths through folder manifests.
 * Decrypt uses the master key from that login.
 */
#include "StoreReader.h"

#include "crypt/FileStream.h"
#include "crypt/ICrypt.h"
#include "store/FolderManifest.h"
#include "store/StoreOperations.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <string>

StoreReader::StoreReader(const QString& deviceRoot, const QString& password)
    : m_deviceRoot(deviceRoot)
    , m_storeRoot(deviceRoot + QStringLiteral("/.Encrypted Data"))
{
    // A copy: a login attempt must not touch the device's own file.
    const QString copy = m_scratch.path() + QStringLiteral("/secparams.enc");
    // On failure m_valid stays false, and Decrypt and AddToRoot then return at once.
    if (!m_scratch.isValid() || !QFile::copy(m_storeRoot + QStringLiteral("/secparams.enc"), copy))
        return;
    auto* stream = new vora::vaultora::FileStream;
    if (SUCCEEDED(stream->Open(copy.toStdWString().c_str(), 1048576))) {
        m_security.SetStream(stream);
        // The password goes in as UTF-16 bytes, two per character, so "abc" gives 6.
        m_valid = SUCCEEDED(m_security.Login(password.utf16(), static_cast<std::uint32_t>(password.size() * 2)));
        // The stream is detached before it is released below, whether or not Open succeeded.
        m_security.SetStream(nullptr);
    }
    stream->Release();
    // The destructor unregisters under the same condition, so an invalid reader never clears
    // another host.
    if (m_valid)
        vora::vaultora::SetStoreHost(this);
}

StoreReader::~StoreReader()
{
    if (m_valid)
        vora::vaultora::SetStoreHost(nullptr);
}

// Any name other than these two gives an empty string.
QString StoreReader::GetVariable(const QString& name) const
{
    if (name == QLatin1String("VORA_EVAR_DEVICE_DOCUMENT_PATH"))
        return m_storeRoot;
    if (name == QLatin1String("VORA_EVAR_DEVICE_DOCUMENT_LETTER"))
        return m_deviceRoot;
    return QString();
}

QString StoreReader::GetSettingsFileName() const
{
    return m_scratch.path() + QStringLiteral("/Settings.ini");
}

QStringList StoreReader::Names(const QString& storeFolder) const
{
    const std::wstring folder = (storeFolder.isEmpty() ? m_storeRoot : storeFolder).toStdWString();
    const std::wstring manifestPath = vora::vaultora::ManifestPathOf(folder.c_str());
    const vora::vaultora::FolderManifest manifest(manifestPath.c_str(), true);
    QStringList names;
    // An unreadable manifest gives an empty list, like an empty folder.
    if (!manifest.IsLoaded())
        return names;
    for (auto item = manifest.Begin(); item != manifest.End(); ++item)
        names.append(QString::fromStdWString(item->GetName()));
    return names;
}

QString StoreReader::PathOf(const QString& name, const QString& storeFolder) const
{
    const QString folder = storeFolder.isEmpty() ? m_storeRoot : storeFolder;
    const std::wstring manifestPath = vora::vaultora::ManifestPathOf(folder.toStdWString().c_str());
    const vora::vaultora::FolderManifest manifest(manifestPath.c_str(), true);
    if (!manifest.IsLoaded())
        return QString();
    // The first item with this display name wins. Its path uses the item's on-disk file name, not
    // its display name.
    for (auto item = manifest.Begin(); item != manifest.End(); ++item)
        if (QString::fromStdWString(item->GetName()) == name)
            return folder + QLatin1Char('/') + QString::fromStdWString(item->ItemFileName());
    return QString();
}

QByteArray StoreReader::Decrypt(const QString& storeFile)
{
    vora::crypt::ICrypt* engine = nullptr;
    if (!m_valid || FAILED(m_factory.CreateCrypt(&engine)))
        return QByteArray();
    QByteArray result;
    const QString out = m_scratch.path() + QStringLiteral("/decrypted.tmp");
    if (SUCCEEDED(engine->SetPassword(m_security.GetMasterKey(), m_security.GetMasterKeySize()))
        && SUCCEEDED(
            engine->DecryptFile(storeFile.toStdWString().c_str(), out.toStdWString().c_str(), nullptr, nullptr, 0))) {
        QFile file(out);
        if (file.open(QIODevice::ReadOnly))
            result = file.readAll();
        // An empty decrypted file becomes a non-null empty array, so a null result points to an
        // earlier failure.
        if (result.isNull())
            result = QByteArray("");
    }
    // The plain copy is removed in every case, so only the returned bytes keep the text.
    QFile::remove(out);
    engine->Release();
    return result;
}

bool StoreReader::AddToRoot(const QString& hostFile)
{
    if (!m_valid)
        return false;
    vora::vaultora::FileInfoRecord record {};
    const std::wstring name = QFileInfo(hostFile).fileName().toStdWString();
    // At most 1023 characters of the name go into the zeroed record, so a longer name is cut.
    std::copy_n(name.c_str(), std::min<std::size_t>(name.size(), 1023), record.name);
    std::uint32_t id = 0;
    return SUCCEEDED(vora::vaultora::AddFileToStore(hostFile.toStdWString().c_str(), m_storeRoot.toStdWString().c_str(),
                                                    &record, &id, nullptr, nullptr, false));
}
