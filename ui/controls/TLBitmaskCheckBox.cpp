/*
 * Presents one bit of an integer property as a tick. The option at m_index supplies the mask,
 * stateFromProperty tests it, valueFromStateProperty works out the number to store, and writeValue
 * stores it when it is in range.
 */
#include "ui/controls/TLBitmaskCheckBox.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

namespace {
// The largest mask a signed byte carries (bits 0 to 6).
constexpr int kLargestMask = 127;
}  // namespace

TLBitmaskCheckBox::TLBitmaskCheckBox(QWidget* parent, TLControlSize size) : TLCheckBox(parent, size) {}

std::shared_ptr<TavPresetKeyNumberItem> TLBitmaskCheckBox::itemFromProperty(const TavProperty& property) const
{
    const auto container = property.dataObj();
    const auto group = container ? container->currentGroup() : nullptr;
    if (!group || m_index < 0 || m_index >= group->items().size()) return nullptr;
    return std::dynamic_pointer_cast<TavPresetKeyNumberItem>(group->items()[m_index]);
}

bool TLBitmaskCheckBox::stateFromProperty(const TavProperty& property) const
{
    const auto item = itemFromProperty(property);
    return item && (int(property.value()) & item->intValue()) != 0;
}

int TLBitmaskCheckBox::valueFromStateProperty(bool on, const TavProperty& property) const
{
    const int current = int(property.value());
    const auto item = itemFromProperty(property);
    if (!item) return current;
    const int bit = item->intValue();
    // With value 5, ticking bit 2 gives 7 and clearing bit 4 gives 1.
    const int combined = on ? (current | bit) : (current & ~bit);
    const QList<double> allowed = property.availableValues();
    if (allowed.contains(combined)) return combined;
    // This also applies when clearing: taking bit 4 from value 4 gives 0, and where 0 is not
    // allowed but 4 is, the bit stays set. When ticking, it drops the other bits.
    if (allowed.contains(bit)) return bit;
    return current;
}

void TLBitmaskCheckBox::writeValue(int value, TavProperties& set, const QString& key)
{
    // An out-of-range value is dropped, not clamped, and the property keeps its old one.
    if (value < 0 || value > kLargestMask) return;
    set.setIntegerForKey(value, key);
}
