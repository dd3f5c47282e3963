#pragma once
// The colour, pattern and gradient items of the layer effects: the values floor's item classes
// behind the interface the effects on the layers floor hold them through. Installed when this
// floor is loaded.

#include "engine/layers/TavEffectValueItems.h"

class TavEffectPresetItems : public TavEffectValueItems {
public:
    std::shared_ptr<TavPropertyObject> newItemForSlot(Slot slot) const override;
    std::shared_ptr<TavPropertyObject> itemForSlotWithDictionary(Slot slot, const QVariantMap& dictionary) const override;
    QVariantMap dictionaryValueOfItem(TavPropertyObject& item) const override;
    std::shared_ptr<TavPropertyObject> changedItemOfNotification(const TavNotification& notification) const override;
    bool gradientHasColorStopForColorItem(const TavPropertyObject& gradient, const TavPropertyObject& colorItem) const override;
    TavColor colorOfItem(const TavPropertyObject& item) const override;
    void cleanupItem(TavPropertyObject& item) const override;
};
