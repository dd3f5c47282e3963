/*
 * Darkens or tints an image towards its borders with one GPU node running TavVignetteOperation.
 * The properties are the single source of truth: the window, the canvas handle and the operation
 * all work from them. A press or drag on the handle writes the centre properties, propertyChanged
 * moves the handle to the stored centre, and updateOperationsParameters copies the values to the
 * operation. The handle exists between addHelpers and cleanup and may be null, so its users test
 * it first.
 */
#include "engine/filters/TavVignetteFilter.h"

#include "engine/filters/TavBlurFilterProperties.h"
#include "engine/filters/TavNoiseFilterProperties.h"
#include "engine/filters/TavRenderFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/kernels/TavVignetteOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavVignetteFilterRegistered = TavFilterable::registerFilterClass<TavVignetteFilter>(TavVignetteFilter::kClassName);

const QString kVignetteRadius = QStringLiteral("radius"), kVignetteHardness = QStringLiteral("hardness"), kVignetteOpacity = QStringLiteral("vignetteOpacity"),
              kVignetteProportional = QStringLiteral("proportional");
}  // namespace

TavMerger::Ptr TavVignetteFilter::newEmpty() { return Ptr(new TavVignetteFilter); }

void TavVignetteFilter::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    TavFilterable::initWithImageMerger(image, merger);
    addFilterNode(createNodeWithNameOperation(QStringLiteral("Filter Node"), &TavOperation2::createAsBase<TavVignetteOperation>));
}

void TavVignetteFilter::buildProperties()
{
    renderproperty::startColorBlack(*this);
    TavFilterable::buildProperties();
    TavProperties& p = *properties();
    // Ranges are given as fractions: the radius runs from 0 to 3 and starts at 1.5, which is 150
    // %.
    noiseproperty::addPercent(p, kVignetteRadius, QStringLiteral("Radius"), 0, 3, 1.5f);
    noiseproperty::addPercent(p, kVignetteHardness, QStringLiteral("Hardness"), 0, 1, 0.2f);
    noiseproperty::addPercent(p, kVignetteOpacity, QStringLiteral("Opacity"), 0, 1, 0.8f);
    noiseproperty::addSwitch(p, kVignetteProportional, QStringLiteral("proportional"), true);
    const TavSize canvas = image() ? image()->size() : TavSize();
    // The centre's range spans the whole canvas, but its default is the middle of the anchor area,
    // so the two differ when that area does not fill the canvas evenly. An area from x 100 to x
    // 300 gives 200.
    const TavRect area = renderproperty::anchorArea(*this);
    const TavPoint middle(area.midX(), area.midY());
    blurproperty::addPixelLength(p, kCenterX, QStringLiteral("Center X"), 0, float(canvas.width), float(middle.x), 1);
    blurproperty::addPixelLength(p, kCenterY, QStringLiteral("Center Y"), 0, float(canvas.height), float(middle.y), 1);
    // The set has brought back what it remembered from an earlier run: the vignette opens
    // centred all the same.
    moveCenterToLocation(middle);
}

TavPoint TavVignetteFilter::center() const { return TavPoint(properties()->floatForKey(kCenterX), properties()->floatForKey(kCenterY)); }

// Both coordinates are stored one after the other, so code that reads center() between the two
// writes gets the new x with the old y.
void TavVignetteFilter::moveCenterToLocation(TavPoint location)
{
    properties()->setFloatForKey(float(location.x), kCenterX);
    properties()->setFloatForKey(float(location.y), kCenterY);
}

void TavVignetteFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    const TavProperties& p = *properties();
    // The property keys double as the operation's parameter names, so changing a key here also
    // changes what the kernel has to look up.
    for (const QString& key : {kVignetteRadius, kVignetteHardness, kVignetteOpacity}) operation->setParameterForName(p.floatForKey(key), key);
    operation->setParameterForName(p.boolForKey(kVignetteProportional), kVignetteProportional);
    operation->setParameterForName(QVariant::fromValue(TavLayerFilters::colorOfItem(color())), QStringLiteral("color"));
    operation->setParameterForName(QVariant::fromValue(center()), QStringLiteral("vignetteCenter"));
    // The size comes from the anchor area and not from the centre, so dragging the vignette shifts
    // it without resizing it. The area is asked for again on each update.
    const TavRect area = renderproperty::anchorArea(*this);
    operation->setParameterForName(float(area.width()), QStringLiteral("vignetteWidth"));
    operation->setParameterForName(float(area.height()), QStringLiteral("vignetteHeight"));
}

void TavVignetteFilter::addHelpers()
{
    // Created at the stored centre; if no handle comes back, the filter still works through its
    // properties alone.
    m_centerHelper = addMovablePivotHelper();
    if (!m_centerHelper) return;
    m_centerHelper->setLocation(center());
    m_centerHelper->setReceivesAllEvents(true);
}

// The press alone already moves the centre, before any drag. The handle's absolute location is
// used, so no starting point has to be remembered.
void TavVignetteFilter::beginHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavVignetteFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavVignetteFilter::propertyChanged(const QString& key)
{
    // Covers centres typed in the window as well as dragged ones, since both arrive as changes of
    // these two keys.
    if (m_centerHelper && (key == kCenterX || key == kCenterY)) m_centerHelper->setLocation(center());
    TavFilterable::propertyChanged(key);
}

void TavVignetteFilter::cleanup()
{
    // The pointer is dropped before the base cleans up, so a late property change cannot touch a
    // removed handle. A second call finds null and skips the removal.
    if (m_centerHelper) m_centerHelper->remove();
    m_centerHelper.reset();
    TavFilterable::cleanup();
}
