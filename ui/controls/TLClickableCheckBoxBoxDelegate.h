#pragma once
// Told when a check-box row is clicked outside its check box.

class TLClickableCheckBoxBox;

class TLClickableCheckBoxBoxDelegate {
public:
    virtual ~TLClickableCheckBoxBoxDelegate() = default;
    virtual void boxClicked(TLClickableCheckBoxBox* box) = 0;
};
