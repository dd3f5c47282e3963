#include "engine/dabs/TavDabCoverage.h"

#include <algorithm>
#include <cmath>

namespace {
// The texture coordinates of a pass start this far inside the texture (see TavPassQuad).
constexpr double kTexelNudge = 0.0000001;
constexpr float kPi = 3.14159f;
}  // namespace

TavDabCoverage::TavDabCoverage(const RoundTip& tip) : m_round(tip)
{
    if (tip.diameter <= 0) return;
    float e = tip.edgeSoftness + 0.5f;
    if (e > 1.4f && e < 1.6f) e = 1.0f;
    float radius = tip.diameter / 2.0f;
    radius = std::min(2000.0f, radius * tip.hardness + radius * (1.0f - tip.hardness) * 1.66f);
    if (radius < 0.5f) {
        m_multiplier = radius * radius / 0.25f;
        radius = 0.5f;
    }
    m_radius = radius + 0.5f;
    m_fullRadius = m_radius * tip.hardness;
    m_fallOff = m_radius - m_fullRadius;
    if (tip.edgeSoftness > 0.01f) {
        const float edge = std::max(0.0f, m_radius - e);
        m_edgeRadius = edge * edge > 0.001f ? edge : 0.0f;
    }
}

void TavDabCoverage::row(int x, int y, int count, float* coverage) const
{
    const float py = float(y) + 0.5f;
    for (int i = 0; i < count; ++i) {
        const float px = float(x + i) + 0.5f;
        coverage[i] = m_isImage ? imageAt(px, py) : roundAt(px, py);
    }
}

float TavDabCoverage::texel(int x, int y) const
{
    x = std::clamp(x, 0, m_image.width - 1);
    y = std::clamp(y, 0, m_image.height - 1);
    return float(m_image.pixels[size_t(y) * size_t(m_image.bytesPerRow) + size_t(x) * size_t(m_image.bytesPerPixel)]) / 255.0f;
}

float TavDabCoverage::imageAt(float px, float py) const
{
    // The texture coordinate the quad interpolates at this pixel centre, in texels.
    const float u = float((kTexelNudge + (double(px) - m_image.x) / m_image.w) * m_image.width);
    const float v = float((kTexelNudge + (double(py) - m_image.y) / m_image.h) * m_image.height);
    if (!m_image.linear) return finish(texel(int(std::floor(u)), int(std::floor(v))));
    const float fu = u - 0.5f, fv = v - 0.5f;
    const float x0 = std::floor(fu), y0 = std::floor(fv);
    const float wx = fu - x0, wy = fv - y0;
    const int ix = int(x0), iy = int(y0);
    const float top = texel(ix, iy) + (texel(ix + 1, iy) - texel(ix, iy)) * wx;
    const float bottom = texel(ix, iy + 1) + (texel(ix + 1, iy + 1) - texel(ix, iy + 1)) * wx;
    return finish(top + (bottom - top) * wy);
}

float TavDabCoverage::roundAt(float px, float py) const
{
    if (m_round.diameter <= 0) return 0.0f;
    const float vx = m_round.originX + px - m_round.centerX;
    const float vy = m_round.originY + py - m_round.centerY;
    const float d = std::hypot(vx / 100.0f, vy / 100.0f) * 100.0f;
    if (d > m_radius) return 0.0f;
    float value;
    if (d < m_fullRadius) value = 1.0f;
    else if (m_fallOff == 0.0f) value = 0.0f;
    else value = (std::sin((std::pow(1.0f - (d - m_fullRadius) / m_fallOff, 1.66f) - 0.5f) * kPi) + 1.0f) / 2.0f;
    if (m_edgeRadius >= 0 && d > m_edgeRadius && d < m_radius) value *= 1.0f - (d - m_edgeRadius) / (m_radius - m_edgeRadius);
    return std::clamp(finish(value * m_multiplier), 0.0f, 1.0f);
}

float TavDabCoverage::finish(float value) const
{
    if (m_hardEdges) return value < m_hardEdgesThreshold ? 0.0f : 1.0f;
    return value;
}
