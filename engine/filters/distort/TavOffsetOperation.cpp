/*
 * Shifts the picture in a fragment shader that gets the two offsets as integer uniforms. The rect
 * methods tell which input a tile needs for that, from the same offsetX() and offsetY() that
 * setUniforms() sends, so the gathered source and the shader agree.
 */
#include "engine/filters/distort/TavOffsetOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelParameters.h"

namespace {
const bool tavOffsetOperationRegistered = TavOperationRegistry::registerOperation<TavOffsetOperation>(QStringLiteral("TavOffsetOperation"));

}  // namespace

void TavOffsetOperation::init()
{
    addTextureUniforms();
    addUniform(kOffsetX);
    addUniform(kOffsetY);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavOffsetOperation.glsl"));
}

int TavOffsetOperation::offsetX() const { return TavOperationParameters::intValue(*this, kOffsetX); }

int TavOffsetOperation::offsetY() const { return TavOperationParameters::intValue(*this, kOffsetY); }

void TavOffsetOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformIntForName(offsetX(), kOffsetX);
    setUniformIntForName(offsetY(), kOffsetY);
}

int TavOffsetOperation::edgeMode() const { return TavKernelParameters::edgeMode(*this); }

TavRect TavOffsetOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    // An output pixel shows the input pixel one offset behind it. A tile over x 100 to 200 with an
    // offset of 30 reads 70 to 170, and the union makes that 70 to 200.
    return rect.offsetBy(-offsetX(), -offsetY()).unionWith(rect);
}

TavRect TavOffsetOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}
