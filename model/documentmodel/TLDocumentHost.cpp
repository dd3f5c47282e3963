/*
 * Keeps the one host used throughout the application, creating a quiet one on first use or when
 * null is installed.
 */
#include "model/documentmodel/TLDocumentHost.h"

namespace {
std::shared_ptr<TLDocumentHost>& installed()
{
    static std::shared_ptr<TLDocumentHost> host = std::make_shared<TLDocumentHost>();
    return host;
}
}  // namespace

TLDocumentHost& TLDocumentHost::shared()
{
    return *installed();
}

void TLDocumentHost::setShared(std::shared_ptr<TLDocumentHost> host)
{
    installed() = host ? std::move(host) : std::make_shared<TLDocumentHost>();
}
