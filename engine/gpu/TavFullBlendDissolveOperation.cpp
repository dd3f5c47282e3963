/*
 * Specialises TavFullBlendOperation for dissolving: it keeps the base set-up, swaps in the Normal
 * formula and adds a seed. Its own processingMode decides when an absent top layer lets input 1
 * pass through.
 */
#include "engine/gpu/TavFullBlendDissolveOperation.h"

#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"

namespace {
const bool tavFullBlendDissolveOperationRegistered = TavOperationRegistry::registerOperation<TavFullBlendDissolveOperation>(
    QStringLiteral("TavFullBlendDissolveOperation"));
}  // namespace

void TavFullBlendDissolveOperation::init()
{
    // The base set-up comes first, so the program chosen on the next line is the one that stays.
    TavFullBlendOperation::init();
    setGPUProgramWithBlendingFormula(TavBlendFormulas::normalFormula());
}

int TavFullBlendDissolveOperation::processingMode() const
{
    const int merge = TavOperationParameters::intValue(*this, QStringLiteral("merge"));
    const int resultMode = TavOperationParameters::intValue(*this, QStringLiteral("resultMode"));
    // These settings need the shader even when the top is empty: merge 1 with resultMode 2 runs on
    // the GPU, while resultMode 0, 1 or 3 goes on to the test below.
    if (TavOperationParameters::boolValue(*this, QStringLiteral("forceOpaqueTop")) || merge != 1 ||
        (resultMode > 1 && resultMode != 3))
        return kModeGPU;
    return !inputStorage2() || inputStorage2()->isEmpty() ? kModePassInput1 : kModeGPU;
}

void TavFullBlendDissolveOperation::setUniforms()
{
    TavFullBlendOperation::setUniforms();
    setUniformFloatForName(TavOperationParameters::floatValue(*this, QStringLiteral("dissolveSeed"), 0.9f),
                           QStringLiteral("dissolveSeed"));
}
