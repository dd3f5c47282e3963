/*
 * Keeps an image handle at a document location and centres its frame on the matching view point.
 * The setters and transform updates lead into one placement routine, which snaps to guides, then
 * optionally to pixels, converts to view space and redraws. The unsnapped location and the
 * snapping distance are kept beside the final location.
 */
#include "engine/canvas/TavImageHelper.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/helpers/TavImageHelpers.h"

#include <QPainter>

#include <cmath>

QImage TavImageHelper::helperImageNamed(const QString& name)
{
    if (name.isEmpty()) return {};
    return QImage(QStringLiteral(":/resources/helpers/%1.png").arg(name));
}

TavImageHelper::TavImageHelper(QImage image) : m_image(std::move(image))
{
    const TavSize imageSize(m_image.width(), m_image.height());
    // Centres the image in the square view; an image larger than the view gets a negative origin.
    m_imageFrame = TavRect(TavPoint(kViewSize / 2 - imageSize.width / 2, kViewSize / 2 - imageSize.height / 2), imageSize);
    setFrame(TavRect(0, 0, kViewSize, kViewSize));
    setHotspot(TavPoint(m_imageFrame.midX(), m_imageFrame.midY()));
}

void TavImageHelper::setLocationInDocumentSpace(const TavPoint& location) { placeAtUnsnappedLocation(location); }

void TavImageHelper::moveFromInitialLocationBy(TavPoint delta)
{
    // The delta counts from the initial location, not the current one, so snapping during a drag
    // does not add up from step to step.
    setLocationInDocumentSpace({m_initialLocationInDocumentSpace.x + delta.x, m_initialLocationInDocumentSpace.y + delta.y});
}

void TavImageHelper::measureSnappingAtDeltaFromInitialLocation(TavPoint delta)
{
    // Forces guide snapping for a single move and then restores the setting. The handle really
    // moves; this is not a dry run.
    const bool snapping = m_snapToGuidelines;
    m_snapToGuidelines = true;
    moveFromInitialLocationBy(delta);
    m_snapToGuidelines = snapping;
}

void TavImageHelper::setLocationInViewSpace(const TavPoint& location)
{
    const auto canvas = this->canvas();
    // Without a canvas the handle is placed at the document origin.
    placeAtUnsnappedLocation(canvas ? canvas->convertPointToDocumentSpace(location) : TavPoint::zero());
}

void TavImageHelper::placeAtUnsnappedLocation(const TavPoint& location)
{
    m_unsnappedLocationInDocumentSpace = location;
    m_locationInDocumentSpace = snappedLocation(location);
    // Measured from the requested location; taken from the snapped one, it would lose the
    // correction just made.
    m_snappingDistance = snappingDistance(location);
    // Pixel snapping comes after the guides and so has the last word on the final location.
    if (m_snapToPixels) m_locationInDocumentSpace = TavCanvas::snapPoint(m_locationInDocumentSpace);
    const auto canvas = this->canvas();
    m_locationInViewSpace = canvas ? canvas->convertPointFromDocumentSpace(m_locationInDocumentSpace) : TavPoint::zero();
    draw();
}

std::shared_ptr<TavImageGuides> TavImageHelper::guidesToSnapTo() const
{
    // A null result makes both callers below skip the guides: the location stays as it is and the
    // distance is the "none" value.
    if (!m_snapToGuidelines) return nullptr;
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    return image ? image->helpers().guides() : nullptr;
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
    // Placed again from the document location itself, not from its view location converted
    // back, so that any number of zooms and turns leaves it exactly where it was.
    placeAtUnsnappedLocation(m_locationInDocumentSpace);
}

void TavImageHelper::setSnappingLineWithP1AndP2(const TavPoint& p1, const TavPoint& p2)
{
    // Only stores the line; it takes effect at the next placement, and only while
    // m_useSnappingLine is set.
    m_snappingLineP1 = p1;
    m_snappingLineP2 = p2;
}

bool TavImageHelper::isWithinTouchRadius(const TavPoint& location) const
{
    const float dx = float(m_locationInViewSpace.x - location.x);
    const float dy = float(m_locationInViewSpace.y - location.y);
    // Measured in view space, so the touch area does not shrink or grow with the zoom. The
    // comparison is strict: a radius of 0 is never touched.
    return std::sqrt(dx * dx + dy * dy) < m_touchRadius;
}

void TavImageHelper::draw()
{
    const TavPoint location = TavCanvas::snapPoint(m_locationInViewSpace);
    const TavSize size = frame().size;
    // A NaN coordinate would otherwise spread into the frame; it becomes 0 instead.
    const auto wholePoint = [](double at) { return std::isnan(at) ? 0.0 : std::round(at); };
    // Half the size is subtracted to centre the frame: a 40 wide frame at x = 100 starts at 80.
    setFrame(TavRect(TavPoint(wholePoint(location.x - size.width / 2), wholePoint(location.y - size.height / 2)), size));
}

void TavImageHelper::drawInView(QPainter& painter) const
{
    if (m_image.isNull()) return;
    // The widget's own space runs downward from its top edge.
    const double top = frame().size.height - m_imageFrame.maxY();
    painter.drawImage(QRectF(m_imageFrame.origin.x, top, m_imageFrame.size.width, m_imageFrame.size.height), m_image);
}

QString TavImageHelper::description() const
{
    return QStringLiteral("ImageHelper %1 %2,%3")
        .arg(className())
        .arg(m_locationInDocumentSpace.x, 0, 'f', 6)
        .arg(m_locationInDocumentSpace.y, 0, 'f', 6);
}
