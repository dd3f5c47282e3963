/*
 * Turns the pointer's height into a signed scroll rate and applies one step of it to the vertical
 * scroll bar.
 */
#include "ui/dock/TLAutoscroll.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

double TLAutoscroll::rateForPointer(double y, double visibleHeight)
{
    const double top = 0;
    const double bottom = top + visibleHeight;
    // For a visible height of 600 the zone is 100: y = 550 gives (550 - 500) / 100 = 0.5, and y =
    // 50 gives (50 - 100) / 100 = -0.5.
    const double zone = visibleHeight / 6;
    // A view without height has no zone, and the divisions below would divide by zero.
    if (zone <= 0) return 0;
    if (y >= bottom - zone) return (y - (bottom - zone)) / zone;
    if (y <= top + zone) return (y - (top + zone)) / zone;
    return 0;
}

void TLAutoscroll::scrollStep(QAbstractScrollArea& view, double rate)
{
    QScrollBar& bar = *view.verticalScrollBar();
    const double origin = bar.value() + kStep * rate;
    bar.setValue(int(std::lround(std::clamp<double>(origin, bar.minimum(), bar.maximum()))));
}
