/*
 * Keeps the wind's centre in the properties and carries it from there to the operation and the
 * pivot handle. Presses and drags write the two centre properties; propertyChanged then sets the
 * handle from what was stored. Each parameter update sends the centre as one point, together with
 * the seed, the preview flag and the document size.
 */
#include "engine/filters/stylize/TavWindFilter.h"

#include "engine/properties/TavProperties.h"
#include "engine/storage/TavProcessRandom.h"

namespace {
const bool tavWindFilterRegistered = registerFilterKind<TavWindFilter>();
}  // namespace

void TavWindFilter::prepareProperties() { m_randomSeed = TavProcessRandom::randomFraction(); }

TavPoint TavWindFilter::center() const
{
    return TavPoint(properties()->floatForKey(TavWindOperation::kCenterX), properties()->floatForKey(TavWindOperation::kCenterY));
}

void TavWindFilter::updateOperationsParameters()
{
    TavFilterKind::updateOperationsParameters();
    const auto operation = filterOperation();
    if (!operation) return;
    operation->setParameterForName(!applying(), QLatin1String(TavWindOperation::kForceNearest));
    operation->setParameterForName(m_randomSeed, TavWindOperation::kRandomSeed);
    operation->setParameterForName(QVariant::fromValue(center()), TavWindOperation::kWindCenter);
    writeDocumentSize(*operation);
}

void TavWindFilter::addHelpers()
{
    m_centerHelper = addMovablePivotHelper();
    // The handle can be missing, so every later use checks it too.
    if (!m_centerHelper) return;
    m_centerHelper->setLocation(center());
    m_centerHelper->setReceivesAllEvents(true);
    showHideHelper();
}

void TavWindFilter::showHideHelper()
{
    if (m_centerHelper) m_centerHelper->setHidden(properties()->integerForKey(TavWindOperation::kMode) == 1);
}

void TavWindFilter::beginHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavWindFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavWindFilter::moveCenterToLocation(TavPoint location)
{
    // Between the two writes, center() pairs the new x with the old y.
    properties()->setFloatForKey(float(location.x), TavWindOperation::kCenterX);
    properties()->setFloatForKey(float(location.y), TavWindOperation::kCenterY);
}

void TavWindFilter::propertyChanged(const QString& key)
{
    // The handle takes the stored centre, not the pointer's place, so it shows any rounding or
    // limit applied on storing.
    if (m_centerHelper && (key == TavWindOperation::kCenterX || key == TavWindOperation::kCenterY)) m_centerHelper->setLocation(center());
    if (key == TavWindOperation::kMode) showHideHelper();
    TavFilterable::propertyChanged(key);
}

void TavWindFilter::cleanup()
{
    if (m_centerHelper) m_centerHelper->remove();
    // Once reset, a late property change finds no handle to move or show.
    m_centerHelper.reset();
    TavFilterable::cleanup();
}
