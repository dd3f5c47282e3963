/*
 * Masks content by another image's alpha, either in a GPU shader or row by row on the CPU. Both
 * paths ask swapsInputs() which input is the content, so a subclass changes the roles by
 * overriding that alone. On the CPU path prepareCPURows() has to run before processCPURow(), which
 * reads the strength it stored.
 */
#include "engine/gpu/TavMaskOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

namespace {
const bool tavMaskOperationRegistered = TavOperationRegistry::registerOperation<TavMaskOperation>(QStringLiteral("TavMaskOperation"));
}  // namespace

void TavMaskOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    addUniform(QStringLiteral("inputAlpha"));
    const QString shader = TavShaderResource::text("TavMaskOperation.glsl");
    // The define goes in front of the source, so one shader file serves both input orders.
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), swapsInputs() ? QStringLiteral("#define MASK_SWAPPED\n") + shader : shader);
}

void TavMaskOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
}

bool TavMaskOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    // CPU rows exist only for RGBA 8-bit (format 5) in and out.
    return inputFormat == 5 && outputFormat == 5 && TavCPURows::inputsPairUp(*this);
}

bool TavMaskOperation::prepareCPURows()
{
    m_strength = TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f);
    return true;
}

void TavMaskOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    using W = TavPixelWords;
    const bool swapped = swapsInputs();
    const float strength = m_strength;
    TavCPURows::forAreaOfRowOfTwo(pass, y, [&](const uint8_t* in1, const uint8_t* in2, uint8_t* out, int count) {
        // The colours as they are, each alpha cut.
        W::mapPixels(swapped ? in2 : in1, swapped ? in1 : in2, out, count, [strength](W::Words content, W::Words mask) {
            // With content alpha 0.8, mask alpha 0.5 and strength 0.5 the result is 0.8 * 0.5 *
            // 0.5 = 0.2.
            return W::withAlpha(content, W::fromFloat(W::toFloat(W::alpha(content)) * W::toFloat(W::alpha(mask)) * strength));
        });
    });
}
