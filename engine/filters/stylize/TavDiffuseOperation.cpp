#include "engine/filters/stylize/TavDiffuseOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelRows.h"
#include "engine/kernels/TavNoiseLanes.h"
#include "engine/storage/TavProcessRandom.h"

#include <algorithm>
#include <cstring>
#include <numbers>

namespace {
const bool tavDiffuseOperationRegistered =
    TavOperationRegistry::registerOperation<TavDiffuseOperation>(QStringLiteral("TavDiffuseOperation"));

const QString kRandomSeed = QStringLiteral("randomSeed");

using TavNoiseLanes::Floats;
using TavNoiseLanes::Ints;

// Lane by lane, d rounded half away from zero, as whole numbers.
[[gnu::always_inline]] inline Ints roundedAwayFromZero(Floats d)
{
    const Floats away = TavNoiseLanes::floorOf((d < 0.0f ? -d : d) + 0.5f);
    return __builtin_convertvector(d < 0.0f ? -away : away, Ints);
}
}  // namespace

void TavDiffuseOperation::init()
{
    initWithUniformsAndShader({kAmount.key}, "TavDiffuseOperation.glsl");
}

double TavDiffuseOperation::reach() const
{
    return intParameter(kAmount) + 1;
}

void TavDiffuseOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    setUniformIntForName(intParameter(kAmount), kAmount);
}

bool TavDiffuseOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

bool TavDiffuseOperation::prepareCPURows()
{
    using namespace TavNoiseLanes;
    if (!outputStorage()) return false;
    m_amount = intParameter(kAmount);
    // Without a seed each run draws its own, as the GL pass does.
    m_randomSeed = TavOperationParameters::contains(*this, kRandomSeed) ? floatParameter(kRandomSeed) : TavProcessRandom::randomFraction();
    m_levelShift = std::max(mipmapLevelOfInputStorage(), 1) - 1;
    const TavCPUPixels output = TavCPUPixels::of(*outputStorage());
    m_firstColumn = output.originX;
    // Whole vectors of columns, so that the rows read a vector from any column of the output.
    const size_t columns = size_t(output.width + kLanes);
    m_distanceHashes.resize(columns);
    m_directionHashes.resize(columns);
    const float scale = float(1 << m_levelShift), seed = m_randomSeed;
    for (size_t x = 0; x + kLanes <= columns; x += kLanes) {
        const Floats px = (float(m_firstColumn + int(x)) + laneIndices() + 0.5f) * scale;
        const Floats distance = coordinateHash(px * seed), direction = coordinateHash(2.0f * px * seed);
        std::memcpy(m_distanceHashes.data() + x, &distance, sizeof distance);
        std::memcpy(m_directionHashes.data() + x, &direction, sizeof direction);
    }
    return true;
}

// The pixel's centre in document pixels p gives the distance (noise at p) and the direction (noise
// at 2p) of the document pixel it takes, both steps rounded, from the whole document pixel q under
// p; the level pixel under that one's centre is read, a clear pixel beyond the source.
void TavDiffuseOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    using namespace TavNoiseLanes;
    const TavCPUPixels& source = pass.source;
    const int shift = m_levelShift;
    const float scale = float(1 << shift), seed = m_randomSeed;
    // q = floor(p) in whole numbers: the level pixel's first document pixel plus half a level pixel.
    const int half = shift > 0 ? 1 << (shift - 1) : 0;
    const int gy = pass.target.originY + y;
    const float py = (float(gy) + 0.5f) * scale;
    const Floats distanceHashY = coordinateHash(Floats{} + py * seed);
    const Floats directionHashY = coordinateHash(Floats{} + 2.0f * py * seed);
    const int qy = gy * (1 << shift) + half;
    uint8_t* out = pass.target.row(y);
    for (int x = pass.area.x; x < pass.area.right(); x += kLanes) {
        const int gx = pass.target.originX + x;
        Floats distanceHashX, directionHashX;
        std::memcpy(&distanceHashX, m_distanceHashes.data() + (gx - m_firstColumn), sizeof distanceHashX);
        std::memcpy(&directionHashX, m_directionHashes.data() + (gx - m_firstColumn), sizeof directionHashX);
        const Floats distance = pairHash(distanceHashX, distanceHashY) * float(m_amount);
        const Floats theta = pairHash(directionHashX, directionHashY) * (2.0f * std::numbers::pi_v<float>);
        const Ints dx = roundedAwayFromZero(distance * sine(theta + 0.5f * std::numbers::pi_v<float>));
        const Ints dy = roundedAwayFromZero(distance * sine(theta));
        const int count = std::min(kLanes, pass.area.right() - x);
        for (int k = 0; k < count; ++k) {
            const int column = ((gx + k) * (1 << shift) + half + dx[k]) >> shift;
            const int row = (qy + dy[k]) >> shift;
            const int sx = column - source.originX, sy = row - source.originY;
            uint32_t pixel = 0;
            if (sx >= 0 && sx < source.width && sy >= 0 && sy < source.height) std::memcpy(&pixel, source.row(sy) + size_t(sx) * 4, 4);
            std::memcpy(out + size_t(x + k) * 4, &pixel, 4);
        }
    }
}
