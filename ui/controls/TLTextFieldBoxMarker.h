#pragma once
// Adopted by the boxes that hold a text field with its label (and slider or stepper): Tab
// navigation from a field directly inside such a box searches the fields of the neighbouring
// boxes, three levels up, instead of the field's own siblings.

class TLTextFieldBoxMarker {
public:
    virtual ~TLTextFieldBoxMarker() = default;
};
