/*
 * Places a draggable caption and a numeric field in one row, first from commonInit with a caption
 * 100 wide and again from updateControlsFrame once another width is set. Both take the field's
 * width from fieldWidthForLabelWidth, and their offsets have to agree.
 */
#include "ui/controls/TLTextFieldBox.h"

#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLTextField.h"

#include <algorithm>

namespace {
const bool kTLTextFieldBoxRegistered = TLViewRegistry::registerClass<TLTextFieldBox>(QStringLiteral("TLTextFieldBox"));
constexpr int kDefaultTextFieldBoxLabelWidth = 100;
}  // namespace

// The default cap of 200 limits the field to 194.
TLTextFieldBox::TLTextFieldBox(const QRect& frame, QWidget* parent) : TLTextFieldBox(frame, parent, 200) {}

TLTextFieldBox::TLTextFieldBox(const QRect& frame, QWidget* parent, qint32 maxTextfieldSize)
    : TLControlBox(frame, kBoxHeight, parent), m_maxTextfieldSize(maxTextfieldSize)
{
    commonInit();
}

void TLTextFieldBox::commonInit()
{
    m_dragLabel = addCaption<TLDragLabel>(kDefaultTextFieldBoxLabelWidth);
    m_textField = new TLTextField(this, TLControlSize::Small);
    m_textField->setAlignment(Qt::AlignLeft);
    // Boxes under 300 wide use a narrower gap after the caption, 8 in place of 18.
    const int x = boxWidth() < 300 ? 108 : 118;
    place(m_textField, {double(x), double(centred(18)), double(fieldWidthForLabelWidth(kDefaultTextFieldBoxLabelWidth)), 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_dragLabel, m_textField);
    forwardEnabledTo(m_dragLabel, m_textField);
}

int TLTextFieldBox::fieldWidthForLabelWidth(int labelWidth) const
{
    // A box 300 wide with a caption of 100 leaves 180 less the gap, below the default limit of
    // 194.
    return std::min(boxWidth() - labelWidth - 15 - gap() - 5, m_maxTextfieldSize - 6);
}

void TLTextFieldBox::setLabelWidth(qint32 width)
{
    m_labelWidth = width;
    updateControlsFrame();
}

void TLTextFieldBox::setDrawBackground(bool flag) { m_dragLabel->setDrawBg(flag); }

void TLTextFieldBox::updateControlsFrame()
{
    // A width of 0, the initial state, or a negative one falls back to 100, which gives the same x
    // of 108 or 118 as at construction.
    const int width = m_labelWidth > 0 ? m_labelWidth : kDefaultTextFieldBoxLabelWidth;
    setCaptionWidth(width);
    const int x = boxWidth() < 300 ? width + 8 : width + 18;
    place(m_textField, {double(x), double(centred(18)), double(fieldWidthForLabelWidth(width)), 18}, Sizing::WidthSizable);
}
