#pragma once
// A caption that drags the value and a numeric field, the model of the text-field boxes. The
// caption's width can be changed, and the field follows it; the field is capped at the box's
// maxTextfieldSize less 6.

#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLTextFieldBoxMarker.h"

class TLDragLabel;
class TLTextField;

class TLTextFieldBox : public TLControlBox, public TLTextFieldBoxMarker {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLTextFieldBox(const QRect& frame, QWidget* parent = nullptr);

    qint32 maxTextfieldSize() const { return m_maxTextfieldSize; }
    qint32 labelWidth() const { return m_labelWidth; }
    // Keeps the width and lays the caption and the field out again.
    void setLabelWidth(qint32 width);
    // Kept by the caption.
    void setDrawBackground(bool flag);
    void updateControlsFrame();
    TLTextField* textField() const { return m_textField; }

protected:
    // For a box with another field cap.
    TLTextFieldBox(const QRect& frame, QWidget* parent, qint32 maxTextfieldSize);

private:
    void commonInit();
    // The field's width for a caption of the width (100 when built).
    int fieldWidthForLabelWidth(int labelWidth) const;

    qint32 m_maxTextfieldSize;
    qint32 m_labelWidth = 0;
    TLDragLabel* m_dragLabel = nullptr;
    TLTextField* m_textField = nullptr;
};
