/*
 * Works out where a gradient starts and ends on the picture and hands both points, the colours and
 * the settings to the gradient operation in the finalize node. The geometry goes from the layer's
 * bounds to the points where a ray from their centre leaves them, and then through a scaling about
 * that centre. Each parameter update also draws from a random generator shared by all gradient
 * overlays, so updates are not repeatable unless that generator is seeded.
 */
#include "engine/effects/TavGradientOverlayEffect.h"

#include "engine/effects/TavEffectParameterKinds.h"
#include "engine/gpu/TavGradientOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavPropertyDisplay.h"
#include "engine/storage/TavRandom.h"
#include "engine/values/TavGradientPresetItem.h"
#include "util/TavValueAdditions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

TAV_REGISTER_EFFECT_CLASS(TavGradientOverlayEffect, "gradientOverlay", true)

namespace {

// The z part of the cross product: zero when the two vectors are parallel or one of them has no
// length.
double cross(TavPoint a, TavPoint b)
{
    return a.x * b.y - a.y * b.x;
}

// Where the segment from a1 to a2 crosses the one from b1 to b2, ends included.
std::optional<TavPoint> crossing(TavPoint a1, TavPoint a2, TavPoint b1, TavPoint b2)
{
    const TavPoint a(a2.x - a1.x, a2.y - a1.y);
    const TavPoint b(b2.x - b1.x, b2.y - b1.y);
    const double d = cross(a, b);
    // Parallel segments have no single crossing, even when they overlap, and d is a divisor below.
    if (d == 0) return std::nullopt;
    const TavPoint ab(b1.x - a1.x, b1.y - a1.y);
    // Solves a1 + t * a = b1 + u * b. Crossing both sides with b removes u and gives t, and
    // crossing them with a gives u. Both must lie in 0 to 1 for the point to be on both segments.
    const double t = cross(ab, b) / d;
    const double u = cross(ab, a) / d;
    if (t < 0 || t > 1 || u < 0 || u > 1) return std::nullopt;
    return TavPoint(a1.x + t * a.x, a1.y + t * a.y);
}

// Where the ray from the centre of the bounds in direction u leaves them: the edges are tried at
// minimum y, maximum x, maximum y, minimum x, so a corner belongs to the earlier one; (0, 0) when
// none is crossed.
TavPoint exitPoint(const TavRect& bounds, TavPoint centre, TavPoint u, float length)
{
    // No corner is farther from the centre than about 0.71 times the longer side, so twice that
    // side is well outside the bounds, and the segment back to the centre has to cross an edge.
    const TavPoint far(centre.x + 2.0 * length * u.x, centre.y + 2.0 * length * u.y);
    const TavPoint topLeft(bounds.minX(), bounds.minY()), topRight(bounds.maxX(), bounds.minY());
    const TavPoint bottomRight(bounds.maxX(), bounds.maxY()), bottomLeft(bounds.minX(), bounds.maxY());
    const std::array<std::array<TavPoint, 2>, 4> edges{{{topLeft, topRight}, {topRight, bottomRight}, {bottomLeft, bottomRight}, {topLeft, bottomLeft}}};
    for (const auto& edge : edges) {
        if (const auto point = crossing(far, centre, edge[0], edge[1])) return *point;
    }
    return TavPoint(0, 0);
}

// Scale 1 keeps the point, a smaller scale pulls it towards the centre and a larger one pushes it
// beyond the bounds.
TavPoint scaledFrom(TavPoint centre, TavPoint point, double scale)
{
    return TavPoint(centre.x + (point.x - centre.x) * scale, centre.y + (point.y - centre.y) * scale);
}
}  // namespace

TavRandom& TavGradientOverlayEffect::ditherSeedGenerator()
{
    // Built on the first call from a random seed and kept until the program ends. The reference
    // lets a caller replace its state, which then holds for every gradient overlay.
    static TavRandom generator(std::random_device{}());
    return generator;
}

void TavGradientOverlayEffect::buildProperties()
{
    TavEffect::buildProperties();
    effectparameter::showAsPercent(*addParameter(QStringLiteral("scale"), "Scale", 0.01f, 5, 1, 100));
    // The angle is stored in radians; the last factor, 180 / pi, only serves to show it in
    // degrees.
    propertydisplay::showAsDegrees(*addParameter(QStringLiteral("angle"), "Angle", -std::numbers::pi_v<float>, std::numbers::pi_v<float>, std::numbers::pi_v<float> / 2, 57.29578f));
    const auto shape = addParameter(QStringLiteral("shape"), "Shape", 1, 6, kShapeLinear, 1);
    shape->setIncrementStep(0.01f);
    shape->setDataObj(TavOptionLists::containerWithName(QStringLiteral("gradientShapesContainer")));
    shape->setToolTipName(QStringLiteral("Shape"));
    const auto repeat = addParameter(QStringLiteral("repeat"), "Repeat", 1, 3, 1, 1);
    repeat->setIncrementStep(0.01f);
    repeat->setDataObj(TavOptionLists::containerWithName(QStringLiteral("gradientRepeatsContainer")));
    repeat->setToolTipName(QStringLiteral("Repeat"));
    addParameter(QStringLiteral("invert"), "Invert", 0, 1, 0, 1)->setIncrementStep(0.01f);
    addParameter(QStringLiteral("dither"), "Dither", 0, 1, 1, 1)->setIncrementStep(0.01f);
}

void TavGradientOverlayEffect::updateOperations()
{
    finalizeNode()->setOperation(TavOperation2::createOperation<TavGradientOperation>());
}

TavRect TavGradientOverlayEffect::gradientBounds() const
{
    const auto layer = merger();
    const auto owner = layer ? layer->image() : nullptr;
    // Without a layer or a picture there is nothing to measure; the null rectangle makes
    // updateOperationsParameters send (0, 0) for both points.
    if (!layer || !owner) return TavRect::null();
    const TavRect picture(TavPoint(0, 0), owner->size());
    if (layer->isAdjustmentType()) return picture;
    if (!layer->isContentType() && !layer->isLayersGroupType()) return TavRect::null();
    return enabled() ? layer->contentBoundsInDocumentSpace() : picture;
}

void TavGradientOverlayEffect::updateOperationsParameters()
{
    TavEffect::updateOperationsParameters();
    const auto& operation = finalizeNode()->operation();
    if (!operation) return;
    const auto& values = *properties();
    TavPoint point1(0, 0), point2(0, 0);
    if (const TavRect bounds = gradientBounds(); !bounds.isNull()) {
        const float length = float(std::max(bounds.size.width, bounds.size.height));
        const TavPoint centre(bounds.midX(), bounds.midY());
        const float angle = values.floatForKey(QStringLiteral("angle"));
        const TavPoint u(std::cos(angle), std::sin(angle));
        // For bounds of 200 by 100 at the origin and the default angle pi / 2, the centre is (100,
        // 50), the far point about (100, 450) and the end about (100, 100). A linear start is then
        // about (100, 0).
        const TavPoint end = exitPoint(bounds, centre, u, length);
        const int shape = values.integerForKey(QStringLiteral("shape"));
        // The opposite ray gives a linear gradient its start, so that it runs through the centre.
        // The other shapes grow out of the centre itself.
        const TavPoint start = shape == kShapeLinear ? exitPoint(bounds, centre, TavPoint(-u.x, -u.y), length) : centre;
        const double scale = values.floatForKey(QStringLiteral("scale"));
        // In the example above, scale 0.5 moves the linear points to about (100, 25) and (100,
        // 75). For the other shapes the start is the centre and stays there, so only their reach
        // changes.
        point1 = scaledFrom(centre, start, scale);
        point2 = scaledFrom(centre, end, scale);
    }
    operation->setParameterForName(tavbezier::valueWithCGPoint(point1), QStringLiteral("point1"));
    operation->setParameterForName(tavbezier::valueWithCGPoint(point2), QStringLiteral("point2"));
    // With no gradient item the call is skipped, and the operation keeps the storage it already
    // had.
    if (const auto gradient = std::dynamic_pointer_cast<TavGradientPresetItem>(gradientItem())) operation->setAuxStorage(gradient->storage());
    operation->setAuxFiltering(GL_LINEAR);
    // The effect and the operation use the same names for these settings, so one key serves for
    // both reading and sending.
    for (const char* key : {"shape", "repeat"}) operation->setParameterForName(values.integerForKey(QLatin1String(key)), QLatin1String(key));
    for (const char* key : {"invert", "dither"}) operation->setParameterForName(values.boolForKey(QLatin1String(key)), QLatin1String(key));
    // Exactly one number is drawn per update that finds an operation, even with "dither" off. The
    // early return above draws none, which matters to anything relying on the sequence of a seeded
    // generator.
    const float seed = TavGradientOperation::ditherSeedForRandom(ditherSeedGenerator().nextInt());
    operation->setParameterForName(seed, QStringLiteral("ditherSeed"));
}

void TavGradientOverlayEffect::resizeWithScale(TavPoint scale)
{
    effectparameter::scaleBySmallerFactor(*properties(), QStringLiteral("scale"), scale);
}

void TavGradientOverlayEffect::transformWithAffineTransform(const QTransform& transform)
{
    const auto& values = properties();
    // Only the direction is carried over. A quarter turn with m12 = 1 and m21 = -1 takes angle 0
    // to pi / 2, while a plain move leaves the angle alone.
    values->setFloatForKey(effectparameter::angleUnderTransform(values->floatForKey(QStringLiteral("angle")), transform), QStringLiteral("angle"));
}
