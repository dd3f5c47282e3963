/*
 * Drives the fast L*a*b* denoise both as a shader and as CPU rows. The parameters stay in document
 * pixels and user fractions; the same helpers turn them into level radii and a threshold for
 * setUniforms and for prepareCPURows, so the two routes get matching settings. The sharpen amount
 * decides whether a second phase follows the smoothing.
 */
#include "engine/filters/noise/TavFastDenoiseOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelRows.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavFastDenoiseOperationRegistered =
    TavOperationRegistry::registerOperation<TavFastDenoiseOperation>(QStringLiteral("TavFastDenoiseOperation"));

const QString kFastLumaRadius = TavFastDenoiseOperation::kLumaRadius;
const QString kFastChromaRadius = TavFastDenoiseOperation::kChromaRadius;
const QString kFastDenoiseThreshold = TavFastDenoiseOperation::kThreshold;
const QString kFastDenoiseSharpen = TavFastDenoiseOperation::kSharpen;
const QString kFastDenoisePatch = TavFastDenoiseOperation::kPatch;
const QString kFastDenoisePhase = QStringLiteral("phase");
const QString kFastDenoiseStep = QStringLiteral("step");
}  // namespace

void TavFastDenoiseOperation::init()
{
    addTextureUniforms();
    // The phase count follows "sharpen", which is not known yet.
    if (!uniforms().contains(kFastDenoisePhase)) addUniform(kFastDenoisePhase);
    for (const QString& name : {kFastLumaRadius, kFastChromaRadius, kFastDenoiseStep, kFastDenoiseSharpen, kFastDenoiseThreshold, kFastDenoisePatch}) addUniform(name);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavFastDenoiseOperation.glsl"));
}

int TavFastDenoiseOperation::processingPhases() const
{
    // With sharpen at 0 the second phase would change nothing, so it is left out.
    return TavOperationParameters::floatValue(*this, kFastDenoiseSharpen, 0.0f) > 0 ? 2 : 1;
}

TavRect TavFastDenoiseOperation::sourceRectFromRectInLevel(const TavRect& rect, int) const
{
    // A window of radius r reads r − 1 pixels away, its 3 × 3 patches one more and the sharpening
    // phase another, hence r + 1 in total. Radii 0 and 5 grow by 6, radii 0 and 0 by 2.
    const int reach = std::max({1, TavOperationParameters::intValue(*this, kFastLumaRadius), TavOperationParameters::intValue(*this, kFastChromaRadius)});
    return TavKernelGrowth::grownBy(rect, reach + 1);
}

TavRect TavFastDenoiseOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavFastDenoiseOperation::destRectFromRect(const TavRect& rect) const
{
    return sourceRectFromRectInLevel(rect, 1);
}

int TavFastDenoiseOperation::radiusInLevel(const QString& name, int level) const
{
    const double levelRadius = valueForMipmapLevel(TavOperationParameters::intValue(*this, name), level);
    // Radius 1 is the centre pixel alone, so a parameter of 0, or one that shrinks to 0 at a small
    // level, still leaves a sample to average.
    return std::max(int(std::round(levelRadius)), 1);
}

int TavFastDenoiseOperation::thresholdUniform() const
{
    const float threshold = std::clamp(TavOperationParameters::floatValue(*this, kFastDenoiseThreshold, 0.0f), 0.0f, 1.0f);
    // The scale is inverted: 0 gives 255, 0.85 gives 39 and 1 gives 1. It must not reach 0,
    // because the centre sample would then weigh nothing and the average would divide by zero.
    return int((1.0f - threshold) * 254.0f) + 1;
}

void TavFastDenoiseOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    autoSetTextureSize();
    const int level = mipmapLevelOfInputStorage();
    setUniformIntForName(TavOperationParameters::intValue(*this, kFastDenoisePhase), kFastDenoisePhase);
    setUniformIntForName(radiusInLevel(kFastLumaRadius, level), kFastLumaRadius);
    setUniformIntForName(radiusInLevel(kFastChromaRadius, level), kFastChromaRadius);
    setUniformIntForName(thresholdUniform(), kFastDenoiseThreshold);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kFastDenoiseSharpen, 0.0f), kFastDenoiseSharpen);
    setUniformIntForName(TavOperationParameters::boolValue(*this, kFastDenoisePatch) ? 1 : 0, kFastDenoisePatch);
    setUniformIntForName(1, kFastDenoiseStep);
}

bool TavFastDenoiseOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    // The rows read and write four bytes per pixel, so both storages have to be RGBA 8-bit.
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

bool TavFastDenoiseOperation::prepareCPURows()
{
    const int level = mipmapLevelOfInputStorage();
    // The rows compare distances in the range 0 to 1 with the square of this value: a uniform of
    // 39 gives 0.153, squared about 0.023.
    const float threshold = float(thresholdUniform()) / 255.0f;
    // The new run number makes each worker drop the source rows it cached under earlier settings
    // or pixels.
    m_rows.setSettings({radiusInLevel(kFastLumaRadius, level), radiusInLevel(kFastChromaRadius, level), threshold * threshold,
                        TavOperationParameters::boolValue(*this, kFastDenoisePatch), TavOperationParameters::floatValue(*this, kFastDenoiseSharpen, 0.0f), TavFastDenoiseRows::newRun()});
    return true;
}
