#include "engine/kernels/TavBoxBlurOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

#include <cmath>

namespace {
const bool tavBoxBlurOperationRegistered = TavOperationRegistry::registerOperation<TavBoxBlurOperation>(QStringLiteral("TavBoxBlurOperation"));

const QString kRadius = QStringLiteral("radius");
const QString kPhase = QStringLiteral("phase");
const QString kTextureWidth = QStringLiteral("textureWidth");
const QString kTextureHeight = QStringLiteral("textureHeight");
const QString kEdgeMode = QStringLiteral("edgeMode");
}  // namespace

void TavBoxBlurOperation::init()
{
    for (const QString& name : {kRadius, kPhase, kTextureWidth, kTextureHeight, kEdgeMode}) addUniform(name);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavBoxBlurOperation.glsl"));
}

float TavBoxBlurOperation::radius() const
{
    const float r = TavOperationParameters::floatValue(*this, kRadius, 0.0f);
    return r > 0 ? r : 0.0f;   // NaN and negative radii blur nothing
}

int TavBoxBlurOperation::edgeMode() const
{
    const int mode = TavOperationParameters::intValue(*this, kEdgeMode);
    return mode > 0 ? mode : 1;
}

TavRect TavBoxBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    const double n = std::ceil(radius());
    return rect.insetBy(-n, -n);
}

void TavBoxBlurOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setUniformFloatForName(radius(), kRadius);
    setUniformIntForName(TavOperationParameters::intValue(*this, kPhase) == 2 ? 2 : 1, kPhase);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kTextureWidth, 1.0f), kTextureWidth);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kTextureHeight, 1.0f), kTextureHeight);
    setUniformIntForName(edgeMode(), kEdgeMode);
}
