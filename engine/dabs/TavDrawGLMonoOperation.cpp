#include "engine/dabs/TavDrawGLMonoOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"

#include <algorithm>
#include <cmath>

namespace {
const bool registered =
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
    if (inputAlpha() < 0 || !outputStorage()) return {};
    const float flow = inputAlpha();
    // The fixed blending: colour source x a + target x (1 - a), alpha a + target x (1 - a), with
    // the source (1, a, a, a). An 8-bit target blends the source as stored in 8 bits.
    const float steps = outputStorage()->format() == 5 ? 255.0f : 0.0f;
    return [flow, steps](const float* coverage, float* pixels, int count) {
        const auto stored = [steps](float v) { return steps > 0 ? std::floor(v * steps + 0.5f) / steps : v; };
        for (int i = 0; i < count; ++i) {
            const float a = stored(std::clamp(coverage[i] * flow, 0.0f, 1.0f));
            if (a == 0.0f) continue;
            float* pixel = pixels + size_t(i) * 4;
            const float keep = 1.0f - a;
            const float squared = stored(a * a);
            pixel[0] = a + pixel[0] * keep;
            pixel[1] = squared + pixel[1] * keep;
            pixel[2] = squared + pixel[2] * keep;
            pixel[3] = a + pixel[3] * keep;
        }
    };
}
