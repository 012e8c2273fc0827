#pragma once

#include "crypt/ICrypt.h"

#include <string>

namespace vora::vaultora {

// Modes of decrypted copies: in a folder the user chose they get the usual file mode (less the umask, never
// the execute bits); in temporary places (the host temporary folders, the launch folder, the clipboard's
// extraction folder) only the user may read them.
inline constexpr unsigned kUserCopyMode = 0666;
inline constexpr unsigned kPrivateCopyMode = 0600;
inline constexpr unsigned kPrivateFolderMode = 0700;

// Decrypts one store file to the file called name in the open folder folderFd, through a temporary beside it,
// created exclusively with the given mode and renamed over name only when the decryption is complete: a failed or
// cancelled decryption leaves an existing file of that name as it was and no partial file under its name. Every
// step goes through descriptors: a folder renamed or swapped for a link meanwhile leads nothing elsewhere, and the
// engine writes into the very file that was created, never into whatever has its name by then. Returns the
// decryption's status (E_REQUEST_ABORTED when the callback cancelled) or the failure to create or rename the
// temporary file (EBUSY when something else took the temporary's name meanwhile).
HRESULT DecryptToHostFileAt(const std::wstring& storeFile, int folderFd, const std::string& name, unsigned mode,
                            crypt::CryptProgressCallback callback, void* userData);

// The same for a target path, whose folder is opened once as the path names it.
HRESULT DecryptToHostFile(const std::wstring& storeFile, const std::wstring& target, unsigned mode,
                          crypt::CryptProgressCallback callback, void* userData);

// Whether a failed decryption says that the stored file itself cannot be read back: missing, not an encrypted file
// of this store, or cut short.
bool IsDamagedItem(HRESULT status);

} // namespace vora::vaultora
