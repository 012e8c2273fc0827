#include "store/HostCopy.h"

#include "store/StoreEngine.h"
#include "util/Entries.h"
#include "util/ReplaceBeside.h"
#include "util/StatusCodes.h"
#include "util/UniqueFd.h"
#include "util/WideString.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QString>

#include <cerrno>
#include <fcntl.h>

namespace vora::vaultora {

namespace {

const char kTemporaryPrefix[] = ".vora-";
// A folder is looked through for the temporaries of killed copies at most this often, not once per copied file.
constexpr qint64 kStaleCheckInterval = 60 * 1000;

std::wstring Wide(const std::string& path)
{
    return QString::fromStdString(path).toStdWString();
}

// Removes what copies killed midway left in the open folder (decrypted text under a hidden name). The folder is
// known by its path and identity now: descriptor numbers are used again for other folders, and so are the numbers
// of removed folders.
void RemoveStaleTemporariesIn(int folderFd)
{
    static QMutex mutex;
    static QMap<QString, qint64> lastChecked;
    const util::EntryStatus folder = util::LookAtOpenFile(folderFd);
    if (!folder.Exists())
        return;
    const QString key = QFileInfo(QString::fromStdString(util::DescriptorPath(folderFd))).symLinkTarget()
        + QStringLiteral("@%1:%2").arg(folder.identity.device).arg(folder.identity.inode);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    {
        const QMutexLocker lock(&mutex);
        const auto it = lastChecked.constFind(key);
        if (it != lastChecked.constEnd() && now - *it < kStaleCheckInterval && now >= *it)
            return;
        lastChecked.insert(key, now);
    }
    util::RemoveStaleTemporaries(util::DescriptorPath(folderFd), kTemporaryPrefix);
}

} // namespace

HRESULT DecryptToHostFileAt(const std::wstring& storeFile, int folderFd, const std::string& name, unsigned mode,
                            crypt::CryptProgressCallback callback, void* userData)
{
    if (folderFd < 0)
        return util::StatusFromErrorNumber(EBADF);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        return E_INVALIDARG;
    crypt::ComPtr<crypt::ICrypt> engine;
    HRESULT hr = CreateStoreEngine(&engine);
    if (FAILED(hr))
        return hr;
    // A host folder holds the user's files: the temporary gets a name of its own, never one that is taken.
    util::ReplaceBesideWriter writer(util::DescriptorPath(folderFd) + '/' + name,
                                     util::ReplaceBesideWriter::TemporaryName::Unique(kTemporaryPrefix));
    RemoveStaleTemporariesIn(folderFd);
    hr = util::StatusFromErrorNumber(writer.Create(mode));
    if (FAILED(hr))
        return hr;
    const util::EntryStatus created = util::LookAtOpenFile(writer.Descriptor());
    // The engine opens its output by path: it is given the created file itself, not the temporary's name. The
    // writer's descriptor stays open until the commit and with it the lock that marks the temporary as held.
    hr = engine->DecryptFile(storeFile.c_str(), Wide(util::DescriptorPath(writer.Descriptor())).c_str(), callback,
                             userData, 0);
    if (FAILED(hr))
        return hr;
    // The rename moves what has the temporary's name: that must still be the file written.
    const util::EntryStatus named = util::LookAtEntry(writer.Path().c_str());
    if (!created.Exists() || named.kind != util::EntryKind::File || named.identity != created.identity)
        return util::StatusFromErrorNumber(EBUSY);
    const HRESULT committed = util::StatusFromErrorNumber(writer.Commit());
    return FAILED(committed) ? committed : hr;
}

HRESULT DecryptToHostFile(const std::wstring& storeFile, const std::wstring& target, unsigned mode,
                          crypt::CryptProgressCallback callback, void* userData)
{
    const std::string path = util::WidePathToNarrow(target);
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const util::UniqueFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd)
        return util::StatusFromLastError();
    return DecryptToHostFileAt(storeFile, folderFd.Get(), name, mode, callback, userData);
}

bool IsDamagedItem(HRESULT status)
{
    // A length that is no whole number of cipher blocks comes back as a buffer too small for the last block.
    return status == E_FILE_NOT_FOUND || status == E_CRYPT_INVALID_HEADER || status == E_CRYPT_NOT_AUTHENTIC
        || status == E_CRYPT_ALGORITHM_MISMATCH || status == E_CRYPT_READ_FILE_FAILED
        || status == E_CRYPT_BUFFER_TOO_SMALL;
}

} // namespace vora::vaultora
