#pragma once
// A count in an orange capsule (an animation frame's duration in frames). Counts below 2 hide the
// badge. The view itself is clear: only the capsule and the text show.

#include "platform/TavGeometry.h"

#include <QColor>
#include <QWidget>

class TLNumberBadgeView : public QWidget {
public:
    explicit TLNumberBadgeView(QWidget* parent = nullptr);

    quint64 value() const { return m_value; }
    // Keeps the value and shows the badge from 2 on.
    void setValue(quint64 value);
    // The font is the widget's own (setFont), "KohinoorDevanagari-Light" 10 to begin with.
    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color);

    QString text() const;
    // The capsule of the value's text in the view, bottom-left.
    TavRect capsuleFrame() const;
    // The capsule of a text of the size in a view of the size, bottom-left: as high as the text
    // rounded up to even, as much wider as the text is wider than half its height (a circle
    // for a narrower text), centred across and one point below the middle.
    static TavRect capsuleFrameForTextSizeInViewSize(const QSizeF& textSize, const QSizeF& viewSize);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF textSize() const;

    quint64 m_value = 0;
    QColor m_textColor = Qt::white;
};
