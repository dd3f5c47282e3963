#include "engine/kernels/TavSelectiveHSLOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredSelectiveHSLOperation =
    TavOperationRegistry::registerOperation<TavSelectiveHSLOperation>(QStringLiteral("TavSelectiveHSLOperation"));
}  // namespace

QStringList TavSelectiveHSLOperation::colorPropertyNames() const
{
    return prefixedNames(hueRangePrefixes() + tonePrefixes(), {"Hue", "Saturation", "Lightness"});
}

void TavSelectiveHSLOperation::init()
{
    std::vector<ColorUniform> uniforms = floatUniforms(colorPropertyNames());
    // "relative" is declared for the adjustments' sake and changes nothing here.
    for (const char* flag : {"preserveLuminosity", "relative"}) uniforms.push_back({QLatin1String(flag), UniformKind::Flag});
    initWithShaderUniforms("TavSelectiveHSLOperation.glsl", std::move(uniforms));
}
