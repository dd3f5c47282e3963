#pragma once
// The value buttons whose click opens their editor: modally next to the button, or the
// application's shared editor.

#include "ui/controls/TLPropertyObjectButton.h"

class TLModalEditorButton : public TLPropertyObjectButton {
public:
    bool modalEditor() const { return m_modalEditor; }
    void setModalEditor(bool modal) { m_modalEditor = modal; }

protected:
    using TLPropertyObjectButton::TLPropertyObjectButton;

private:
    bool m_modalEditor = false;
};
