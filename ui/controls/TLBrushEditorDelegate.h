#pragma once
// What the brush editor tells the control that opened it: it now edits another brush object (the
// user picked one in the library strip: the control stores it in its slot), or a property of the
// edited brush changed (the control redraws). The editor lives above the controls; the brush
// button answers.

#include <memory>

class TavBrushPresetItem;

class TLBrushEditorDelegate {
public:
    virtual ~TLBrushEditorDelegate() = default;
    virtual void brushObjectChanged(const std::shared_ptr<TavBrushPresetItem>& brush) = 0;
    virtual void brushPropertyChanged(const std::shared_ptr<TavBrushPresetItem>& brush) = 0;
};
