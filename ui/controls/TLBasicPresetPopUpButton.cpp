/*
 * Lists a preset group as a pop-up whose tags are the items' uniqIds. A choice runs buttonAction,
 * which looks the selected tag up in the current group and hands the result to didSelectItem.
 * Subclasses must override presetContainer and didSelectItem, since both throw here.
 */
#include "ui/controls/TLBasicPresetPopUpButton.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"
#include "platform/TavTypeName.h"

// setup is not called here: during this constructor presetContainer would still resolve to the
// throwing version.
TLBasicPresetPopUpButton::TLBasicPresetPopUpButton(QWidget* parent) : TLPlatformPopUpButton(parent) {}

void TLBasicPresetPopUpButton::setup()
{
    removeAllItems();
    const auto container = presetContainer();
    const auto group = container ? container->currentGroup() : nullptr;
    if (group) {
        for (const auto& item : group->items()) {
            // The list's separators are left out: the pop-up lists options only.
            if (item->uniqId() < 0) continue;
            // Items of other types have no key to translate and show their own name.
            const auto option = std::dynamic_pointer_cast<TavPresetKeyNumberItem>(item);
            addItemWithTitle(option ? TavLocalization::tr("Presets", option->key()) : item->name());
            setTagOfItem(lastItem(), item->uniqId());
        }
    }
    setAction([this] { buttonAction(); });
}

std::shared_ptr<TavPresetContainer> TLBasicPresetPopUpButton::presetContainer()
{
    throw TavUnimplemented("presetContainer: in " + demangledTypeName(typeid(*this)).toStdString());
}

void TLBasicPresetPopUpButton::setSelectedPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    // A null item leaves the selection as it was.
    if (item) selectItemWithTag(item->uniqId());
}

std::shared_ptr<TavPresetItem> TLBasicPresetPopUpButton::selectedPresetItem()
{
    const auto container = presetContainer();
    const auto group = container ? container->currentGroup() : nullptr;
    if (!group || !selectedItem()) return nullptr;
    // The group is fetched afresh, so after a change of current group the old tag is looked up in
    // the new one.
    return group->itemByUniqId(tagOfItem(selectedItem()));
}

void TLBasicPresetPopUpButton::buttonAction() { didSelectItem(selectedPresetItem()); }

void TLBasicPresetPopUpButton::didSelectItem(const std::shared_ptr<TavPresetItem>& item)
{
    (void)item;
    throw TavUnimplemented("didSelectItem: in " + demangledTypeName(typeid(*this)).toStdString());
}
