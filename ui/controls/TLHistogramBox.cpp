/*
 * Stacks a dark ground, a stretched picture and two marker lines into one row. The lines are
 * children of the picture, so they share its coordinates, and every resize of the box fits them to
 * it again.
 */
#include "ui/controls/TLHistogramBox.h"

#include "ui/controls/TLDarkGrayView.h"
#include "ui/controls/TLStretchedImageView.h"
#include "ui/controls/TLVerticalLineControl.h"

namespace {

const bool kTLHistogramBoxRegistered = TLViewRegistry::registerClass<TLHistogramBox>(QStringLiteral("TLHistogramBox"));

}  // namespace

TLHistogramBox::TLHistogramBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLHistogramBox::commonInit()
{
    // A box 300 points wide gives a picture that starts at 20 and is 260 wide.
    const TavRect histogramFrame(kSideMargin, 0, boxWidth() - 2 * kSideMargin, height());
    m_background = new TLDarkGrayView(this);
    place(m_background, histogramFrame, Sizing::WidthSizable);
    m_histogramImageView = new TLStretchedImageView(this);
    place(m_histogramImageView, histogramFrame, Sizing::WidthSizable);
    m_verticalLine1Control = new TLVerticalLineControl(m_histogramImageView);
    m_verticalLine2Control = new TLVerticalLineControl(m_histogramImageView);
    coverHistogramWithLines();
    forwardPropertyNameTo(m_verticalLine1Control);
}

void TLHistogramBox::coverHistogramWithLines()
{
    // The picture's rect() starts at 0,0, as its children need; its geometry() would shift the
    // lines by the side margin.
    for (auto* line : {m_verticalLine1Control, m_verticalLine2Control}) line->setGeometry(m_histogramImageView->rect());
}

void TLHistogramBox::resizeEvent(QResizeEvent* event)
{
    // The base handler goes first, so the lines are fitted to the bounds it leaves the picture
    // with.
    TLControlBox::resizeEvent(event);
    coverHistogramWithLines();
}

void TLHistogramBox::setHistogramImage(const TavBitmapImage& image) { m_histogramImageView->setImage(image); }

void TLHistogramBox::setProperty2Name(const QString& name) { m_verticalLine2Control->setPropertyName(name); }
