#pragma once
// The offset an arrow key nudges by: one pixel, or ten with Shift ("more"); none for other keys.

#include "platform/TavInputMapping.h"
#include "util/TavGeomTypes.h"

#include <optional>

inline std::optional<TavPoint> tavArrowNudge(int keyCode, bool more)
{
    const double step = more ? 10 : 1;
    switch (keyCode) {
    case TavInputMapping::kKeyLeftArrow: return TavPoint(-step, 0);
    case TavInputMapping::kKeyRightArrow: return TavPoint(step, 0);
    case TavInputMapping::kKeyDownArrow: return TavPoint(0, step);
    case TavInputMapping::kKeyUpArrow: return TavPoint(0, -step);
    default: return std::nullopt;
    }
}
