/*
 * Styles a scroll bar through a style sheet whose knob size and corner radius depend on the bar's
 * thickness, so the sheet is built again when a resize changes that thickness.
 */
#include "engine/canvasview/TLScroller.h"

#include "util/TavColorAdditions.h"

#include <algorithm>

namespace {

QString cssColor(const TavColor& color) { return color::qColor(color).name(QColor::HexRgb); }

}  // namespace

TLScroller::TLScroller(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    // The size is the one before any layout; resizeEvent adapts the style later.
    setStyleSheet(styleSheetForThickness(orientation == Qt::Vertical ? width() : height()));
}

QString TLScroller::styleSheetForThickness(int thickness)
{
    // A bar 15 thick gets a knob of 15 - 6 = 9 with a corner radius of 4. Below 6 the knob is 0,
    // not negative.
    const int knob = std::max(0, thickness - 2 * kKnobInset);
    return QStringLiteral("QScrollBar { background: %1; border: none; }"
                          "QScrollBar::handle { background: %2; border-radius: %3px; min-width: %4px; min-height: %4px; }"
                          "QScrollBar::handle:vertical { margin: 0px %5px; }"
                          "QScrollBar::handle:horizontal { margin: %5px 0px; }"
                          "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }"
                          "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
        .arg(cssColor(color::tavloraDarkerGrayColor()), cssColor(color::tavloraDarkGrayColor()))
        .arg(knob / 2)
        .arg(knob)
        .arg(kKnobInset);
}

void TLScroller::resizeEvent(QResizeEvent* event)
{
    // The knob's corners stay round at any thickness.
    const QString style = styleSheetForThickness(orientation() == Qt::Vertical ? width() : height());
    // Setting a style sheet makes Qt style the widget anew, so a change of length alone skips it.
    if (style != styleSheet()) setStyleSheet(style);
    QScrollBar::resizeEvent(event);
}
