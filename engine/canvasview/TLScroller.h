#pragma once
// The themed scroll bar of ordinary scroll views: a track in the theme's darker grey and a knob in
// its dark grey, a rounded bar inset 3 points from the track's sides, without arrow buttons.

#include <QScrollBar>

class TLScroller : public QScrollBar {
public:
    static constexpr int kKnobInset = 3;

    explicit TLScroller(Qt::Orientation orientation, QWidget* parent = nullptr);

    // The style of a scroller this thick across its track.
    static QString styleSheetForThickness(int thickness);

protected:
    void resizeEvent(QResizeEvent* event) override;
};
