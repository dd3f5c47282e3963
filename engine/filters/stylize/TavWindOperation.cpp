/*
 * Gives the two-phase wind kernel its inputs, as shader uniforms or as settings for the CPU rows,
 * both taken from the same parameters. The phase rect trims the random map of the linear mode to
 * the side the streaks are read from. prepareCPURows must run before any row, because
 * processCPURow works from the settings stored in m_rows.
 */
#include "engine/filters/stylize/TavWindOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/storage/TavProcessRandom.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavWindOperationRegistered = TavOperationRegistry::registerOperation<TavWindOperation>(QStringLiteral("TavWindOperation"));
}  // namespace

void TavWindOperation::init()
{
    initWithUniformsAndShader({"lengthParam", kAngle.key, kDark.key, kForceNearest, kMode.key, "center"}, "TavWindOperation.glsl", true);
}

double TavWindOperation::reach() const
{
    // Two fixed steps instead of the length itself: 40 gives 100 and 101 gives 150, the longest
    // length allowed. The reach thus stays the same while the length changes within a step.
    return intParameter(kLength) <= 100 ? 100 : 150;
}

TavRect TavWindOperation::phaseRectFromRectInLevel(const TavRect& rect, int phase, int level) const
{
    const TavRect whole = TavStylizeOperation::phaseRectFromRectInLevel(rect, phase, level);
    const int mode = intParameter(kMode);
    // The last phase needs the whole rect. In the centred modes the walk's direction differs from
    // pixel to pixel, so no side can be trimmed.
    if (phase == processingPhases() || mode == 2 || mode == 3) return whole;
    // The size of a level pixel in document pixels: 1 at levels 0 and 1, 4 at level 3.
    const double pixel = std::ldexp(1.0, std::max(level - 1, 0));
    const TavRect near = TavKernelGrowth::grownToWholeLevelPixels(rect, pixel, level);
    const TavRect far = TavKernelGrowth::grownToWholeLevelPixels(rect, intParameter(kLength) + 2 * pixel, level);
    const float angle = floatParameter(kAngle);
    const double dx = std::sin(-angle), dy = std::cos(-angle);
    // Only the sides the walk heads for take the far edge. At the default angle of half pi, dx is
    // −1, so the left side moves out by the length and two level pixels, while the right keeps its
    // near edge.
    const double minX = dx < 0 ? far.minX() : near.minX(), maxX = dx > 0 ? far.maxX() : near.maxX();
    const double minY = dy < 0 ? far.minY() : near.minY(), maxY = dy > 0 ? far.maxY() : near.maxY();
    // The trimmed rect may only shrink the base's rect, never pass it.
    return TavRect(minX, minY, maxX - minX, maxY - minY).intersection(whole);
}

void TavWindOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    // The length is in document pixels, so it is scaled to the level the shader reads.
    setUniformIntForName(roundedForInputLevel(intParameter(kLength)), QStringLiteral("lengthParam"));
    setUniformFloatForName(floatParameter(kAngle), kAngle);
    setUniformIntForName(intParameter(kMode), kMode);
    setUniformIntForName(flagParameter(QLatin1String(kForceNearest)), QLatin1String(kForceNearest));
    setUniformIntForName(flagParameter(kDark), kDark);
    setUniformPointForName(TavOperationParameters::pointValue(*this, kWindCenter), QStringLiteral("center"));
}

bool TavWindOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

bool TavWindOperation::prepareCPURows()
{
    TavWindRows::Settings settings;
    settings.length = roundedForInputLevel(intParameter(kLength));
    settings.mode = intParameter(kMode);
    settings.angle = floatParameter(kAngle);
    settings.dark = flagParameter(kDark) == 1;
    settings.forceNearest = flagParameter(QLatin1String(kForceNearest)) == 1;
    const TavPoint center = TavOperationParameters::pointValue(*this, kWindCenter);
    settings.centerX = float(center.x);
    settings.centerY = float(center.y);
    settings.largerSide =
        float(std::max(intParameter(QLatin1String(TavKernelParameters::kImageWidth)), intParameter(QLatin1String(TavKernelParameters::kImageHeight))));
    // Turns level pixels back into document pixels, with levels 0 and 1 both at scale 1.
    settings.documentScale = float(std::ldexp(1.0, std::max(mipmapLevelOfInputStorage(), 1) - 1));
    // Without a seed each run draws its own, as the GL passes do.
    settings.randomSeed = TavOperationParameters::contains(*this, kRandomSeed) ? floatParameter(kRandomSeed) : TavProcessRandom::randomFraction();
    // Both passes read this one stored set, so a seed drawn here holds for all rows of the run.
    m_rows.setSettings(settings);
    return true;
}
