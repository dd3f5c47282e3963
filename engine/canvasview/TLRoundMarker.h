#pragma once
// A small round marker: an orange ring 5 points wide around a white disc, filling the view. The
// frame items of the animation editor show it.

#include <QWidget>

class TLRoundMarker : public QWidget {
public:
    static constexpr double kRingWidth = 5;

    explicit TLRoundMarker(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
