/*
 * Keeps a slider's range and raw position and derives everything drawn from them. The setters
 * store what they are given; doubleValue clamps on reading, so limits and position may be set in
 * any order. fillFraction feeds both the knob rectangle and the bar's colours, which keeps the two
 * aligned. valueAtPoint is the inverse mapping and shares barRect with them, so a change to that
 * geometry moves painting and hit-testing together.
 */
#include "ui/controls/TLSliderCell.h"

#include "ui/controls/TLThemeDrawing.h"
#include "util/TavColorAdditions.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// The knob rectangle leaves a point round the light disc for its rim.
constexpr double kKnobRim = 1;

}  // namespace

double TLSliderCell::knobDiameter() const { return m_controlSize == TLControlSize::Regular ? 14 : 10; }

double TLSliderCell::barThickness() const { return m_controlSize == TLControlSize::Regular ? 3 : 2; }

double TLSliderCell::doubleValue() const
{
    // Written as a negated comparison so that NaN limits are caught too. It also keeps std::clamp
    // from being called with its limits reversed, which is undefined.
    if (!(m_maxValue > m_minValue)) return m_minValue;
    return std::clamp(m_doubleValue, m_minValue, m_maxValue);
}

double TLSliderCell::fillFraction() const
{
    // An empty range has no fraction: the bar then reads as at its start.
    if (!(m_maxValue > m_minValue)) return 0;
    return (doubleValue() - m_minValue) / (m_maxValue - m_minValue);
}

QRectF TLSliderCell::knobRect(const QRectF& bounds) const
{
    // The rim counts on both sides: 16 for a regular knob, 12 for a small one.
    const double side = knobDiameter() + 2 * kKnobRim;
    const QRectF bar = barRect(bounds);
    const double centreX = bar.x() + fillFraction() * bar.width();
    return {centreX - side / 2, bounds.center().y() - side / 2, side, side};
}

QRectF TLSliderCell::barRect(const QRectF& bounds) const
{
    const double half = (knobDiameter() + 2 * kKnobRim) / 2;
    // A small slider 120 wide gets a bar from 6 to 114, so the knob stays inside the bounds at
    // both ends. A widget narrower than the knob gets width 0, not a negative one.
    return {bounds.x() + half, bounds.y(), std::max(0.0, bounds.width() - 2 * half), bounds.height()};
}

double TLSliderCell::valueAtPoint(const QPointF& point, const QRectF& bounds) const
{
    const QRectF bar = barRect(bounds);
    // Guards the division below when there is no room for a bar.
    if (bar.width() <= 0) return m_minValue;
    // With that bar from 6 to 114, x = 60 gives 54 / 108 = 0.5, which is 5 in a range of 0 to 10.
    // Points outside the bar give the nearer limit.
    const double fraction = std::clamp((point.x() - bar.x()) / bar.width(), 0.0, 1.0);
    return m_minValue + fraction * (m_maxValue - m_minValue);
}

void TLSliderCell::drawWithFrame(QPainter& painter, const QRectF& bounds) const
{
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    drawBarInside(painter, barRect(bounds), false, bounds.height(), scale);
    drawKnob(painter, knobRect(bounds));
}

void TLSliderCell::drawKnob(QPainter& painter, const QRectF& knobRect) const
{
    // For the rectangle from knobRect this is 1, so the dark oval fills the rectangle and the
    // light one leaves a point of it showing.
    const double inset = std::floor((knobRect.width() - knobDiameter()) / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color::qColor(color::tavloraDarkestGrayColor()));
    painter.drawEllipse(knobRect.adjusted(inset - 1, inset - 1, 1 - inset, 1 - inset));
    painter.setBrush(color::qColor(color::tavloraLightGrayColor()));
    painter.drawEllipse(knobRect.adjusted(inset, inset, -inset, -inset));
    painter.restore();
}

void TLSliderCell::drawBarInside(QPainter& painter, const QRectF& barRect, bool flipped, double controlHeight, double backingScale) const
{
    (void)flipped;
    const double thickness = barThickness();
    double top = (controlHeight - thickness) / 2;
    // A regular bar in a control 30 high would start at 13.5 and is moved to 14.
    if (backingScale == 1) top = std::ceil(top);
    const double x = barRect.x();
    const double w = barRect.width();
    if (!m_colorImage.isNull()) {
        painter.drawImage(QRectF(x, top, w, thickness), m_colorImage);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = thickness / 2;
    const QColor light = color::qColor(color::tavloraLightGrayColor());
    const QColor dark = color::qColor(color::tavloraDarkGrayColor());
    const double f = fillFraction();
    if (!m_biDirectional) {
        // The two pieces meet under the knob's centre, where the knob, drawn afterwards, covers
        // their rounded inner ends.
        themedrawing::fillRoundedRect(painter, QRectF(x, top, f * w, thickness), radius, light);
        themedrawing::fillRoundedRect(painter, QRectF(x + f * w, top, w - f * w, thickness), radius, dark);
    } else {
        // Dark from each end up to the centre or the knob, whichever is further out, and light
        // between the centre and the knob.
        const float low = std::min(float(f), 0.5f);
        const float high = std::max(float(f), 0.5f);
        themedrawing::fillRoundedRect(painter, QRectF(x, top, low * w, thickness), radius, dark);
        // At f = 0.25 the bar is dark to 0.25, light to 0.5 and dark beyond; at f = 0.75 it is
        // dark to 0.5, light to 0.75 and dark beyond. At exactly 0.5 neither light piece is drawn.
        if (f < 0.5) painter.fillRect(QRectF(x + f * w, top, (0.5 - f) * w, thickness), light);
        themedrawing::fillRoundedRect(painter, QRectF(x + high * w, top, float(w) - high * float(w), thickness), radius, dark);
        if (f > 0.5) painter.fillRect(QRectF(x + 0.5 * w, top, (f - 0.5) * w, thickness), light);
    }
    painter.restore();
}
