#pragma once
// The dot on the middle of the text box's top edge (view space grows upwards) that moves the box.
// Only its half outside the box answers, so that a press just inside the edge reaches the text.

#include "engine/canvas/TavDotHelper.h"

class TavDotTextMoveHelper : public TavDotHelper {
public:
    static constexpr float kTouchRadius = 16;

    static std::shared_ptr<TavDotTextMoveHelper> create()
    {
        auto helper = initialized(std::shared_ptr<TavDotTextMoveHelper>(new TavDotTextMoveHelper()));
        helper->setTouchRadius(kTouchRadius);
        return helper;
    }
    bool isTouchedAtScreenLocation(const TavPoint& location) const override
    {
        return location.y >= locationInViewSpace().y && isWithinTouchRadius(location);
    }

private:
    TavDotTextMoveHelper() : TavDotHelper(helperImageNamed(QStringLiteral("HelperTextMoveDot"))) {}
};
