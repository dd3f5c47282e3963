/*
 * Sets up a two-pass box blur for both the shader and the CPU rows. Both take the radius scaled to
 * the input's level and the same step with the same default, whereas the rects grow by the
 * unscaled radius. The CPU kernel is built in prepareCPURows, which must come before the first
 * row.
 */
#include "engine/kernels/TavBoxBlurOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <cmath>

namespace {
const bool tavBoxBlurOperationRegistered = TavOperationRegistry::registerOperation<TavBoxBlurOperation>(QStringLiteral("TavBoxBlurOperation"));

const QString kBoxRadius = QStringLiteral("radius");
const QString kBoxPhase = QStringLiteral("phase");
const QString kBoxStep = QStringLiteral("step");
const QString kBoxLoopStep = QStringLiteral("loopStep");
}  // namespace

void TavBoxBlurOperation::init()
{
    for (const char* name : {"textureWidth", "textureHeight", "radius", "phase", "loopStep", "unpackInput1"})
        addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavBoxBlurOperation.glsl"));
}

float TavBoxBlurOperation::radius() const
{
    return TavKernelParameters::radius(*this);
}

float TavBoxBlurOperation::levelRadius() const
{
    return float(valueForMipmapLevel(radius(), mipmapLevelOfInputStorage()));
}

int TavBoxBlurOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavBoxBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // Rounding up makes room for the fractional outermost pair: radius 2.5 grows the rect by 3.
    // The level is ignored, so the margin is the same at each one.
    return TavKernelGrowth::grownBy(rect, std::ceil(radius()));
}

TavRect TavBoxBlurOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavBoxBlurOperation::phaseRectFromRectInLevel(const TavRect& rect, int phase, int /*level*/) const
{
    return TavKernelGrowth::separablePhaseRect(rect, phase, processingPhases(), 0);
}

TavRect TavBoxBlurOperation::destRectFromRect(const TavRect& rect) const
{
    return sourceRectFromRectInLevel(rect, 1);
}

int TavBoxBlurOperation::cpuRowPasses() const
{
    // The kernel's spacing stays at its default of 1, so pass 2 already fills whole rows and no
    // mixing pass follows.
    return 2;
}

bool TavBoxBlurOperation::prepareCPURows()
{
    // The taps stay one pixel apart; "step" only thins how many there are.
    const float r = levelRadius();
    const float step = TavOperationParameters::floatValue(*this, kBoxStep, 1.0f);
    // With radius 2.5 and step 1 the three pairs weigh 1, 1 and 0.5; with the centre that adds up
    // to the norm, 6.
    TavBlurRows::Kernel kernel = TavBlurRows::box(r, int(std::ceil(r / step)));
    // Clear reads add nothing while the norm stays the same, so alpha fades towards the borders of
    // the input.
    kernel.outside = TavBlurRows::Outside::Clear;
    m_rows.setKernel(std::move(kernel));
    return true;
}

void TavBoxBlurOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setUniformIntForName(TavOperationParameters::intValue(*this, kBoxPhase), kBoxPhase);
    autoSetTextureSize();
    // The parameter "step" reaches the shader under another name, "loopStep".
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kBoxStep, 1.0f), kBoxLoopStep);
    setUniformFloatForName(levelRadius(), kBoxRadius);
    autoSetUnpackInput1Uniform();
}
