#include "engine/kernels/TavLevelsOperation.h"

#include "engine/gpu/TavOperationRegistry.h"

namespace {
const bool registeredLevelsOperation = TavOperationRegistry::registerOperation<TavLevelsOperation>(QStringLiteral("TavLevelsOperation"));
}  // namespace

void TavLevelsOperation::init()
{
    std::vector<ColorUniform> uniforms = {{QStringLiteral("processAlpha"), UniformKind::Flag}};
    const auto addLevels = [&uniforms](const QString& min, const QString& max, const QString& gamma, const QString& outMin,
                                       const QString& outMax) {
        uniforms.insert(uniforms.end(), {{min}, {max}, {gamma, UniformKind::Float, 1.0f}, {outMin}, {outMax}});
    };
    addLevels(QStringLiteral("blackLevel"), QStringLiteral("whiteLevel"), QStringLiteral("gamma"),
              QStringLiteral("outputBlackLevel"), QStringLiteral("outputWhiteLevel"));
    for (const QString& channel : {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"), QStringLiteral("A")})
        addLevels(QStringLiteral("min%1Level").arg(channel), QStringLiteral("max%1Level").arg(channel),
                  QStringLiteral("gamma%1").arg(channel), QStringLiteral("outputMin%1Level").arg(channel),
                  QStringLiteral("outputMax%1Level").arg(channel));
    initWithShaderUniforms("TavLevelsOperation.glsl", std::move(uniforms));
}
