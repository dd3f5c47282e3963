#include "engine/adjustments/TavSelectiveAdjustments.h"

namespace {

[[maybe_unused]] const bool selectiveAdjustmentsRegistered =
    registerAdjustmentKind<TavSelectiveColorAdjustment>() && registerAdjustmentKind<TavSelectiveHSLAdjustment>();

}  // namespace
