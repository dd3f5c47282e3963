#pragma once
// The button of a colour slot: a click opens the colour editor, modally next to the button when
// it is a modal editor's button, else the application's shared editor.

#include "ui/controls/TLModalEditorButton.h"

class TLColorButton : public TLModalEditorButton {
public:
    explicit TLColorButton(QWidget* parent = nullptr) : TLModalEditorButton(parent) {}
};
