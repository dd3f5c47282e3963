/*
 * Feeds the shader that draws one warp quad from input 2. The caller sets the auxiliary size, the
 * blending mode and the interpolation parameter before each process call, and setUniforms
 * translates them for the shader.
 */
#include "engine/kernels/TavWarpDrawOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavWarpDrawOperationRegistered =
    TavOperationRegistry::registerOperation<TavWarpDrawOperation>(QStringLiteral("TavWarpDrawOperation"));

const QString kWarpDrawInterpolation = QStringLiteral("interpolation");
constexpr int kWarpDrawInterpolationNearest = 1;
}  // namespace

void TavWarpDrawOperation::init()
{
    for (const char* name : {"inputWidth", "inputHeight", "interpolation", "alphaBlending"}) addUniform(QLatin1String(name));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), TavShaderResource::text("TavWarpDrawOperation.glsl"));
}

void TavWarpDrawOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setUniformIntForName(int(auxSize().width), QStringLiteral("inputWidth"));
    setUniformIntForName(int(auxSize().height), QStringLiteral("inputHeight"));
    // Exactly one side composites: with GL blending on, the shader must not do it as well, or
    // quads would be blended twice.
    setUniformIntForName(glBlending() ? 0 : 1, QStringLiteral("alphaBlending"));
    // The parameter and the uniform count differently: parameter 1 means nearest and becomes 0,
    // any other value becomes 1.
    setUniformIntForName(TavOperationParameters::intValue(*this, kWarpDrawInterpolation) == kWarpDrawInterpolationNearest ? 0 : 1, kWarpDrawInterpolation);
}
