#pragma once

#include <QString>

namespace vora::crypt {
class CryptFactory;
class SecurityParameters;
} // namespace vora::crypt

namespace vora::vaultora {

// What the store needs from the running application: the launch variables (the store root is
// "VORA_EVAR_DEVICE_DOCUMENT_PATH"), the engine factory, the unlocked master key, the settings file that holds
// the tracing switches, and whether the endpoint-protection client runs. The application implements it and
// registers itself with SetStoreHost; tests register a host over a temporary folder.
class IStoreHost
{
public:
    virtual ~IStoreHost();

    virtual QString GetVariable(const QString& name) const = 0;
    virtual crypt::CryptFactory& GetCryptFactory() = 0;
    virtual crypt::SecurityParameters& GetSecurityParameters() = 0;
    virtual QString GetSettingsFileName() const = 0;
    virtual bool IsQvtClientRunning() const = 0;
};

// Process-wide; set once before any store operation runs and cleared (null) before the host goes away.
void SetStoreHost(IStoreHost* host);
IStoreHost* GetStoreHost();

// The store root: the host's "VORA_EVAR_DEVICE_DOCUMENT_PATH", empty without a host.
QString GetStoreRoot();

} // namespace vora::vaultora
