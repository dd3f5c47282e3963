#pragma once
// The one quad an operation pass draws: its corner positions in clip space, the texture
// coordinates spread across it, and its corners within the output (0 to 1), each as four
// vertices of two floats in triangle-strip order (x0,y0) (x1,y0) (x0,y1) (x1,y1).

#include "platform/TavGeometry.h"

#include <array>
#include <optional>

struct TavPassQuad {
    using Vertices = std::array<float, 8>;
    using Corners = std::array<TavPoint, 4>;

    Vertices positions{};
    Vertices textureCoordinates{};
    Vertices outputCoordinates{};

    // The draw rect placed within the output rect (both in one coordinate space). With a trim
    // rect (the output's content within its texture, normalised) the quad is cut to it and its
    // texture coordinates shrink in proportion, so the visible part of the input keeps its place.
    // Explicit texture points replace the texture coordinates.
    static TavPassQuad forRect(const TavRect& drawRect, const TavRect& outputRect, const std::optional<TavRect>& trim,
                               const std::optional<Corners>& texturePoints);
    // An arbitrary input quadrilateral, corners in strip order, placed within the output rect.
    static TavPassQuad forPoints(const Corners& inputPoints, const TavRect& outputRect,
                                 const std::optional<Corners>& texturePoints);
    // The texture points, in strip order, that shade the part of a draw rect with the texture
    // coordinates a quad over the whole draw rect gives it.
    static Corners texturePointsOfPart(const TavRect& drawRect, const TavRect& part);

private:
    void setOutputCorners(float x0, float y0, float x1, float y1);
    void setOutputPoints(const std::array<float, 8>& corners);
    void setTextureRect(float s0, float t0, float s1, float t1);
    void setTexturePoints(const Corners& points);
};
