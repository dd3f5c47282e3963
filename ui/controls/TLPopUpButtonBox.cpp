/*
 * Lays out a caption and a small pop-up in one row, first with a capped pop-up width and, once a
 * label width is set, without the cap.
 */
#include "ui/controls/TLPopUpButtonBox.h"

#include "ui/controls/TLLabel.h"
#include "ui/controls/TLPopUpButton2.h"

#include <algorithm>

namespace {
// The constant exists for its initialiser, which registers the class by name.
const bool kTLPopUpButtonBoxRegistered = TLViewRegistry::registerClass<TLPopUpButtonBox>(QStringLiteral("TLPopUpButtonBox"));
}  // namespace

TLPopUpButtonBox::TLPopUpButtonBox(const QRect& frame, QWidget* parent) : TLPopUpButtonBox(frame, parent, 200) {}

TLPopUpButtonBox::TLPopUpButtonBox(const QRect& frame, QWidget* parent, qint32 maxButtonSize)
    : TLControlBox(frame, kBoxHeight, parent), m_maxButtonSize(maxButtonSize)
{
    commonInit();
}

void TLPopUpButtonBox::commonInit()
{
    addCaption<TLLabel>(100);
    const int W = boxWidth();
    m_popupButton = new TLPopUpButton2(this, TLControlSize::Small);
    // Below a width of 300 the pop-up starts 10 further left, but its width is still reckoned from
    // 115.
    place(m_popupButton, {double(W < 300 ? 105 : 115), double(centred(22)), double(std::min(W - 115 - gap(), m_maxButtonSize)), 22});
    forwardPropertyNameTo(m_popupButton);
}

void TLPopUpButtonBox::setLabelWidth(qint32 width)
{
    m_labelWidth = width;
    updateControlsFrameWithLabelWidth(width);
}

// The cap of the first layout no longer holds.
void TLPopUpButtonBox::updateControlsFrameWithLabelWidth(qint32 width)
{
    setCaptionWidth(width);
    // The gap cancels out: the pop-up ends 15 short of the box's right edge for any label width.
    place(m_popupButton, {double(width + gap()), double(centred(22)), double(boxWidth() - width - 15 - gap()), 22});
}
