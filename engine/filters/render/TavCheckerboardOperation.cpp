/*
 * Paints the checkerboard with a fragment shader. At load the class registers under its name; init
 * then binds the shader with its uniform names, and setUniforms copies the operation's parameters
 * into those uniforms, limiting the square size on the way.
 */
#include "engine/filters/render/TavCheckerboardOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>

namespace {
const bool tavCheckerboardOperationRegistered =
    TavOperationRegistry::registerOperation<TavCheckerboardOperation>(QStringLiteral("TavCheckerboardOperation"));

// One string serves as both parameter key and uniform name, so a renamed key must be renamed in
// the shader too. The header's inline strings are defined before these copies, so they are
// initialised first.
const QString kCheckerSize = TavCheckerboardOperation::kSize, kCheckerOpacity = TavCheckerboardOperation::kOpacity,
              kCheckerColor = TavCheckerboardOperation::kColor, kCheckerOpacity2 = TavCheckerboardOperation::kOpacity2,
              kCheckerColor2 = TavCheckerboardOperation::kColor2, kCheckerInvert = TavCheckerboardOperation::kInvert,
              kCheckerOrigin = TavCheckerboardOperation::kOrigin;
}  // namespace

void TavCheckerboardOperation::init()
{
    initWithUniformsShader({kCheckerSize, kCheckerOpacity, kCheckerColor, kCheckerOpacity2, kCheckerColor2, kCheckerInvert, kCheckerOrigin}, "TavCheckerboardOperation.glsl");
}

void TavCheckerboardOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformPointForName(TavOperationParameters::pointValue(*this, kCheckerOrigin), kCheckerOrigin);
    // Squares of a pixel or more keep the period from vanishing.
    setUniformFloatForName(std::max(TavOperationParameters::floatValue(*this, kCheckerSize, 10), 1.0f), kCheckerSize);
    setUniformColorForName(TavOperationParameters::colorValue(*this, kCheckerColor), kCheckerColor);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kCheckerOpacity, 1), kCheckerOpacity);
    setUniformColorForName(TavOperationParameters::colorValue(*this, kCheckerColor2), kCheckerColor2);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kCheckerOpacity2, 1), kCheckerOpacity2);
    // The flag travels as an integer uniform, 1 for swapped colours and 0 otherwise.
    setUniformIntForName(TavOperationParameters::boolValue(*this, kCheckerInvert) ? 1 : 0, kCheckerInvert);
}
