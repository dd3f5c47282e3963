#include "engine/dabs/TavDrawGLOneComponentOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registered = TavOperationRegistry::registerOperation<TavDrawGLOneComponentOperation>(
    QStringLiteral("TavDrawGLOneComponentOperation"));
}  // namespace
