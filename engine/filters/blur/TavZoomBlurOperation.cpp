/*
 * Blurs along rays through a centre, with a reach that grows in proportion to a pixel's distance
 * from it. The requested radius is first capped by fixedRadius, and the capped value feeds both
 * the source rect a tile gathers and the reach used by the shader and the CPU rows. For the rows,
 * prepareCPURows has to run before processCPURow, which reads the centre and the reach per
 * distance stored there.
 */
#include "engine/filters/blur/TavZoomBlurOperation.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavZoomBlurOperationRegistered = TavOperationRegistry::registerOperation<TavZoomBlurOperation>(QStringLiteral("TavZoomBlurOperation"));

const QString kZoomCenter = TavStreakBlurOperation::kBlurCenter;
// What a tile's source may add to its 512 pixels on both sides.
constexpr int kZoomTileSide = 512;
}  // namespace

void TavZoomBlurOperation::init()
{
    initWithUniformsAndShader({"center", TavKernelParameters::kRadius}, "TavZoomBlurOperation.glsl");
}

// Distance from a point is greatest at one of a rect's corners, so the four corners bound the rays
// of the pixels inside. With the centre at (500, 500) of a 1000 × 1000 document and radius 80, a
// corner is 707.1 away and gives 56.6, rounded up to 57.
int TavZoomBlurOperation::longestRayAtCorners(const TavRect& rect, float radius) const
{
    const TavPoint centre = TavOperationParameters::pointValue(*this, kZoomCenter);
    const float longestSide = float(std::max(TavOperationParameters::intValue(*this, QLatin1String(TavKernelParameters::kImageWidth)), TavOperationParameters::intValue(*this, QLatin1String(TavKernelParameters::kImageHeight))));
    // An unset document size would otherwise divide by zero.
    if (!(longestSide > 0)) return 0;
    int longest = 0;
    for (const TavPoint corner : {TavPoint(rect.minX(), rect.minY()), TavPoint(rect.maxX(), rect.minY()), TavPoint(rect.minX(), rect.maxY()),
                                  TavPoint(rect.maxX(), rect.maxY())}) {
        const float distance = std::hypot(float(corner.x - centre.x), float(corner.y - centre.y));
        longest = std::max(longest, int(std::ceil(distance / longestSide * radius)));
    }
    return longest;
}

float TavZoomBlurOperation::fixedRadius() const
{
    const float radius = TavKernelParameters::radius(*this);
    const TavRect document(0, 0, TavOperationParameters::intValue(*this, QLatin1String(TavKernelParameters::kImageWidth)), TavOperationParameters::intValue(*this, QLatin1String(TavKernelParameters::kImageHeight)));
    const int longest = longestRayAtCorners(document, radius);
    // Half of what a texture holds beyond the tile, as the source grows on both sides: 4096 gives
    // (4096 − 512) / 2 = 1792.
    const int limit = (TavGPUContext::maxTextureSize() - kZoomTileSide) / 2;
    // Ray length is proportional to the radius, so scaling by limit / longest brings the longest
    // ray down to the limit. Radius 1000 with a longest ray of 2000 and a limit of 1792 becomes
    // 896 − 1 = 895, whose longest ray is 1790; the extra 1 leaves room for rounding.
    return longest > limit ? std::floor(radius * float(limit) / float(longest)) - 1 : radius;
}

TavRect TavZoomBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    const float radius = fixedRadius();
    // Near the centre the corner rays are short and the radius takes over as the lower bound:
    // corner rays of 57 with radius 80 still give 80.
    const int reach = int(std::max(radius, float(longestRayAtCorners(rect, radius))));
    return TavKernelGrowth::grownToWholeLevelPixels(rect, reach, level);
}

float TavZoomBlurOperation::levelRadius() const
{
    // The cap applies in document pixels, before the conversion to the level of the input.
    return float(valueForMipmapLevel(fixedRadius(), mipmapLevelOfInputStorage()));
}

void TavZoomBlurOperation::setUniforms()
{
    TavStreakBlurOperation::setUniforms();
    setUniformPointForName(TavOperationParameters::pointValue(*this, kZoomCenter), QStringLiteral("center"));
    setUniformFloatForName(levelRadius(), QLatin1String(TavKernelParameters::kRadius));
}

bool TavZoomBlurOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return highestQuality() && TavStreakBlurOperation::hasCPURowsForFormats(inputFormat, outputFormat);
}

bool TavZoomBlurOperation::prepareCPURows()
{
    m_centre = TavOperationParameters::pointValue(*this, kZoomCenter);
    const int longestSide = std::max(TavOperationParameters::intValue(*this, QLatin1String(TavKernelParameters::kImageWidth)), TavOperationParameters::intValue(*this, QLatin1String(TavKernelParameters::kImageHeight)));
    // Without a document size the rays have no length to scale.
    m_reachPerDistance = longestSide > 0 ? levelRadius() / float(longestSide) : 0.0f;
    return TavStreakBlurOperation::prepareCPURows();
}

void TavZoomBlurOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    const float scale = grid().scale;
    averageAlongPaths(pass, y, [&](float mx, float my, const TavStreakBlurRows::Sampler& sampler) {
        // Positions arrive in level pixels and the centre is in document pixels, so they are
        // scaled first: at scale 4, 100.5 becomes 402. The distance stays in document pixels, and
        // m_reachPerDistance turns it into level pixels: a level radius of 20 over a longest side
        // of 1000 gives a reach of 10 at distance 500.
        const float vx = mx * scale - float(m_centre.x), vy = my * scale - float(m_centre.y);
        const float distance = std::hypot(vx, vy);
        // At the centre the ray has no length and no direction.
        const float inverse = distance > 0 ? 1.0f / distance : 0.0f;
        return TavStreakBlurRows::StraightPath{sampler, mx, my, vx * inverse, vy * inverse, distance * m_reachPerDistance};
    });
}
