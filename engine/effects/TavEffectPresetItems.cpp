/*
 * Makes, reads and cleans up the values held in an effect's slots, for callers that know them only
 * as TavPropertyObject. One shared instance is installed during static initialisation. Methods
 * that take an item cast it to its real class first and give a neutral answer when the class does
 * not fit.
 */
#include "engine/effects/TavEffectPresetItems.h"

#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TavNotification.h"

namespace {
// The comma expression calls setShared and then yields true: the constant exists only so that this
// call runs when the code is loaded.
[[maybe_unused]] const bool effectPresetItemsInstalled = (TavEffectValueItems::setShared(std::make_unique<TavEffectPresetItems>()), true);
}  // namespace

std::shared_ptr<TavPropertyObject> TavEffectPresetItems::newItemForSlot(Slot slot) const
{
    switch (slot) {
    case Slot::Color: return TavColorPresetItem::createWithRedGreenBlue(0, 1, 0);
    case Slot::Color2: return TavColorPresetItem::blackColor();
    case Slot::Pattern: return TavPatternPresetItem::defaultPattern();
    case Slot::Gradient: return TavGradientPresetItem::defaultGradient();
    }
    // Reached when the slot is none of the four above.
    return nullptr;
}

// Both colour slots are read the same way, and only the pattern slot has a fallback here.
std::shared_ptr<TavPropertyObject> TavEffectPresetItems::itemForSlotWithDictionary(Slot slot, const QVariantMap& dictionary) const
{
    switch (slot) {
    case Slot::Color:
    case Slot::Color2: return TavPresetItem::createWithDictionary<TavColorPresetItem>(dictionary);
    case Slot::Gradient: return TavPresetItem::createWithDictionary<TavGradientPresetItem>(dictionary);
    case Slot::Pattern:
        // A pattern entry without a picture describes no pattern: the default one stands in.
        if (auto pattern = TavPresetItem::createWithDictionary<TavPatternPresetItem>(dictionary)) return pattern;
        return TavPatternPresetItem::defaultPattern();
    }
    return nullptr;
}

QVariantMap TavEffectPresetItems::dictionaryValueOfItem(TavPropertyObject& item) const
{
    auto* presetItem = dynamic_cast<TavPresetItem*>(&item);
    return presetItem ? presetItem->dictionaryValue() : QVariantMap();
}

std::shared_ptr<TavPropertyObject> TavEffectPresetItems::changedItemOfNotification(const TavNotification& notification) const
{
    // QVariant matches the stored type, so the sender has to store a shared_ptr to TavPresetItem
    // itself. A missing "presetItem" entry gives null.
    return notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
}

bool TavEffectPresetItems::gradientHasColorStopForColorItem(const TavPropertyObject& gradient, const TavPropertyObject& colorItem) const
{
    const auto* gradientItem = dynamic_cast<const TavGradientPresetItem*>(&gradient);
    const auto* color = dynamic_cast<const TavColorPresetItem*>(&colorItem);
    return gradientItem && color && gradientItem->hasColorStopForColorItem(color);
}

TavColor TavEffectPresetItems::colorOfItem(const TavPropertyObject& item) const
{
    const auto* color = dynamic_cast<const TavColorPresetItem*>(&item);
    // An item that is not a colour counts as fully clear instead of failing.
    return color ? color->color() : TavColor::clear();
}

void TavEffectPresetItems::cleanupItem(TavPropertyObject& item) const
{
    if (auto* presetItem = dynamic_cast<TavPresetItem*>(&item)) presetItem->cleanup();
}
