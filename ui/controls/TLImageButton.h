#pragma once
// The button of an image slot: a click opens the image editor, modally next to the button when it
// is a modal editor's button, else the application's shared editor.

#include "ui/controls/TLModalEditorButton.h"

class TLImageButton : public TLModalEditorButton {
public:
    explicit TLImageButton(QWidget* parent = nullptr) : TLModalEditorButton(parent) {}
    // Handed to the image editor the button opens in modal mode.
    bool invert() const { return m_invert; }
    void setInvert(bool invert) { m_invert = invert; }

private:
    bool m_invert = false;
};
