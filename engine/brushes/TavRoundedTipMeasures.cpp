/*
 * Gives two kinds of tip their common shape properties and size answers. It holds no state: each
 * measure reads the stamp's property set anew, so addShapeProperties must have filled that set
 * first. The measures round differently: spacing and scatter use the rounded, capped diameter,
 * while the info size, preview scale and byte count ignore the cap.
 */
#include "engine/brushes/TavRoundedTipMeasures.h"

#include "engine/brushes/TavStamp.h"
#include "engine/brushes/TavTipKeys.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavGauss.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace TavTipKeys;

const QString kDiameter = QStringLiteral("diameter");
}  // namespace

void TavRoundedTipMeasures::addShapeProperties(TavProperties& properties, bool diameterToolTip)
{
    brushproperty::makePercent(*properties.addRangedPropertyWithKey(kHardness, QStringLiteral("Hardness"), 0, 1, 0.9f, 100));
    auto diameter = properties.addRangedPropertyWithKey(kDiameter, QStringLiteral("Diameter"), 1, float(TavStamp::kMaxRenderedSize), 10, 1);
    brushproperty::makePixels(*diameter);
    brushproperty::makeBrushSizeCurvature(*diameter);
    if (diameterToolTip) diameter->setToolTipName(QStringLiteral("Diameter"));
    brushproperty::addSqueezeAndAngle(properties);
}

float TavRoundedTipMeasures::clampedDiameter(const TavStamp& stamp)
{
    // A diameter of 10.5 becomes 11; with a maxSize of 8 the result is 8.
    const float rounded = std::round(stamp.properties()->floatForKey(kDiameter));
    return stamp.maxSize() > 0 ? std::min(rounded, float(stamp.maxSize())) : rounded;
}

int TavRoundedTipMeasures::fixedStorageSize(int n, int falloff)
{
    // With n 100 and a fall-off of 20, the 80 other pixels stay and only the 20 are replaced by
    // their stretched length.
    return std::min(TavStamp::kMaxRenderedSize, n - falloff + TavGauss::fixedLengthForLength(falloff));
}

int TavRoundedTipMeasures::infoSize(const TavStamp& stamp)
{
    // Truncates, so 10.7 gives 10 where clampedDiameter gives 11.
    return int(stamp.properties()->floatForKey(kDiameter));
}

float TavRoundedTipMeasures::spacingSize(const TavStamp& stamp)
{
    // A product below 1, such as 0.2 * 4 = 0.8, is raised to 1, so the spacing size cannot reach
    // zero.
    return std::max(1.0f, stamp.properties()->floatForKey(kSqueeze) * clampedDiameter(stamp));
}

TavPoint TavRoundedTipMeasures::scatterSize(const TavStamp& stamp)
{
    const float d = clampedDiameter(stamp);
    return TavPoint(d, stamp.properties()->floatForKey(kSqueeze) * d);
}

float TavRoundedTipMeasures::previewScale(const TavStamp& stamp)
{
    // The property's range starts at 1, which keeps the divisor from being zero.
    return stamp.maxPreviewSize() / std::round(stamp.properties()->floatForKey(kDiameter));
}

quint64 TavRoundedTipMeasures::sizeInBytes(const TavStamp& stamp, int bytesPerPixel)
{
    // A diameter of 10.2 counts as 11, so 242 bytes at two per pixel. Squeeze is left out: a flat
    // tip counts as a full square.
    const auto side = quint64(std::ceil(stamp.properties()->floatForKey(kDiameter)));
    return side * side * quint64(bytesPerPixel);
}

QString TavRoundedTipMeasures::description(const TavStamp& stamp)
{
    const auto& set = *stamp.properties();
    return QStringLiteral("%1: diameter: %2 hardness: %3")
        .arg(stamp.className())
        .arg(double(set.floatForKey(kDiameter)), 0, 'f', 6)
        .arg(double(set.floatForKey(kHardness)), 0, 'f', 6);
}
