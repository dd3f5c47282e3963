#pragma once
// The button of a gradient slot: a click opens the gradient editor, modally next to the button
// when it is a modal editor's button, else the application's shared editor.

#include "ui/controls/TLModalEditorButton.h"

class TLGradientButton : public TLModalEditorButton {
public:
    explicit TLGradientButton(QWidget* parent = nullptr) : TLModalEditorButton(parent) {}
};
