#pragma once
// How an in-window drag scrolls a view whose top or bottom edge the pointer nears: the rate grows
// from 0 at the inner edge of a zone of a sixth of the visible height to 1 at the view's edge (-1
// at the top) and keeps growing beyond it; each display refresh moves the view by 10 points times
// the rate, never before the top nor past the last origin that still fills the view.

class QAbstractScrollArea;

namespace TLAutoscroll {
// Points per display refresh at rate 1.
constexpr double kStep = 10;

// y: the pointer in the visible area's coordinates (0 at its top).
double rateForPointer(double y, double visibleHeight);
void scrollStep(QAbstractScrollArea& view, double rate);
}  // namespace TLAutoscroll
