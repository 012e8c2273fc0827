#pragma once

#include "crypt/ComPtr.h"
#include "crypt/ICrypt.h"

namespace vora::vaultora {

// An engine from the host's factory, keyed with the unlocked master key, for one store operation; the holder
// releases it. A failure to create or key it is returned, and engine is then empty.
HRESULT CreateStoreEngine(crypt::ComPtr<crypt::ICrypt>* engine);

} // namespace vora::vaultora
