/*
 * Keeps the vignette's centre in two properties and the pivot handle in step with them. A press or
 * drag on the handle writes the properties through moveCenterToLocation(), and propertyChanged()
 * puts the handle where the stored centre is. Each update then sends that centre, the colour and
 * the area's size to the kernel.
 */
#include "engine/filters/render/TavVignetteFilter.h"

#include "engine/filters/TavFilterParameters.h"
#include "engine/filters/render/TavRenderFilterProperties.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/properties/TavProperties.h"

namespace {
const bool tavVignetteFilterRegistered = registerFilterKind<TavVignetteFilter>();
}  // namespace

void TavVignetteFilter::prepareProperties() { renderproperty::startColorBlack(*this); }

void TavVignetteFilter::addPropertiesAfterRows()
{
    TavProperties& p = *properties();
    // An area from (100, 50) that is 400 wide and 200 high opens with its centre at (300, 150).
    // Without an image the canvas size is a default one.
    const TavSize canvas = image() ? image()->size() : TavSize();
    const TavRect area = renderproperty::anchorArea(*this);
    const TavPoint middle(area.midX(), area.midY());
    filterparameter::addCanvasCentre(p, kCenterX, kCenterY, canvas, middle);
    // The set has brought back what it remembered from an earlier run: the vignette opens
    // centred all the same.
    moveCenterToLocation(middle);
}

TavPoint TavVignetteFilter::center() const { return TavPoint(properties()->floatForKey(kCenterX), properties()->floatForKey(kCenterY)); }

void TavVignetteFilter::moveCenterToLocation(TavPoint location)
{
    // The coordinates are stored one after the other, so whoever reads center() in between gets
    // the new x with the old y.
    properties()->setFloatForKey(float(location.x), kCenterX);
    properties()->setFloatForKey(float(location.y), kCenterY);
}

void TavVignetteFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    operation->setParameterForName(QVariant::fromValue(TavLayerFilters::colorOfItem(color())), TavVignetteOperation::kColor);
    operation->setParameterForName(QVariant::fromValue(center()), TavVignetteOperation::kCenter);
    // The area is asked for again at every update, unlike the centre, which stays where the
    // properties have it.
    const TavRect area = renderproperty::anchorArea(*this);
    operation->setParameterForName(float(area.width()), TavVignetteOperation::kWidth);
    operation->setParameterForName(float(area.height()), TavVignetteOperation::kHeight);
}

void TavVignetteFilter::addHelpers()
{
    m_centerHelper = addMovablePivotHelper();
    if (!m_centerHelper) return;
    m_centerHelper->setLocation(center());
    m_centerHelper->setReceivesAllEvents(true);
}

void TavVignetteFilter::beginHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavVignetteFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavVignetteFilter::propertyChanged(const QString& key)
{
    // The centre can change while there is no handle, for instance when addPropertiesAfterRows()
    // sets it, hence the null check.
    if (m_centerHelper && (key == kCenterX || key == kCenterY)) m_centerHelper->setLocation(center());
    TavFilterable::propertyChanged(key);
}

void TavVignetteFilter::cleanup()
{
    if (m_centerHelper) m_centerHelper->remove();
    // With the pointer empty, later property changes no longer reach the removed handle.
    m_centerHelper.reset();
    TavFilterable::cleanup();
}
