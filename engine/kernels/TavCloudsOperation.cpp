/*
 * Registers the clouds kernel under its name and feeds its parameters to the fragment shader. The
 * ten names that init declares are the same ten that setUniforms sends, so a parameter added in
 * one place needs adding in the other. Size and octaves are limited on the way, while the other
 * values go through as they are read.
 */
#include "engine/kernels/TavCloudsOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"

#include <algorithm>

namespace {
const bool tavCloudsOperationRegistered =
    TavOperationRegistry::registerOperation<TavCloudsOperation>(QStringLiteral("TavCloudsOperation"));

const QString kCloudsSize = QStringLiteral("size"), kCloudsRatio = QStringLiteral("ratio"), kCloudsTurbulence = QStringLiteral("turbulence"),
              kCloudsColors = QStringLiteral("colors"), kCloudsSeamless = QStringLiteral("seamless"), kCloudsOctaves = QStringLiteral("octaves"),
              kCloudsBrightness = QStringLiteral("brightness"), kCloudsContrast = QStringLiteral("contrast"), kCloudsDetails = QStringLiteral("details"),
              kCloudsBlending = QStringLiteral("blending");
constexpr int kCloudsMostOctaves = 10;
}  // namespace

void TavCloudsOperation::init()
{
    initWithUniformsShader({kCloudsSize, kCloudsRatio, kCloudsTurbulence, kCloudsColors, kCloudsSeamless, kCloudsOctaves, kCloudsBrightness, kCloudsContrast, kCloudsDetails, kCloudsBlending},
                           "TavCloudsOperation.glsl");
}

void TavCloudsOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    // An absent one of these reads 0, whereas an absent size falls back to 100 pixels.
    for (const QString& key : {kCloudsDetails, kCloudsBrightness, kCloudsContrast, kCloudsRatio})
        setUniformFloatForName(TavOperationParameters::floatValue(*this, key, 0), key);
    // A cell narrower than a pixel shows nothing but aliasing; the filters keep to a pixel or more.
    setUniformFloatForName(std::max(TavOperationParameters::floatValue(*this, kCloudsSize, 100), 1.0f), kCloudsSize);
    // Held between 1 and 10: a value of 0 still gives one octave, and 25 gives ten.
    setUniformIntForName(std::clamp(TavOperationParameters::intValue(*this, kCloudsOctaves), 1, kCloudsMostOctaves), kCloudsOctaves);
    setUniformIntForName(TavOperationParameters::intValue(*this, kCloudsBlending), kCloudsBlending);
    // These three are switches, so they go through the integer setter as 1 or 0.
    for (const QString& key : {kCloudsSeamless, kCloudsTurbulence, kCloudsColors})
        setUniformIntForName(TavOperationParameters::boolValue(*this, key) ? 1 : 0, key);
}
