#include "engine/adjustments/TavLevelsAdjustment.h"

namespace {

[[maybe_unused]] const bool levelsAdjustmentRegistered = registerAdjustmentKind<TavLevelsAdjustment>();

}  // namespace
