/*
 * Flips the colour bits of 8-bit RGBA pixels on the CPU, one row at a time, beside a shader for
 * the GL pass. Pixels don't depend on one another, so rows can run in any order.
 */
#include "engine/kernels/TavInvertOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelRows.h"

#include <cstring>

namespace {
const bool tavInvertOperationRegistered = TavOperationRegistry::registerOperation<TavInvertOperation>(QStringLiteral("TavInvertOperation"));
}  // namespace

void TavInvertOperation::init() { setGPUProgramWithFragmentShader(TavShaderResource::text("TavInvertOperation.glsl")); }

bool TavInvertOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return TavKernelRows::bothRGBA8(inputFormat, outputFormat);
}

void TavInvertOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    TavKernelRows::forAreaOfRow(pass, y, [](const uint8_t* in, uint8_t* out, int count) {
        for (int x = 0; x < count; ++x, in += 4, out += 4) {
            uint32_t pixel;
            // Copying avoids assuming the row is aligned for 32-bit access.
            std::memcpy(&pixel, in, sizeof pixel);
            // XOR with 255 equals 255 − value, so 200 becomes 55; the zero top byte leaves alpha
            // alone.
            pixel ^= 0x00ffffffu;
            std::memcpy(out, &pixel, sizeof pixel);
        }
    });
}
