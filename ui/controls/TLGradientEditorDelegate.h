#pragma once
// What the gradient editor tells the control that opened it: it now edits another gradient object
// (the user picked one in the library: the control stores it in its slot), or the edited gradient
// changed enough to repaint a slider bar (the control redraws). The editor lives above the
// controls; the gradient button answers.

#include <memory>

class TavGradientPresetItem;

class TLGradientEditorDelegate {
public:
    virtual ~TLGradientEditorDelegate() = default;
    virtual void gradientObjectChanged(const std::shared_ptr<TavGradientPresetItem>& gradient) = 0;
    virtual void gradientPropertyChanged(const std::shared_ptr<TavGradientPresetItem>& gradient) = 0;
};
