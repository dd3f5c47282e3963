/*
 * Fills, tints and writes text for the themed controls, holding no state between calls. Titles
 * pass through one cutting step: both the function that measures a title and the one that draws it
 * shorten the line there first. Functions that change the painter's settings save and restore
 * them, so the caller's font, pen and opacity survive.
 */
#include "ui/controls/TLThemeDrawing.h"

#include "util/TavBitmapImage.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace themedrawing {

void fillRoundedRect(QPainter& painter, const QRectF& rect, double radius, const QColor& fill)
{
    if (rect.width() <= 0 || rect.height() <= 0) return;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, fill);
}

QColor themeColor(const TavColor& color, double opacity)
{
    QColor result = color::qColor(color);
    // Multiplies the colour's own alpha instead of replacing it: alpha 0.5 at opacity 0.5 gives
    // 0.25.
    result.setAlphaF(float(result.alphaF() * opacity));
    return result;
}

QImage tintedImage(const QImage& image, const TavColor& color)
{
    if (image.isNull()) return image;
    return exif::zu_imageWithTintColor(TavBitmapImage(image), color).bitmap();
}

void drawImageAt(QPainter& painter, const QPointF& origin, const QImage& image, double opacity)
{
    if (image.isNull()) return;
    painter.save();
    // Multiplied, so a fade already set on the caller's painter still counts.
    painter.setOpacity(painter.opacity() * opacity);
    painter.drawImage(QPointF(std::round(origin.x()), std::round(origin.y())), image);
    painter.restore();
}

QString truncatedTitle(const QString& title, const QFont& font, double width, Qt::TextElideMode mode)
{
    // A negative width counts as zero.
    return QFontMetricsF(font).elidedText(title, mode, std::max(width, 0.0));
}

QRectF centredTitleRect(const QRectF& bounds, const QString& title, const QFont& font, double lift)
{
    const QFontMetricsF metrics(font);
    const QString line = truncatedTitle(title, font, bounds.width());
    const double height = metrics.boundingRect(QRectF(0, 0, bounds.width(), 1e6), Qt::TextSingleLine, line).height();
    return {bounds.x(), (bounds.height() - height) / 2 + bounds.y() - lift, bounds.width(), height};
}

void drawTitle(QPainter& painter, const QRectF& rect, const QString& title, const TLTextAttributes& attributes)
{
    if (title.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(attributes.font);
    painter.setPen(attributes.color);
    // A positive baseline offset raises the text, since y grows downward.
    painter.drawText(rect.translated(0, -attributes.baselineOffset), int(attributes.alignment) | Qt::TextSingleLine,
                     truncatedTitle(title, attributes.font, rect.width(), attributes.elideMode));
    painter.restore();
}

}  // namespace themedrawing
