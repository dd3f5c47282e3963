/*
 * Registers the eraser merge operation under its class name, through a file-local constant's
 * initializer.
 */
#include "engine/dabs/TavEraserMergeOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavEraserMergeOperationRegistered = TavOperationRegistry::registerOperation<TavEraserMergeOperation>(QStringLiteral("TavEraserMergeOperation"));
}  // namespace
