#pragma once
// A helper shown as one small widget over the canvas (the handles). The widget is a child of the
// canvas's display view, transparent for the mouse; its frame is kept in view space (points,
// origin bottom-left, y up) and placed in the display view by flipping it. The helper draws the
// widget's content itself, at the helper's opacity: a handle made transparent stays where it is
// and is still found by the tool, which hit-tests locations.

#include "engine/canvas/TavHelper.h"
#include "platform/TavGeometry.h"

#include <QPointer>
#include <QWidget>

class QPainter;
class TavViewHelper;

// The widget of a view helper; it refers back to its helper weakly and paints what the helper
// draws into it.
class TavViewHelperView : public QWidget {
public:
    explicit TavViewHelperView(std::weak_ptr<TavViewHelper> helper);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::weak_ptr<TavViewHelper> m_helper;
};

class TavViewHelper : public TavHelper {
public:
    ~TavViewHelper() override;

    void show() override;
    void hide() override;
    void cleanup() override;
    // Schedules draw on the next turn of the event loop.
    void updateLocations() override;
    void drawDelayed();
    void alphaShow() { setAlpha(1); }
    void alphaHide() { setAlpha(0); }
    float alpha() const { return m_alpha; }

    // The widget's frame in view space; the zero rectangle when the helper has no widget.
    TavRect frame() const;
    void setFrame(const TavRect& frame);
    // The point of the widget (its own coordinates) that marks the helper's location.
    const TavPoint& hotspot() const { return m_hotspot; }
    void setHotspot(const TavPoint& hotspot) { m_hotspot = hotspot; }
    // The widget while it exists (it goes with the display view it was shown in).
    QWidget* view() const { return m_view; }
    bool isShown() const { return m_view && m_view->parentWidget(); }
    // Paints the widget's content in its own coordinates, at the helper's opacity.
    virtual void drawInView(QPainter&) const {}

protected:
    TavViewHelper() = default;
    void init() override;

private:
    void setAlpha(float alpha);
    // Puts the widget where the view-space frame says inside its display view.
    void placeView();
    void deleteView();

    QPointer<TavViewHelperView> m_view;
    TavRect m_frame;
    TavPoint m_hotspot;
    float m_alpha = 1;
};
