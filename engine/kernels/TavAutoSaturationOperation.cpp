/*
 * Registers the class under its name and runs the inherited saturation-and-lightness pass with
 * only the first switch on.
 */
#include "engine/kernels/TavAutoSaturationOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredAutoSaturationOperation =
    TavOperationRegistry::registerOperation<TavAutoSaturationOperation>(QStringLiteral("TavAutoSaturationOperation"));
}  // namespace

void TavAutoSaturationOperation::processCPU() { processWithSaturationAndLightness(true, false); }
