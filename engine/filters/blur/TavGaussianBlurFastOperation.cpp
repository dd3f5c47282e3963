/*
 * Runs a gaussian blur whose GPU and CPU paths share one set of derived values. The level radius
 * gives a grid spacing, and the radius divided by that spacing selects the curve from the cache
 * both paths use. The quality flag sets the spacing to 1 and drops the third phase. Source,
 * processing and phase rects come from the sparse grid helper, which is given the undivided radius
 * and the level.
 */
#include "engine/filters/blur/TavGaussianBlurFastOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/kernels/TavSparseGrid.h"

namespace {
const bool tavGaussianBlurFastOperationRegistered =
    TavOperationRegistry::registerOperation<TavGaussianBlurFastOperation>(QStringLiteral("TavGaussianBlurFastOperation"));

const QString kFastRadius = QLatin1String(TavKernelParameters::kRadius);
const QString kFastInvertAlpha = QStringLiteral("invertAlpha");
const QString kFastHighestQuality = QLatin1String(TavKernelParameters::kHighestQuality);
}  // namespace

void TavGaussianBlurFastOperation::init()
{
    addTextureUniforms();
    // A uniform assigned by name in setUniforms is declared here first, so a new one needs both
    // places.
    for (const char* name : {TavKernelParameters::kRadius, kHardness, "invertAlpha", "curveLength", "curveSum", TavKernelParameters::kHighestQuality})
        addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavGaussianBlurFastOperation.glsl"));
}

bool TavGaussianBlurFastOperation::highestQuality() const
{
    return TavOperationParameters::boolValue(*this, kFastHighestQuality);
}

int TavGaussianBlurFastOperation::processingPhases() const
{
    return highestQuality() ? 2 : 3;
}

float TavGaussianBlurFastOperation::radius() const
{
    return TavKernelParameters::radius(*this);
}

float TavGaussianBlurFastOperation::levelRadius() const
{
    // Follows the level of the input storage, so spacing and curve change with the level being
    // processed.
    return float(valueForMipmapLevel(radius(), mipmapLevelOfInputStorage()));
}

int TavGaussianBlurFastOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavGaussianBlurFastOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    return TavSparseGrid::sourceRect(rect, radius(), level);
}

TavRect TavGaussianBlurFastOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavGaussianBlurFastOperation::phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const
{
    return TavSparseGrid::phaseRect(rect, phase, processingPhases(), radius(), level);
}

TavRect TavGaussianBlurFastOperation::destRectFromRect(const TavRect& rect) const
{
    return sourceRectFromRectInLevel(rect, 1);
}

int TavGaussianBlurFastOperation::spacing() const
{
    // A level radius of 50 gives 50 / 20 + 1 = 3.5, so spacing 3. Below 20 the preview also gets
    // 1, though it keeps its three phases.
    return highestQuality() ? 1 : int(TavSparseGrid::spacing(levelRadius()));
}

float TavGaussianBlurFastOperation::curveRadius() const
{
    // With level radius 50 and spacing 3 the curve is built for about 16.67.
    return levelRadius() / float(spacing());
}

const std::shared_ptr<TavStorage2>& TavGaussianBlurFastOperation::gaussCurveStorage()
{
    return m_curve.curveForRadius(curveRadius());
}

void TavGaussianBlurFastOperation::processGPU()
{
    // The curve is attached before the base class runs the phases, with the same radius the CPU
    // rows use.
    m_curve.attachForRadius(*this, curveRadius());
    TavOperation2::processGPU();
}

int TavGaussianBlurFastOperation::cpuRowPasses() const
{
    // Follows the spacing rather than the phase count, so a preview at spacing 1 has as many
    // passes as highest quality.
    return TavBlurRows::passesForSpacing(spacing());
}

bool TavGaussianBlurFastOperation::prepareCPURows()
{
    TavBlurRows::Kernel kernel;
    kernel.taps = m_curve.tapsForRadius(curveRadius());
    // Takes no radius, so it is read after the taps have been requested for this one.
    kernel.norm = m_curve.norm();
    kernel.spacing = spacing();
    // Without taps the row kernel stays as it was and the caller gets false.
    if (kernel.taps.empty()) return false;
    m_rows.setKernel(std::move(kernel));
    return true;
}

void TavGaussianBlurFastOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformFloatForName(levelRadius(), kFastRadius);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, QLatin1String(kHardness), 0.0f), QLatin1String(kHardness));
    setUniformIntForName(TavOperationParameters::intValue(*this, kFastInvertAlpha), kFastInvertAlpha);
    TavGaussCurveCache::setCurveUniforms(*this);
    setUniformIntForName(highestQuality() ? 1 : 0, kFastHighestQuality);
}
