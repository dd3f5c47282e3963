#pragma once
// The button of a image slot: a click opens the image editor, modally at the button when it is
// a modal editor's button, else the application's shared editor.

#include "ui/presets/TLPropertyObjectButton.h"

class TLImageButton : public TLPropertyObjectButton {
public:
    explicit TLImageButton(QWidget* parent = nullptr) : TLPropertyObjectButton(parent) {}
    bool modalEditor() const { return m_modalEditor; }
    void setModalEditor(bool modal) { m_modalEditor = modal; }
    // Handed to the image editor the button opens in modal mode.
    bool invert() const { return m_invert; }
    void setInvert(bool invert) { m_invert = invert; }

private:
    bool m_modalEditor = false;
    bool m_invert = false;
};
