#pragma once

#include "crypt/ICrypt.h"

namespace vora::crypt {

// Creates encryption engines; the caller keys each with SetPassword and releases it after its operation.
class CryptFactory
{
public:
    CryptFactory() = default;

    HRESULT SetAlgorithm(CryptAlgorithm algorithm);
    CryptAlgorithm GetAlgorithm() const { return m_algorithm; }

    // Hands out an engine with one reference.
    HRESULT CreateCrypt(CryptAlgorithm algorithm, ICrypt** crypt) const;
    // Same with the factory's algorithm.
    HRESULT CreateCrypt(ICrypt** crypt) const;

private:
    CryptAlgorithm m_algorithm = CryptAlgorithmAes256;
};

} // namespace vora::crypt
