#include "engine/brushes/TavCanvasOrientation.h"

namespace {
TavCanvasOrientation::Provider& installedProvider()
{
    static TavCanvasOrientation::Provider provider;
    return provider;
}
}

void TavCanvasOrientation::setProvider(Provider provider) { installedProvider() = std::move(provider); }

TavCanvasOrientation TavCanvasOrientation::current()
{
    const Provider& provider = installedProvider();
    return provider ? provider() : TavCanvasOrientation{};
}
