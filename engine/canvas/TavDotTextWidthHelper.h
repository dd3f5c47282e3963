#pragma once
// The dot on the middle of the text box's right edge that sets the box's width. Only its half
// outside the box answers, so that a press just inside the edge reaches the text.

#include "engine/canvas/TavDotHelper.h"

class TavDotTextWidthHelper : public TavDotHelper {
public:
    static constexpr float kTouchRadius = 12;

    static std::shared_ptr<TavDotTextWidthHelper> create()
    {
        auto helper = initialized(std::shared_ptr<TavDotTextWidthHelper>(new TavDotTextWidthHelper()));
        helper->setTouchRadius(kTouchRadius);
        return helper;
    }
    bool isTouchedAtScreenLocation(const TavPoint& location) const override
    {
        return location.x >= locationInViewSpace().x && isWithinTouchRadius(location);
    }

private:
    TavDotTextWidthHelper() : TavDotHelper(helperImageNamed(QStringLiteral("Helper2WhiteDot"))) {}
};
