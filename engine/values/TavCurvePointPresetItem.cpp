/*
 * Holds a control point's place as two ranged parameters of the item, set without notices at
 * creation and read back by cgPoint, so the coordinates have no second home that could disagree.
 */
#include "engine/values/TavCurvePointPresetItem.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <typeinfo>

TAV_REGISTER_PRESET_ITEM_CLASS(TavCurvePointPresetItem, false)

namespace {
const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
}  // namespace

std::shared_ptr<TavCurvePointPresetItem> TavCurvePointPresetItem::createWithPoint(TavPoint point)
{
    auto item = create<TavCurvePointPresetItem>();
    TavProperties& set = *item->properties();
    set.disableDelegateAndNotifications();
    set.setFloatForKey(float(point.x), kX);
    set.setFloatForKey(float(point.y), kY);
    set.enableDelegateAndNotifications();
    item->setNameQuiet(kPointName);
    return item;
}

void TavCurvePointPresetItem::buildProperties()
{
    TavPresetItem::buildProperties();
    for (const QString& key : {kX, kY}) {
        // Values run from 0 to 1 in steps of 1/255, so a point made with 0.25 reads back as
        // 64/255, about 0.251.
        auto property = properties()->addRangedPropertyWithKey(key, key.toUpper(), 0, 1, 0, 255);
        property->setDefaultUnit(TavUnitPercent);
        property->setDisplayUnit(TavUnitPercent);
    }
}

TavPoint TavCurvePointPresetItem::cgPoint() const { return {properties()->floatForKey(kX), properties()->floatForKey(kY)}; }

QString TavCurvePointPresetItem::description() const
{
    const TavPoint p = cgPoint();
    return QStringLiteral("%1,%2").arg(p.x, 0, 'f', 2).arg(p.y, 0, 'f', 2);
}

bool TavCurvePointPresetItem::isEqual(const TavPresetItem& other) const
{
    if (&other == this) return true;
    if (typeid(other) != typeid(*this) || !properties()->isEqual(*other.properties())) return false;
    // Not symmetric: a named point equals an unnamed one with the same values, but the unnamed one
    // does not equal the named.
    return other.name().isNull() || other.name() == name();
}
