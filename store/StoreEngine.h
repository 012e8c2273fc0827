#pragma once

#include "crypt/ICrypt.h"

namespace vora::vaultora {

// An engine from the host's factory, keyed with the unlocked master key; released when it goes out of scope.
class StoreEngine
{
public:
    StoreEngine() = default;
    ~StoreEngine();
    StoreEngine(const StoreEngine&) = delete;
    StoreEngine& operator=(const StoreEngine&) = delete;

    // Creates the engine and gives it the master key; a failure of either is returned.
    HRESULT Create();
    crypt::ICrypt* operator->() const { return m_engine; }
    crypt::ICrypt* Get() const { return m_engine; }

private:
    crypt::ICrypt* m_engine = nullptr;
};

} // namespace vora::vaultora
