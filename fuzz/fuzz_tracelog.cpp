// The trace log "data" and its digest "data.sig" lie on the device: read them as the next append would.
// The first input byte chooses whether the digest matches, so that the decrypting path is reached.
#include "crypt/CryptFactory.h"
#include "crypt/SecurityParameters.h"
#include "store/FileTrace.h"
#include "store/StoreHost.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cryptopp/sha.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A store host for the test: only the device document path is answered, pointing at the temporary
// folder; it owns the crypt factory and security parameters handed out by reference.
class FuzzHost : public vora::vaultora::IStoreHost
{
public:
    explicit FuzzHost(const QString& root)
        : m_root(root)
    {
    }
    QString GetVariable(const QString& name) const override
    {
        // Every other variable is empty; the trace log files are written into this same folder.
        return name == QLatin1String("VORA_EVAR_DEVICE_DOCUMENT_PATH") ? m_root : QString();
    }
    vora::crypt::CryptFactory& GetCryptFactory() override { return m_factory; }
    vora::crypt::SecurityParameters& GetSecurityParameters() override { return m_params; }
    QString GetSettingsFileName() const override { return m_root + QStringLiteral("/Settings.ini"); }
    bool IsQvtClientRunning() const override { return false; }

private:
    QString m_root;
    vora::crypt::CryptFactory m_factory;
    vora::crypt::SecurityParameters m_params;
};

// Truncate replaces the whole content, so a shorter input leaves nothing of the previous one.
void WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(data);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Folder, host and setup live for the whole process; the lambda runs once, setting the key
    // variable and installing the host before any trace log call.
    static QTemporaryDir dir;
    static FuzzHost host(dir.path());
    static const bool once = [] {
        qputenv(vora::vaultora::kTraceLogKeyVariable, "0123456789abcdefFEDCBA9876543210x");
        vora::vaultora::SetStoreHost(&host);
        return true;
    }();
    (void)once;
    // An empty input has no choice byte, so nothing is tested.
    if (size == 0)
        return 0;
    // The lowest bit of the first byte picks the digest; the rest of the input is the log.
    const bool validDigest = data[0] & 1;
    const QByteArray log(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    WriteFile(dir.path() + QStringLiteral("/data"), log);
    QByteArray digest(CryptoPP::SHA256::DIGESTSIZE, '\0');
    if (validDigest)
        CryptoPP::SHA256().CalculateDigest(reinterpret_cast<CryptoPP::byte*>(digest.data()),
                                           reinterpret_cast<const CryptoPP::byte*>(log.constData()),
                                           static_cast<std::size_t>(log.size()));
    else
        digest = log.left(32);
    WriteFile(dir.path() + QStringLiteral("/data.sig"), digest);

    // A log counts as well sized when it is non-empty and a multiple of 16 bytes: 32 bytes is, 33
    // or 0 is not.
    const bool wellSized = !log.isEmpty() && log.size() % 16 == 0;
    const bool valid = vora::vaultora::IsTraceLogDigestValid();
    // With a true digest the check must pass exactly for well-sized logs; with a made-up one its
    // result is not checked.
    if (validDigest && valid != wellSized)
        std::abort();
    const QString text = vora::vaultora::ReadTraceLog();
    // Whichever digest was written, the read must give text exactly when the log is well sized.
    if (wellSized != !text.isEmpty())
        std::abort();
    return 0;
}
