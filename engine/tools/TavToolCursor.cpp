/*
 * Composes cursor pictures and pairs each with its hot spot. Layout is done with a bottom-left
 * origin, as the icon sits up and to the right of the centre; compose() flips each frame when
 * painting and hotspotAt() flips the hot spot, and both must use the same canvas height. Pictures
 * come by name from a replaceable provider, are tinted and bordered, and are then handed in as
 * prepared icons. The result is a TavToolCursor, which builds its platform cursor once, on
 * construction.
 */
#include "engine/tools/TavToolCursor.h"

#include "util/TavCursorImages.h"
#include "util/TavImageAdditions.h"
#include "util/TavImageOutline.h"
#include "util/TavResources.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kCrossAlpha = 0.8;
constexpr double kIconAlpha = 0.9;
constexpr double kBrushAlpha = 0.6;
// The icon overlaps the cross, and sits off the brush centre, by this much.
constexpr double kIconOffset = 3;
constexpr double kMarkBorder = 1;
constexpr double kLabelFontSize = 11;
constexpr double kLabelWhite = 0.8;
constexpr double kCrossMarkMinSide = 20;
constexpr double kDotMarkMinSide = 10;
constexpr int kThemeIconSide = 16;

// The application's own pictures first (tool icons and cursors ship with it), then the icon theme.
TavBitmapImage bundledOrThemeImageNamed(const QString& name)
{
    // A bundled picture is taken at one pixel to the point, whatever the screen scale.
    if (QImage bundled = TavResources::imageNamed(name); !bundled.isNull()) return TavBitmapImage(std::move(bundled), 1);
    const QIcon icon = QIcon::fromTheme(name);
    if (icon.isNull()) return {};
    const double scale = exif::screenScale();
    // Theme icons are asked for in device pixels, rounded up: at a scale of 1.5 the side is 24
    // pixels, shown as 16 points.
    const int side = int(std::ceil(kThemeIconSide * scale));
    return TavBitmapImage(icon.pixmap(side, side).toImage(), scale);
}

toolcursor::ImageProvider& imageProvider()
{
    // The function-local static is made on first use, so the provider is ready even for a call
    // during static initialisation.
    static toolcursor::ImageProvider provider = bundledOrThemeImageNamed;
    return provider;
}

TavBitmapImage withWhiteBorder(const TavBitmapImage& image) { return exif::imageWithBorderColorBorderSize(image, TavColor::white(), kMarkBorder); }

// A point rounded to whole device pixels, halves away from zero.
double onDevicePixels(double value)
{
    // At a scale of 2, 3.3 becomes 6.6, rounds to 7 and returns as 3.5.
    const double scale = exif::screenScale();
    return std::round(value * scale) / scale;
}

// A picture placed at a frame given with a bottom-left origin, in a canvas of that height.
struct Placed {
    TavBitmapImage image;
    TavRect frame;
    double alpha;
};

TavBitmapImage compose(const QSizeF& canvas, std::initializer_list<Placed> pictures)
{
    return exif::imageWithCGBlockSize(
        [&](QPainter& painter, double, double height) {
            for (const Placed& p : pictures) {
                // Null pictures are skipped, so callers can list an absent icon or mark without
                // testing for it.
                if (p.image.isNull()) continue;
                // The painter counts from the top: in a canvas 40 high, a frame at y 10 and 20
                // high starts at 40 - 10 - 20 = 10.
                const QRectF rect(p.frame.origin.x, height - p.frame.origin.y - p.frame.size.height, p.frame.size.width, p.frame.size.height);
                exif::drawInRectAlphaContextInterpolation(p.image, rect, p.alpha, painter, false);
            }
        },
        canvas);
}

TavRect frameAt(double x, double y, const TavBitmapImage& image)
{
    const QSizeF size = image.isNull() ? QSizeF() : image.sizeInPoints();
    return TavRect(x, y, size.width(), size.height());
}

// The cross box of the standard cursors, bottom-left origin: the cross at the origin, the icon
// over its upper right corner.
struct CrossBox {
    TavBitmapImage cross;
    TavRect crossFrame;
    TavRect iconFrame;
    TavSize size;
};

CrossBox crossBox(const TavBitmapImage& icon)
{
    CrossBox box;
    box.cross = withWhiteBorder(exif::bigCrossCursorImage());
    box.crossFrame = frameAt(0, 0, box.cross);
    box.size = box.crossFrame.size;
    if (!icon.isNull()) {
        // With a cross of 25 by 25 and an icon of 18 by 18, the icon starts at 22, 22 and the box
        // becomes 40 by 40, as the overlap of 3 is counted once. Without an icon the box is the
        // cross alone.
        box.iconFrame = frameAt(box.crossFrame.size.width - kIconOffset, box.crossFrame.size.height - kIconOffset, icon);
        box.size = {box.crossFrame.size.width + box.iconFrame.size.width - kIconOffset,
                    box.crossFrame.size.height + box.iconFrame.size.height - kIconOffset};
    }
    return box;
}

// The hot spot of a point given with a bottom-left origin, in a canvas of that height.
TavPoint hotspotAt(const TavPoint& point, double canvasHeight) { return {point.x, canvasHeight - point.y}; }

TavRect offsetBy(const TavRect& frame, double dx, double dy) { return TavRect(frame.origin.x + dx, frame.origin.y + dy, frame.size.width, frame.size.height); }

TavPoint centreOf(const TavRect& frame) { return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}; }

TavBitmapImage labelImage(const QString& label)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(int(kLabelFontSize));
    const QFontMetricsF metrics(font);
    const QSizeF size(std::ceil(metrics.horizontalAdvance(label)), std::ceil(metrics.height()));
    return exif::imageWithCGBlockSize(
        [&](QPainter& painter, double, double) {
            painter.setFont(font);
            painter.setPen(QColor::fromRgbF(float(kLabelWhite), float(kLabelWhite), float(kLabelWhite), 1));
            // drawText() takes the baseline, so the text is moved down by the ascent to keep its
            // top inside the picture.
            painter.drawText(QPointF(0, metrics.ascent()), label);
        },
        size);
}

}  // namespace

namespace {

QCursor pictureCursor(const TavBitmapImage& image, const TavPoint& hotspot)
{
    QPixmap pixmap = QPixmap::fromImage(image.bitmap());
    // The ratio must be set before the cursor is made, or a picture of scale 2 would count as
    // twice its size in points.
    pixmap.setDevicePixelRatio(image.scale());
    return QCursor(pixmap, int(std::floor(hotspot.x)), int(std::floor(hotspot.y)));
}

}  // namespace

// The platform cursor is built from the members, since the image argument has been moved from by
// then. This relies on m_image and m_hotspot being declared before m_qCursor.
TavToolCursor::TavToolCursor(TavBitmapImage image, const TavPoint& hotspot)
    : m_image(std::move(image)), m_hotspot(hotspot), m_qCursor(pictureCursor(m_image, m_hotspot))
{
}

bool TavToolCursor::isSameCursor(const TavToolCursor& other) const
{
    // A platform shape never equals a picture; two platform cursors are compared by shape alone.
    if (isPlatformCursor() || other.isPlatformCursor()) return isPlatformCursor() == other.isPlatformCursor() && m_shape == other.m_shape;
    return m_image.isSameImage(other.m_image) && m_hotspot == other.m_hotspot;
}

namespace toolcursor {

// An empty provider brings back the default lookup, so imageNamed() always has something to call.
void setImageProvider(ImageProvider provider) { imageProvider() = provider ? std::move(provider) : bundledOrThemeImageNamed; }

TavBitmapImage imageNamed(const QString& name) { return name.isEmpty() ? TavBitmapImage() : imageProvider()(name); }

std::optional<HotspotImage> findHotspotInImage(const TavBitmapImage& image)
{
    if (image.isNull() || image.sizeInPixels().height() < 1) return std::nullopt;
    // This format fixes the byte order as red, green, blue, alpha, which the indices below rely
    // on.
    QImage pixels = image.bitmap().convertToFormat(QImage::Format_RGBA8888);
    std::optional<QPoint> mark;
    for (int y = 0; y < pixels.height(); ++y) {
        uchar* row = pixels.scanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            uchar* pixel = row + 4 * x;
            if (pixel[1] != 255 || pixel[2] != 0) continue;
            // Pure green turns black and yellow turns white, so a mark can stand on either colour.
            // White itself is no mark, as its blue is 255.
            pixel[1] = pixel[2] = pixel[0];
            mark = QPoint(x, y);
        }
    }
    if (!mark) return std::nullopt;
    const double scale = exif::screenScale();
    // The picture takes the screen scale, not that of the source, and the hot spot is divided by
    // the same number: pixel 24, 10 at a scale of 2 is point 12, 5.
    return HotspotImage{TavBitmapImage(std::move(pixels), scale), TavPoint(mark->x() / scale, mark->y() / scale)};
}

TavBitmapImage cursorIconImage(const TavBitmapImage& icon)
{
    if (icon.isNull()) return {};
    // The tint comes first; the other way round it would blacken the white border too.
    return withWhiteBorder(exif::zu_imageWithTintColor(icon, TavColor::black()));
}

TavToolCursor standardCross(const TavBitmapImage& icon)
{
    const CrossBox box = crossBox(icon);
    const QSizeF canvas(box.size.width, box.size.height);
    // The icon is listed last and so painted over the cross. For the 40 by 40 box above, the
    // cross's centre 12.5, 12.5 becomes the hot spot 12.5, 27.5.
    return TavToolCursor(compose(canvas, {{box.cross, box.crossFrame, kCrossAlpha}, {icon, box.iconFrame, kIconAlpha}}),
                         hotspotAt(centreOf(box.crossFrame), canvas.height()));
}

TavToolCursor standardCrossWithLabel(const TavBitmapImage& icon, const QString& label)
{
    const CrossBox box = crossBox(icon);
    const TavBitmapImage text = labelImage(label);
    const QSizeF textSize = text.sizeInPoints();
    const QSizeF canvas(std::max(textSize.width(), box.size.width), box.size.height + textSize.height());
    // At most one of the two shifts is above zero. A box of 40 over a text of 60 moves right by
    // 10; over a text of 30 the text moves by 5. The box is also raised by the text's height, and
    // the hot spot follows the shifted cross.
    const double textX = box.size.width > textSize.width() ? (box.size.width - textSize.width()) / 2 : 0;
    const double boxX = textSize.width() > box.size.width ? (textSize.width() - box.size.width) / 2 : 0;
    const TavRect crossFrame = offsetBy(box.crossFrame, boxX, textSize.height());
    return TavToolCursor(compose(canvas, {{box.cross, crossFrame, kCrossAlpha},
                                          {text, frameAt(textX, 0, text), 1},
                                          {icon, offsetBy(box.iconFrame, boxX, textSize.height()), kIconAlpha}}),
                         hotspotAt(centreOf(crossFrame), canvas.height()));
}

CentreMark centreMarkForShapeSize(int shape, const TavSize& size)
{
    if (shape != kCircle) return CentreMark::kNone;
    // The shorter side decides: a 30 by 15 circle gets the dot. The bounds are exclusive, so 20
    // still gives the dot and 10 gives none.
    const double side = std::min(size.width, size.height);
    if (side > kCrossMarkMinSide) return CentreMark::kCross;
    return side > kDotMarkMinSide ? CentreMark::kDot : CentreMark::kNone;
}

TavToolCursor brushCursor(const TavBitmapImage& brushImage, CentreMark mark, const TavBitmapImage& icon)
{
    const TavRect brushFrame = frameAt(0, 0, brushImage);
    const TavPoint centre = centreOf(brushFrame);
    TavBitmapImage markImage;
    TavRect markFrame;
    if (mark == CentreMark::kCross) {
        markImage = withWhiteBorder(exif::smallCrossCursorImage());
        const QSizeF size = markImage.sizeInPoints();
        // The cross is moved to whole device pixels to keep its thin lines sharp, while the dot
        // below stays exactly centred.
        markFrame = frameAt(onDevicePixels(centre.x - size.width() / 2), onDevicePixels(centre.y - size.height() / 2), markImage);
    } else if (mark == CentreMark::kDot) {
        markImage = withWhiteBorder(exif::dotCursorImage());
        const QSizeF size = markImage.sizeInPoints();
        markFrame = frameAt(centre.x - size.width() / 2, centre.y - size.height() / 2, markImage);
    }
    const TavRect iconFrame = frameAt(onDevicePixels(centre.x + kIconOffset), onDevicePixels(centre.y + kIconOffset), icon);
    // The canvas grows only to the right and upwards, so the brush centre keeps its place from the
    // bottom left. A null icon must be left out: its empty frame still starts 3 points past the
    // centre, which would widen the canvas of a 4-point brush.
    const QSizeF canvas(std::max(brushFrame.size.width, icon.isNull() ? 0 : iconFrame.origin.x + iconFrame.size.width),
                        std::max(brushFrame.size.height, icon.isNull() ? 0 : iconFrame.origin.y + iconFrame.size.height));
    const TavPoint hotspot = hotspotAt(centre, canvas.height());
    // A 30 by 30 brush with an 18 by 18 icon gives a canvas of 36 by 36. Its centre 15, 15 becomes
    // 15, 21 from the top, and the hot spot 14.5, 20.5.
    return TavToolCursor(compose(canvas, {{brushImage, brushFrame, kBrushAlpha}, {markImage, markFrame, kCrossAlpha}, {icon, iconFrame, kIconAlpha}}),
                         {hotspot.x - 0.5, hotspot.y - 0.5});
}

}  // namespace toolcursor
