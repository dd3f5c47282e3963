#include "app/canvas/TavImageHelper.h"

#include "app/canvas/TavCanvas.h"

#include <cmath>

void TavImageHelper::setLocationInDocumentSpace(const TavPoint& location) { placeAtUnsnappedLocation(location); }

void TavImageHelper::setLocationInViewSpace(const TavPoint& location)
{
    const auto canvas = m_canvas.lock();
    placeAtUnsnappedLocation(canvas ? canvas->convertPointToDocumentSpace(location) : TavPoint::zero());
}

void TavImageHelper::placeAtUnsnappedLocation(const TavPoint& location)
{
    m_unsnappedLocationInDocumentSpace = location;
    m_locationInDocumentSpace = snappedLocation(location);
    m_snappingDistance = snappingDistance(location);
    if (m_snapToPixels) m_locationInDocumentSpace = TavCanvas::snapPoint(m_locationInDocumentSpace);
    const auto canvas = m_canvas.lock();
    m_locationInViewSpace = canvas ? canvas->convertPointFromDocumentSpace(m_locationInDocumentSpace) : TavPoint::zero();
}

TavPoint TavImageHelper::snappedLocation(const TavPoint& location) const
{
    // The guides snap nothing yet, along a line or freely.
    return location;
}

TavPoint TavImageHelper::snappingDistance(const TavPoint&) const
{
    // With no guide within reach every axis is as far as can be.
    return kNoSnappingDistance;
}

void TavImageHelper::updateLocations()
{
    const auto canvas = m_canvas.lock();
    setLocationInViewSpace(canvas ? canvas->convertPointFromDocumentSpace(m_locationInDocumentSpace) : TavPoint::zero());
}

void TavImageHelper::setSnappingLineWithP1AndP2(const TavPoint& p1, const TavPoint& p2)
{
    m_snappingLineP1 = p1;
    m_snappingLineP2 = p2;
}

bool TavImageHelper::isWithinTouchRadius(const TavPoint& location) const
{
    const float dx = float(m_locationInViewSpace.x - location.x);
    const float dy = float(m_locationInViewSpace.y - location.y);
    return std::sqrt(dx * dx + dy * dy) < m_touchRadius;
}
