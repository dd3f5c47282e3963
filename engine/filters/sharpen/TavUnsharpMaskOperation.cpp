/*
 * Runs a gaussian blur in two phases and hands its shader the values to sharpen with. processGPU
 * attaches the curve for the level's radius before the base processes, and setUniforms then sends
 * the values belonging to it. The rects grow by the radius in document pixels, while the curve
 * uses the radius scaled to the input's level.
 */
#include "engine/filters/sharpen/TavUnsharpMaskOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <cmath>

namespace {
const bool tavUnsharpMaskOperationRegistered =
    TavOperationRegistry::registerOperation<TavUnsharpMaskOperation>(QStringLiteral("TavUnsharpMaskOperation"));

// Built from constexpr rows, which are ready before any dynamic initialisation, so the order of
// the static objects does not matter.
const QString kUnsharpAmount = TavUnsharpMaskOperation::kAmount;
const QString kUnsharpThreshold = TavUnsharpMaskOperation::kThreshold;
}  // namespace

void TavUnsharpMaskOperation::initWithFragmentShader(const char* fileName, bool readsThreshold)
{
    addTextureUniforms();
    addUniform(kUnsharpAmount);
    // The uniform is declared only for a shader that reads it; init passes true, since the unsharp
    // mask does.
    if (readsThreshold) addUniform(kUnsharpThreshold);
    for (const char* name : {"curveLength", "curveSum"}) addUniform(QLatin1String(name));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), TavShaderResource::text(fileName));
}

void TavUnsharpMaskOperation::init()
{
    initWithFragmentShader("TavUnsharpMaskOperation.glsl", true);
}

float TavUnsharpMaskOperation::levelRadius() const
{
    // The curve is looked up with this value both here and in processGPU, so both get the curve of
    // one radius.
    return float(valueForMipmapLevel(TavKernelParameters::radius(*this), mipmapLevelOfInputStorage()));
}

int TavUnsharpMaskOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavUnsharpMaskOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    return TavKernelGrowth::grownBy(rect, TavKernelParameters::radius(*this));
}

TavRect TavUnsharpMaskOperation::processingRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // Rounded up to take in a partly covered pixel: a radius of 2.5 grows the rect by 3, while the
    // source rect grows by 2.5.
    return TavKernelGrowth::grownBy(rect, std::ceil(TavKernelParameters::radius(*this)));
}

TavRect TavUnsharpMaskOperation::destRectFromRect(const TavRect& rect) const
{
    // The level passed is ignored by the callee, so 1 is only a placeholder.
    return processingRectFromRectInLevel(rect, 1);
}

const std::shared_ptr<TavStorage2>& TavUnsharpMaskOperation::gaussCurveStorage()
{
    return m_curve.curveForRadius(levelRadius());
}

void TavUnsharpMaskOperation::processGPU()
{
    m_curve.attachForRadius(*this, levelRadius());
    TavOperation2::processGPU();
}

// The high pass declares no "threshold", and so is sent none.
void TavUnsharpMaskOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kUnsharpAmount, 0.0f), kUnsharpAmount);
    setUniformIntForName(TavOperationParameters::intValue(*this, kUnsharpThreshold), kUnsharpThreshold);
    TavGaussCurveCache::setCurveUniforms(*this);
}
