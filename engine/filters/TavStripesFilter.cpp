/*
 * Draws coloured bands over the layer with the stripes kernel. Building the properties also takes
 * the anchor point from the selection or document and keeps it in m_origin. Each refresh sends
 * that stored point with the current settings and colour, so the bands stay in place while the
 * user adjusts them.
 */
#include "engine/filters/TavStripesFilter.h"

#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/filters/TavRenderFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavStripesOperation.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <numbers>

namespace {
const bool tavStripesFilterRegistered = TavFilterable::registerFilterClass<TavStripesFilter>(TavStripesFilter::kClassName);

const QString kStripeThickness = QStringLiteral("thickness"), kStripeSpacing = QStringLiteral("spacing"), kStripeAngle = QStringLiteral("angle"),
              kStripeOpacity = QStringLiteral("stripeOpacity");
}  // namespace

TavMerger::Ptr TavStripesFilter::newEmpty() { return Ptr(new TavStripesFilter); }

void TavStripesFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavStripesOperation>));
}

void TavStripesFilter::buildProperties()
{
    // Sets the slot's starting colour only; the refresh reads whatever the slot holds by then.
    renderproperty::startColorBlack(*this);
    TavFilterable::buildProperties();
    TavProperties& p = *properties();
    // Taken once: a selection changed later doesn't move the bands until the properties are built
    // again.
    m_origin = renderproperty::anchorArea(*this).origin;
    renderproperty::addWholePixels(p, kStripeThickness, QStringLiteral("Thickness"), 10);
    renderproperty::addWholePixels(p, kStripeSpacing, QStringLiteral("Spacing"), 10);
    constexpr float halfTurn = std::numbers::pi_v<float> / 2;
    // The constant's value is π / 2, so the angle runs from −90° to 90°, half a turn in all. The
    // factor 57.2957802 turns stored radians into shown degrees.
    const auto angle = p.addRangedPropertyWithKey(kStripeAngle, QStringLiteral("Angle"), -halfTurn, halfTurn, 0, 57.2957802f);
    // One degree in radians.
    angle->setIncrementStep(0.0174532924f);
    angle->setUnitProcessor(TavUnitProcessor::createWithType(0));
    angle->setDefaultUnit(TavUnitDegrees);
    angle->setDisplayUnit(TavUnitDegrees);
    noiseproperty::addPercent(p, kStripeOpacity, QStringLiteral("Opacity"), 0, 1, 1);
}

void TavStripesFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& p = *properties();
    // The point and the colour are class types, so they travel wrapped in a QVariant.
    operation->setParameterForName(QVariant::fromValue(m_origin), QStringLiteral("origin"));
    // All four go as floats, whole pixel counts included, and the angle stays in radians: 45°
    // arrives as about 0.785.
    for (const QString& key : {kStripeThickness, kStripeSpacing, kStripeAngle, kStripeOpacity}) operation->setParameterForName(p.floatForKey(key), key);
    operation->setParameterForName(QVariant::fromValue(TavLayerFilters::colorOfItem(color())), QStringLiteral("color"));
}
