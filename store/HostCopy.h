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

// Decrypts one store file to target through a temporary file beside it, created exclusively with the given
// mode and renamed over target only when the decryption is complete: a failed or cancelled decryption leaves
// an existing target as it was and no partial file under its name. Returns the decryption's status
// (E_REQUEST_ABORTED when the callback cancelled) or the failure to create or rename the temporary file.
HRESULT DecryptToHostFile(const std::wstring& storeFile, const std::wstring& target, unsigned mode,
                          crypt::CryptProgressCallback callback, void* userData);

} // namespace vora::vaultora
