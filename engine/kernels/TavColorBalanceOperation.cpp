#include "engine/kernels/TavColorBalanceOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredColorBalanceOperation =
    TavOperationRegistry::registerOperation<TavColorBalanceOperation>(QStringLiteral("TavColorBalanceOperation"));
}  // namespace

void TavColorBalanceOperation::init()
{
    std::vector<ColorUniform> uniforms =
        floatUniforms(prefixedNames({"sha", "mid", "hig"}, {"CyanRed", "MagentaGreen", "YellowBlue"}));
    uniforms.push_back({QStringLiteral("preserveLuminosity"), UniformKind::Flag});
    initWithShaderUniforms("TavColorBalanceOperation.glsl", std::move(uniforms));
}
