/*
 * Shared base for filters that work on an elliptic area with a movable centre. The area's box is
 * the selection's bounds or else the whole canvas, and its middle is where the centre starts. The
 * centre lives in two properties: dragging the handle writes them, and a change to either one
 * moves the handle back in step. updateOperationsParameters then sends the centre, the box size
 * and the shared settings to the one node's operation.
 */
#include "engine/filters/TavEllipticAreaFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

#include <numbers>

namespace {
const QString kProportional = QStringLiteral("proportional");
const QString kInterpolation = QStringLiteral("interpolation");
const QString kScale = QStringLiteral("scale");
}  // namespace

void TavEllipticAreaFilter::initWithImageMergerOperation(const ImagePtr& image, const Ptr& merger, OperationFactory operation)
{
    TavFilterable::initWithImageMerger(image, merger);
    // If the base initialisation left no property set, no node is added, because
    // updateOperationsParameters dereferences the set as soon as it finds an operation.
    if (!properties()) return;
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), operation));
}

TavSize TavEllipticAreaFilter::canvasSize() const
{
    const auto document = image();
    return document ? document->size() : TavSize();
}

// With no selection on an 800 by 600 document the box runs from the origin to 800 by 600, so the
// centre starts at 400, 300. A document whose selection is empty takes the same path.
TavRect TavEllipticAreaFilter::referenceBox() const
{
    const auto document = image();
    const auto selection = document ? document->selectable() : nullptr;
    if (selection && selection->isAnythingSelected()) return selection->contentBoundsInDocumentSpace();
    return TavRect(TavPoint(), canvasSize());
}

// Limits and default are passed in radians. The factor 57.29578 is 180 / pi and turns them into
// degrees for display, and the step of 0.017453292 radians is one degree.
void TavEllipticAreaFilter::addAngle(float minimum, float maximum, float defaultValue)
{
    auto angle = properties()->addRangedPropertyWithKey(QStringLiteral("angle"), QStringLiteral("Angle"), minimum, maximum, defaultValue,
                                                        57.29578f);
    angle->setIncrementStep(0.017453292f);
    angle->setUnitProcessor(TavUnitProcessor::createWithType(0));
    angle->setDefaultUnit(TavUnitDegrees);
    angle->setDisplayUnit(TavUnitDegrees);
}

void TavEllipticAreaFilter::buildProperties()
{
    TavFilterable::buildProperties();
    TavProperties& set = *properties();
    addStrengthProperties();
    set.addRangedPropertyWithKey(kProportional, QStringLiteral("proportional"), 0, 1, 1, 1);
    set.addRangedPropertyWithKey(kInterpolation, QStringLiteral("Interpolation"), 0, 1, 1, 1);
    // Stored as a fraction and shown times 100: the limits 0.1 and 2 read as 10 % and 200 %, the
    // default 1 as 100 %.
    const auto scale = set.addRangedPropertyWithKey(kScale, QStringLiteral("Scale"), 0.1f, 2, 1, 100);
    scale->setDefaultUnit(TavUnitPercent);
    scale->setDisplayUnit(TavUnitPercent);
    blurproperty::addEdgeMode(set);
    const TavSize canvas = canvasSize();
    const TavRect box = referenceBox();
    const TavPoint middle(box.midX(), box.midY());
    // The limits come from the canvas while the start comes from the box, so a centre that starts
    // in a selection can still be moved anywhere on the canvas.
    blurproperty::addPixelLength(set, kCenterX, QStringLiteral("Center X"), 0, float(canvas.width), float(middle.x), 1);
    blurproperty::addPixelLength(set, kCenterY, QStringLiteral("Center Y"), 0, float(canvas.height), float(middle.y), 1);
    // The set has brought back what it remembered from an earlier run: the centre starts in the
    // middle of the box all the same.
    moveCenterToLocation(middle);
}

TavPoint TavEllipticAreaFilter::center() const { return TavPoint(properties()->floatForKey(kCenterX), properties()->floatForKey(kCenterY)); }

// The point is taken by value, so a handle that propertyChanged moves after the first key is
// written cannot alter the second coordinate.
void TavEllipticAreaFilter::moveCenterToLocation(TavPoint location)
{
    properties()->setFloatForKey(float(location.x), kCenterX);
    properties()->setFloatForKey(float(location.y), kCenterY);
}

void TavEllipticAreaFilter::addHelpers()
{
    m_centerHandle = addMovablePivotHelper();
    // Without a handle the filter still works from its two centre properties; the other users of
    // m_centerHandle test it too.
    if (!m_centerHandle) return;
    m_centerHandle->setLocation(center());
    m_centerHandle->setReceivesAllEvents(true);
}

void TavEllipticAreaFilter::beginHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavEllipticAreaFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavEllipticAreaFilter::propertyChanged(const QString& key)
{
    // Keeps the handle on the centre when the value changes by another way than a drag, such as a
    // reset or typed input.
    if (m_centerHandle && (key == kCenterX || key == kCenterY)) m_centerHandle->setLocation(center());
    TavFilterable::propertyChanged(key);
}

void TavEllipticAreaFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& set = *properties();
    operation->setParameterForName(set.integerForKey(blurproperty::kEdgeMode), blurproperty::kEdgeMode);
    writeStrengthParameters(*operation);
    // These two are ranged properties from 0 to 1 but are sent as booleans.
    operation->setParameterForName(set.boolForKey(kProportional), kProportional);
    operation->setParameterForName(set.boolForKey(kInterpolation), kInterpolation);
    operation->setParameterForName(set.floatForKey(kScale), kScale);
    // The box is read again at every update, so width and height follow the current selection,
    // whereas the centre stays where the properties put it.
    const TavRect box = referenceBox();
    // The area's three parameter names start with the filter's prefix: a prefix of "area" would
    // give "areaCenter", "areaWidth" and "areaHeight".
    operation->setParameterForName(QVariant::fromValue(center()), m_prefix + QLatin1String("Center"));
    operation->setParameterForName(box.width(), m_prefix + QLatin1String("Width"));
    operation->setParameterForName(box.height(), m_prefix + QLatin1String("Height"));
}

void TavEllipticAreaFilter::cleanup()
{
    if (m_centerHandle) m_centerHandle->remove();
    // Dropping the pointer makes a later propertyChanged skip the removed handle.
    m_centerHandle.reset();
    TavFilterable::cleanup();
}
