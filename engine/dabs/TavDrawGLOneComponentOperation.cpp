/*
 * Registers the one-component dab operation under its class name, through the initializer of a
 * file-local constant.
 */
#include "engine/dabs/TavDrawGLOneComponentOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDrawGLOneComponentOperationRegistered = TavOperationRegistry::registerOperation<TavDrawGLOneComponentOperation>(
    QStringLiteral("TavDrawGLOneComponentOperation"));
}  // namespace
