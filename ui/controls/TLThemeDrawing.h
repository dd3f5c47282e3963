#pragma once
// The drawing steps the themed controls share: faces rounded outward to whole points and filled
// as rounded rectangles, theme colours at an opacity, tinted pictures and one-line titles centred
// on their measured height.

#include "platform/TavColor.h"
#include "ui/controls/TLTextAttributes.h"

#include <QImage>
#include <QRectF>
#include <QString>

class QPainter;

namespace themedrawing {

// The corner radius of every face.
constexpr double kFaceRadius = 3;
// Disabled controls draw at half opacity.
constexpr double kDisabledOpacity = 0.5;
// The grey of a lit half or segment.
constexpr double kHighlightWhite = 0.9;

// The smallest rectangle of whole points holding the rectangle.
inline QRectF integralRect(const QRectF& rect) { return rect.isEmpty() ? rect : QRectF(rect.toAlignedRect()); }
void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill);
// A theme colour at an opacity.
QColor themeColor(const TavColor& color, double opacity = 1);
// The picture's opaque shape in the colour, keeping its alpha.
QImage tintedImage(const QImage& image, const TavColor& color);
// The picture at its own size with its origin rounded to whole points.
void drawImageAt(QPainter& painter, const QPointF& origin, const QImage& image, double opacity = 1);
// The title's cut to one line of the width.
QString truncatedTitle(const QString& title, const QFont& font, double width, Qt::TextElideMode mode = Qt::ElideRight);
// The bounds' x and width, the height of the title's one measured line, and y = (the bounds'
// height - that height) / 2 + the bounds' y - lift.
QRectF centredTitleRect(const QRectF& bounds, const QString& title, const QFont& font, double lift);
// One line, cut at the rectangle's width where the attributes' elide mode says, with the attributes.
void drawTitle(QPainter& painter, const QRectF& rect, const QString& title, const TLTextAttributes& attributes);

}  // namespace themedrawing
