/*
 * Feeds the bevel shader, which does the shading itself: this code settles how many phases run,
 * how far the kernel reads and which uniforms it gets. The blur radius enters all of these,
 * unscaled for the phase count and the reach, scaled to the level for the curve and the shader.
 */
#include "engine/kernels/TavDistanceAngleOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDistanceAngleOperationRegistered =
    TavOperationRegistry::registerOperation<TavDistanceAngleOperation>(QStringLiteral("TavDistanceAngleOperation"));

const QString kAngleBlurRadius = QStringLiteral("blurRadius");
}  // namespace

void TavDistanceAngleOperation::init()
{
    for (const char* name : {"textureWidth", "textureHeight", "radius", "blurRadius", "position", "angle", "offset", "contrast", "hardEdges",
                             "shadowsOpacity", "highlightsOpacity", "curveLength", "curveSum", "phase"})
        addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(fragmentShaderNamed("TavDistanceAngleOperation.glsl"));
}

int TavDistanceAngleOperation::processingPhases() const
{
    // The unscaled parameter is tested, so the phase count is the same at every level, even where
    // a small blur radius scales to less than a pixel.
    return integerParameter(kAngleBlurRadius) != 0 ? 6 : 5;
}

int TavDistanceAngleOperation::reach() const
{
    // Both terms are full-size pixels: a radius of 20 with a blur radius of 5 reaches 25.
    return TavDistanceKernel::reach() + integerParameter(kAngleBlurRadius);
}

float TavDistanceAngleOperation::levelBlurRadius() const
{
    return levelScaled(kAngleBlurRadius);
}

const std::shared_ptr<TavStorage2>& TavDistanceAngleOperation::gaussCurveStorage()
{
    // Asks for the same radius as processGPU, so at one level both get the same cached curve.
    return m_curve.curveForRadius(levelBlurRadius());
}

void TavDistanceAngleOperation::processGPU()
{
    // Must come before the base class runs the phases: it records the curve's length and sum as
    // parameters, which setUniforms reads back.
    m_curve.attachForRadius(*this, levelBlurRadius());
    TavOperation2::processGPU();
}

void TavDistanceAngleOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetTextureSize();
    // No lower bound: at a small level the band may be thinner than a pixel.
    setUniformFloatForName(levelScaled(QStringLiteral("radius")), QStringLiteral("radius"));
    setUniformFloatForName(levelBlurRadius(), kAngleBlurRadius);
    for (const char* name : {"angle", "offset", "contrast", "shadowsOpacity", "highlightsOpacity"})
        setUniformFloatForName(TavOperationParameters::floatValue(*this, QLatin1String(name), 0.0f), QLatin1String(name));
    for (const char* name : {"position", "hardEdges", "phase"}) setUniformIntForName(integerParameter(QLatin1String(name)), QLatin1String(name));
    TavGaussCurveCache::setCurveUniforms(*this);
}
