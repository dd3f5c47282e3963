#include "engine/dabs/TavDodgeBurnMergeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registered = TavOperationRegistry::registerOperation<TavDodgeBurnMergeOperation>(QStringLiteral("TavDodgeBurnMergeOperation"));
}  // namespace
