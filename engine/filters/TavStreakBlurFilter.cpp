/*
 * Gives the streak blurs their common setup, angle property and kernel parameters. A subclass
 * passes its node name and kernel factory to initWithImageMergerNodeOperation, and calls addAngle
 * from its own buildProperties if it needs an angle. Its refresh should call this one first and
 * then add its own values.
 */
#include "engine/filters/TavStreakBlurFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <numbers>

void TavStreakBlurFilter::initWithImageMergerNodeOperation(const ImagePtr& image, const Ptr& merger, const QString& nodeName,
                                                           OperationFactory operation)
{
    TavFilterable::initWithImageMerger(image, merger);
    // No property set means no node, as the refresh reads properties() without a null check.
    if (!properties()) return;
    addFilterNode(createNodeWithNameOperation(nodeName, operation));
}

std::shared_ptr<TavProperty> TavStreakBlurFilter::addAngle(float minimum, float maximum, float defaultValue)
{
    // The last argument is the display factor, 180 / π ≈ 57.3: a stored 0.0872665 shows as 5.00°.
    // Limits and default must therefore be given in radians.
    auto angle = properties()->addRangedPropertyWithKey(QStringLiteral("angle"), QStringLiteral("Angle"), minimum, maximum, defaultValue,
                                                        float(180 / std::numbers::pi));
    angle->setUnitProcessor(TavUnitProcessor::createWithType(0));
    angle->setDefaultUnit(TavUnitDegrees);
    angle->setDisplayUnit(TavUnitDegrees);
    angle->setPxUnitDecimalPlaces(2);
    return angle;
}

TavSize TavStreakBlurFilter::documentSize() const
{
    const auto document = image();
    return document ? document->size() : TavSize();
}

void TavStreakBlurFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    operation->setParameterForName(properties()->integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    // Asked for again on each refresh, so the kernel follows a resized document. The casts drop
    // any fraction.
    const TavSize size = documentSize();
    operation->setParameterForName(int(size.width), QStringLiteral("imageWidth"));
    operation->setParameterForName(int(size.height), QStringLiteral("imageHeight"));
    operation->setParameterForName(applying(), QStringLiteral("highestQuality"));
}
