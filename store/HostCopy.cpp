#include "store/HostCopy.h"

#include "store/StoreEngine.h"
#include "util/ReplaceBeside.h"
#include "util/StatusCodes.h"

#include <QDateTime>
#include <QHash>
#include <QMutex>
#include <QString>

namespace vora::vaultora {

namespace {

const char kTemporaryPrefix[] = ".vora-";
// A folder is looked through for the temporaries of killed copies at most this often, not once per copied file.
constexpr qint64 kStaleCheckInterval = 60 * 1000;

HRESULT StatusOf(int error)
{
    return error == 0 ? S_OK : util::StatusFromErrorCode(static_cast<std::uint32_t>(error));
}

// Removes what copies killed midway left in target's folder (decrypted text under a hidden name).
void RemoveStaleTemporariesBeside(const std::string& target)
{
    static QMutex mutex;
    static QHash<QString, qint64> lastChecked;
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash ? slash : 1);
    const QString key = QString::fromStdString(folder);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        const QMutexLocker lock(&mutex);
        const auto it = lastChecked.constFind(key);
        if (it != lastChecked.constEnd() && now - *it < kStaleCheckInterval && now >= *it)
            return;
        lastChecked.insert(key, now);
    }
    util::RemoveStaleTemporaries(folder, kTemporaryPrefix);
}

} // namespace

HRESULT DecryptToHostFile(const std::wstring& storeFile, const std::wstring& target, unsigned mode,
                          crypt::CryptProgressCallback callback, void* userData)
{
    crypt::ComPtr<crypt::ICrypt> engine;
    HRESULT hr = CreateStoreEngine(&engine);
    if (FAILED(hr))
        return hr;
    // A host folder holds the user's files: the temporary gets a name of its own, never one that is taken.
    util::ReplaceBesideWriter writer(target, util::ReplaceBesideWriter::TemporaryName::Unique(kTemporaryPrefix));
    RemoveStaleTemporariesBeside(writer.Target());
    hr = StatusOf(writer.Create(mode));
    if (FAILED(hr))
        return hr;
    // The engine writes into the file created here, which keeps its mode; the writer's descriptor stays open
    // until the commit and with it the lock that marks the temporary as held.
    hr = engine->DecryptFile(storeFile.c_str(), writer.WidePath().c_str(), callback, userData, 0);
    if (FAILED(hr))
        return hr;
    const HRESULT committed = StatusOf(writer.Commit());
    return FAILED(committed) ? committed : hr;
}

} // namespace vora::vaultora
