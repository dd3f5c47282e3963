#pragma once
// The button of a slot holding any other preset item.

#include "ui/controls/TLPropertyObjectButton.h"

class TLGenericPresetButton : public TLPropertyObjectButton {
public:
    explicit TLGenericPresetButton(QWidget* parent = nullptr) : TLPropertyObjectButton(parent) {}
};
