#pragma once
// The in-window drag of the preset windows, the preset panels and the layers list: one recogniser
// watching the primary mouse button inside a view and everything in it. A press is a click until
// the pointer has moved the platform's start distance with the button down; then the delegate is
// asked whether a drag begins (locations answer the press point while it decides). A drag reports
// Began, Changed for every movement of the pointer, and Ended on the release or Cancelled on
// Escape. Presses and the movements before a drag reach the views as usual (a click stays a
// click); once a drag runs, its movements, its release and Escape belong to the recogniser.
//
// The recogniser watches the application's events, filtered to its view's widgets, so that views
// added to the view later are covered too. Main thread only.

#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QWidget>

class QMouseEvent;
class TLPanGestureRecognizer;

class TLPanGestureRecognizerDelegate {
public:
    virtual ~TLPanGestureRecognizerDelegate() = default;
    // False leaves the press a click: nothing more is reported until the next press.
    virtual bool gestureRecognizerShouldBegin(TLPanGestureRecognizer& recognizer) = 0;
    virtual void handlePanGesture(TLPanGestureRecognizer& recognizer) = 0;
};

class TLPanGestureRecognizer : public QObject {
public:
    enum State { kPossible, kBegan, kChanged, kEnded, kCancelled, kFailed };

    // The delegate outlives the recogniser.
    explicit TLPanGestureRecognizer(TLPanGestureRecognizerDelegate& delegate);
    ~TLPanGestureRecognizer() override;

    // Starts watching the view and its descendants.
    void addToView(QWidget* view);
    QWidget* view() const { return m_view; }
    State state() const { return m_state; }
    // The pointer in the view's coordinates (any widget of the application).
    QPointF locationInView(const QWidget* view) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isInView(const QObject* object) const;
    // The event's pointer in the view's coordinates.
    QPointF locationOfEvent(const QObject* receiver, const QMouseEvent& event) const;
    bool mousePressed(const QPointF& location);
    bool mouseMoved(const QPointF& location);
    bool mouseReleased();
    bool escapePressed();
    void report(State state);
    void reset();

    TLPanGestureRecognizerDelegate& m_delegate;
    QPointer<QWidget> m_view;
    State m_state = kPossible;
    // A press of the primary button inside the view is being followed.
    bool m_tracking = false;
    bool m_dragging = false;
    QPointF m_pressLocation;
    // The pointer, in the view's coordinates.
    QPointF m_location;
};
