/*
 * Registers the two colour range adjustments and resets their tables in slices, so that the
 * amounts go back to their defaults before the range that chooses which of them the window shows.
 */
#include "engine/adjustments/TavSelectiveAdjustments.h"

namespace {

[[maybe_unused]] const bool selectiveAdjustmentsRegistered =
    registerAdjustmentKind<TavSelectiveColorAdjustment>() && registerAdjustmentKind<TavSelectiveHSLAdjustment>();

// The range is the first row; the values are reset before it.
constexpr std::size_t kRangeRows = 1;
// Ten ranges of four inks each, so the amounts fill rows 1 to 40.
constexpr std::size_t kInkRows = 40;

}  // namespace

void TavSelectiveColorAdjustment::resetAdjustments()
{
    const std::span<const TavAdjustmentParameter> rows = parameters();
    adjustmentparameter::resetValues(*properties(), rows.subspan(kRangeRows, kInkRows));
    adjustmentparameter::resetValues(*properties(), rows.first(kRangeRows));
    // Starts at row 41: the relative and preserveLuminosity switches.
    adjustmentparameter::resetValues(*properties(), rows.subspan(kRangeRows + kInkRows));
}

void TavSelectiveHSLAdjustment::resetAdjustments()
{
    const std::span<const TavAdjustmentParameter> rows = parameters();
    adjustmentparameter::resetValues(*properties(), rows.subspan(kRangeRows));
    adjustmentparameter::resetValues(*properties(), rows.first(kRangeRows));
}
