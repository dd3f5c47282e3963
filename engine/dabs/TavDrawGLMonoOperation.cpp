#include "engine/dabs/TavDrawGLMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"

#include <algorithm>

namespace {
constexpr int64_t kRGBA8Format = 5;
const bool tavDrawGLMonoOperationRegistered =
    TavOperationRegistry::registerOperation<TavDrawGLMonoOperation>(QStringLiteral("TavDrawGLMonoOperation"));
}  // namespace

void TavDrawGLMonoOperation::init()
{
    setGlBlending(true);
    setSwitchedProgram(fragmentShaderFile());
}

void TavDrawGLMonoOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetDrawCircleUniforms();
    autoSetDrawStampSizeUniforms();
    autoSetGradationUniform();
    autoSetHardEdgeUniform();
    autoSetInputAlphaUniform();
}

TavDabOperation::RowComposite TavDrawGLMonoOperation::cpuComposite(const TavDabSwitches&) const
{
    // The rasteriser blends 8-bit targets in fixed point, which exact arithmetic misses by up to
    // two steps: those dabs stay with the program. Wider targets blend as computed here.
    if (inputAlpha() < 0 || !outputStorage() || outputStorage()->format() == kRGBA8Format) return {};
    const float flow = inputAlpha();
    // The fixed blending: colour source x a + target x (1 - a), alpha a + target x (1 - a), with
    // the source (1, a, a, a).
    return [flow](const float* coverage, float* pixels, int count) {
        for (int i = 0; i < count; ++i) {
            const float a = std::clamp(coverage[i] * flow, 0.0f, 1.0f);
            if (a == 0.0f) continue;
            float* pixel = pixels + size_t(i) * 4;
            const float keep = 1.0f - a;
            pixel[0] = a + pixel[0] * keep;
            pixel[1] = a * a + pixel[1] * keep;
            pixel[2] = a * a + pixel[2] * keep;
            pixel[3] = a + pixel[3] * keep;
        }
    };
}
