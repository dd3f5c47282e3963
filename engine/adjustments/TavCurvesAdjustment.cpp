#include "engine/adjustments/TavCurvesAdjustment.h"

namespace {

[[maybe_unused]] const bool curvesAdjustmentRegistered = registerAdjustmentKind<TavCurvesAdjustment>();

}  // namespace
