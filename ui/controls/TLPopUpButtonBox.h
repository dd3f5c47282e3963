#pragma once
// A caption and a pop-up, capped at maxButtonSize when built. The caption's width can be changed;
// the pop-up then takes all the rest of the row.

#include "ui/controls/TLControlBox.h"

class TLPopUpButton2;

class TLPopUpButtonBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLPopUpButtonBox(const QRect& frame, QWidget* parent = nullptr);

    qint32 maxButtonSize() const { return m_maxButtonSize; }
    qint32 labelWidth() const { return m_labelWidth; }
    // Keeps the width and lays the caption and the pop-up out again.
    void setLabelWidth(qint32 width);
    void updateControlsFrameWithLabelWidth(qint32 width);
    TLPopUpButton2* popupButton() const { return m_popupButton; }

protected:
    // For a box with another cap.
    TLPopUpButtonBox(const QRect& frame, QWidget* parent, qint32 maxButtonSize);

private:
    void commonInit();

    qint32 m_maxButtonSize;
    qint32 m_labelWidth = 0;
    TLPopUpButton2* m_popupButton = nullptr;
};
