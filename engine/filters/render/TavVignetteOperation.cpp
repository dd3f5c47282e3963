/*
 * Hands the vignette's parameters to the shader. init() declares the uniforms and setUniforms()
 * fills each from the operation's parameters. Uniforms carry their parameter's key as name, except
 * the centre.
 */
#include "engine/filters/render/TavVignetteOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavVignetteOperationRegistered =
    TavOperationRegistry::registerOperation<TavVignetteOperation>(QStringLiteral("TavVignetteOperation"));

// The centre's constant holds the uniform name "center", not the parameter key "vignetteCenter";
// the others serve as both.
const QString kVignetteRadius = TavVignetteOperation::kRadius, kVignetteHardness = TavVignetteOperation::kHardness,
              kVignetteOpacity = TavVignetteOperation::kOpacity, kVignetteProportional = TavVignetteOperation::kProportional,
              kVignetteColor = TavVignetteOperation::kColor, kVignetteCenter = QStringLiteral("center"), kVignetteWidth = TavVignetteOperation::kWidth,
              kVignetteHeight = TavVignetteOperation::kHeight;
}  // namespace

void TavVignetteOperation::init()
{
    initWithUniformsShader({kVignetteRadius, kVignetteHardness, kVignetteOpacity, kVignetteProportional, kVignetteColor, kVignetteCenter, kVignetteWidth, kVignetteHeight}, "TavVignetteOperation.glsl");
}

void TavVignetteOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    // The fallbacks for radius, hardness and opacity repeat the defaults of the rows in the
    // header, so the two should change together.
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kVignetteRadius, 1.5f), kVignetteRadius);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kVignetteHardness, 0.2f), kVignetteHardness);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kVignetteOpacity, 0.8f), kVignetteOpacity);
    setUniformIntForName(TavOperationParameters::boolValue(*this, kVignetteProportional) ? 1 : 0, kVignetteProportional);
    setUniformColorForName(TavOperationParameters::colorValue(*this, kVignetteColor), kVignetteColor);
    // Read under "vignetteCenter" but sent as "center": swapping the two constants would look up a
    // parameter the filter never sets.
    setUniformPointForName(TavOperationParameters::pointValue(*this, TavVignetteOperation::kCenter), kVignetteCenter);
    for (const QString& key : {kVignetteWidth, kVignetteHeight}) setUniformFloatForName(TavOperationParameters::floatValue(*this, key, 0), key);
}
