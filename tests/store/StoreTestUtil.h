#pragma once

#include "crypt/CryptFactory.h"
#include "crypt/ICrypt.h"
#include "crypt/SecurityParameters.h"
#include "store/StoreHost.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// Small helpers for the store tests, over the registered store host.
namespace storetest {

// Encrypts a plain manifest text into path, the way FolderManifest::Save does.
inline HRESULT WriteEncrypted(const QString& path, const QByteArray& text)
{
    auto* host = vora::vaultora::GetStoreHost();
    vora::crypt::ICrypt* engine = nullptr;
    HRESULT hr = host->GetCryptFactory().CreateCrypt(&engine);
    if (FAILED(hr))
        return hr;
    auto& params = host->GetSecurityParameters();
    hr = engine->SetPassword(params.GetMasterKey(), params.GetMasterKeySize());
    if (SUCCEEDED(hr))
        hr = engine->EncryptMemoryToFile(text.constData(), static_cast<std::uint32_t>(text.size()),
                                         path.toStdWString().c_str(), 0);
    engine->Release();
    return hr;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// Flips one byte of a file in place.
inline bool FlipByte(const QString& path, qint64 offset)
{
    QByteArray data = ReadAll(path);
    if (offset >= data.size())
        return false;
    data[offset] = static_cast<char>(data[offset] ^ 0x5A);
    return WriteAll(path, data);
}

// Offset of a byte inside the key blob's MAC of an encrypted file: a flip there fails authentication.
inline constexpr qint64 kKeyBlobMacOffset = 44 + 68 + 8;

} // namespace storetest
