/*
 * Registers the operation by name and runs the inherited adjustment with saturation switched off
 * and lightness on.
 */
#include "engine/kernels/TavAutoLightnessOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredAutoLightnessOperation =
    TavOperationRegistry::registerOperation<TavAutoLightnessOperation>(QStringLiteral("TavAutoLightnessOperation"));
}  // namespace

void TavAutoLightnessOperation::processCPU() { processWithSaturationAndLightness(false, true); }
