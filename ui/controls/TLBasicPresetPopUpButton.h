#pragma once
// An unbound pop-up listing a whole preset container's current group (no separators, no range)
// and reporting the chosen preset item. Its kinds name the container and where the choice goes;
// each runs setup when it is made, as a layout would.

#include "ui/controls/TLPlatformPopUpButton.h"

#include <memory>

class TavPresetContainer;
class TavPresetItem;

class TLBasicPresetPopUpButton : public TLPlatformPopUpButton {
public:
    explicit TLBasicPresetPopUpButton(QWidget* parent = nullptr);

    // Lists the container's items, option keys through the "Presets" table; targets itself.
    void setup();
    // The container to list; a kind must provide it.
    virtual std::shared_ptr<TavPresetContainer> presetContainer();
    // Selects the item whose tag is the preset's uniqId.
    void setSelectedPresetItem(const std::shared_ptr<TavPresetItem>& item);
    // The preset of the current group whose uniqId is the selected tag; none without a selection.
    std::shared_ptr<TavPresetItem> selectedPresetItem();
    void buttonAction();
    // Where a choice goes; a kind must provide it.
    virtual void didSelectItem(const std::shared_ptr<TavPresetItem>& item);
};
