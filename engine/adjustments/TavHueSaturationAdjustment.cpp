#include "engine/adjustments/TavHueSaturationAdjustment.h"

namespace {

[[maybe_unused]] const bool hueSaturationAdjustmentRegistered =
    registerAdjustmentKind<TavHueSaturationAdjustment>() &&
    TavMerger::registerType(QString::fromLatin1(TavHueSaturationAdjustment::kLegacyType), &TavHueSaturationAdjustment::newEmpty);

}  // namespace
