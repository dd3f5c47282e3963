#pragma once
// The background tile of a tool button: a rounded rectangle of one colour that the mouse passes
// through.

#include "ui/controls/TLDisabledView.h"

#include <QColor>

class TLToolTileView : public TLDisabledView {
public:
    static constexpr double kCornerRadius = 3;

    using TLDisabledView::TLDisabledView;

    const QColor& color() const { return m_color; }
    void setColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
};
