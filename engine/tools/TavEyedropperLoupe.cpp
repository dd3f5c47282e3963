/*
 * Paints the loupe picture in points, choosing between three looks by what was sampled. Without a
 * visible sample only the crosshair is drawn; otherwise the magnifier or the two-colour ring is
 * built up from discs and strokes laid over each other, largest first. Clip rectangles split the
 * colours at the centre line, and save/restore pairs keep each clip and rotation from leaking into
 * the next step. All shapes derive from insets of one square, so changing an inset shifts the
 * bands next to it.
 */
#include "engine/tools/TavEyedropperLoupe.h"

#include "util/TavImageAdditions.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double kSide = TavEyedropperLoupe::kSide;
constexpr double kCentre = TavEyedropperLoupe::kCentre;
// The magnified pixels fill the circle inset by this much.
constexpr double kAreaInset = 10;
constexpr double kBarLength = 8;
constexpr double kBarThickness = 1.5;
constexpr double kBarGap = 4;

const QColor kBlackHalf = QColor::fromRgbF(0, 0, 0, 0.5);
const QColor kWhite30 = QColor::fromRgbF(1, 1, 1, 0.3);
const QColor kWhite75 = QColor::fromRgbF(1, 1, 1, 0.75);

// The circle inscribed in the square inset by d.
QRectF insetSquare(double d) { return QRectF(d, d, kSide - 2 * d, kSide - 2 * d); }

// Drops the alpha, so a half-transparent sample still shows as a solid colour.
QColor opaque(const TavColor& color) { return QColor::fromRgbF(float(color.r), float(color.g), float(color.b), 1); }

// Each of red, green and blue 60 % of the way to white.
QColor lightened(const TavColor& color)
{
    // A component of 0.5 becomes 0.5 + 0.5 * 0.6 = 0.8, and 1 stays 1.
    const auto lift = [](double c) { return float(c + (1 - c) * 0.6); };
    return QColor::fromRgbF(lift(color.r), lift(color.g), lift(color.b), 1);
}

void strokeEllipse(QPainter& painter, const QRectF& rect, const QColor& color, double width)
{
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(rect);
}

void fillEllipse(QPainter& painter, const QRectF& rect, const QColor& color)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(rect);
}

void strokeRect(QPainter& painter, const QRectF& rect, const QColor& color)
{
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect);
}

void drawCrosshair(QPainter& painter)
{
    QPainterPath bars;
    for (const QRectF& bar : TavEyedropperLoupe::crosshairBars()) bars.addRect(bar);
    painter.setPen(QPen(kBlackHalf, 0.5));
    painter.setBrush(kWhite75);
    painter.drawPath(bars);
}

// The upper and lower halves of the picture, for the sample and the tool's colour.
QRectF upperHalf(double margin) { return QRectF(-margin, -margin, kSide + 2 * margin, kCentre + margin); }
// The margin widens the clip on the outer sides only; the edge at the centre stays put, so the two
// halves meet without overlapping.
QRectF lowerHalf(double margin) { return QRectF(-margin, kCentre, kSide + 2 * margin, kCentre + margin); }

// The area as n x n opaque pixels in the picture's colour space.
QImage areaImage(const QList<TavColor>& area, const QByteArray& colorSpace)
{
    // The side is recovered from the count, 2025 colours giving 45. The list must hold a full
    // square: with any other count the rows would be cut at the wrong width.
    const int n = int(std::sqrt(double(area.size())));
    QList<TavColor> opaqueArea;
    opaqueArea.reserve(qsizetype(n) * n);
    for (qsizetype i = 0; i < qsizetype(n) * n; ++i) opaqueArea.append(TavColor(area[i].r, area[i].g, area[i].b, 1));
    return exif::imageWithColorsWidthHeightColorSpace(opaqueArea, n, n, colorSpace, 1).bitmap();
}

// About the centre: mirrored first when the canvas is, then turned by the canvas's angle.
void applyCanvasOrientation(QPainter& painter, const TavEyedropperLoupe::View& view)
{
    // QPainter applies the transform added last to the points first, so the calls read in reverse:
    // move the centre to the origin, mirror, turn, move back.
    painter.translate(kCentre, kCentre);
    painter.rotate(double(view.angle) * 180 / std::numbers::pi);
    if (view.mirror) painter.scale(-1, 1);
    painter.translate(-kCentre, -kCentre);
}

void drawMagnifier(QPainter& painter, const TavColor& sample, const QList<TavColor>& area, const TavColor& toolColor,
                   const TavEyedropperLoupe::View& view)
{
    const int n = int(std::sqrt(double(area.size())));
    const QImage pixels = areaImage(area, view.colorSpace);

    // The dark disc fills the whole square and the colours start one point further in, which
    // leaves a thin dark rim around them.
    fillEllipse(painter, insetSquare(0), kBlackHalf);
    painter.save();
    painter.setClipRect(upperHalf(0));
    fillEllipse(painter, insetSquare(1), opaque(sample));
    painter.setClipRect(lowerHalf(0));
    fillEllipse(painter, insetSquare(1), opaque(toolColor));
    painter.restore();

    painter.save();
    QPainterPath rim;
    rim.addEllipse(insetSquare(1));
    // The stroke is two points wide and centred on the clip's edge, so only its inner point shows
    // and the dark rim stays dark.
    painter.setClipPath(rim);
    strokeEllipse(painter, insetSquare(1), kWhite30, 2);
    painter.restore();
    fillEllipse(painter, insetSquare(9), kWhite30);

    painter.save();
    QPainterPath lens;
    lens.addEllipse(insetSquare(kAreaInset));
    painter.setClipPath(lens);
    // This inner save is undone before the outline is drawn: the rotation and the sharp scaling
    // go, while the round clip stays.
    painter.save();
    applyCanvasOrientation(painter, view);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(insetSquare(kAreaInset), pixels);
    painter.restore();
    strokeEllipse(painter, insetSquare(kAreaInset), kBlackHalf, 2);

    // The frame around the middle pixel: its outer edge one point outside the pixel.
    const float v = 53.0f - 53.0f / float(n);
    // With n = 45, v is about 51.82, so k is 52 - 1 = 51: the white frame is inset 61 points and 4
    // wide, the black one inside it 2 wide, around a pixel of about 2.36.
    float k = std::round(v) - 1;
    // At one device pixel per point, a one-point line fills a single pixel row only when centred
    // on a half coordinate.
    if (view.scale == 1) k -= 0.5f;
    // Applied again because the restore above removed it; the frame has to turn with the pixels.
    applyCanvasOrientation(painter, view);
    strokeRect(painter, insetSquare(kAreaInset + k), Qt::white);
    strokeRect(painter, insetSquare(kAreaInset + k + 1), Qt::black);
    painter.restore();
}

void drawRing(QPainter& painter, const TavColor& sample, const TavColor& toolColor)
{
    // Three strokes on one circle, 16, 14 and 12 wide, leave a dark and a light line on both edges
    // of the coloured band. The widest reaches exactly to the picture's edge, since 8 - 16 / 2 =
    // 0.
    strokeEllipse(painter, insetSquare(8), kBlackHalf, 16);
    for (const auto& [half, color] : {std::pair{upperHalf(8), sample}, std::pair{lowerHalf(8), toolColor}}) {
        painter.save();
        painter.setClipRect(half);
        strokeEllipse(painter, insetSquare(8), lightened(color), 14);
        strokeEllipse(painter, insetSquare(8), opaque(color), 12);
        painter.restore();
    }
    drawCrosshair(painter);
}

}  // namespace

std::array<QRectF, 4> TavEyedropperLoupe::crosshairBars()
{
    // With the centre at 63, the left bar spans 51 to 59 and the right one 67 to 75, leaving the
    // pointed-at spot open.
    const double c = kCentre;
    const double half = kBarThickness / 2;
    const double far = kBarGap + kBarLength;
    return {QRectF(c - far, c - half, kBarLength, kBarThickness), QRectF(c + kBarGap, c - half, kBarLength, kBarThickness),
            QRectF(c - half, c - far, kBarThickness, kBarLength), QRectF(c - half, c + kBarGap, kBarThickness, kBarLength)};
}

TavBitmapImage TavEyedropperLoupe::imageWithColorAreaToolColor(const std::optional<TavColor>& sample, const QList<TavColor>& area,
                                                               const TavColor& toolColor, const View& view)
{
    // An area without a sample still gives a picture, the crosshair.
    if (!sample && area.isEmpty()) return {};
    return exif::imageWithCGBlockSizeScale(
        [&](QPainter& painter, double, double) {
            painter.setRenderHint(QPainter::Antialiasing);
            if (!sample || sample->a == 0)
                drawCrosshair(painter);
            else if (view.zoomed && !area.isEmpty())
                drawMagnifier(painter, *sample, area, toolColor, view);
            else
                drawRing(painter, *sample, toolColor);
        },
        QSizeF(kSide, kSide), view.scale);
}
