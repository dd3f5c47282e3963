#pragma once
// The slider's model and look: a position within a double range, and the painting of the knob
// (a light disc with a dark rim) and of the bar (light up to the knob and dark after it, filled
// from the centre when bi-directional, or a colour image in place of the bar).
//
// Geometry: the knob's centre travels the bar, so the bar runs from half a knob width inside the
// left edge to half a knob width inside the right edge, and the position maps linearly onto it.

#include "ui/controls/TLControlSize.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

class QPainter;

class TLSliderCell {
public:
    explicit TLSliderCell(TLControlSize size = TLControlSize::Regular) : m_controlSize(size) {}

    TLControlSize controlSize() const { return m_controlSize; }
    // Diameter of the light disc: 14 regular, 10 small.
    double knobDiameter() const;
    // Thickness of the bar: 3 regular, 2 small.
    double barThickness() const;

    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    void setMinValue(double value) { m_minValue = value; }
    void setMaxValue(double value) { m_maxValue = value; }
    // The position, shown clamped to the range.
    double doubleValue() const;
    void setDoubleValue(double value) { m_doubleValue = value; }
    // Where the knob stands in the range, 0 to 1 (0 for an empty range).
    double fillFraction() const;

    bool biDirectional() const { return m_biDirectional; }
    void setBiDirectional(bool flag) { m_biDirectional = flag; }
    const QImage& colorImage() const { return m_colorImage; }
    void setColorImage(const QImage& image) { m_colorImage = image; }

    // The geometry within the control's bounds.
    QRectF barRect(const QRectF& bounds) const;
    QRectF knobRect(const QRectF& bounds) const;
    // The position under a point of the control (clamped to the range).
    double valueAtPoint(const QPointF& point, const QRectF& bounds) const;

    // Knob and bar as the control draws them; the knob over the bar.
    void drawWithFrame(QPainter& painter, const QRectF& bounds) const;
    // The oval of the knob rectangle inset by the rim, in light grey, over a one-point dark rim.
    void drawKnob(QPainter& painter, const QRectF& knobRect) const;
    // The bar inside the bar rectangle at the vertical middle of a control of the given height.
    // On a screen of scale 1 the bar's top is rounded up to a whole point, so a thin bar is
    // sharp; on other scales it stays exact. The flipped flag is not used.
    void drawBarInside(QPainter& painter, const QRectF& barRect, bool flipped, double controlHeight, double backingScale) const;

private:
    TLControlSize m_controlSize;
    double m_minValue = 0;
    double m_maxValue = 1;
    double m_doubleValue = 0;
    bool m_biDirectional = false;
    QImage m_colorImage;
};
