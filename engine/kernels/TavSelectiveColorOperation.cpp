#include "engine/kernels/TavSelectiveColorOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredSelectiveColorOperation =
    TavOperationRegistry::registerOperation<TavSelectiveColorOperation>(QStringLiteral("TavSelectiveColorOperation"));
}  // namespace

QStringList TavSelectiveColorOperation::colorPropertyNames() const
{
    return prefixedNames(QStringList{"master"} + hueRangePrefixes() + tonePrefixes(),
                         {"RedCyan", "GreenMagenta", "BlueYellow", "WhiteBlack"});
}

void TavSelectiveColorOperation::init()
{
    std::vector<ColorUniform> uniforms = floatUniforms(colorPropertyNames());
    for (const char* flag : {"preserveLuminosity", "relative"}) uniforms.push_back({QLatin1String(flag), UniformKind::Flag});
    initWithShaderUniforms("TavSelectiveColorOperation.glsl", std::move(uniforms));
}
