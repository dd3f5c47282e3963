/*
 * Computes the vertices of a pass's quad from rectangles or free corners. Both builders first
 * bring the corners into the output's 0 to 1 range, then derive clip-space positions from them and
 * fill in texture coordinates, either a full or cut rectangle or the caller's explicit points.
 * Sizes of the output rect are divisors and must not be zero.
 */
#include "engine/gpu/TavPassQuad.h"

namespace {
// Keeps every texture coordinate a hair inside its texel, as the passes always have.
constexpr float kTexelNudge = 0.0000001f;
}  // namespace

TavPassQuad TavPassQuad::forRect(const TavRect& drawRect, const TavRect& outputRect,
                                 const std::optional<TavRect>& trim, const std::optional<Corners>& texturePoints)
{
    const TavRect& d = drawRect;
    const TavRect& o = outputRect;
    // A draw rect spanning x 100 to 300 in an output spanning 0 to 400 gives x0 = 0.25 and x1 =
    // 0.75.
    float x0 = float((d.origin.x - o.origin.x) / o.size.width);
    float x1 = float((d.origin.x + d.size.width - o.origin.x) / o.size.width);
    float y0 = float((d.origin.y - o.origin.y) / o.size.height);
    float y1 = float((d.origin.y + d.size.height - o.origin.y) / o.size.height);
    float s0 = kTexelNudge, t0 = kTexelNudge, s1 = 1.0f + kTexelNudge, t1 = 1.0f + kTexelNudge;

    if (trim) {
        // Taken before any cut, because the texture fractions below are relative to the whole draw
        // rect even when both sides are trimmed.
        const float dx = x1 - x0;
        const float dy = y1 - y0;
        const float maxX = float(trim->maxX()), maxY = float(trim->maxY());
        const float minX = float(trim->minX()), minY = float(trim->minY());
        if (x1 > maxX) {
            // With x0 = 0.25, x1 = 0.75 and maxX = 0.5, s1 becomes 1 - 0.25 / 0.5 = 0.5: half the
            // quad remains and shows half the input.
            s1 = 1.0f - (x1 - maxX) / dx;
            x1 = maxX;
        }
        if (y1 > maxY) {
            t1 = 1.0f - (y1 - maxY) / dy;
            y1 = maxY;
        }
        if (minX > x0) {
            s0 = (minX - x0) / dx;
            x0 = minX;
        }
        if (minY > y0) {
            t0 = (minY - y0) / dy;
            y0 = minY;
        }
        // A cut replaced the nudged starting value with a plain ratio, so the nudge is added after
        // the cuts.
        const auto nudged = [](float v) { return float(double(v) + 0.0000001); };
        s0 = nudged(s0);
        t0 = nudged(t0);
        s1 = nudged(s1);
        t1 = nudged(t1);
    }

    TavPassQuad quad;
    quad.setOutputCorners(x0, y0, x1, y1);
    // Explicit points are used as given; a trim still cuts the positions but does not adjust these
    // points.
    if (texturePoints) quad.setTexturePoints(*texturePoints);
    else quad.setTextureRect(s0, t0, s1, t1);
    return quad;
}

TavPassQuad TavPassQuad::forPoints(const Corners& inputPoints, const TavRect& outputRect,
                                   const std::optional<Corners>& texturePoints)
{
    std::array<float, 8> corners{};
    for (size_t i = 0; i < 4; ++i) {
        corners[2 * i] = float((inputPoints[i].x - outputRect.origin.x) / outputRect.size.width);
        corners[2 * i + 1] = float((inputPoints[i].y - outputRect.origin.y) / outputRect.size.height);
    }
    TavPassQuad quad;
    quad.setOutputPoints(corners);
    if (texturePoints) quad.setTexturePoints(*texturePoints);
    else quad.setTextureRect(kTexelNudge, kTexelNudge, 1.0f + kTexelNudge, 1.0f + kTexelNudge);
    return quad;
}

// A part spanning x 50 to 100 of a draw rect spanning 0 to 200 gets s from 0.25 to 0.5, plus the
// nudge.
TavPassQuad::Corners TavPassQuad::texturePointsOfPart(const TavRect& drawRect, const TavRect& part)
{
    const auto at = [&drawRect](double x, double y) {
        return TavPoint(kTexelNudge + (x - drawRect.minX()) / drawRect.width(),
                        kTexelNudge + (y - drawRect.minY()) / drawRect.height());
    };
    return {at(part.minX(), part.minY()), at(part.maxX(), part.minY()), at(part.minX(), part.maxY()),
            at(part.maxX(), part.maxY())};
}

void TavPassQuad::setOutputCorners(float x0, float y0, float x1, float y1)
{
    setOutputPoints({x0, y0, x1, y0, x0, y1, x1, y1});
}

void TavPassQuad::setOutputPoints(const std::array<float, 8>& corners)
{
    outputCoordinates = corners;
    // Maps 0 to 1 onto clip space's -1 to 1, so 0.25 becomes -0.5.
    for (size_t i = 0; i < corners.size(); ++i) positions[i] = 2.0f * corners[i] - 1.0f;
}

void TavPassQuad::setTextureRect(float s0, float t0, float s1, float t1)
{
    textureCoordinates = {s0, t0, s1, t0, s0, t1, s1, t1};
}

void TavPassQuad::setTexturePoints(const Corners& points)
{
    for (size_t i = 0; i < 4; ++i) {
        textureCoordinates[2 * i] = float(points[i].x);
        textureCoordinates[2 * i + 1] = float(points[i].y);
    }
}
