#include "engine/gpu/TavFullBlendOperation.h"

#include "engine/gpu/TavBlendFormulas.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/storage/TavStorage2.h"

namespace {

bool isMissingOrEmpty(const std::shared_ptr<TavStorage2>& input)
{
    return !input || input->isEmpty();
}

}  // namespace

void TavFullBlendOperation::setGPUProgramWithBlendingFormula(const QString& formula)
{
    for (const char* name : {"inputAlpha", "inputColor", "forceOpaqueTop", "resultMode", "merge", "dissolveSeed"})
        addUniform(QLatin1String(name));
    setDontProcessPlainInput2(false);
    static const QString layerTemplate = TavShaderResource::text("TavFullBlendOperation.glsl");
    setGPUProgramWithVertexShaderFragmentShader(twoInputVertexShader(),
                                                TavBlendFormulas::shaderWithFormula(layerTemplate, formula));
}

int TavFullBlendOperation::processingMode() const
{
    const bool forceOpaqueTop = TavOperationParameters::boolValue(*this, QStringLiteral("forceOpaqueTop"));
    const int merge = TavOperationParameters::intValue(*this, QStringLiteral("merge"));
    const int resultMode = TavOperationParameters::intValue(*this, QStringLiteral("resultMode"));
    const bool fullOpacity = TavOperationParameters::floatValue(*this, QStringLiteral("inputAlpha"), 1.0f) == 1.0f;
    const bool normal = dynamic_cast<const TavFullBlendNormalOperation*>(this) != nullptr;

    if (!forceOpaqueTop && merge == 1) {
        if ((resultMode < 2 || resultMode == 3) && isMissingOrEmpty(inputStorage2())) return kModePassInput1;
        if ((resultMode == 0 || (resultMode == 3 && normal)) && fullOpacity && isMissingOrEmpty(inputStorage1()))
            return kModePassInput2;
        if (normal && resultMode == 3 && fullOpacity) return kModePassInput2;
    }
    if (normal && !forceOpaqueTop && merge == 0 && fullOpacity) return kModePassInput2;
    return kModeGPU;
}

void TavFullBlendOperation::setUniforms()
{
    TavOperation2::setUniforms();
    autoSetUniformColorForInputColor();
    for (const char* name : {"forceOpaqueTop", "resultMode"})
        setUniformIntForName(TavOperationParameters::intValue(*this, QLatin1String(name)), QLatin1String(name));
    const QString inputAlpha = QStringLiteral("inputAlpha");
    if (parameters().contains(inputAlpha)) autoSetInputAlphaUniform();
    else setUniformFloatForName(1.0f, inputAlpha);
    setUniformIntForName(TavOperationParameters::intValue(*this, QStringLiteral("merge")), QStringLiteral("merge"));
    setUniformFloatForName(0.0f, QStringLiteral("dissolveSeed"));
}
