/*
 * Registers the sponge merge operation under its class name while static objects are being
 * initialised.
 */
#include "engine/dabs/TavSpongeMergeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavSpongeMergeOperationRegistered = TavOperationRegistry::registerOperation<TavSpongeMergeOperation>(QStringLiteral("TavSpongeMergeOperation"));
}  // namespace
