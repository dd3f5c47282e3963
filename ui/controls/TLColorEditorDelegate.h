#pragma once
// What the colour editor tells the control that opened it: it now edits another colour object
// (the user picked a swatch: the control stores it in its slot), or the edited colour itself
// changed (the control redraws). The editor lives above the controls; the colour button answers.

#include <memory>

class TavColorPresetItem;

class TLColorEditorDelegate {
public:
    virtual ~TLColorEditorDelegate() = default;
    virtual void colorObjectChanged(const std::shared_ptr<TavColorPresetItem>& color) = 0;
    virtual void colorPropertyChanged(const std::shared_ptr<TavColorPresetItem>& color) = 0;
};
