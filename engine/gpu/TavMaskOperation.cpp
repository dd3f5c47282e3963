#include "engine/gpu/TavMaskOperation.h"

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"

#include <cstring>

namespace {
const bool tavMaskOperationRegistered = TavOperationRegistry::registerOperation<TavMaskOperation>(QStringLiteral("TavMaskOperation"));
}  // namespace

void TavMaskOperation::init()
{
    // The mask decides even over empty content: an empty input 2 is not a reason to pass input 1.
    setDontProcessPlainInput2(false);
    addUniform(QStringLiteral("inputAlpha"));
    const QString shader = TavShaderResource::text("TavMaskOperation.glsl");
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(), swapsInputs() ? QStringLiteral("#define MASK_SWAPPED\n") + shader : shader);
}

void TavMaskOperation::setUniforms()
{
    TavOperation2::setUniforms();
    TavOperationParameters::setInputAlphaUniformOrOne(*this);
}

bool TavMaskOperation::hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const
{
    return inputFormat == 5 && outputFormat == 5 && TavCPURows::inputsPairUp(*this);
}

bool TavMaskOperation::prepareCPURows()
{
    m_strength = TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f);
    return true;
}

void TavMaskOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    const bool swapped = swapsInputs();
    TavCPURows::forAreaOfRowOfTwo(pass, y, [&](const uint8_t* in1, const uint8_t* in2, uint8_t* out, int count) {
        const uint8_t* content = swapped ? in2 : in1;
        const uint8_t* mask = swapped ? in1 : in2;
        // The colours as they are, then each alpha cut.
        std::memcpy(out, content, size_t(count) * 4);
        for (size_t i = 3; i < size_t(count) * 4; i += 4)
            out[i] = TavUnorm8::fromFloat(TavUnorm8::toFloat(content[i]) * TavUnorm8::toFloat(mask[i]) * m_strength);
    });
}
