/*
 * Blurs with a box whose sampling grid widens with the radius unless highest quality is asked for.
 * The radius parameter is in document pixels: the rect methods hand it on together with the level,
 * while the spacing, the CPU kernel and the shader use it already scaled to the input's level.
 * prepareCPURows has to store the kernel before any row is processed, since the rows read it from
 * m_rows.
 */
#include "engine/kernels/TavBoxBlurFastOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/kernels/TavSparseGrid.h"

#include <cmath>

namespace {
const bool tavBoxBlurFastOperationRegistered =
    TavOperationRegistry::registerOperation<TavBoxBlurFastOperation>(QStringLiteral("TavBoxBlurFastOperation"));

const QString kBoxFastRadius = QLatin1String(TavKernelParameters::kRadius);
const QString kBoxFastHighestQuality = QLatin1String(TavKernelParameters::kHighestQuality);
}  // namespace

void TavBoxBlurFastOperation::init()
{
    addTextureUniforms();
    // Made with no radius, the kernel has one phase yet; its passes all read "phase".
    if (!uniforms().contains(QStringLiteral("phase"))) addUniform(QStringLiteral("phase"));
    for (const char* name : {TavKernelParameters::kRadius, "unpackInput1", TavKernelParameters::kHighestQuality}) addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavBoxBlurFastOperation.glsl"));
}

float TavBoxBlurFastOperation::radius() const
{
    return TavKernelParameters::radius(*this);
}

float TavBoxBlurFastOperation::levelRadius() const
{
    return float(valueForMipmapLevel(radius(), mipmapLevelOfInputStorage()));
}

int TavBoxBlurFastOperation::spacing() const
{
    // A level radius of 50 gives trunc(50 / 20 + 1) = 3; below 20 the spacing is 1 even in the
    // preview.
    return highestQuality() ? 1 : int(TavSparseGrid::spacing(levelRadius()));
}

bool TavBoxBlurFastOperation::highestQuality() const
{
    return TavOperationParameters::boolValue(*this, kBoxFastHighestQuality);
}

int TavBoxBlurFastOperation::processingMode() const
{
    // The same exact comparison with 0 decides the phase count, so the two must change together.
    return radius() == 0 ? kModePassInput1 : TavOperation2::processingMode();
}

int TavBoxBlurFastOperation::processingPhases() const
{
    // Radius 0 reads no margin and runs no pass: one phase lets the graph pass the tile through
    // as it does for any one-phase kernel whose source is the tile.
    if (radius() == 0) return 1;
    return highestQuality() ? 2 : 3;
}

int TavBoxBlurFastOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavBoxBlurFastOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    return TavSparseGrid::sourceRect(rect, radius(), level);
}

TavRect TavBoxBlurFastOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavBoxBlurFastOperation::phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const
{
    return TavSparseGrid::phaseRect(rect, phase, processingPhases(), radius(), level);
}

TavRect TavBoxBlurFastOperation::destRectFromRect(const TavRect& rect) const
{
    // Level 1 makes the spread of a change count in document pixels.
    return sourceRectFromRectInLevel(rect, 1);
}

int TavBoxBlurFastOperation::cpuRowPasses() const
{
    // This follows the spacing, not the quality flag: a preview with a small radius has three
    // phases but needs just two row passes, as there is no grid to mix.
    return TavBlurRows::passesForSpacing(spacing());
}

bool TavBoxBlurFastOperation::prepareCPURows()
{
    const int s = spacing();
    const float samples = levelRadius() / float(s);
    // Level radius 50 at spacing 3 is 16.67 samples, so 17 pairs: sixteen weigh 1, the outermost
    // 0.67, and the norm is 34.33. Reads outside keep the kernel's default, the nearest border
    // pixel.
    TavBlurRows::Kernel kernel = TavBlurRows::box(samples, int(std::ceil(samples)));
    kernel.spacing = s;
    m_rows.setKernel(std::move(kernel));
    return true;
}

void TavBoxBlurFastOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    // The shader gets the level radius under the name that holds the document radius in the
    // parameters.
    setUniformFloatForName(levelRadius(), kBoxFastRadius);
    autoSetUnpackInput1Uniform();
    setUniformIntForName(highestQuality() ? 1 : 0, kBoxFastHighestQuality);
}
