/*
 * Limits the zoom blur's radius to what a texture can hold and works out how much source a
 * rectangle needs. Both the source rectangle and the shader's radius come from fixedRadius, so the
 * shader is not given a longer ray than the source was grown for. Distances are measured in
 * document pixels and scaled to the input's level only when the uniform is set.
 */
#include "engine/kernels/TavZoomBlurOperation.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavZoomBlurOperationRegistered = TavOperationRegistry::registerOperation<TavZoomBlurOperation>(QStringLiteral("TavZoomBlurOperation"));

const QString kZoomCenter = QStringLiteral("blurCenter");
// What a tile's source may add to its 512 pixels on both sides.
constexpr int kZoomTileSide = 512;
}  // namespace

void TavZoomBlurOperation::init()
{
    initWithUniformsAndShader({"center", "radius"}, "TavZoomBlurOperation.glsl");
}

int TavZoomBlurOperation::longestRayAtCorners(const TavRect& rect, float radius) const
{
    const TavPoint centre = TavOperationParameters::pointValue(*this, kZoomCenter);
    const float longestSide = float(std::max(TavOperationParameters::intValue(*this, QStringLiteral("imageWidth")), TavOperationParameters::intValue(*this, QStringLiteral("imageHeight"))));
    // Without a document size there is nothing to divide by, so the rays count as zero.
    if (!(longestSide > 0)) return 0;
    int longest = 0;
    // Distance from a point is greatest at a corner of a rectangle, so four checks cover its whole
    // area.
    for (const TavPoint corner : {TavPoint(rect.minX(), rect.minY()), TavPoint(rect.maxX(), rect.minY()), TavPoint(rect.minX(), rect.maxY()),
                                  TavPoint(rect.maxX(), rect.maxY())}) {
        const float distance = std::hypot(float(corner.x - centre.x), float(corner.y - centre.y));
        // With a longest side of 1000 and a radius of 40, a corner 500 pixels away has a ray of
        // 20.
        longest = std::max(longest, int(std::ceil(distance / longestSide * radius)));
    }
    return longest;
}

float TavZoomBlurOperation::fixedRadius() const
{
    const float radius = TavKernelParameters::radius(*this);
    const TavRect document(0, 0, TavOperationParameters::intValue(*this, QStringLiteral("imageWidth")), TavOperationParameters::intValue(*this, QStringLiteral("imageHeight")));
    const int longest = longestRayAtCorners(document, radius);
    const int limit = (TavGPUContext::maxTextureSize() - kZoomTileSide) / 2;
    // With a limit of 1792, a radius of 2000 and a longest ray of 3584 become floor(1000) - 1 =
    // 999. The extra 1 keeps the rounded-up ray from passing the limit.
    return longest > limit ? std::floor(radius * float(limit) / float(longest)) - 1 : radius;
}

TavRect TavZoomBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    const float radius = fixedRadius();
    const int reach = int(std::max(radius, float(longestRayAtCorners(rect, radius))));
    return TavKernelGrowth::grownToWholeLevelPixels(rect, reach, level);
}

void TavZoomBlurOperation::setUniforms()
{
    TavStreakBlurOperation::setUniforms();
    setUniformPointForName(TavOperationParameters::pointValue(*this, kZoomCenter), QStringLiteral("center"));
    setUniformFloatForName(float(valueForMipmapLevel(fixedRadius(), mipmapLevelOfInputStorage())), QStringLiteral("radius"));
}
