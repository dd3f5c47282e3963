#pragma once
// A pivot handle (transform and symmetry centres, radial filter centres): touched within its
// touch radius of its location.

#include "engine/canvas/TavImageHelper.h"

class TavPivotHelper : public TavImageHelper {
public:
    static std::shared_ptr<TavPivotHelper> create() { return initialized(std::shared_ptr<TavPivotHelper>(new TavPivotHelper())); }
    bool isTouchedAtScreenLocation(const TavPoint& location) const override { return isWithinTouchRadius(location); }

private:
    TavPivotHelper() : TavImageHelper(helperImageNamed(QStringLiteral("HelperPivotDot"))) {}
};
