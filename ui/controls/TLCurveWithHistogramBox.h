#pragma once
// The plot of the curves window: the histogram picture of the shown channel lying exactly under
// the plot of a curve editor bound by the box's property name to a multi-curve object. Choosing a
// channel shows its picture and makes its curve the edited one.

#include "ui/controls/TLControlBox.h"
#include "util/TavBitmapImage.h"

#include <QList>

class TLBackgroundColorView;
class TLCurveEditorView;
class TLStretchedImageView;

class TLCurveWithHistogramBox : public TLControlBox {
public:
    static constexpr double kBoxHeight = 130;

    TLCurveWithHistogramBox(const QRect& frame, QWidget* parent);

    // Insets the histogram and the editor's plot from the box's edges alike.
    void setMargin(double margin);
    double margin() const { return m_margin; }
    // One picture per channel, in channel order.
    void setHistogramImages(const QList<TavBitmapImage>& images) { m_histogramImages = images; }
    const QList<TavBitmapImage>& histogramImages() const { return m_histogramImages; }
    // Channel c counted from 1: curve c - 1 and picture c - 1, both of which must exist.
    void setActiveChannel(qint32 channel);

    TLStretchedImageView* histogramImageView() const { return m_histogramImageView; }
    TLCurveEditorView* curveEditorView() const { return m_curveEditorView; }

private:
    void commonInit();

    TLBackgroundColorView* m_background = nullptr;
    TLStretchedImageView* m_histogramImageView = nullptr;
    TLCurveEditorView* m_curveEditorView = nullptr;
    QList<TavBitmapImage> m_histogramImages;
    double m_margin = 0;
};
