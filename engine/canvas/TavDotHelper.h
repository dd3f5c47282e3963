#pragma once
// A round dot handle (box corners, end points, movable filter handles): touched within its
// touch radius of its location.

#include "engine/canvas/TavImageHelper.h"

class TavDotHelper : public TavImageHelper {
public:
    static std::shared_ptr<TavDotHelper> create() { return initialized(std::shared_ptr<TavDotHelper>(new TavDotHelper())); }
    bool isTouchedAtScreenLocation(const TavPoint& location) const override { return isWithinTouchRadius(location); }

private:
    TavDotHelper() : TavImageHelper(helperImageNamed(QStringLiteral("HelperWhiteDot"))) {}
};
