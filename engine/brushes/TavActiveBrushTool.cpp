/*
 * Keeps the one provider function through which brushes reach the active tool.
 */
#include "engine/brushes/TavActiveBrushTool.h"

namespace {
TavActiveBrushTool::Provider& installedProvider()
{
    // Created on first call, so static initialisers elsewhere can already install one.
    static TavActiveBrushTool::Provider provider;
    return provider;
}
}  // namespace

std::shared_ptr<TavActiveBrushTool> TavActiveBrushTool::activeTool()
{
    const Provider& provider = installedProvider();
    return provider ? provider() : nullptr;
}

void TavActiveBrushTool::setProvider(Provider provider) { installedProvider() = std::move(provider); }
