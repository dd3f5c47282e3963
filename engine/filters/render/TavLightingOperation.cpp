/*
 * Feeds the lighting shader: init declares the uniforms and loads the shader text, and setUniforms
 * later reads the operation's parameters and sends each value under its uniform's name. The
 * per-light key builders serve both methods, so a parameter and its uniform share one spelling.
 * The exception is a light's size, which setUniforms derives from the centre and size points
 * according to the light's type. The light sum itself is left to the shader.
 */
#include "engine/filters/render/TavLightingOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

#include <cmath>

namespace {
// The constant exists for its initialiser, which registers the operation under this name during
// static initialisation.
const bool tavLightingOperationRegistered =
    TavOperationRegistry::registerOperation<TavLightingOperation>(QStringLiteral("TavLightingOperation"));

constexpr int kSpotLight = 2;

// The format must hold exactly one %d, since asprintf is handed a single int.
QString keyOfLight(const char* format, int index) { return QString::asprintf(format, index); }

// Between two points, from single-precision differences.
float distance(TavPoint a, TavPoint b)
{
    // The coordinates are subtracted in their own type and narrowed afterwards, so the rounding
    // falls on the difference and not on each coordinate.
    const float dx = float(a.x - b.x), dy = float(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

QString TavLightingOperation::colorKeyForLightIndex(int index) { return keyOfLight("color%d", index); }
QString TavLightingOperation::centerKeyForLightIndex(int index) { return keyOfLight("center%d", index); }
QString TavLightingOperation::typeKeyForLightIndex(int index) { return keyOfLight("type%d", index); }
QString TavLightingOperation::hotspotKeyForLightIndex(int index) { return keyOfLight("hotspot%d", index); }
QString TavLightingOperation::enabledKeyForLightIndex(int index) { return keyOfLight("enabled%d", index); }
QString TavLightingOperation::intensityKeyForLightIndex(int index) { return keyOfLight("intensity%d", index); }
QString TavLightingOperation::angleKeyForLightIndex(int index) { return keyOfLight("angle%d", index); }
// The underscore keeps the number of the size point apart from the light's: light 1 gives
// "size1_1", while sizeKeyForLightIndex(1) gives "size1".
QString TavLightingOperation::size1KeyForLightIndex(int index) { return keyOfLight("size1_%d", index); }
QString TavLightingOperation::size2KeyForLightIndex(int index) { return keyOfLight("size2_%d", index); }
QString TavLightingOperation::sizeKeyForLightIndex(int index) { return keyOfLight("size%d", index); }

void TavLightingOperation::init()
{
    addTextureUniforms();
    for (const char* name : {kAmbient.key, kAmbientColor, kEmboss.key, kEmbossSource.key}) addUniform(QLatin1String(name));
    // Lights count from 1, as in their keys. The "size1_%d" and "size2_%d" points get no uniform,
    // because setUniforms folds them into "size%d".
    for (int i = 1; i <= kLights; ++i)
        for (const QString& key : {enabledKeyForLightIndex(i), typeKeyForLightIndex(i), intensityKeyForLightIndex(i), hotspotKeyForLightIndex(i),
                                   centerKeyForLightIndex(i), sizeKeyForLightIndex(i), angleKeyForLightIndex(i), colorKeyForLightIndex(i)})
            addUniform(key);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavLightingOperation.glsl"));
}

void TavLightingOperation::setUniforms()
{
    TavStylizeOperation::setUniforms();
    for (const TavFilterParameter& row : {kAmbient, kEmboss}) setUniformFloatForName(floatParameter(row), row);
    setUniformColorForName(TavOperationParameters::colorValue(*this, QLatin1String(kAmbientColor)), QLatin1String(kAmbientColor));
    setUniformIntForName(intParameter(kEmbossSource), kEmbossSource);
    for (int i = 1; i <= kLights; ++i) {
        // A light that is switched off still has all its values sent, so its uniforms keep nothing
        // from an earlier state.
        setUniformIntForName(flagParameter(enabledKeyForLightIndex(i)), enabledKeyForLightIndex(i));
        const int type = intParameter(typeKeyForLightIndex(i));
        setUniformIntForName(type, typeKeyForLightIndex(i));
        setUniformFloatForName(floatParameter(intensityKeyForLightIndex(i)), intensityKeyForLightIndex(i));
        setUniformFloatForName(floatParameter(hotspotKeyForLightIndex(i)), hotspotKeyForLightIndex(i));
        const TavPoint center = TavOperationParameters::pointValue(*this, centerKeyForLightIndex(i));
        const TavPoint size1 = TavOperationParameters::pointValue(*this, size1KeyForLightIndex(i));
        setUniformPointForName(center, centerKeyForLightIndex(i));
        if (type == kSpotLight) {
            const TavPoint size2 = TavOperationParameters::pointValue(*this, size2KeyForLightIndex(i));
            // The point carries two lengths here, not a position. With the centre at (100, 100),
            // size1 at (130, 140) and size2 at (100, 120), the distances are 50 and 20 and the
            // uniform gets (100, 40).
            setUniformPointForName(TavPoint(2 * distance(center, size1), 2 * distance(center, size2)), sizeKeyForLightIndex(i));
        } else {
            setUniformPointForName(size1, sizeKeyForLightIndex(i));
        }
        setUniformFloatForName(floatParameter(angleKeyForLightIndex(i)), angleKeyForLightIndex(i));
        setUniformColorForName(TavOperationParameters::colorValue(*this, colorKeyForLightIndex(i)), colorKeyForLightIndex(i));
    }
}
