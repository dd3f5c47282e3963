#pragma once
// What the round and square tips share: the shape properties "hardness", "diameter", "squeeze"
// and "angle", and their answers to the size questions of the tip base, all derived from the
// diameter.

#include "engine/brushes/TavBrushPropertyKinds.h"
#include "platform/TavGeometry.h"

#include <QString>

class TavProperties;
class TavStamp;

class TavRoundedTipMeasures {
public:
    // Adds the four shape properties in their order; the diameter gets the tool tip "Diameter"
    // when asked.
    static void addShapeProperties(TavProperties& properties, bool diameterToolTip);
    // The diameter rounded half away from zero, capped by the tip's maxSize when that is set.
    static float clampedDiameter(const TavStamp& stamp);
    // min(4000, n - f + the length the fall-off table stretches f pixels to).
    static int fixedStorageSize(int n, int falloff);
    static int infoSize(const TavStamp& stamp);
    static float spacingSize(const TavStamp& stamp);
    static TavPoint scatterSize(const TavStamp& stamp);
    static float previewScale(const TavStamp& stamp);
    // ceil(diameter) squared, times the bytes per pixel.
    static quint64 sizeInBytes(const TavStamp& stamp, int bytesPerPixel);
    static QString description(const TavStamp& stamp);
};
