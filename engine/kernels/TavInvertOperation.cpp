#include "engine/kernels/TavInvertOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelRows.h"

#include <algorithm>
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
    const uint8_t* in = pass.source.row(y);
    uint8_t* out = pass.target.row(y);
    const int width = std::min(pass.source.width, pass.target.width);
    for (int x = 0; x < width; ++x, in += 4, out += 4) {
        uint32_t pixel;
        std::memcpy(&pixel, in, sizeof pixel);
        pixel ^= 0x00ffffffu;
        std::memcpy(out, &pixel, sizeof pixel);
    }
}
