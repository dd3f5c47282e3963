/*
 * Places a canvas handle and keeps its document and view positions in step. Both setters end in
 * placeAtUnsnappedLocation, which snaps to guides, then to pixels, then converts the result to
 * view space. Guides are looked up from the active image on each call, so the handle holds no
 * reference to them.
 */
#include "app/canvas/TavImageHelper.h"

#include "app/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"

#include <cmath>

void TavImageHelper::setLocationInDocumentSpace(const TavPoint& location) { placeAtUnsnappedLocation(location); }

void TavImageHelper::setLocationInViewSpace(const TavPoint& location)
{
    const auto canvas = m_canvas.lock();
    // With the canvas gone there is no transform to apply, so the handle goes to the zero point.
    placeAtUnsnappedLocation(canvas ? canvas->convertPointToDocumentSpace(location) : TavPoint::zero());
}

void TavImageHelper::placeAtUnsnappedLocation(const TavPoint& location)
{
    m_unsnappedLocationInDocumentSpace = location;
    m_locationInDocumentSpace = snappedLocation(location);
    // Measured from the raw location, before pixel snapping, so it reports the guides' pull alone.
    m_snappingDistance = snappingDistance(location);
    // Pixel snapping comes after the guides and has the last word: a guide between pixels does not
    // leave the handle at a fraction.
    if (m_snapToPixels) m_locationInDocumentSpace = TavCanvas::snapPoint(m_locationInDocumentSpace);
    const auto canvas = m_canvas.lock();
    m_locationInViewSpace = canvas ? canvas->convertPointFromDocumentSpace(m_locationInDocumentSpace) : TavPoint::zero();
}

std::shared_ptr<TavImageGuides> TavImageHelper::guidesToSnapTo() const
{
    // Null covers snapping turned off, no active image and an image without guides; callers then
    // leave the location as it is.
    if (!m_snapToGuidelines) return nullptr;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? image->guides() : nullptr;
}

TavPoint TavImageHelper::snappedLocation(const TavPoint& location) const
{
    const auto guides = guidesToSnapTo();
    if (!guides) return location;
    return m_useSnappingLine ? guides->snappedLocationUsingSnappingLineP1AndSnappingLineP2(location, m_snappingLineP1, m_snappingLineP2)
                             : guides->snappedLocation(location);
}

TavPoint TavImageHelper::snappingDistance(const TavPoint& location) const
{
    const auto guides = guidesToSnapTo();
    if (!guides) return kNoSnappingDistance;
    return m_useSnappingLine ? guides->snappingDistanceUsingSnappingLineP1AndSnappingLineP2(location, m_snappingLineP1, m_snappingLineP2)
                             : guides->snappingDistance(location);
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
    // The limit is exclusive: with radius 6, an offset of (3, 4) gives 5 and touches, while (6, 0)
    // gives 6 and does not.
    return std::sqrt(dx * dx + dy * dy) < m_touchRadius;
}
