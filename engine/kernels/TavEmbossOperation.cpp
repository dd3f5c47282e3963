#include "engine/kernels/TavEmbossOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>

namespace {
const bool tavEmbossOperationRegistered =
    TavOperationRegistry::registerOperation<TavEmbossOperation>(QStringLiteral("TavEmbossOperation"));

const QString kReliefAngle = QStringLiteral("angle");
const QString kReliefHeight = QStringLiteral("height");
const QString kReliefAmount = QStringLiteral("amount");
const QString kEmbossColor = QStringLiteral("color");
}  // namespace

void TavEmbossOperation::init()
{
    initWithUniformsAndShader({"angle", "height", "amount", "color"}, "TavEmbossOperation.glsl");
}

double TavEmbossOperation::reach() const
{
    return intParameter(kReliefHeight) + 1;
}

void TavEmbossOperation::setReliefUniforms()
{
    setUniformFloatForName(floatParameter(kReliefAngle), kReliefAngle);
    setUniformIntForName(intParameter(kReliefHeight), kReliefHeight);
    setUniformFloatForName(floatParameter(kReliefAmount), kReliefAmount);
}

void TavEmbossOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setReliefUniforms();
    setUniformIntForName(flagParameter(kEmbossColor), kEmbossColor);
}

bool TavEmbossOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return inputFormat == 5 && outputFormat == 5;
}

bool TavEmbossOperation::prepareCPURows()
{
    m_angle = floatParameter(kReliefAngle);
    m_height = intParameter(kReliefHeight);
    m_amount = floatParameter(kReliefAmount);
    m_color = flagParameter(kEmbossColor) == 1;
    m_level = mipmapLevelOfInputStorage();
    return true;
}

void TavEmbossOperation::relief(const float a[3], const float b[3], const float /*pixel*/[4], float out[3]) const
{
    for (int c = 0; c < 3; ++c) out[c] = (a[c] - b[c]) * m_amount + 0.5f;
}

namespace {

// The source as the shader's document-space reads see it: the pixel under a document position,
// clear outside the source, and the shader's mix of four such reads weighted by their alphas.
struct DocumentSamples {
    const TavCPUPixels& source;
    float scale;

    // False outside the source.
    bool at(float x, float y, float rgba[4]) const
    {
        const float u = x / scale - float(source.originX), v = y / scale - float(source.originY);
        if (u < 0 || v < 0 || u > float(source.width) || v > float(source.height)) return false;
        const int ix = std::min(int(u), source.width - 1), iy = std::min(int(v), source.height - 1);
        const uint8_t* p = source.row(iy) + size_t(ix) * 4;
        for (int c = 0; c < 4; ++c) rgba[c] = TavUnorm8::toFloat(p[c]);
        return true;
    }
    // The straight colour of the alpha-weighted mix around the position.
    void interpolated(float x, float y, float rgb[3]) const
    {
        const float qx = x - 0.5f, qy = y - 0.5f;
        const float x0 = std::floor(qx), y0 = std::floor(qy);
        const float dx = qx - x0, dy = qy - y0;
        const float weights[4] = {(1 - dx) * (1 - dy), dx * (1 - dy), (1 - dx) * dy, dx * dy};
        const float cx = x0 + 0.5f, cy = y0 + 0.5f;
        const float corners[4][2] = {{cx, cy}, {cx + 1, cy}, {cx, cy + 1}, {cx + 1, cy + 1}};
        float alpha = 0, colour[3] = {0, 0, 0};
        for (int i = 0; i < 4; ++i) {
            float p[4];
            if (!at(corners[i][0], corners[i][1], p)) continue;
            const float a = p[3] * weights[i];
            alpha += a;
            for (int c = 0; c < 3; ++c) colour[c] += p[c] * a;
        }
        for (int c = 0; c < 3; ++c) rgb[c] = alpha > 0 ? colour[c] / alpha : 0.0f;
    }
};

}  // namespace

void TavEmbossOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    const float scale = float(std::ldexp(1.0, std::max(m_level - 1, 0)));
    const DocumentSamples samples{pass.source, scale};
    const float vx = -std::cos(m_angle) * float(m_height) * 0.5f, vy = std::sin(m_angle) * float(m_height) * 0.5f;
    const float py = (float(pass.target.originY + y) + 0.5f) * scale;
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right(); ++x) {
        const float px = (float(pass.target.originX + x) + 0.5f) * scale;
        float a[3], b[3], rgb[3];
        samples.interpolated(px - vx, py - vy, a);
        samples.interpolated(px + vx, py + vy, b);
        if (!m_color) {
            const float la = a[0] * 0.299f + a[1] * 0.587f + a[2] * 0.114f, lb = b[0] * 0.299f + b[1] * 0.587f + b[2] * 0.114f;
            std::fill(a, a + 3, la);
            std::fill(b, b + 3, lb);
        }
        float own[4] = {0, 0, 0, 0};
        samples.at(px, py, own);
        relief(a, b, own, rgb);
        uint8_t* pixel = out + size_t(x) * 4;
        for (int c = 0; c < 3; ++c) pixel[c] = TavUnorm8::fromFloat(rgb[c]);
        pixel[3] = TavUnorm8::fromFloat(own[3]);
    }
}
