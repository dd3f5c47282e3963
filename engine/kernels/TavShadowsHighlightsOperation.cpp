#include "engine/kernels/TavShadowsHighlightsOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredShadowsHighlightsOperation = TavOperationRegistry::registerOperation<TavShadowsHighlightsOperation>(QStringLiteral("TavShadowsHighlightsOperation"));
}  // namespace

void TavShadowsHighlightsOperation::init()
{
    initWithShaderUniforms("TavShadowsHighlightsOperation.glsl",
        {{QStringLiteral("shadows")}, {QStringLiteral("highlights")}});
}
