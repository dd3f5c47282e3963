/*
 * Draws each pointer by handing imageWithCGBlockSizeScale a closure that paints in points,
 * together with the canvas size and scale. Crosses are lists of filled rects and dots are filled
 * ellipses. The ring outlines widen the requested size to bounds, take a square around those, and
 * stroke ellipses shrunk to stay inside the bounds. Rotation is set on the painter before the
 * drawing and turns about the centre, so the centre stays put at every angle. Nothing is kept
 * between calls.
 */
#include "util/TavCursorImages.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>

namespace exif {

namespace {

// In points. A size of exactly 500 still gets the plain outline; only a larger width or height
// switches to the fading rings.
constexpr double kLargestOutline = 500;

QColor withAlpha(Qt::GlobalColor color, double alpha)
{
    QColor c(color);
    c.setAlphaF(float(alpha));
    return c;
}

TavBitmapImage filledRects(const QSizeF& size, std::initializer_list<std::pair<Qt::GlobalColor, QRectF>> rects, double scale)
{
    return imageWithCGBlockSizeScale(
        [&](QPainter& painter, double, double) {
            for (const auto& [color, rect] : rects) painter.fillRect(rect, color);
        },
        size, scale);
}

TavBitmapImage filledEllipse(double side, const QColor& color, double scale)
{
    return imageWithCGBlockSizeScale(
        [&](QPainter& painter, double, double) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color);
            painter.drawEllipse(QRectF(0, 0, side, side));
        },
        QSizeF(side, side), scale);
}

void rotateAboutCentre(QPainter& painter, double side, float angle)
{
    // Moves the origin to the centre, turns, and moves it back; without the two shifts the drawing
    // would swing around the top left corner. QPainter takes degrees, so pi / 2 becomes 90.
    painter.translate(side / 2, side / 2);
    painter.rotate(double(angle) * 180 / std::numbers::pi);
    painter.translate(-side / 2, -side / 2);
}

// Butt ends and mitred corners, as the drawing was designed with.
QPen linePen(const QColor& color, double width) { return QPen(color, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin); }

void strokeCentredEllipse(QPainter& painter, double side, const QSizeF& size, const QColor& color, double lineWidth)
{
    painter.setPen(linePen(color, lineWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(side / 2, side / 2), size.width() / 2, size.height() / 2);
}

// Ellipse bounds two points larger than the size, in a square with a point of margin around them.
QSizeF ellipseBounds(const QSizeF& size) { return size + QSizeF(2, 2); }
// A 10 × 6 size has bounds of 12 × 8 and a side of 14. The side follows the longer axis, so the
// ellipse fits at every angle.
double squareSide(const QSizeF& bounds) { return std::ceil(std::max(bounds.width(), bounds.height()) + 2); }

// The ring of the k-th quarter of the bounds, fading outwards.
QSizeF quarterRing(const QSizeF& bounds, int k) { return bounds * k / 4; }
// From the inner ring to the outer one: 5/6, 2/3, 1/2 and 1/3.
double quarterAlpha(int k) { return 1 - k / 6.0; }

// Takes the amount off the full width and height, so the outline moves in by half of it on each
// side. A stroke is centred on its path, so shrinking by the line width puts its outer edge on the
// original size.
QSizeF shrunk(const QSizeF& size, double by) { return size - QSizeF(by, by); }

}  // namespace

TavBitmapImage smallCrossCursorImage(double scale)
{
    return filledRects({7, 7}, {{Qt::black, {0, 3, 7, 1}}, {Qt::black, {3, 0, 1, 7}}}, scale);
}

TavBitmapImage bigCrossCursorImage(double scale)
{
    return filledRects(
        {19, 19}, {{Qt::black, {0, 9, 7, 1}}, {Qt::black, {12, 9, 7, 1}}, {Qt::black, {9, 0, 1, 7}}, {Qt::black, {9, 12, 1, 7}}}, scale);
}

TavBitmapImage crosshairCursorImage(double scale)
{
    // The black arms are the white ones moved one point right and down. Change both sets together,
    // or the edge no longer follows the cross.
    return filledRects({20, 20},
                       {{Qt::white, {0, 9, 7, 1}},
                        {Qt::white, {12, 9, 7, 1}},
                        {Qt::white, {9, 0, 1, 7}},
                        {Qt::white, {9, 12, 1, 7}},
                        {Qt::black, {1, 10, 7, 1}},
                        {Qt::black, {13, 10, 7, 1}},
                        {Qt::black, {10, 1, 1, 7}},
                        {Qt::black, {10, 13, 1, 7}}},
                       scale);
}

TavBitmapImage dotCursorImage(double scale) { return filledEllipse(2, Qt::black, scale); }

TavBitmapImage dotCursorImageWithColor(const TavColor& color, double scale)
{
    return filledEllipse(3, QColor::fromRgbF(float(color.red()), float(color.green()), float(color.blue()), float(color.alpha())), scale);
}

TavBitmapImage circleCursorImageWithSizeAngle(const QSizeF& size, float angle, double scale)
{
    double w = size.width(), h = size.height();
    const bool limited = w > kLargestOutline || h > kLargestOutline;
    if (limited) {
        if (w > h) {
            // The shorter side is computed first because it needs the longer one's old value: 1000
            // × 400 gives h = 500 * 400 / 1000 = 200, then w = 500.
            h = kLargestOutline * h / w;
            w = kLargestOutline;
        } else {
            w = kLargestOutline * w / h;
            h = kLargestOutline;
        }
    }
    const QSizeF bounds = ellipseBounds({w, h});
    const double side = squareSide(bounds);
    return imageWithCGBlockSizeScale(
        [&](QPainter& painter, double, double) {
            rotateAboutCentre(painter, side, angle);
            if (!limited) {
                // For a size of 10 the bounds are 12: the white line covers diameters 10 to 12 and
                // the black one 8 to 10. The border between the two colours therefore lies exactly
                // on the requested size.
                strokeCentredEllipse(painter, side, shrunk(bounds, 1), Qt::white, 1);
                strokeCentredEllipse(painter, side, shrunk(bounds, 3), Qt::black, 1);
                return;
            }
            for (int k = 1; k <= 4; ++k) {
                const QSizeF ring = quarterRing(bounds, k);
                // The same pair of lines as above, repeated for each quarter; the fourth ring is
                // the full bounds.
                strokeCentredEllipse(painter, side, shrunk(ring, 1), withAlpha(Qt::white, quarterAlpha(k)), 1);
                strokeCentredEllipse(painter, side, shrunk(ring, 3), withAlpha(Qt::black, quarterAlpha(k)), 1);
            }
        },
        QSizeF(side, side), scale);
}

TavBitmapImage concentricCirclesCursorImageWithSizeAngle(const QSizeF& size, float angle, double scale)
{
    const QSizeF bounds = ellipseBounds(size);
    const double side = squareSide(bounds);
    return imageWithCGBlockSizeScale(
        [&](QPainter& painter, double, double) {
            rotateAboutCentre(painter, side, angle);
            for (int k = 1; k <= 4; ++k) {
                const QSizeF ring = quarterRing(bounds, k);
                // The black line covers diameters from ring - 1 to ring and the white one from
                // ring - 3 to ring - 1, so they touch without overlapping.
                strokeCentredEllipse(painter, side, shrunk(ring, 0.5), withAlpha(Qt::black, quarterAlpha(k)), 0.5);
                strokeCentredEllipse(painter, side, shrunk(ring, 2), withAlpha(Qt::white, quarterAlpha(k)), 1);
            }
        },
        QSizeF(side, side), scale);
}

TavBitmapImage triangleCursorImageWithAngle(float angle, double scale)
{
    constexpr double kSide = 40;
    // Tip at the centre, base corners a fifth of the width either side, a notch a sixteenth up.
    const auto wedge = [](double inset) {
        QPainterPath path;
        // With inset 0 the corners are (20, 20), (28, 40), (20, 37.5) and (12, 40). Inset 1 gives
        // (20, 21), (27, 39), (20, 36.5) and (13, 39), a smaller wedge inside the first.
        path.moveTo(kSide / 2, kSide / 2 + inset);
        path.lineTo(kSide / 2 + kSide / 5 - inset, kSide - inset);
        path.lineTo(kSide / 2, kSide - kSide / 16 - inset);
        path.lineTo(kSide / 2 - kSide / 5 + inset, kSide - inset);
        path.closeSubpath();
        return path;
    };
    return imageWithCGBlockSizeScale(
        [&](QPainter& painter, double, double) {
            // The tip is the point turned about, so only the base swings: at pi / 2 it lies to the
            // left and the wedge points right.
            if (angle != 0) rotateAboutCentre(painter, kSide, angle);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(linePen(Qt::black, 1));
            painter.drawPath(wedge(0));
            // The white outline comes second and so covers the black one where the two strokes
            // overlap.
            painter.setPen(linePen(Qt::white, 1));
            painter.drawPath(wedge(1));
        },
        QSizeF(kSide, kSide), scale);
}

}  // namespace exif
