/*
 * Hands the stripes' parameters to the shader. init() declares one uniform per parameter under the
 * parameter's own key, so setUniforms() can read a value and send it with the same string. A name
 * used there must therefore be in init()'s list too.
 */
#include "engine/filters/render/TavStripesOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>

namespace {
const bool tavStripesOperationRegistered =
    TavOperationRegistry::registerOperation<TavStripesOperation>(QStringLiteral("TavStripesOperation"));

// These copy inline constants from the header, which are initialised first because they are
// defined earlier in this file's translation unit.
const QString kStripesAngle = TavStripesOperation::kAngle, kStripesThickness = TavStripesOperation::kThickness,
              kStripesSpacing = TavStripesOperation::kSpacing, kStripesOpacity = TavStripesOperation::kOpacity,
              kStripesColor = TavStripesOperation::kColor, kStripesOrigin = TavStripesOperation::kOrigin;
}  // namespace

void TavStripesOperation::init()
{
    initWithUniformsShader({kStripesAngle, kStripesThickness, kStripesSpacing, kStripesOpacity, kStripesColor, kStripesOrigin}, "TavStripesOperation.glsl");
}

void TavStripesOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    setUniformPointForName(TavOperationParameters::pointValue(*this, kStripesOrigin), kStripesOrigin);
    setUniformColorForName(TavOperationParameters::colorValue(*this, kStripesColor), kStripesColor);
    // A band and a gap of a pixel or more keep the period from vanishing.
    for (const QString& key : {kStripesThickness, kStripesSpacing})
        setUniformFloatForName(std::max(TavOperationParameters::floatValue(*this, key, 10), 1.0f), key);
    // The fallbacks, 0 radians and full opacity, agree with the defaults of the rows, as 10 does
    // for thickness and spacing above.
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kStripesAngle, 0), kStripesAngle);
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kStripesOpacity, 1), kStripesOpacity);
}
