#include "engine/layers/TavHandleHost.h"

namespace {
// Main thread only, as every handle is.
std::weak_ptr<TavHandleHost>& filterHost()
{
    static std::weak_ptr<TavHandleHost> host;
    return host;
}
}  // namespace

std::shared_ptr<TavHandleHost> TavHandleHost::filterSessionHost() { return filterHost().lock(); }

void TavHandleHost::setFilterSessionHost(const std::weak_ptr<TavHandleHost>& host) { filterHost() = host; }
