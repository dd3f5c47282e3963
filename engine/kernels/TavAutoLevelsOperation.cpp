/*
 * Registers the operation under its name during static initialisation and runs the shared stretch
 * with 0 and 255 as each channel's targets.
 */
#include "engine/kernels/TavAutoLevelsOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavAutoChannelStretch.h"

namespace {
const bool registeredAutoLevelsOperation =
    TavOperationRegistry::registerOperation<TavAutoLevelsOperation>(QStringLiteral("TavAutoLevelsOperation"));
}  // namespace

void TavAutoLevelsOperation::processCPU() { TavAutoChannelStretch::processKernel(*this, TavAutoChannelStretch::Targets::EachChannel); }
