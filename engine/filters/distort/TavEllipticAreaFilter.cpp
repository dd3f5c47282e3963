/*
 * Gives a distort filter its area: a centre the user can drag, and a size taken from the
 * selection's bounds or else the canvas. The two centre properties hold the position; dragging the
 * handle writes them, and propertyChanged moves the handle to match. updateOperationsParameters
 * then passes centre and size to the kernel under names built from the prefix.
 */
#include "engine/filters/distort/TavEllipticAreaFilter.h"

#include "engine/filters/TavFilterParameters.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/filters/distort/TavEllipticDistortOperation.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"

TavSize TavEllipticAreaFilter::canvasSize() const
{
    const auto document = image();
    return document ? document->size() : TavSize();
}

// Without a document the box is empty, at the origin with no size.
TavRect TavEllipticAreaFilter::referenceBox() const
{
    const auto document = image();
    const auto selection = document ? document->selectable() : nullptr;
    if (selection && selection->isAnythingSelected()) return selection->contentBoundsInDocumentSpace();
    return TavRect(TavPoint(), canvasSize());
}

void TavEllipticAreaFilter::addPropertiesAfterRows()
{
    TavProperties& set = *properties();
    const TavSize canvas = canvasSize();
    const TavRect box = referenceBox();
    // A selection at (50, 20) of 200 × 100 puts the centre at (150, 70), whatever the canvas size.
    const TavPoint middle(box.midX(), box.midY());
    filterparameter::addCanvasCentre(set, kCenterX, kCenterY, canvas, middle);
    // The set has brought back what it remembered from an earlier run: the centre starts in the
    // middle of the box all the same.
    moveCenterToLocation(middle);
}

TavPoint TavEllipticAreaFilter::center() const { return TavPoint(properties()->floatForKey(kCenterX), properties()->floatForKey(kCenterY)); }

void TavEllipticAreaFilter::moveCenterToLocation(TavPoint location)
{
    properties()->setFloatForKey(float(location.x), kCenterX);
    properties()->setFloatForKey(float(location.y), kCenterY);
}

void TavEllipticAreaFilter::addHelpers()
{
    m_centerHandle = addMovablePivotHelper();
    if (!m_centerHandle) return;
    m_centerHandle->setLocation(center());
    m_centerHandle->setReceivesAllEvents(true);
}

// The press itself already moves the centre to the handle, before any drag follows.
void TavEllipticAreaFilter::beginHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavEllipticAreaFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavEllipticAreaFilter::propertyChanged(const QString& key)
{
    // There is no handle before addHelpers or after cleanup, while the properties can still
    // change.
    if (m_centerHandle && (key == kCenterX || key == kCenterY)) m_centerHandle->setLocation(center());
    TavFilterable::propertyChanged(key);
}

void TavEllipticAreaFilter::updateOperationsParameters()
{
    TavFilterable::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    using Part = TavEllipticDistortOperation::AreaPart;
    // Read afresh at each update, so width and height follow a changed selection while the centre
    // stays where it was put.
    const TavRect box = referenceBox();
    operation->setParameterForName(QVariant::fromValue(center()), TavEllipticDistortOperation::areaParameterName(m_prefix, Part::Center));
    operation->setParameterForName(box.width(), TavEllipticDistortOperation::areaParameterName(m_prefix, Part::Width));
    operation->setParameterForName(box.height(), TavEllipticDistortOperation::areaParameterName(m_prefix, Part::Height));
}

void TavEllipticAreaFilter::cleanup()
{
    if (m_centerHandle) m_centerHandle->remove();
    // Dropping the pointer keeps a later propertyChanged from moving a removed handle.
    m_centerHandle.reset();
    TavFilterable::cleanup();
}
