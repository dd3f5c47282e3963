#pragma once
// The button of a colour slot: a click opens the colour editor, modally at the button when it is
// a modal editor's button, else the application's shared editor.

#include "ui/presets/TLPropertyObjectButton.h"

class TLColorButton : public TLPropertyObjectButton {
public:
    explicit TLColorButton(QWidget* parent = nullptr) : TLPropertyObjectButton(parent) {}
    bool modalEditor() const { return m_modalEditor; }
    void setModalEditor(bool modal) { m_modalEditor = modal; }

private:
    bool m_modalEditor = false;
};
