/*
 * Drives the bloom's shader phases, or prepares its CPU rows when every pixel is blurred. The
 * quality flag decides the phase count and the grid spacing, and the spacing in turn decides the
 * radius of the gauss curve. Rects are worked out from the document radius and a level, the curve
 * from the radius at the input's level. Both the GPU and the CPU path take their curve from the
 * one cache, by curveRadius.
 */
#include "engine/filters/stylize/TavBloomOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/kernels/TavSparseGrid.h"
#include "engine/storage/TavStorage2.h"

#include <algorithm>

namespace {
const bool tavBloomOperationRegistered = TavOperationRegistry::registerOperation<TavBloomOperation>(QStringLiteral("TavBloomOperation"));

const QString kBloomRadius = QLatin1String(TavKernelParameters::kRadius);
const QString kBloomHighestQuality = QLatin1String(TavKernelParameters::kHighestQuality);
}  // namespace

void TavBloomOperation::init()
{
    addTextureUniforms();
    for (const char* name : {kOpacity.key, TavKernelParameters::kRadius, kThreshold.key, kBurn.key, kBlending, kColorMode, "curveLength", "curveSum",
                             TavKernelParameters::kHighestQuality})
        addUniform(QLatin1String(name));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), TavShaderResource::text("TavBloomOperation.glsl"));
}

bool TavBloomOperation::highestQuality() const
{
    return TavOperationParameters::boolValue(*this, kBloomHighestQuality);
}

int TavBloomOperation::processingPhases() const
{
    // The extra phase of the preview fills in the pixels between grid points; with every pixel
    // blurred there are none to fill.
    return highestQuality() ? 2 : 3;
}

float TavBloomOperation::radius() const
{
    // A missing or negative radius counts as 0, so the rects and the curve never see a negative
    // one.
    return std::max(TavOperationParameters::floatValue(*this, kBloomRadius, 0.0f), 0.0f);
}

float TavBloomOperation::levelRadius() const
{
    return float(valueForMipmapLevel(radius(), mipmapLevelOfInputStorage()));
}

int TavBloomOperation::spacing() const
{
    // At a level radius of 50 the preview gives trunc(50 / 20 + 1) = 3, the apply 1.
    return highestQuality() ? 1 : int(TavSparseGrid::spacing(levelRadius()));
}

float TavBloomOperation::curveRadius() const
{
    // Steps of the blur are whole grid cells, so the radius is measured in cells: 50 level pixels
    // at spacing 3 make about 16.7.
    return levelRadius() / float(spacing());
}

TavRect TavBloomOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    // The document radius goes in together with the level, so it must not be scaled by levelRadius
    // first.
    return TavSparseGrid::sourceRect(rect, radius(), level);
}

TavRect TavBloomOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavBloomOperation::phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const
{
    return TavSparseGrid::phaseRect(rect, phase, processingPhases(), radius(), level);
}

TavRect TavBloomOperation::destRectFromRect(const TavRect& rect) const
{
    return sourceRectFromRectInLevel(rect, 1);
}

void TavBloomOperation::processGPU()
{
    // Attached before the base processes, and for the same radius as gaussCurveStorage returns.
    m_curve.attachForRadius(*this, curveRadius());
    TavOperation2::processGPU();
}

void TavBloomOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    for (const TavFilterParameter& row : {kOpacity, kThreshold, kBurn}) setUniformFloatForName(TavOperationParameters::floatValue(*this, row, 0.0f), row);
    // The full level radius is sent, not the curve's, which is already divided by the spacing.
    setUniformFloatForName(levelRadius(), kBloomRadius);
    for (const char* name : {kBlending, kColorMode})
        setUniformIntForName(TavOperationParameters::intValue(*this, QLatin1String(name)), QLatin1String(name));
    TavGaussCurveCache::setCurveUniforms(*this);
    setUniformIntForName(highestQuality() ? 1 : 0, kBloomHighestQuality);
}

bool TavBloomOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    // The rows know two passes and no grid, so the preview's three phases stay on the GPU.
    return highestQuality() && TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

bool TavBloomOperation::prepareCPURows()
{
    TavBloomRows::Settings settings;
    settings.taps = m_curve.tapsForRadius(curveRadius());
    // The rows take the reach as the tap count less one and read the first tap unasked, so an
    // empty list must not get to them.
    if (settings.taps.empty()) return false;
    // norm() takes no radius, so it is read after the taps of this run's radius have been asked
    // for.
    settings.norm = m_curve.norm();
    settings.threshold = TavOperationParameters::floatValue(*this, kThreshold, 0.0f);
    settings.burn = TavOperationParameters::floatValue(*this, kBurn, 0.0f);
    settings.opacity = TavOperationParameters::floatValue(*this, kOpacity, 0.0f);
    settings.blending = TavOperationParameters::intValue(*this, QLatin1String(kBlending));
    settings.colorMode = TavOperationParameters::intValue(*this, QLatin1String(kColorMode));
    m_rows.setSettings(std::move(settings));
    // The run holds input 1, the unblurred layer, readable until its last pass.
    m_rows.setOriginal(TavCPUPixels::of(*inputStorage1()));
    return true;
}
