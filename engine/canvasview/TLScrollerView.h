#pragma once
// A thin overlay scroller laid over the canvas: a transparent view that draws only its knob (a
// 9 x 100 point picture), reports the knob's position as a value from 0 to 1, shows itself for two
// seconds whenever its value changes or the pointer comes over it, and then fades out. The canvas
// has no scroll view (the picture moves by the canvas transform), so the canvas dock maps the
// values onto the canvas position.
//
// The stored value runs from the left (horizontal) or from the bottom (vertical); a vertical
// scroller is set with a value taken from the top. Fading is an animation of an opacity effect;
// the fade-out waits on the application clock. A faded scroller lets the pointer through to the
// canvas below it. Main thread only.

#include <QPointer>
#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QPropertyAnimation;
class TavTimer;

class TLScrollerViewDelegate {
public:
    virtual ~TLScrollerViewDelegate() = default;
    // The user moved the knob.
    virtual void mouseDidMovedScroller() = 0;
    // The pointer came over the scroller.
    virtual void mouseDidEnteredScroller() = 0;
};

class TLScrollerView : public QWidget {
public:
    enum Orientation : int { kHorizontal = 0, kVertical = 1 };
    static constexpr double kKnobThickness = 9;
    static constexpr double kKnobLength = 100;
    static constexpr float kFadeInDuration = 0.1f;
    static constexpr float kFadeOutDuration = 0.4f;
    static constexpr double kVisibleDuration = 2.0;

    explicit TLScrollerView(QWidget* parent = nullptr);
    ~TLScrollerView() override;

    int scrollerOrientation() const { return m_scrollerOrientation; }
    // Stores it and loads the knob picture of the orientation ("ScrolBarH", "ScrolBarV").
    void setScrollerOrientation(int orientation);
    // A vertical scroller takes v from the top and stores 1 - v; the stored value is clamped to
    // [0, 1]. Then fades in and redraws.
    void setFloatValue(float value);
    // The stored value (for a vertical scroller measured from the bottom).
    float floatValue() const { return m_floatValue; }
    TLScrollerViewDelegate* delegate() const { return m_delegate.lock().get(); }
    void setDelegate(std::weak_ptr<TLScrollerViewDelegate> delegate) { m_delegate = std::move(delegate); }
    bool isDragging() const { return m_isDragging; }

    // The knob in the view's own coordinates (top-left origin): a value of 1 puts a vertical
    // knob at the top. Empty for an unknown orientation.
    QRectF rectFroKnob() const;

    // Hit test of the application's pointer handling: YES while the global point lies inside the
    // scroller or a knob drag goes on.
    bool mouseEntered(const QPointF& globalPosition) const;
    // A hover reported by the application while the picture is not fully visible: over the
    // scroller it shows at once and tells the delegate.
    void mouseMoved(const QPointF& globalPosition);

    void fadeIn();
    void fadeOut();
    void resetCursor();
    // The opacity the scroller shows or is fading towards.
    double alphaValue() const { return m_alphaTarget; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void drawKnob(QPainter& painter) const;
    // The knob jumps to the pointer (no grabbing offset).
    void trackKnob(const QPointF& position);
    void setAlphaTarget(double alpha);
    void animateAlphaTo(double alpha, float duration);

    bool m_isDragging = false;
    QImage m_scrollImage;
    int m_scrollerOrientation = kVertical;
    float m_floatValue = 0;
    std::weak_ptr<TLScrollerViewDelegate> m_delegate;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QPointer<QPropertyAnimation> m_animation;
    std::unique_ptr<TavTimer> m_fadeOutTimer;
    double m_alphaTarget = 1;
};
