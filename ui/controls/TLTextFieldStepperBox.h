#pragma once
// A caption that drags the value, a numeric field and a stepper beside it, all three showing one
// property. The caption's width can be changed, and the field and stepper follow it.

#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLTextFieldBoxMarker.h"

class TLStepper;
class TLTextField;

class TLTextFieldStepperBox : public TLControlBox, public TLTextFieldBoxMarker {
public:
    static constexpr double kBoxHeight = 30;

    explicit TLTextFieldStepperBox(const QRect& frame, QWidget* parent = nullptr);

    qint32 maxTextfieldSize() const { return 200; }
    qint32 labelWidth() const { return m_labelWidth; }
    // Keeps the width and lays the caption, the field and the stepper out again.
    void setLabelWidth(qint32 width);
    void updateControlsFrameWithLabelWidth(qint32 width);
    TLTextField* textField() const { return m_textField; }
    TLStepper* stepper() const { return m_stepper; }

private:
    void commonInit();
    // The field at x with the width, the stepper 2 points right of it.
    void placeFieldAndStepper(int x, int fieldWidth);

    qint32 m_labelWidth = 0;
    TLTextField* m_textField = nullptr;
    TLStepper* m_stepper = nullptr;
};
