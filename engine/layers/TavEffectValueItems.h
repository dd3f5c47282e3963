#pragma once
// What an effect asks of the colour, pattern and gradient items it holds. The item classes live on
// the values floor, above the layers; that floor installs its implementation when it is loaded.
// Until then effects hold no items (a getter answers null and nothing is read or written).

#include "platform/TavColor.h"

#include <QString>
#include <QVariantMap>

#include <memory>

class TavNotification;
class TavPropertyObject;

class TavEffectValueItems {
public:
    // The four item slots of an effect, by the name its property table knows them under.
    enum class Slot { Color, Color2, Pattern, Gradient };
    static QString slotName(Slot slot)
    {
        switch (slot) {
        case Slot::Color: return QStringLiteral("colorItem");
        case Slot::Color2: return QStringLiteral("colorItem2");
        case Slot::Pattern: return QStringLiteral("patternItem");
        case Slot::Gradient: return QStringLiteral("gradientItem");
        }
        return {};
    }

    virtual ~TavEffectValueItems() = default;

    // A new item for the slot: green, black, the default pattern, the default gradient.
    virtual std::shared_ptr<TavPropertyObject> newItemForSlot(Slot slot) const = 0;
    // The item of the slot's class read from its dictionary (an empty one gives the class's defaults).
    virtual std::shared_ptr<TavPropertyObject> itemForSlotWithDictionary(Slot slot, const QVariantMap& dictionary) const = 0;
    virtual QVariantMap dictionaryValueOfItem(TavPropertyObject& item) const = 0;
    // The item a "TavPresetItemDidChange" notification reports; null for anything but an item.
    virtual std::shared_ptr<TavPropertyObject> changedItemOfNotification(const TavNotification& notification) const = 0;
    virtual bool gradientHasColorStopForColorItem(const TavPropertyObject& gradient, const TavPropertyObject& colorItem) const = 0;
    // The colour of a colour item, clear for anything else.
    virtual TavColor colorOfItem(const TavPropertyObject& item) const = 0;
    // Releases what the item holds beyond its lifetime (observers of other items).
    virtual void cleanupItem(TavPropertyObject& item) const = 0;

    static const TavEffectValueItems* shared() { return s_shared.get(); }
    static void setShared(std::unique_ptr<TavEffectValueItems> items) { s_shared = std::move(items); }

private:
    static inline std::unique_ptr<TavEffectValueItems> s_shared;
};
