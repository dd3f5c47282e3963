/*
 * Reads an operation's named parameters from its QVariant map and turns a missing or unsuitable
 * entry into a fixed fallback. Numbers and booleans go through QVariant's own conversions, while
 * points, colours and sizes are accepted only when the stored type matches exactly. Operations use
 * these reads both to fill uniforms and to choose a processing mode, so both see the same
 * fallback.
 */
#include "engine/gpu/TavOperationParameters.h"

#include "engine/gpu/TavOperation2.h"

#include <QVariant>

#include <cmath>
#include <limits>

namespace {
const QString kInputAlpha = QStringLiteral("inputAlpha");
}

float TavOperationParameters::floatValue(const TavOperation2& operation, const QString& name, float absent)
{
    const auto found = operation.parameters().constFind(name);
    // The fallback covers only a missing key: an entry that is present but cannot convert to a
    // number reads 0.
    return found == operation.parameters().constEnd() ? absent : found->toFloat();
}

int TavOperationParameters::intValue(const TavOperation2& operation, const QString& name)
{
    const double value = operation.parameters().value(name).toDouble();
    // Values an int cannot hold are clamped rather than converted with undefined behaviour.
    if (std::isnan(value)) return 0;
    if (value >= double(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= double(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    // The fraction is cut toward zero, so 2.9 reads 2 and -2.9 reads -2.
    return int(value);
}

bool TavOperationParameters::boolValue(const TavOperation2& operation, const QString& name)
{
    return operation.parameters().value(name).toBool();
}

TavPoint TavOperationParameters::pointValue(const TavOperation2& operation, const QString& name)
{
    const QVariant value = operation.parameters().value(name);
    // Exact type checks, not canConvert: a QPoint, for example, falls through to the zero point.
    if (value.metaType() == QMetaType::fromType<TavPoint>()) return value.value<TavPoint>();
    if (value.metaType() == QMetaType::fromType<QPointF>()) return TavPoint::fromQPointF(value.toPointF());
    return TavPoint::zero();
}

TavColor TavOperationParameters::colorValue(const TavOperation2& operation, const QString& name)
{
    const QVariant value = operation.parameters().value(name);
    return value.metaType() == QMetaType::fromType<TavColor>() ? value.value<TavColor>() : TavColor::black();
}

TavSize TavOperationParameters::sizeValue(const TavOperation2& operation, const QString& name)
{
    const QVariant value = operation.parameters().value(name);
    if (value.metaType() == QMetaType::fromType<TavSize>()) return value.value<TavSize>();
    if (value.metaType() == QMetaType::fromType<QSizeF>()) return TavSize(value.toSizeF().width(), value.toSizeF().height());
    return TavSize();
}

bool TavOperationParameters::contains(const TavOperation2& operation, const QString& name)
{
    return operation.parameters().contains(name);
}

std::optional<float> TavOperationParameters::automaticInputAlpha(const TavOperation2& operation)
{
    if (operation.inputAlpha() >= 0) return operation.inputAlpha();
    const auto found = operation.parameters().constFind(kInputAlpha);
    if (found == operation.parameters().constEnd()) return std::nullopt;
    return found->toFloat();
}

void TavOperationParameters::setInputAlphaUniformOrOne(TavOperation2& operation)
{
    // Looks at the parameter alone; unlike automaticInputAlpha, it does not consult the
    // operation's inputAlpha() property.
    operation.setUniformFloatForName(floatValue(operation, kInputAlpha, 1.0f), kInputAlpha);
}
