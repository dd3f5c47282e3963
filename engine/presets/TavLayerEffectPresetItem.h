#pragma once
// An item of the layer-effects library: one effect stack, detached from any layer. The library's
// clipboard and default item hold such items; the document reaches them through
// TavImageEffectsLibrary, which this file installs together with the stacks' default provider.

#include "engine/presets/TavPresetItem.h"

class TavEffects;

class TavLayerEffectPresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    // An item holding a detached copy of the stack.
    static std::shared_ptr<TavLayerEffectPresetItem> createWithEffects(const TavEffects& effects);

    // Never null once made: an item read without effects holds an empty stack.
    const std::shared_ptr<TavEffects>& effects() const { return m_effects; }

    // The stack's dictionary under "effects".
    QVariantMap dictionaryValue() override;
    // A copy holding its own copy of the stack.
    std::shared_ptr<TavPresetItem> copy() const override;
    void cleanup() override;
    ~TavLayerEffectPresetItem() override;

protected:
    TavLayerEffectPresetItem() = default;
    void commonInit() override;
    void readDictionary(const QVariantMap& dictionary) override;

private:
    std::shared_ptr<TavEffects> m_effects;
};
