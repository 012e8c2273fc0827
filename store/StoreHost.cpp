/*
 * Keeps the process-wide store host in an atomic pointer, so each thread reads a whole pointer.
 */
#include "store/StoreHost.h"

#include <atomic>

namespace vora::vaultora {

namespace {
std::atomic<IStoreHost*> g_host {nullptr};
}

IStoreHost::~IStoreHost() = default;

void SetStoreHost(IStoreHost* host)
{
    g_host.store(host);
}

IStoreHost* GetStoreHost()
{
    return g_host.load();
}

QString GetStoreRoot()
{
    IStoreHost* host = GetStoreHost();
    return host ? host->GetVariable(QStringLiteral("VORA_EVAR_DEVICE_DOCUMENT_PATH")) : QString();
}

} // namespace vora::vaultora
