#pragma once
// What the image and pattern editors tell the control that opened them: they now edit another
// image item (the user picked one in the library strip: the control stores it in its slot). The
// editors live above the controls; the image and pattern buttons answer.

#include <memory>

class TavImagePresetItem;

class TLImageEditorDelegate {
public:
    virtual ~TLImageEditorDelegate() = default;
    virtual void imageObjectChanged(const std::shared_ptr<TavImagePresetItem>& image) = 0;
};
