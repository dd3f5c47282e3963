#include "ui/controls/TLDisabledScrollView.h"

#include <QWheelEvent>

TLDisabledScrollView::TLDisabledScrollView(QWidget* parent) : QScrollArea(parent) { hideScrollers(); }

void TLDisabledScrollView::hideScrollers()
{
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Accepted without scrolling, so the event goes no further.
void TLDisabledScrollView::wheelEvent(QWheelEvent* event) { event->accept(); }
