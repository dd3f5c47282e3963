#pragma once
// A cross-hair marking a point that is shown but never dragged (the clone source): never touched.

#include "engine/canvas/TavImageHelper.h"

class TavCrossHelper : public TavImageHelper {
public:
    static std::shared_ptr<TavCrossHelper> create() { return initialized(std::shared_ptr<TavCrossHelper>(new TavCrossHelper())); }
    bool isTouchedAtScreenLocation(const TavPoint&) const override { return false; }

private:
    TavCrossHelper() : TavImageHelper(helperImageNamed(QStringLiteral("HelperCross"))) {}
};
