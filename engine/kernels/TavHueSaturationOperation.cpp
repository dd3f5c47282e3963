#include "engine/kernels/TavHueSaturationOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredHueSaturationOperation =
    TavOperationRegistry::registerOperation<TavHueSaturationOperation>(QStringLiteral("TavHueSaturationOperation"));
}  // namespace

QStringList TavHueSaturationOperation::colorPropertyNames() const
{
    const QStringList sliders = {"Hue", "Saturation", "Lightness"};
    return QStringList{"hue", "saturation", "lightness"} +
           prefixedNames(hueRangePrefixes() + tonePrefixes() + QStringList{"colorize"}, sliders);
}

QStringList TavHueSaturationOperation::hueRangePropertyNames()
{
    return prefixedNames(hueRangePrefixes(),
                         {"HueOuterRangeMin", "HueOuterRangeMax", "HueInnerRangeMin", "HueInnerRangeMax"});
}

void TavHueSaturationOperation::init()
{
    std::vector<ColorUniform> uniforms = floatUniforms(colorPropertyNames() + hueRangePropertyNames());
    // "relative" is declared for the adjustments' sake; hue and saturation have no use for it.
    for (const char* flag : {"preserveLuminosity", "relative", "colorize"})
        uniforms.push_back({QLatin1String(flag), UniformKind::Flag});
    initWithShaderUniforms("TavHueSaturationOperation.glsl", std::move(uniforms));
}
