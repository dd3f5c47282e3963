#include "engine/filters/blur/TavPixelizeOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
const bool tavPixelizeOperationRegistered =
    TavOperationRegistry::registerOperation<TavPixelizeOperation>(QStringLiteral("TavPixelizeOperation"));

}  // namespace

void TavPixelizeOperation::init()
{
    initWithUniformsAndShader({"mipmapSize", kRatio.key}, "TavPixelizeOperation.glsl");
}

double TavPixelizeOperation::reach() const
{
    return std::ceil(floatParameter(kSize));
}

void TavPixelizeOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setUniformFloatForName(float(valueForMipmapLevel(floatParameter(kSize), mipmapLevelOfInputStorage())), QStringLiteral("mipmapSize"));
    setUniformFloatForName(floatParameter(kRatio), kRatio);
}

bool TavPixelizeOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return inputFormat == 5 && outputFormat == 5;
}

bool TavPixelizeOperation::prepareCPURows()
{
    m_mipmapSize = float(valueForMipmapLevel(floatParameter(kSize), mipmapLevelOfInputStorage()));
    m_ratio = floatParameter(kRatio);
    return true;
}

int TavPixelizeOperation::cellSide(int phase) const
{
    if (phase == 1) return int(m_ratio < 0 ? m_mipmapSize * (1 + m_ratio) : m_mipmapSize);
    return int(m_ratio > 0 ? m_mipmapSize * (1 - m_ratio) : m_mipmapSize);
}

namespace {

// The first pixel of the cell of that side holding grid position p, cells starting at multiples
// of the side on both sides of the origin.
int cellStart(int p, int side)
{
    return (p >= 0 ? p / side : -((-p + side - 1) / side)) * side;
}

// The premultiplied sum of a cell as one straight 8-bit pixel of its mean alpha.
void writeMean(const float sum[4], int count, uint8_t* out)
{
    if (sum[3] <= 0) {
        std::memset(out, 0, 4);
        return;
    }
    for (int c = 0; c < 3; ++c) out[c] = TavUnorm8::fromFloat(sum[c] / sum[3]);
    out[3] = TavUnorm8::fromFloat(sum[3] / float(count));
}

void addPremultiplied(const uint8_t* p, float sum[4])
{
    const float a = TavUnorm8::toFloat(p[3]);
    for (int c = 0; c < 3; ++c) sum[c] += TavUnorm8::toFloat(p[c]) * a;
    sum[3] += a;
}

}  // namespace

void TavPixelizeOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    const int side = cellSide(pass.pass);
    if (side <= 0) {
        TavCPURows::forAreaOfRow(pass, y, [](const uint8_t* in, uint8_t* out, int count) { std::memcpy(out, in, size_t(count) * 4); });
        return;
    }
    if (pass.pass == 1) averageAlongRow(pass, y, side);
    else averageAlongColumns(pass, y, side);
}

// Reads beyond the source take its nearest edge pixel, as the clamped texture does.
void TavPixelizeOperation::averageAlongRow(const TavCPURowPass& pass, int y, int side) const
{
    const TavCPUPixels& source = pass.source;
    const int sourceRow = std::clamp(y + pass.target.originY - source.originY, 0, source.height - 1);
    const uint8_t* in = source.row(sourceRow);
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right();) {
        const int start = cellStart(pass.target.originX + x, side);
        float sum[4] = {0, 0, 0, 0};
        for (int i = start; i < start + side; ++i) addPremultiplied(in + size_t(std::clamp(i - source.originX, 0, source.width - 1)) * 4, sum);
        uint8_t mean[4];
        writeMean(sum, side, mean);
        const int end = std::min(pass.area.right(), start + side - pass.target.originX);
        for (; x < end; ++x) std::memcpy(out + size_t(x) * 4, mean, 4);
    }
}

void TavPixelizeOperation::averageAlongColumns(const TavCPURowPass& pass, int y, int side) const
{
    const TavCPUPixels& source = pass.source;
    const int start = cellStart(pass.target.originY + y, side);
    const int width = pass.area.width;
    std::vector<float> sums(size_t(width) * 4, 0.0f);
    const int dx = pass.target.originX - source.originX;
    for (int j = start; j < start + side; ++j) {
        const uint8_t* in = source.row(std::clamp(j - source.originY, 0, source.height - 1));
        for (int i = 0; i < width; ++i)
            addPremultiplied(in + size_t(std::clamp(pass.area.x + i + dx, 0, source.width - 1)) * 4, &sums[size_t(i) * 4]);
    }
    uint8_t* out = pass.target.row(y) + size_t(pass.area.x) * 4;
    for (int i = 0; i < width; ++i) writeMean(&sums[size_t(i) * 4], side, out + size_t(i) * 4);
}
