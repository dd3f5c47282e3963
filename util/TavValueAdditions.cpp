/*
 * Packs geometry values into QVariants and reads them back. Each type has a pair of functions: one
 * stores a copy with QVariant::fromValue, the other reads it through unbox, which holds the only
 * type check.
 */
#include "util/TavValueAdditions.h"

namespace tavbezier {
namespace {

// No conversion is attempted: only a variant of exactly this type is read.
template <typename T>
T unbox(const QVariant& value)
{
    // Even related types do not mix: a variant holding a TavSize, read as a TavPoint, gives a
    // default TavPoint. An empty variant does the same, so callers cannot tell a mismatch from a
    // stored default value.
    if (value.metaType() != QMetaType::fromType<T>()) return T{};
    // The cast relies on the check above, since constData returns an untyped pointer to the stored
    // value. The result is a copy and may outlive the variant.
    return *static_cast<const T*>(value.constData());
}

} // namespace

QVariant valueWithTavBezierCurve(const TavBezierCurve& curve) { return QVariant::fromValue(curve); }
TavBezierCurve TavBezierCurveValue(const QVariant& value) { return unbox<TavBezierCurve>(value); }

QVariant valueWithTavBezierSurface(const TavBezierSurface& surface) { return QVariant::fromValue(surface); }
TavBezierSurface TavBezierSurfaceValue(const QVariant& value) { return unbox<TavBezierSurface>(value); }

QVariant valueWithTavPerspectiveTransform(const TavPerspectiveTransform& transform) { return QVariant::fromValue(transform); }
TavPerspectiveTransform TavPerspectiveTransformValue(const QVariant& value)
{
    return unbox<TavPerspectiveTransform>(value);
}

QVariant valueWithTavEllipse(const TavEllipse& ellipse) { return QVariant::fromValue(ellipse); }
TavEllipse TavEllipseValue(const QVariant& value) { return unbox<TavEllipse>(value); }

QVariant valueWithTavPrPoint(const TavPrPoint& point) { return QVariant::fromValue(point); }
TavPrPoint TavPrPointValue(const QVariant& value) { return unbox<TavPrPoint>(value); }

QVariant valueWithCGPoint(const TavPoint& point) { return QVariant::fromValue(point); }
TavPoint CGPointValue(const QVariant& value) { return unbox<TavPoint>(value); }

QVariant valueWithCGRect(const TavRect& rect) { return QVariant::fromValue(rect); }
TavRect CGRectValue(const QVariant& value) { return unbox<TavRect>(value); }

QVariant valueWithCGSize(const TavSize& size) { return QVariant::fromValue(size); }
TavSize CGSizeValue(const QVariant& value) { return unbox<TavSize>(value); }

} // namespace tavbezier
