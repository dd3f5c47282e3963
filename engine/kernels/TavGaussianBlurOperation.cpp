/*
 * Blurs with a gaussian whose weights are built once per level radius and kept in a one-row
 * texture. The GPU path attaches that texture and runs the shader phases; the CPU path reads the
 * same weights back and hands them to the row blur, so both work from one curve. Rects are grown
 * by the full-size radius, while the curve and the shader use the radius scaled to the input's
 * level.
 */
#include "engine/kernels/TavGaussianBlurOperation.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"

#include <cmath>
#include <cstdint>

namespace {
const bool tavGaussianBlurOperationRegistered =
    TavOperationRegistry::registerOperation<TavGaussianBlurOperation>(QStringLiteral("TavGaussianBlurOperation"));

const QString kGaussPhase = QStringLiteral("phase");
const QString kGaussRadius = QStringLiteral("radius");
const QString kGaussHardness = QStringLiteral("hardness");
const QString kGaussInvertAlpha = QStringLiteral("invertAlpha");
const QString kGaussSourceOffset = QStringLiteral("sourceOffset");

// 2 ln 255 and ln 255: the gaussian exp(−i² / a) with a = (r + 1)² / ln 255 falls to 1/255 at r + 1.
constexpr double kTwoLn255 = 11.082527090316852;
constexpr double kLn255 = 5.541263545158426;

struct CurveShape {
    double a;        // the gaussian's denominator
    double texels;   // ceil(r + 1), or one more where rounding makes it so
};

// The steps are taken in the precisions the curve has always been built with: (r + 1)² in
// single precision, the rest in double, so that the texel count agrees at every radius.
CurveShape curveShape(float radius)
{
    // Radius 4 gives 25 here, a denominator of about 4.51 and 5 texels, or 6 where the root comes
    // out just above 5.
    const float grown = (radius + 1.0f) * (radius + 1.0f);
    const double s = std::sqrt(double(grown) / kTwoLn255);
    const double a = 2.0 * s * s;
    return {a, std::ceil(std::sqrt(kLn255 * a))};
}

// The 16-bit fixed-point weight, rounded half away from zero.
uint16_t fixedWeight(float weight)
{
    // The clamp keeps a weight outside 0 to 1 from wrapping around in 16 bits. A weight of 0.5
    // gives 32767.5, which rounds to 32768.
    const long value = std::lround(double(weight) * 65535.0);
    return uint16_t(value < 0 ? 0 : value > 65535 ? 65535 : value);
}
}  // namespace

std::shared_ptr<TavStorage2> TavGaussianBlurOperation::gaussianCurveStorageWithRadius(float radius, float* curveSum)
{
    // Written as a negation so that NaN becomes 0 along with negative radii. Radius 0 leaves the
    // centre weight and at most one more of about 0, so the blur changes practically nothing.
    if (!(radius > 0)) radius = 0;
    CurveShape shape = curveShape(radius);
    const int widest = TavGPUContext::maxTextureSize();
    // An infinite texel count also ends up here, before the conversion to int.
    if (!(shape.texels <= widest)) {
        TavBreadcrumbs::leave(QStringLiteral("Gauss Curve: radius %1 needs a curve wider than a texture; built for radius %2")
                                  .arg(double(radius))
                                  .arg(widest - 2));
        // Two less than the limit, because a curve takes radius + 1 texels and rounding may add
        // one: with a limit of 16384 the radius is 16382 and the curve has 16383 or 16384 texels.
        radius = float(widest - 2);
        shape = curveShape(radius);
    }
    const int texels = int(shape.texels);

    auto curve = TavStorage2::createWithSizeColorFormat(TavSize(texels, 1), std::nullopt, 5);
    curve->setName(QStringLiteral("Gauss Curve"));
    if (!curve->lockInRAMToWrite()) {
        // The storage is cleaned up before the throw, as no caller will receive it.
        curve->cleanup();
        throw TavException("No memory", "Gauss Curve: no memory for its texels");
    }
    uint8_t* texel = curve->data8();
    float sum = 0;
    for (int i = 0; i < texels; ++i, texel += 4) {
        // Subtracting 1/255 brings the curve down to 0 at radius + 1 instead of ending in a step.
        // The centre is set to 1 directly, as the formula would give 254/255. At radius 4, texel 2
        // gets exp(−4 / 4.51) − 1/255, about 0.408.
        const float weight = i == 0 ? 1.0f : float(std::exp(-double(float(i * i)) / shape.a) - 1.0 / 255.0);
        // Covers one side without the centre, which is why the norm is twice this sum plus 1. It
        // adds the weights before they are rounded to 16 bits.
        if (i > 0) sum += weight;
        const uint16_t value = fixedWeight(weight);
        // High byte first, the order in which TavGaussCurveCache::tapsForRadius puts the weight
        // together again.
        texel[0] = uint8_t(value >> 8);
        texel[1] = uint8_t(value & 0xFF);
        texel[2] = 0;
        texel[3] = 0;
    }
    curve->unlock();
    if (curveSum) *curveSum = sum;
    return curve;
}

void TavGaussianBlurOperation::init()
{
    for (const char* name :
         {"textureWidth", "textureHeight", "radius", "hardness", "invertAlpha", "phase", "curveLength", "curveSum"})
        addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavGaussianBlurOperation.glsl"));
}

float TavGaussianBlurOperation::radius() const
{
    return TavKernelParameters::radius(*this);
}

float TavGaussianBlurOperation::levelRadius() const
{
    // The scaled radius may be fractional; it is neither rounded nor given a lower bound here.
    return float(valueForMipmapLevel(radius(), mipmapLevelOfInputStorage()));
}

int TavGaussianBlurOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavGaussianBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    const TavRect grown = TavKernelGrowth::grownBy(rect, radius());
    if (!TavOperationParameters::contains(*this, kGaussSourceOffset)) return grown;
    const TavPoint offset = TavOperationParameters::pointValue(*this, kGaussSourceOffset);
    // With a source offset the pixels are read from a shifted place. The shift is rounded to whole
    // pixels, so the rect is moved without gaining fractional edges from it.
    return grown.offsetBy(std::round(offset.x), std::round(offset.y));
}

TavRect TavGaussianBlurOperation::processingRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    return TavKernelGrowth::grownBy(rect, std::ceil(radius()));
}

TavRect TavGaussianBlurOperation::phaseRectFromRectInLevel(const TavRect& rect, int phase, int /*level*/) const
{
    return TavKernelGrowth::separablePhaseRect(rect, phase, processingPhases(), 0);
}

TavRect TavGaussianBlurOperation::destRectFromRect(const TavRect& rect) const
{
    const TavRect grown = processingRectFromRectInLevel(rect, 1);
    if (!TavOperationParameters::contains(*this, kGaussSourceOffset)) return grown;
    const TavPoint offset = TavOperationParameters::pointValue(*this, kGaussSourceOffset);
    // The shift is the reverse of the one for the source: when the kernel reads 10 pixels to the
    // right, an input pixel shows up 10 pixels to the left.
    return grown.offsetBy(-offset.x, -offset.y);
}

const std::shared_ptr<TavStorage2>& TavGaussianBlurOperation::gaussCurveStorage()
{
    return m_curve.curveForRadius(levelRadius());
}

void TavGaussianBlurOperation::processGPU()
{
    m_curve.attachForRadius(*this, levelRadius());
    TavOperation2::processGPU();
}

int TavGaussianBlurOperation::cpuRowPasses() const
{
    return 2;
}

bool TavGaussianBlurOperation::prepareCPURows()
{
    TavBlurRows::Kernel kernel;
    // Must come before norm(): this call builds the curve if needed and thereby sets the sum the
    // norm is computed from.
    kernel.taps = m_curve.tapsForRadius(levelRadius());
    kernel.norm = m_curve.norm();
    kernel.invertAlpha = TavOperationParameters::intValue(*this, kGaussInvertAlpha) == 1;
    kernel.hardness = TavOperationParameters::floatValue(*this, kGaussHardness, 0.0f);
    // No weights means the curve's pixels could not be read. Returning here leaves m_rows with the
    // kernel it had.
    if (kernel.taps.empty()) return false;
    m_rows.setKernel(std::move(kernel));
    return true;
}

void TavGaussianBlurOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setUniformIntForName(TavOperationParameters::intValue(*this, kGaussPhase), kGaussPhase);
    autoSetTextureSize();
    // Has to be the radius the attached curve was built for, hence the level radius and not the
    // full-size one.
    setUniformFloatForName(levelRadius(), kGaussRadius);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kGaussHardness, 0.0f), kGaussHardness);
    setUniformIntForName(TavOperationParameters::intValue(*this, kGaussInvertAlpha), kGaussInvertAlpha);
    // Reads the parameters that attachForRadius recorded in processGPU.
    TavGaussCurveCache::setCurveUniforms(*this);
}
