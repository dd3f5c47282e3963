/*
 * Runs the fixed one-pixel blur as a fragment shader and tells the engine how far it reaches.
 * Input, processing and output areas all go through one function, so they cannot disagree about
 * that reach.
 */
#include "engine/filters/blur/Tav1pxBlurOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelParameters.h"

namespace {
const bool tav1pxBlurOperationRegistered = TavOperationRegistry::registerOperation<Tav1pxBlurOperation>(QStringLiteral("Tav1pxBlurOperation"));

const QString kEdgeModeKey = QLatin1String(TavKernelParameters::kEdgeMode);
}  // namespace

void Tav1pxBlurOperation::init()
{
    for (const char* name : {"textureWidth", "textureHeight", TavKernelParameters::kEdgeMode}) addUniform(QString::fromLatin1(name));
    setGPUProgramWithFragmentShader(TavShaderResource::text("Tav1pxBlurOperation.glsl"));
}

int Tav1pxBlurOperation::edgeMode() const
{
    return TavKernelParameters::edgeMode(*this);
}

TavRect Tav1pxBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // A negative inset grows the rect: a span from 10 to 20 becomes 9 to 21, the neighbours the 3
    // x 3 kernel reads.
    return rect.insetBy(-1, -1);
}

TavRect Tav1pxBlurOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect Tav1pxBlurOperation::destRectFromRect(const TavRect& rect) const
{
    // The level is ignored, so the 1 passed here has no effect.
    return sourceRectFromRectInLevel(rect, 1);
}

void Tav1pxBlurOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetTextureSize();
    setUniformIntForName(edgeMode(), kEdgeModeKey);
}
