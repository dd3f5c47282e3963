#include "engine/dabs/TavSpongeMergeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registered = TavOperationRegistry::registerOperation<TavSpongeMergeOperation>(QStringLiteral("TavSpongeMergeOperation"));
}  // namespace
