#pragma once
// A rectangle outlined over the canvas (rectangular marquee, text box). Set in document space it
// follows the picture, drawn as the quad of its mapped corners on a rotated or mirrored canvas;
// set in view space it stays where it is on the screen. The one set last is drawn.

#include "engine/canvas/TavCGViewHelper.h"

#include <QPainterPath>

class TavRectangleHelper : public TavCGViewHelper {
public:
    static std::shared_ptr<TavRectangleHelper> create() { return initialized(std::shared_ptr<TavRectangleHelper>(new TavRectangleHelper())); }

    void setRectangleBounds(const TavRect& bounds);
    void setRectangleBoundsInScreenSpace(const TavRect& bounds);
    const TavRect& rectangleBounds() const { return m_rectangleBounds; }
    const TavRect& rectangleBoundsInScreenSpace() const { return m_rectangleBoundsInScreenSpace; }
    bool screenSpace() const { return m_screenSpace; }
    bool closeLine() const { return false; }

    // The closed quad in view space; empty for a rectangle without width or height.
    QPainterPath outlinePath() const;
    void drawHelperWithRect(const TavRect& rect, QPainter& painter) override;

private:
    TavRectangleHelper() = default;

    bool m_screenSpace = false;
    TavRect m_rectangleBounds;
    TavRect m_rectangleBoundsInScreenSpace;
};
