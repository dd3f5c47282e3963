/*
 * Registers the dodge and burn merge by name through a static constant's initialiser.
 */
#include "engine/dabs/TavDodgeBurnMergeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDodgeBurnMergeOperationRegistered = TavOperationRegistry::registerOperation<TavDodgeBurnMergeOperation>(QStringLiteral("TavDodgeBurnMergeOperation"));
}  // namespace
