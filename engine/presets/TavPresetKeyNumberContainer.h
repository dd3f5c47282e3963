#pragma once
// The container of option lists whose groups are key-number groups (look-up by number).

#include "engine/presets/TavPresetContainer.h"

class TavPresetKeyNumberContainer : public TavPresetContainer {
public:
    const TavPresetGroupClass& groupClass() const override;

protected:
    TavPresetKeyNumberContainer() = default;
};
