#include "engine/kernels/TavBlackAndWhiteOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredBlackAndWhiteOperation =
    TavOperationRegistry::registerOperation<TavBlackAndWhiteOperation>(QStringLiteral("TavBlackAndWhiteOperation"));
}  // namespace

void TavBlackAndWhiteOperation::init()
{
    std::vector<ColorUniform> uniforms = {{QStringLiteral("method"), UniformKind::Int},
                                          {QStringLiteral("tint"), UniformKind::Flag},
                                          {QStringLiteral("inputColor"), UniformKind::Color}};
    for (const char* range : {"red", "green", "blue", "cyan", "magenta", "yellow"}) uniforms.push_back({QLatin1String(range)});
    initWithShaderUniforms("TavBlackAndWhiteOperation.glsl", std::move(uniforms));
}
