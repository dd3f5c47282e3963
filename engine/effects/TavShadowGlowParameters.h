#pragma once
// What the shadows and glows share: their size and direction parameters, their start in one
// colour at half opacity, and what their blur or distance technique is sent.

#include "platform/TavGeometry.h"

#include <QString>
#include <QTransform>

#include <functional>
#include <memory>

class TavColorPresetItem;
class TavEffect;
class TavOperation2;
class TavProperties;
class TavProperty;

namespace shadowglow {

// The kind's own parameter maker (key, title, minimum, maximum, default, conversion factor).
using ParameterMaker = std::function<std::shared_ptr<TavProperty>(const QString&, const char*, float, float, float, float)>;

// "radius" (1 to 200 pixels, from the kind's default), "hardness", "angle" (pi/2, shown in degrees)
// and "distance" (0 to 1000 pixels, 5).
void addShadowParameters(const ParameterMaker& add, float radius);
// "radius" (10), "hardness" and "type" (the technique, Blur at first).
void addGlowParameters(const ParameterMaker& add);
// The colour item and the one a reset restores, made by colour, and "opacity" 0.5.
void startAtHalfOpacity(TavEffect& effect, std::shared_ptr<TavColorPresetItem> (*colour)());

// The point the shadow's blur reads its source from, relative to each output pixel: (-d, 0)
// turned by the angle, so the shadow lies d pixels away in the direction of the angle.
TavPoint shadowSourceOffset(float angle, int distance);
// The shadow's blur: "radius", "hardness", "sourceOffset" from "angle" and "distance", and
// "invertAlpha" (the inner shadow blurs what lies outside the layer).
void sendShadowBlur(TavOperation2& blur, const TavProperties& values, bool invertAlpha);
// "radius" and "distance" follow the smaller factor, in whole pixels.
void resizeShadow(TavProperties& values, TavPoint scale);
// The direction turns with the layer; the distance stays.
void turnShadow(TavProperties& values, const QTransform& transform);

// A new content operation for the glow's "type": the distance band (1) or the blur (2).
std::shared_ptr<TavOperation2> newGlowContentOperation(const TavProperties& values);
// What the content operation of the glow needs: the band measured from outside the layer (outer)
// or from inside it, or the blur in place of the layer's coverage or of what lies outside it.
void sendGlowContent(TavOperation2& content, const TavProperties& values, bool inner);

}  // namespace shadowglow
