/*
 * Applies the tone curves by lookup. prepareChannelValues copies the five rows out of the
 * auxiliary storage, and channelValue then reads only that copy, so it needs neither the storage
 * nor its lock.
 */
#include "engine/kernels/TavCurvesOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"

#include <algorithm>
#include <cstring>

namespace {
const bool registeredCurvesOperation = TavOperationRegistry::registerOperation<TavCurvesOperation>(QStringLiteral("TavCurvesOperation"));
}  // namespace

void TavCurvesOperation::init()
{
    initWithShaderUniforms("TavCurvesOperation.glsl", {{QStringLiteral("processAlpha"), UniformKind::Flag}});
}

bool TavCurvesOperation::prepareChannelValues()
{
    // Starts at zero, which is what stays when the storage is absent, too small or not one byte
    // per pixel.
    std::array<std::array<uint8_t, 256>, kCurves> read{};
    const auto& curves = auxStorage();
    if (curves && curves->bytesPerPixel() == 1 && curves->width() >= 256 && curves->height() >= kCurves) {
        const TavStorageLock reading(*curves, TavStorageLock::Kind::Read);
        // Leaves before the comparison, so the earlier curves and tables stay as they were.
        if (!reading.hasPixels()) return false;
        // Rows are stepped by the storage's own stride, which may exceed 256 bytes.
        for (int row = 0; row < kCurves; ++row)
            std::memcpy(read[size_t(row)].data(), curves->data8() + size_t(row) * size_t(curves->bytesPerRow()), 256);
    }
    // Tables are dropped only when a curve value really differs.
    if (read != m_curves) {
        m_curves = read;
        invalidateTables();
    }
    return true;
}

float TavCurvesOperation::channelValue(int channel, float value) const
{
    // An 8-bit value is its curves' column, and each curve's output an 8-bit value again.
    const auto curve = [this](int row, uint8_t column) { return m_curves[size_t(row)][column]; };
    const uint8_t in = TavUnorm8::fromFloat(value);
    if (channel == 3) return parameter(0) != 0.0f && in > 0 ? TavUnorm8::toFloat(curve(4, in)) : value;
    // If the red curve maps 100 to 120, the result is the composite curve's column 120.
    return TavUnorm8::toFloat(curve(0, curve(1 + channel, in)));
}
