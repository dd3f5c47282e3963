#include "engine/dabs/TavDabOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavShaderResource.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"

QString TavDabOperation::fragmentShader(const char* fileName)
{
    static const std::pair<QString, QString> libraries[] = {
        {QStringLiteral("_DAB_TABLES_FUNCTIONS_"), TavShaderResource::text("TavDabTables.glsl")},
        {QStringLiteral("_DAB_PATTERN_FUNCTIONS_"), TavShaderResource::text("TavDabPattern.glsl")},
        {QStringLiteral("_DAB_AUX_FUNCTIONS_"), TavShaderResource::text("TavDabAuxTexture.glsl")}};
    QString text = TavShaderResource::text(fileName);
    for (const auto& [placeholder, library] : libraries) text.replace(placeholder, library);
    return text;
}

void TavDabOperation::processCPU()
{
    const QString message = QStringLiteral("%1 (%2) has no CPU path; the tile was not drawn").arg(name(), className());
    TavBreadcrumbs::leave(message);
    throw TavException("No CPU path", message.toStdString());
}

void TavDabOperation::setIntUniformFromParameter(const QString& name)
{
    setUniformIntForName(TavOperationParameters::intValue(*this, name), name);
}

void TavDabOperation::setFloatUniformFromParameter(const QString& name)
{
    setUniformFloatForName(TavOperationParameters::floatValue(*this, name, 0.0f), name);
}
