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
    if (m_isImage) {
        imageRow(x, py, count, coverage);
        return;
    }
    for (int i = 0; i < count; ++i) coverage[i] = roundAt(float(x + i) + 0.5f, py);
}

const uint8_t* TavDabCoverage::tipRow(int y) const
{
    return m_image.pixels.data() + size_t(std::clamp(y, 0, m_image.height - 1)) * size_t(m_image.bytesPerRow);
}

int TavDabCoverage::tipByte(const uint8_t* row, int x) const
{
    return row[size_t(std::clamp(x, 0, m_image.width - 1)) * size_t(m_image.bytesPerPixel)];
}

void TavDabCoverage::imageRow(int x, float py, int count, float* coverage) const
{
    // The texture coordinate the quad interpolates at each pixel centre, in texels.
    const auto texelCoordinate = [](double centre, double origin, double extent, int texels) {
        return float((kTexelNudge + (centre - origin) / extent) * texels);
    };
    const uint8_t* row = tipRow(int(std::floor(texelCoordinate(py, m_image.y, m_image.h, m_image.height))));
    for (int i = 0; i < count; ++i) {
        const float u = texelCoordinate(double(x + i) + 0.5, m_image.x, m_image.w, m_image.width);
        coverage[i] = finish(float(tipByte(row, int(std::floor(u)))) * (1.0f / 255.0f));
    }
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
