/*
 * Registers the gradient map by name and declares its switches and dither seed, leaving the
 * mapping itself to the shader.
 */
#include "engine/kernels/TavGradientMapOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavProcessRandom.h"

namespace {
const bool registeredGradientMapOperation =
    TavOperationRegistry::registerOperation<TavGradientMapOperation>(QStringLiteral("TavGradientMapOperation"));
}  // namespace

void TavGradientMapOperation::init()
{
    initWithShaderUniforms("TavGradientMapOperation.glsl", {{QStringLiteral("invert"), UniformKind::Flag},
                                                            {QStringLiteral("dither"), UniformKind::Flag},
                                                            {QStringLiteral("ditherSeed")}});
    // Drawn once here, so the dither pattern holds still while one kernel runs repeatedly; the
    // uniform it fills is declared just above.
    setParameterForName(double(TavProcessRandom::randomFraction()), QStringLiteral("ditherSeed"));
}
