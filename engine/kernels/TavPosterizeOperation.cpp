#include "engine/kernels/TavPosterizeOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelRows.h"

#include <algorithm>
#include <cmath>

namespace {
const bool registeredPosterizeOperation = TavOperationRegistry::registerOperation<TavPosterizeOperation>(QStringLiteral("TavPosterizeOperation"));

// What the shader stores for each 8-bit value rounded to that many levels, in its single precision.
std::array<uint8_t, 256> levelTable(int levels)
{
    const float steps = float(std::max(levels, 2)) - 1.0f;
    std::array<uint8_t, 256> table;
    for (int v = 0; v < 256; ++v) {
        const float rounded = std::floor(float(v) / 255.0f * steps + 0.5f) / steps;
        table[size_t(v)] = uint8_t(std::lround(std::clamp(rounded, 0.0f, 1.0f) * 255.0f));
    }
    return table;
}
}  // namespace

void TavPosterizeOperation::init()
{
    initWithShaderUniforms("TavPosterizeOperation.glsl",
        {{QStringLiteral("levels"), UniformKind::Int}, {QStringLiteral("alphaLevels"), UniformKind::Int}});
}

bool TavPosterizeOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

bool TavPosterizeOperation::prepareCPURows()
{
    m_colourTable = levelTable(TavOperationParameters::intValue(*this, QStringLiteral("levels")));
    const int alphaLevels = TavOperationParameters::intValue(*this, QStringLiteral("alphaLevels"));
    if (alphaLevels > 0) {
        m_alphaTable = levelTable(alphaLevels);
    } else {
        for (int v = 0; v < 256; ++v) m_alphaTable[size_t(v)] = uint8_t(v);
    }
    return true;
}

void TavPosterizeOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    TavKernelRows::forAreaOfRow(pass, y, [this](const uint8_t* in, uint8_t* out, int count) {
        for (int x = 0; x < count; ++x, in += 4, out += 4) {
            out[0] = m_colourTable[in[0]];
            out[1] = m_colourTable[in[1]];
            out[2] = m_colourTable[in[2]];
            out[3] = m_alphaTable[in[3]];
        }
    });
}
