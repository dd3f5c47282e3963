#pragma once
// The dark shade outside a clear rectangular hole (the crop tool): black at 50 % over the outer
// rectangle except the hole, filled by the even-odd rule; nothing is stroked. It vanishes while
// the canvas pans, zooms or rotates and comes back 0.1 s after the last change.

#include "engine/canvas/TavCGViewHelper.h"

#include <QPainterPath>

class TavFilledRectangleHelper : public TavCGViewHelper {
public:
    static std::shared_ptr<TavFilledRectangleHelper> create()
    {
        return initialized(std::shared_ptr<TavFilledRectangleHelper>(new TavFilledRectangleHelper()));
    }

    void setRectangleBounds(const TavRect& bounds);
    // The null rectangle for no hole.
    void setRectangleHole(const TavRect& hole);
    const TavRect& rectangleBounds() const { return m_rectangleBounds; }
    const TavRect& rectangleHole() const { return m_rectangleHole; }
    bool useDelayedRedraw() const override { return true; }
    bool closeLine() const { return false; }

    // The outer quad and the hole's quad as subpaths, even-odd filled, in view space; empty for
    // a null outer rectangle or one without width or height.
    QPainterPath shadePath() const;
    void drawHelperWithRect(const TavRect& rect, QPainter& painter) override;

private:
    TavFilledRectangleHelper() = default;

    TavRect m_rectangleBounds;
    TavRect m_rectangleHole = TavRect::null();
};
