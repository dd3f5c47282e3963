/*
 * Sets up the sharpen kernel, which reads one pixel around each pixel it writes. Source,
 * processing and destination rectangles all come from the same function, so they grow alike.
 */
#include "engine/filters/sharpen/TavSharpenOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelParameters.h"

namespace {
const bool tavSharpenOperationRegistered =
    TavOperationRegistry::registerOperation<TavSharpenOperation>(QStringLiteral("TavSharpenOperation"));

}  // namespace

void TavSharpenOperation::init()
{
    // autoSetTextureSize() in setUniforms() goes with the two size uniforms declared here.
    for (const char* name : {"textureWidth", "textureHeight", kStrength.key}) addUniform(QLatin1String(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavSharpenOperation.glsl"));
}

int TavSharpenOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect TavSharpenOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // A negative inset grows the rectangle: 10 × 10 becomes 12 × 12, at every level.
    return rect.insetBy(-1, -1);
}

TavRect TavSharpenOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavSharpenOperation::destRectFromRect(const TavRect& rect) const
{
    return sourceRectFromRectInLevel(rect, 1);
}

void TavSharpenOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetTextureSize();
    // The value arrives already converted by writeStrength(); the fallback 0 leaves the picture
    // unchanged.
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kStrength, 0.0f), kStrength);
}
