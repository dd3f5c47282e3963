/*
 * Decides between handing on input 2 and running a two-input shader. processingMode and
 * setUniforms test the same two things, the packing of input 2 and "lockAlpha", so a change to one
 * usually needs the other.
 */
#include "engine/gpu/TavCopyInput2Operation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"

namespace {
const bool tavCopyInput2OperationRegistered =
    TavOperationRegistry::registerOperation<TavCopyInput2Operation>(QStringLiteral("TavCopyInput2Operation"));
}  // namespace

void TavCopyInput2Operation::init()
{
    addUniform(QStringLiteral("lockAlpha"));
    addUniform(QStringLiteral("unpackInput2"));
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavShaderResource::text("TavCopyInput2Operation.glsl"));
}

void TavCopyInput2Operation::setUniforms()
{
    TavOperation2::setUniforms();
    setUniformIntForName(inputStorage2() && inputStorage2()->halfPacked() ? 1 : 0, QStringLiteral("unpackInput2"));
    setUniformIntForName(TavOperationParameters::intValue(*this, QStringLiteral("lockAlpha")),
                         QStringLiteral("lockAlpha"));
}

int TavCopyInput2Operation::processingMode() const
{
    // A half-packed input 2 has to go through the shader to be unpacked, so this test comes before
    // "lockAlpha". With "lockAlpha" 0, a packed input 2 gives kModeGPU, while an unpacked or null
    // one gives kModePassInput2.
    if (inputStorage2() && inputStorage2()->halfPacked()) return kModeGPU;
    return TavOperationParameters::boolValue(*this, QStringLiteral("lockAlpha")) ? kModeGPU : kModePassInput2;
}
