#pragma once
// A round dot handle (box corners, end points, movable filter handles): touched within its
// touch radius of its location.

#include "engine/canvas/TavImageHelper.h"

class TavDotHelper : public TavImageHelper {
public:
    static std::shared_ptr<TavDotHelper> create() { return initialized(std::shared_ptr<TavDotHelper>(new TavDotHelper())); }
    bool isTouchedAtScreenLocation(const TavPoint& location) const override { return isWithinTouchRadius(location); }

protected:
    // A dot drawn with another handle image.
    explicit TavDotHelper(QImage image) : TavImageHelper(std::move(image)) {}

private:
    TavDotHelper() : TavDotHelper(helperImageNamed(QStringLiteral("HelperWhiteDot"))) {}
};
