#pragma once
// A tool's pointer over the canvas, and the pictures tools compose for it.
//
// A cursor is either a platform shape (the I-beam, the resize arrows) or a picture with its hot
// spot. The pictures are composed in points at the screen scale with a top-left origin, and the
// hot spot is in points from the picture's top-left corner:
// - the standard cross: the bordered big cross with the tool's icon overlapping its upper right
//   corner, optionally above a short label;
// - the brush cursor: the brush picture with a small cross or dot at its centre and the icon at
//   the centre's upper right;
// - a named picture whose hot spot is marked by pixels of full green and no blue.
// Main thread only.

#include "platform/TavGeometry.h"
#include "util/TavBitmapImage.h"

#include <QCursor>
#include <QString>

#include <functional>
#include <optional>

class TavToolCursor {
public:
    explicit TavToolCursor(Qt::CursorShape shape) : m_shape(shape), m_qCursor(shape) {}
    TavToolCursor(TavBitmapImage image, const TavPoint& hotspot);

    bool isPlatformCursor() const { return m_image.isNull(); }
    Qt::CursorShape shape() const { return m_shape; }
    const TavBitmapImage& image() const { return m_image; }
    const TavPoint& hotspot() const { return m_hotspot; }
    // The picture at its scale; the platform keeps a whole-point hot spot, that of the pixel the
    // exact hot spot lies in. Made once, so that an unchanged cursor compares equal.
    const QCursor& qCursor() const { return m_qCursor; }
    // The same shape, or the very same picture with the same hot spot.
    bool isSameCursor(const TavToolCursor& other) const;

private:
    Qt::CursorShape m_shape = Qt::BitmapCursor;
    TavBitmapImage m_image;
    TavPoint m_hotspot;
    QCursor m_qCursor;
};

namespace toolcursor {

// The shapes of a brush cursor (the "TLSettingCursorShapeKey" setting and requiredCursorType).
enum Shape : int { kDot = 0, kCircle = 1, kTriangle = 2, kTipOutline = 3, kCrosshair = 4 };
// What marks the centre of a brush cursor.
enum class CentreMark { kNone, kDot, kCross };

// Pictures of tool icons and special cursors by name. The default looks the name up among the
// application's images, then in the icon theme; tests and the shell may install their own source.
using ImageProvider = std::function<TavBitmapImage(const QString& name)>;
void setImageProvider(ImageProvider provider);
TavBitmapImage imageNamed(const QString& name);

// A hot-spot mark is a pixel of green 255 and blue 0. Every mark becomes the grey of its red with
// its own alpha; the last one found, row by row from the top, is the hot spot. Nothing for a
// picture without a mark.
struct HotspotImage {
    TavBitmapImage image;
    TavPoint hotspot;
};
std::optional<HotspotImage> findHotspotInImage(const TavBitmapImage& image);

// The icon as cursors show it: tinted black with a white border of a point.
TavBitmapImage cursorIconImage(const TavBitmapImage& icon);
// The bordered big cross, with the prepared icon (when not null) over its upper right corner;
// the hot spot is the cross's centre.
TavToolCursor standardCross(const TavBitmapImage& icon);
// The same box above the label, both centred on the wider of the two.
TavToolCursor standardCrossWithLabel(const TavBitmapImage& icon, const QString& label);
// The cross for a circle cursor more than 20 points in both directions, else the dot for one
// more than 10; nothing for other shapes.
CentreMark centreMarkForShapeSize(int shape, const TavSize& size);
// The brush picture with the centre mark and the prepared icon (when not null); the hot spot is
// the brush picture's centre less half a point.
TavToolCursor brushCursor(const TavBitmapImage& brushImage, CentreMark mark, const TavBitmapImage& icon);

}  // namespace toolcursor
