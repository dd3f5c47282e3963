#pragma once
// A caption and a check box over the rest of the row; the caption's width can be changed.

#include "ui/controls/TLControlBox.h"

class TLCheckBox;

class TLCheckBoxBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLCheckBoxBox(const QRect& frame, QWidget* parent = nullptr);

    qint32 labelWidth() const { return m_labelWidth; }
    // Keeps the width and lays the caption and the check box out again.
    void setLabelWidth(qint32 width);
    void updateControlsFrameWithLabelWidth(qint32 width);
    TLCheckBox* checkbox() const { return m_checkbox; }

private:
    void commonInit();

    qint32 m_labelWidth = 0;
    TLCheckBox* m_checkbox = nullptr;
};
