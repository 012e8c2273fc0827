/*
 * A throwaway store for tests: a device folder holding the encrypted-data and settings folders,
 * plus a host folder for source files, all below a temporary folder or a given parent. The
 * constructor makes the folders and key parameters from a fixed password, then registers itself as
 * the store host, so code under test resolves device paths through GetVariable. DecryptStoreFile
 * reads a store file back with the same master key. TmpfsMount mounts a size-limited tmpfs on its
 * own temporary folder and detaches it on destruction.
 */
#include "TempStore.h"

#include "crypt/ICrypt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace vora::test {

TempStore::TempStore(const QString& parent)
{
    m_base = parent.isEmpty() ? m_dir.path() : parent;
    m_root = m_base + QStringLiteral("/device/.Encrypted Data");
    m_host = m_base + QStringLiteral("/host");
    m_settings = m_base + QStringLiteral("/device/settings");
    const QString password = QStringLiteral("correct horse");
    // The size is in UTF-16 bytes: 13 characters give 26.
    m_valid = QDir().mkpath(m_root) && QDir().mkpath(m_host) && QDir().mkpath(m_settings)
        && SUCCEEDED(m_params.Create(password.utf16(), static_cast<std::uint32_t>(password.size() * 2)));
    // Registered even when setup failed, so callers must check validity themselves.
    vora::vaultora::SetStoreHost(this);
}

TempStore::~TempStore()
{
    // Clears the host only if it is still this one, so a store registered later stays in place.
    if (vora::vaultora::GetStoreHost() == this)
        vora::vaultora::SetStoreHost(nullptr);
}

QString TempStore::WriteHostFile(const QString& relativePath, const QByteArray& content)
{
    const QString path = m_host + QLatin1Char('/') + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed open or short write gives an empty path; mkpath first lets nested paths such as
    // "a/b/c.txt" work.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return QString();
    return path;
}

QByteArray TempStore::DecryptStoreFile(const QString& storeFile)
{
    vora::crypt::ICrypt* engine = nullptr;
    if (FAILED(m_factory.CreateCrypt(&engine)))
        return QByteArray();
    QByteArray result;
    // Decrypts through a temporary file that is removed afterwards, whatever the outcome.
    const QString out = m_base + QStringLiteral("/decrypted.tmp");
    if (SUCCEEDED(engine->SetPassword(m_params.GetMasterKey(), m_params.GetMasterKeySize()))
        && SUCCEEDED(
            engine->DecryptFile(storeFile.toStdWString().c_str(), out.toStdWString().c_str(), nullptr, nullptr, 0))) {
        QFile file(out);
        if (file.open(QIODevice::ReadOnly))
            result = file.readAll();
        // An empty decrypted file gives an empty but non-null array, so only a null result means
        // failure.
        if (result.isNull())
            result = QByteArray("");
    }
    QFile::remove(out);
    engine->Release();
    return result;
}

void TempStore::SetSetting(const QString& key, const QVariant& value)
{
    QSettings settings(GetSettingsFileName(), QSettings::IniFormat);
    // An invalid QVariant removes the key instead of storing it.
    if (value.isValid())
        settings.setValue(key, value);
    else
        settings.remove(key);
}

QString TempStore::GetVariable(const QString& name) const
{
    if (name == QLatin1String("VORA_EVAR_DEVICE_DOCUMENT_PATH"))
        return m_root;
    if (name == QLatin1String("VORA_EVAR_DEVICE_APP_SETTINGS_PATH"))
        return m_settings;
    if (name == QLatin1String("VORA_EVAR_DEVICE_MOUNT_POINT"))
        return m_base + QStringLiteral("/device");
    return QString();
}

QString TempStore::GetSettingsFileName() const
{
    return m_settings + QStringLiteral("/Settings.ini");
}

TmpfsMount::TmpfsMount(qint64 bytes, bool readOnly)
{
    const QByteArray options = "size=" + QByteArray::number(bytes);
    // Needs root; on failure m_mounted stays false and m_error holds the system's message.
    if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", readOnly ? MS_RDONLY : 0,
                options.constData())
        == 0)
        m_mounted = true;
    else
        m_error = QString::fromLocal8Bit(std::strerror(errno));
}

TmpfsMount::~TmpfsMount()
{
    // A lazy detach, so open files cannot block it, done in the body before the temporary folder
    // is removed.
    if (m_mounted)
        ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

} // namespace vora::test
