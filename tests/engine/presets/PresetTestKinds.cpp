/*
 * Builds the parameters of the test kinds and registers the kinds as preset item classes. Tips are
 * found in two steps: a name gives a type number, and the number gives a class.
 */
#include "tests/engine/presets/PresetTestKinds.h"

#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

namespace {
// The key doubles as the title, and both units get the same number of decimals. Marking the
// property as saved makes it part of what the item stores.
void addSaved(TavProperties& properties, const QString& key, float maximum, int decimals)
{
    auto property = TavProperty::property();
    property->setTitle(key);
    property->setMaximumValue(maximum);
    property->setConversionFactor(1);
    property->setOtherUnitsDecimalPlaces(decimals);
    property->setPxUnitDecimalPlaces(decimals);
    property->setSave(true);
    properties.addPropertyWithKey(property, key);
}
}  // namespace

TAV_REGISTER_PRESET_ITEM_CLASS(TestBrush, true)
TAV_REGISTER_PRESET_ITEM_CLASS(TestColor, false)
TAV_REGISTER_PRESET_ITEM_CLASS(TestTip, false, &TestTip::classFromType, &TestTip::typeFromName)
TAV_REGISTER_PRESET_ITEM_CLASS(TestCircleTip, false)
TAV_REGISTER_PRESET_ITEM_CLASS(TestTool, false)

void TestBrush::buildProperties()
{
    // The base class adds its properties first; the own ones join the same set.
    TavPresetItem::buildProperties();
    addSaved(*properties(), QStringLiteral("size"), 100, 2);
    addSaved(*properties(), QStringLiteral("fine"), 1, 7);
    addSaved(*properties(), QStringLiteral("large"), 100000, 1);
}

void TestColor::buildProperties()
{
    TavPresetItem::buildProperties();
    addSaved(*properties(), QStringLiteral("red"), 1, 3);
}

TavBitmapImage TestColor::thumbnailWithSize(TavSize size)
{
    // Lets a test tell a new rendering from a reused picture.
    ++renders;
    return TavBitmapImage(QImage(int(size.width), int(size.height), QImage::Format_RGBA8888));
}

const TavPresetItemClass* TestTip::classFromType(qint64 type)
{
    return type == 1 ? &TestCircleTip::presetItemClass() : nullptr;
}

// Unknown names give 0, for which classFromType has no class; "circle" gives 1 and so
// TestCircleTip.
qint64 TestTip::typeFromName(const QString& name) { return name == QLatin1String("circle") ? 1 : 0; }

std::shared_ptr<TestTool> TestTool::createWithTypeNeedsBrush(qint64 type, bool needsBrush)
{
    auto tool = create<TestTool>();
    tool->m_type = type;
    tool->m_needsBrush = needsBrush;
    return tool;
}
