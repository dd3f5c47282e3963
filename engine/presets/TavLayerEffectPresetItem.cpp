/*
 * Wraps one effect stack as a preset item and connects the document's effect commands with the
 * layer-effects library. Stacks are copied on their way into an item, and are read back through a
 * cast that yields null for other kinds of item. The link and the default provider are installed
 * at static initialisation, while the library itself is looked up only when one of them is called.
 * Saving and loading both go through the "effects" entry of the item's dictionary.
 */
#include "engine/presets/TavLayerEffectPresetItem.h"

#include "engine/image/TavImageEffectsLibrary.h"
#include "engine/layers/TavEffects.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetManager.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavLayerEffectPresetItem, false)

namespace {

const QString kLayerEffectsKey = QStringLiteral("effects");

// Asked for at each call and not stored, so installing the link at static initialisation does not
// touch the preset manager.
std::shared_ptr<TavPresetContainer> layerEffectsLibrary() { return TavPresetManager::sharedInstance().layerEffectsPresetContainer(); }

// A null item and an item of another class both answer null, since the dynamic cast yields null
// for either.
std::shared_ptr<TavEffects> layerEffectsOfItem(const std::shared_ptr<TavPresetItem>& item)
{
    const auto effectItem = std::dynamic_pointer_cast<TavLayerEffectPresetItem>(item);
    return effectItem ? effectItem->effects() : nullptr;
}

// The library's clipboard and default item as the document's effect commands use them.
class LayerEffectsLibraryLink : public TavImageEffectsLibrary {
public:
    void copyEffectsToClipboard(const TavEffects& effects) override
    {
        // The item holds its own copy, so later edits of the caller's stack do not reach the
        // clipboard.
        layerEffectsLibrary()->copyToClipboard({TavLayerEffectPresetItem::createWithEffects(effects)});
    }
    bool clipboardContainsItems() const override { return layerEffectsLibrary()->clipboardContainsItems(); }
    std::shared_ptr<TavEffects> firstClipboardEffects() const override
    {
        // Of several items on the clipboard only the first counts. The stack returned is the one
        // that item holds, not a copy, and it is null if the first item is not a layer effect.
        const auto& items = layerEffectsLibrary()->itemsInClipboard();
        return items.isEmpty() ? nullptr : layerEffectsOfItem(items.first());
    }
    void useEffectsAsDefault(const TavEffects& effects) override
    {
        layerEffectsLibrary()->useAsDefault(*TavLayerEffectPresetItem::createWithEffects(effects));
    }
};

std::shared_ptr<TavEffects> layerEffectsDefaultItem() { return layerEffectsOfItem(layerEffectsLibrary()->itemDefault()); }

// The comma expression runs both setters, left to right, and its final true merely gives the
// constant a value.
[[maybe_unused]] const bool layerEffectsLibraryInstalled = (TavImageEffectsLibrary::setShared(std::make_shared<LayerEffectsLibraryLink>()),
                                                            TavEffects::setDefaultItemProvider(layerEffectsDefaultItem), true);

}  // namespace

std::shared_ptr<TavLayerEffectPresetItem> TavLayerEffectPresetItem::createWithEffects(const TavEffects& effects)
{
    auto item = create<TavLayerEffectPresetItem>();
    // The copy takes the place of whatever stack the item was made with.
    item->m_effects = effects.copy();
    return item;
}

// A call from a destructor does not reach overrides of derived classes, so this always runs the
// cleanup below. That may be its second run, because cleanup() keeps the pointer; the stack's own
// cleanup has to bear being repeated.
TavLayerEffectPresetItem::~TavLayerEffectPresetItem() { cleanup(); }

void TavLayerEffectPresetItem::commonInit()
{
    TavPresetItem::commonInit();
    m_effects = TavEffects::createWithMerger(nullptr);
}

void TavLayerEffectPresetItem::readDictionary(const QVariantMap& dictionary)
{
    TavPresetItem::readDictionary(dictionary);
    // A missing or mistyped entry turns into an empty map, so the item still gets a stack and not
    // a null pointer.
    m_effects = TavEffects::createWithDictionaryMerger(dictionary.value(kLayerEffectsKey).toMap(), nullptr);
}

QVariantMap TavLayerEffectPresetItem::dictionaryValue()
{
    QVariantMap dictionary = TavPresetItem::dictionaryValue();
    if (m_effects) dictionary.insert(kLayerEffectsKey, m_effects->dictionaryValue());
    return dictionary;
}

std::shared_ptr<TavPresetItem> TavLayerEffectPresetItem::copy() const
{
    // The unchecked cast relies on the base copy making an object of this same class. The stack is
    // then copied separately, so that editing or cleaning one item leaves the other's stack alone.
    const auto item = std::static_pointer_cast<TavLayerEffectPresetItem>(TavPresetItem::copy());
    item->m_effects = m_effects ? m_effects->copy() : nullptr;
    return item;
}

void TavLayerEffectPresetItem::cleanup()
{
    if (m_effects) m_effects->cleanup();
}
