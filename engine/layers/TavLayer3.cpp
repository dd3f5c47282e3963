/*
 * Registers the raster layer under its type name during static initialisation, adds the two lock
 * parameters to those of the base, and filters property changes before the base hears of them.
 */
#include "engine/layers/TavLayer3.h"

namespace {
const bool tavLayer3Registered = TavMerger::registerType(QStringLiteral("layer"), &TavLayer3::newEmpty);
}

TavMerger::Ptr TavLayer3::newEmpty()
{
    return Ptr(new TavLayer3);
}

void TavLayer3::buildProperties()
{
    TavLoadContentMerger::buildProperties();
    addParameter(kLockTransparency, "Lock Transparency", 0, 1, 0, 1);
    addParameter(kLockPixels, "Lock Pixels", 0, 1, 0, 1);
}

QString TavLayer3::description() const
{
    return descriptionOfKind(QStringLiteral("Layer"));
}

void TavLayer3::propertyChanged(const QString& key)
{
    if (key == QLatin1String("name")) return;
    // Deselecting leaves the mark set, so it is still there when another layer becomes active.
    if (key == QLatin1String("selected") && isSelected()) m_wasSelectedButNotTrimmed = true;
    TavLoadContentMerger::propertyChanged(key);
}
