/*
 * Registers the framebuffer-fetch dab by name and adds the unpacking of input 1 and packing of the
 * output to the main dab's uniforms.
 */
#include "engine/dabs/TavDrawMonoFetchOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool tavDrawMonoFetchOperationRegistered =
    TavOperationRegistry::registerOperation<TavDrawMonoFetchOperation>(QStringLiteral("TavDrawMonoFetchOperation"));
}  // namespace

void TavDrawMonoFetchOperation::setUniforms()
{
    TavDrawMonoOperation::setUniforms();
    autoSetUnpackInput1Uniform();
    autoSetPackOutputUniform();
}
