/*
 * Keeps the blur centre the same in three places: the properties, the canvas handle and the
 * operation. Handle events write the properties, propertyChanged moves the handle to the stored
 * values, and updateOperationsParameters passes the centre on. Streak blurs with a centre derive
 * from this and inherit that loop.
 */
#include "engine/filters/blur/TavCentredBlurFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/filters/blur/TavStreakBlurOperation.h"
#include "engine/properties/TavProperties.h"

TavPoint TavCentredBlurFilter::center() const
{
    return TavPoint(properties()->floatForKey(kCenterX), properties()->floatForKey(kCenterY));
}

void TavCentredBlurFilter::addHelpers()
{
    m_centerHandle = addMovablePivotHelper();
    // No handle is a valid outcome; later uses test for null.
    if (!m_centerHandle) return;
    m_centerHandle->setLocation(center());
    m_centerHandle->setReceivesAllEvents(true);
}

void TavCentredBlurFilter::beginHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavCentredBlurFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavCentredBlurFilter::moveCenterToLocation(TavPoint location)
{
    properties()->setFloatForKey(float(location.x), kCenterX);
    properties()->setFloatForKey(float(location.y), kCenterY);
}

void TavCentredBlurFilter::propertyChanged(const QString& key)
{
    // Placing the handle from the stored values also makes it show any rounding or limiting done
    // when they were stored.
    if (m_centerHandle && (key == kCenterX || key == kCenterY)) m_centerHandle->setLocation(center());
    TavStreakBlurFilter::propertyChanged(key);
}

void TavCentredBlurFilter::updateOperationsParameters()
{
    TavStreakBlurFilter::updateOperationsParameters();
    if (const auto operation = filterOperation()) operation->setParameterForName(QVariant::fromValue(center()), TavStreakBlurOperation::kBlurCenter);
}

void TavCentredBlurFilter::cleanup()
{
    if (m_centerHandle) m_centerHandle->remove();
    m_centerHandle.reset();
    TavStreakBlurFilter::cleanup();
}
