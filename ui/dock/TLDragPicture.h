#pragma once
// The picture that follows the pointer during an in-window drag: a view laid over the drag's main
// view, drawn at an alpha and never in the way of the mouse. The picture owns the view; the main
// view only shows it while the drag runs. Main thread only.

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <memory>

class TLDragPicture {
public:
    explicit TLDragPicture(std::unique_ptr<QWidget> view);
    ~TLDragPicture();
    TLDragPicture(const TLDragPicture&) = delete;
    TLDragPicture& operator=(const TLDragPicture&) = delete;

    QWidget* view() const { return m_view; }
    // 1 is opaque.
    void setAlphaValue(double alpha);
    double alphaValue() const { return m_alpha; }
    // In the coordinates of the view that shows it.
    QRect frame() const { return m_view ? m_view->geometry() : QRect(); }
    void setFrame(const QRect& frame);
    void setFrameOrigin(const QPoint& origin);
    // Shows the picture above everything else in the view.
    void addToView(QWidget* view);
    void removeFromSuperview();

private:
    QPointer<QWidget> m_view;
    double m_alpha = 1.0;
};
