/*
 * Keeps a blur centre in step between the "centerX" and "centerY" properties, which hold its
 * value, and a canvas handle that shows it. Handle events write the properties, propertyChanged
 * places the handle from them, and the parameter update passes the same point to the kernel.
 * addCenter has to run before anything calls center(), since it adds the two keys.
 */
#include "engine/filters/TavCentredBlurFilter.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/properties/TavUnitProcessor.h"

void TavCentredBlurFilter::addCenter(float minimumX, float maximumX, float minimumY, float maximumY)
{
    const TavSize size = documentSize();
    const auto add = [this](const QString& key, const char* title, float minimum, float maximum, float defaultValue) {
        auto coordinate = properties()->addRangedPropertyWithKey(key, QLatin1String(title), minimum, maximum, defaultValue, 1);
        coordinate->setIncrementStep(1);
        coordinate->setUnitProcessor(TavUnitProcessor::createWithType(1));
        coordinate->setDefaultUnit(TavUnitPixels);
        coordinate->setDisplayUnit(TavUnitPixels);
        coordinate->setPxUnitDecimalPlaces(1);
    };
    // The halving is done in floating point, so a document 1001 px wide starts at 500.5, which the
    // one decimal shown can express.
    add(kCenterX, "Center X", minimumX, maximumX, float(size.width / 2));
    add(kCenterY, "Center Y", minimumY, maximumY, float(size.height / 2));
}

TavPoint TavCentredBlurFilter::center() const
{
    return TavPoint(properties()->floatForKey(kCenterX), properties()->floatForKey(kCenterY));
}

void TavCentredBlurFilter::addHelpers()
{
    m_centerHandle = addMovablePivotHelper();
    if (!m_centerHandle) return;
    m_centerHandle->setLocation(center());
    m_centerHandle->setReceivesAllEvents(true);
}

// Press and drag do the same thing: the centre jumps to the pointer, and no offset from its old
// place is kept.
void TavCentredBlurFilter::beginHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavCentredBlurFilter::moveHandle(const std::shared_ptr<TavHandle>& handle) { moveCenterToLocation(handle->location()); }

void TavCentredBlurFilter::moveCenterToLocation(TavPoint location)
{
    // The two coordinates are stored one after the other, so going from (10, 10) to (50, 80)
    // passes through (50, 10) for anything that reads the centre in between.
    properties()->setFloatForKey(float(location.x), kCenterX);
    properties()->setFloatForKey(float(location.y), kCenterY);
}

void TavCentredBlurFilter::propertyChanged(const QString& key)
{
    // The handle is placed from the stored centre, not from the pointer, so it shows the value
    // after rounding and range limits.
    if (m_centerHandle && (key == kCenterX || key == kCenterY)) m_centerHandle->setLocation(center());
    TavStreakBlurFilter::propertyChanged(key);
}

void TavCentredBlurFilter::updateOperationsParameters()
{
    TavStreakBlurFilter::updateOperationsParameters();
    if (const auto operation = filterOperation()) operation->setParameterForName(QVariant::fromValue(center()), QStringLiteral("blurCenter"));
}

void TavCentredBlurFilter::cleanup()
{
    if (m_centerHandle) m_centerHandle->remove();
    // Once the pointer is empty, a later propertyChanged skips the handle and a second cleanup
    // does not remove it again.
    m_centerHandle.reset();
    TavStreakBlurFilter::cleanup();
}
