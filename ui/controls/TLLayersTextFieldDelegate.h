#pragma once
// Told when the in-place rename of a layer or favourite ends.

class TLLayersTextField;

class TLLayersTextFieldDelegate {
public:
    virtual ~TLLayersTextFieldDelegate() = default;
    virtual void textDidEndEditing(TLLayersTextField* textField) = 0;
};
