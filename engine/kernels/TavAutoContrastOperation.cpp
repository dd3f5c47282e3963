/*
 * Registers the operation under its name during static initialisation and runs the shared stretch
 * with targets derived from the overall range.
 */
#include "engine/kernels/TavAutoContrastOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavAutoChannelStretch.h"

namespace {
const bool registeredAutoContrastOperation =
    TavOperationRegistry::registerOperation<TavAutoContrastOperation>(QStringLiteral("TavAutoContrastOperation"));
}  // namespace

void TavAutoContrastOperation::processCPU() { TavAutoChannelStretch::processKernel(*this, TavAutoChannelStretch::Targets::Together); }
