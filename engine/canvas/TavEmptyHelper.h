#pragma once
// An invisible handle: a location that is snapped and tracked while something else is dragged,
// never touched and never movable.

#include "engine/canvas/TavImageHelper.h"

class TavEmptyHelper : public TavImageHelper {
public:
    static std::shared_ptr<TavEmptyHelper> create() { return initialized(std::shared_ptr<TavEmptyHelper>(new TavEmptyHelper())); }
    bool isTouchedAtScreenLocation(const TavPoint&) const override { return false; }
    bool movable() const override { return false; }

private:
    TavEmptyHelper() : TavImageHelper(QImage()) {}
};
