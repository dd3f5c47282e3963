/*
 * Paints a number centred in a capsule whose size follows the measured text. Layout is worked out
 * from the bottom-left corner, and both the capsule and the text frame are flipped into Qt's
 * top-left coordinates just before painting. A new value repaints the badge and decides whether it
 * is hidden.
 */
#include "ui/controls/TLNumberBadgeView.h"

#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

TLNumberBadgeView::TLNumberBadgeView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(TLThemeFont::fontWithNameSize(QStringLiteral("KohinoorDevanagari-Light"), 10));
}

void TLNumberBadgeView::setValue(quint64 value)
{
    m_value = value;
    setHidden(value < 2);
    update();
}

void TLNumberBadgeView::setTextColor(const QColor& color)
{
    m_textColor = color;
    update();
}

QString TLNumberBadgeView::text() const { return QString::number(m_value); }

QSizeF TLNumberBadgeView::textSize() const { return QFontMetricsF(font()).size(Qt::TextSingleLine, text()); }

TavRect TLNumberBadgeView::capsuleFrame() const { return capsuleFrameForTextSizeInViewSize(textSize(), size()); }

TavRect TLNumberBadgeView::capsuleFrameForTextSizeInViewSize(const QSizeF& textSize, const QSizeF& viewSize)
{
    // For a text 12 by 15 in a view 40 by 30, the radius is 8 and the width 16 + (12 - 7.5) =
    // 20.5. Rounded bounds of 21 by 16 give dx = round(9.5) = 10 and dy = 7 - 1 = 6. A text 6 wide
    // adds nothing, which leaves a circle of 16.
    const double radius = std::ceil(textSize.height() / 2);
    const double width = 2 * radius + std::max(0.0, textSize.width() - textSize.height() / 2);
    // The capsule is placed by its bounds rounded up to whole points.
    const double boundsWidth = std::ceil(width);
    const double boundsHeight = std::ceil(2 * radius);
    const double dx = std::round((viewSize.width() - boundsWidth) / 2);
    const double dy = std::round((viewSize.height() - boundsHeight) / 2) - 1;
    return {dx, dy, width, 2 * radius};
}

void TLNumberBadgeView::paintEvent(QPaintEvent*)
{
    const QSizeF measured = textSize();
    const TavRect capsule = capsuleFrame();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A rounded rectangle whose radius is half its height is the capsule of two half circles.
    const double radius = capsule.size.height / 2;
    QPainterPath path;
    path.addRoundedRect(flipped::rectInHeight(capsule, height()).toQRectF(), radius, radius);
    painter.fillPath(path, color::qColor(color::tavloraOrangeColor()));
    // The text is centred in the same rounded-up bounds that placed the capsule, not in its exact
    // width. In a capsule 20.5 wide at x = 10, a text 12 wide starts at 10 + (21 - 12) / 2 = 14.5.
    const TavRect bounds(capsule.origin, {std::ceil(capsule.size.width), std::ceil(capsule.size.height)});
    const TavRect textFrame((bounds.size.width - measured.width()) / 2 + bounds.origin.x, (bounds.size.height - measured.height()) / 2 + bounds.origin.y,
                            measured.width(), measured.height());
    painter.setFont(font());
    painter.setPen(m_textColor);
    painter.drawText(flipped::rectInHeight(textFrame, height()).toQRectF(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text());
}
