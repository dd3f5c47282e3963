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

// The premultiplied sums of a cell's pixels in whole numbers, exact: colour times alpha (0 … 255²
// a pixel) and alpha.
struct CellSums {
    uint64_t colour[3] = {0, 0, 0};
    uint64_t alpha = 0;

    void add(const uint8_t* p)
    {
        const uint64_t a = p[3];
        for (int c = 0; c < 3; ++c) colour[c] += p[c] * a;
        alpha += a;
    }
    // The cell as one straight 8-bit pixel of its mean alpha, each channel rounded half up.
    void writeMean(int count, uint8_t* out) const
    {
        if (alpha == 0) {
            std::memset(out, 0, 4);
            return;
        }
        for (int c = 0; c < 3; ++c) out[c] = uint8_t((colour[c] + alpha / 2) / alpha);
        out[3] = uint8_t((alpha + uint64_t(count) / 2) / uint64_t(count));
    }
};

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
        CellSums sums;
        for (int i = start; i < start + side; ++i) sums.add(in + size_t(std::clamp(i - source.originX, 0, source.width - 1)) * 4);
        uint8_t mean[4];
        sums.writeMean(side, mean);
        const int end = std::min(pass.area.right(), start + side - pass.target.originX);
        for (; x < end; ++x) std::memcpy(out + size_t(x) * 4, mean, 4);
    }
}

// The first pass leaves every column of one of its cells alike in every row: columns whose
// source columns lie in one such cell share one sum of the cell's rows.
void TavPixelizeOperation::averageAlongColumns(const TavCPURowPass& pass, int y, int side) const
{
    const TavCPUPixels& source = pass.source;
    const int start = cellStart(pass.target.originY + y, side);
    const int rowSide = cellSide(1);
    const int dx = pass.target.originX - source.originX;
    std::vector<const uint8_t*> rows(static_cast<size_t>(side));
    for (int j = 0; j < side; ++j) rows[size_t(j)] = source.row(std::clamp(start + j - source.originY, 0, source.height - 1));
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right();) {
        const int column = std::clamp(x + dx, 0, source.width - 1);
        int end = x + 1;
        if (rowSide > 0) {
            const int lastColumn = std::min(source.width - 1, cellStart(source.originX + column, rowSide) + rowSide - 1 - source.originX);
            end = lastColumn == source.width - 1 ? pass.area.right() : std::clamp(lastColumn - dx + 1, x + 1, pass.area.right());
        }
        CellSums sums;
        for (const uint8_t* row : rows) sums.add(row + size_t(column) * 4);
        uint8_t mean[4];
        sums.writeMean(side, mean);
        for (; x < end; ++x) std::memcpy(out + size_t(x) * 4, mean, 4);
    }
}
