#pragma once
// A control that picks a point of the unit square with the pointer: a background picture supplied
// by its owner over a plain colour, and a round marker at the current value. It reports the start,
// every change and the end of a drag to its delegate, and knows nothing of what the two axes mean.
// It takes no keys.
//
// Values and the active rectangle are counted the bottom-left way (y 0 is the bottom edge of the
// active rectangle, 1 its top edge); widget points are Qt's, from the top left, and are converted
// here. The active rectangle is the widget inset by the background margin on all four sides.
// Main thread only.

#include "platform/TavGeometry.h"

#include <QWidget>

class TLAreaSlider;
class TLBackgroundColorView;
class TLFirstMouseImageView;
class TavBitmapImage;

class TLAreaSliderDelegate {
public:
    virtual ~TLAreaSliderDelegate() = default;
    virtual void sliderDraggingStarted(TLAreaSlider& slider) = 0;
    virtual void sliderDraggingEnded(TLAreaSlider& slider) = 0;
    virtual void sliderValueChanged(TLAreaSlider& slider) = 0;
};

class TLAreaSlider : public QWidget {
public:
    // Where the marker follows the value.
    enum Directions { BothAxes = 0, VerticalOnly = 1, HorizontalOnly = 2 };
    static constexpr double kMarkerSize = 16;

    explicit TLAreaSlider(QWidget* parent = nullptr);

    void setBackgroundImage(const TavBitmapImage& image);
    void setBackgroundColor(const QColor& color);
    double backgroundMargin() const { return m_backgroundMargin; }
    // Lays the background out at once.
    void setBackgroundMargin(double margin);
    int directions() const { return m_directions; }
    // Places the marker at once.
    void setDirections(int directions);

    TavPoint value() const { return m_value; }
    // Stored as given (no clamping), the marker placed; the delegate hears nothing.
    void setValue(const TavPoint& value);
    // The value under a widget point, each coordinate clamped into 0...1; 0 on an axis of no extent.
    TavPoint pointToValue(const QPointF& widgetPoint) const;

    TLAreaSliderDelegate* delegate() const { return m_delegate; }
    void setDelegate(TLAreaSliderDelegate* delegate) { m_delegate = delegate; }
    bool isDragging() const { return m_dragging; }

    TLFirstMouseImageView* handle() const { return m_handle; }
    TLFirstMouseImageView* backgroundImageView() const { return m_backgroundImageView; }
    TLBackgroundColorView* bottomView() const { return m_bottomView; }
    // The white ring inside a black edge, 16 x 16 points at the screen's scale.
    static TavBitmapImage defaultMarkerImage();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void layoutBackground();
    void layoutHandles();
    void applyEvent(const QPointF& widgetPoint);
    // The bottom view's frame, bottom-left.
    TavRect activeRect() const;

    TLFirstMouseImageView* m_handle = nullptr;
    TLFirstMouseImageView* m_backgroundImageView = nullptr;
    TLBackgroundColorView* m_bottomView = nullptr;
    bool m_dragging = false;
    double m_backgroundMargin = 0;
    int m_directions = BothAxes;
    TLAreaSliderDelegate* m_delegate = nullptr;
    TavPoint m_value;
};
