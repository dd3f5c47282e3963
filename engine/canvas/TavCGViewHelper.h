#pragma once
// A helper drawn as an outline or a shade: a transparent widget as large as the display view,
// painted with QPainter in view space (origin bottom-left, y up; the painter is flipped so that
// view-space points are drawn unchanged). A redraw repaints the whole widget or the part the
// helper names; a helper that asks for delayed redraws vanishes at the first change of the canvas
// transform and comes back once, 0.1 s after the last.

#include "engine/canvas/TavHelper.h"
#include "platform/TavGeometry.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QPainter;
class TavCGViewHelper;
class TavTimer;

// The drawing widget of an outline helper; it refers back to its helper weakly.
class TavCGViewHelperView : public QWidget {
public:
    explicit TavCGViewHelperView(std::weak_ptr<TavCGViewHelper> drawDelegate);

    // The next paint erases the widget instead of drawing the helper.
    bool clearRect() const { return m_clearRect; }
    void setClearRect(bool clear) { m_clearRect = clear; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_clearRect = false;
    std::weak_ptr<TavCGViewHelper> m_drawDelegate;
};

class TavCGViewHelper : public TavHelper {
public:
    static constexpr double kRedrawDelay = 0.1;

    ~TavCGViewHelper() override;

    void show() override;
    void hide() override;
    void cleanup() override;
    // Follows the display view's size, then redraws (delayed when the helper asks for it).
    void updateLocations() override;
    // Requests a paint of the dirty part (all of it when the helper names none); a pending
    // delayed redraw is dropped.
    void redraw();
    // Erases the widget at the next paint.
    void clear();
    // Erases at once when no delayed redraw is pending, and redraws 0.1 s after the last call.
    void redrawDelayed();
    void updateCGViewFrame();
    virtual bool useDelayedRedraw() const { return false; }
    // The view-space part the next redraw must refresh; none for the whole widget.
    virtual std::optional<TavRect> dirtyRect() const { return std::nullopt; }
    // Draws the helper in view space; rect is the view-space part being painted.
    virtual void drawHelperWithRect(const TavRect& rect, QPainter& painter) = 0;

    QWidget* cgView() const { return m_cgView; }
    bool isShown() const { return m_cgView && m_cgView->parentWidget(); }
    bool hasPendingRedraw() const;

protected:
    TavCGViewHelper();
    void init() override;

private:
    QPointer<TavCGViewHelperView> m_cgView;
    std::unique_ptr<TavTimer> m_redrawTimer;
};
