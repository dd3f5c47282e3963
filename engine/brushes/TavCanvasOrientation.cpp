/*
 * Holds one replaceable provider and calls it anew on each request, so an orientation is only as
 * fresh as the provider makes it.
 */
#include "engine/brushes/TavCanvasOrientation.h"

namespace {
TavCanvasOrientation::Provider& installedOrientationProvider()
{
    static TavCanvasOrientation::Provider provider;
    return provider;
}
}

void TavCanvasOrientation::setProvider(Provider provider) { installedOrientationProvider() = std::move(provider); }

TavCanvasOrientation TavCanvasOrientation::current()
{
    const Provider& provider = installedOrientationProvider();
    return provider ? provider() : TavCanvasOrientation{};
}
