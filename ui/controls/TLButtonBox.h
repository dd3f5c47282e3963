#pragma once
// A button bound to a named action of the property set, without a caption.

#include "ui/controls/TLControlBox.h"

class TLActionButton;

class TLButtonBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLButtonBox(const QRect& frame, QWidget* parent = nullptr);

    // Kept by the button, which the action binding then connects.
    void setActionName(const QString& name);
    void setButtonLabelString(const QString& title);
    TLActionButton* button() const { return m_button; }

private:
    void commonInit();

    TLActionButton* m_button = nullptr;
};
