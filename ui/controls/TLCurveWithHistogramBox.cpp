/*
 * Stacks a dark background, a histogram picture and a curve editor in one control box. commonInit
 * creates them in that order, so the editor lies over the picture, and the box's property name
 * goes on to the editor alone. setMargin lays out the upper two, and setActiveChannel switches
 * both together.
 */
#include "ui/controls/TLCurveWithHistogramBox.h"

#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLCurveEditorView.h"
#include "ui/controls/TLStretchedImageView.h"
#include "util/TavColorAdditions.h"

namespace {

const bool kTLCurveWithHistogramBoxRegistered = TLViewRegistry::registerClass<TLCurveWithHistogramBox>(QStringLiteral("TLCurveWithHistogramBox"));

}  // namespace

TLCurveWithHistogramBox::TLCurveWithHistogramBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent)
{
    commonInit();
}

void TLCurveWithHistogramBox::commonInit()
{
    m_background = new TLBackgroundColorView(this);
    m_background->setBackgroundColor(color::qColor(TavColor::grey(0.15, 1)));
    place(m_background, {0, 0, double(boxWidth()), double(height())}, Sizing::WidthSizable);
    m_histogramImageView = new TLStretchedImageView(this);
    m_curveEditorView = new TLCurveEditorView(this);
    // Places the picture and the editor for the first time, so both must exist by now.
    setMargin(0);
    forwardPropertyNameTo(m_curveEditorView);
}

void TLCurveWithHistogramBox::setMargin(double margin)
{
    m_margin = margin;
    const TavRect bounds(0, 0, boxWidth(), height());
    place(m_curveEditorView, bounds, Sizing::WidthSizable);
    m_curveEditorView->setMargin(margin);
    place(m_histogramImageView, bounds.insetBy(margin, margin), Sizing::WidthSizable);
    m_curveEditorView->update();
}

void TLCurveWithHistogramBox::setActiveChannel(qint32 channel)
{
    m_curveEditorView->setActiveCurveIndex(channel - 1);
    // value() yields a default image for an index outside the list, for instance before pictures
    // are set.
    m_histogramImageView->setImage(m_histogramImages.value(channel - 1));
}
