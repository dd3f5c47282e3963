/*
 * Runs the blur and edge phases with a gaussian curve picked for the input's mipmap level.
 * processGPU() attaches the curve, then the base class does the processing, for which
 * setUniforms() supplies the values. The rectangles are grown so that both the blur and the
 * gradient find their neighbouring pixels.
 */
#include "engine/filters/sharpen/TavEdgeDetectOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavEdgeDetectOperationRegistered =
    TavOperationRegistry::registerOperation<TavEdgeDetectOperation>(QStringLiteral("TavEdgeDetectOperation"));

const QString kEdgeBlurRadius = TavEdgeDetectOperation::kBlurRadius;
const QString kEdgeAmount = TavEdgeDetectOperation::kAmount;
const QString kEdgeThreshold = TavEdgeDetectOperation::kThreshold;
const QString kEdgeColorMode = TavEdgeDetectOperation::kColorMode;
const QString kEdgeBlack = TavEdgeDetectOperation::kBlack;
}  // namespace

void TavEdgeDetectOperation::init()
{
    addTextureUniforms();
    // "blurRadius" is not listed, as the radius reaches the shader only through the curve and its
    // two uniforms.
    for (const char* name : {"curveLength", "curveSum", kAmount.key, kThreshold.key, kColorMode.key, kBlack.key}) addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavEdgeDetectOperation.glsl"));
}

float TavEdgeDetectOperation::blurRadius() const
{
    const float radius = TavOperationParameters::floatValue(*this, kEdgeBlurRadius, 0.0f);
    // Written so that a negative radius, and NaN too, becomes 0, which means no blur.
    return radius > 0 ? radius : 0.0f;
}

float TavEdgeDetectOperation::levelRadius() const
{
    return float(valueForMipmapLevel(blurRadius(), mipmapLevelOfInputStorage()));
}

int TavEdgeDetectOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavEdgeDetectOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // The growth follows the radius in document pixels, whatever the level: 0 grows the rectangle
    // by 1, 2.3 by 3 and 50 by 50. The minimum of 1 serves the gradient, which needs its
    // neighbours even without a blur.
    return TavKernelGrowth::grownBy(rect, std::max(1.0f, std::ceil(blurRadius())));
}

TavRect TavEdgeDetectOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavEdgeDetectOperation::destRectFromRect(const TavRect& rect) const
{
    // The level passed is ignored by the callee, so the 1 has no effect on the result.
    return sourceRectFromRectInLevel(rect, 1);
}

const std::shared_ptr<TavStorage2>& TavEdgeDetectOperation::gaussCurveStorage()
{
    return m_curve.curveForRadius(levelRadius());
}

void TavEdgeDetectOperation::processGPU()
{
    // The curve has to be attached before the base class starts processing. It takes the same
    // levelRadius() as gaussCurveStorage(), so both ask the cache for the same curve.
    m_curve.attachForRadius(*this, levelRadius());
    TavOperation2::processGPU();
}

void TavEdgeDetectOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kEdgeAmount, 0.0f), kEdgeAmount);
    setUniformIntForName(TavOperationParameters::intValue(*this, kEdgeThreshold), kEdgeThreshold);
    setUniformIntForName(TavOperationParameters::intValue(*this, kEdgeColorMode), kEdgeColorMode);
    setUniformIntForName(TavOperationParameters::boolValue(*this, kEdgeBlack) ? 1 : 0, kEdgeBlack);
    TavGaussCurveCache::setCurveUniforms(*this);
}
