/*
 * Paints a picture scaled to fit and centred, with an optional dark ground below it and a border
 * on top, and hands each mouse press to the owner's callback. The ground flag set along with the
 * picture also decides whether the corners are rounded.
 */
#include "ui/controls/TLPreviewImageView.h"

#include "ui/controls/TLThemeDrawing.h"
#include "util/TavColorAdditions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kGroundRadius = 4;
constexpr double kBorderWidth = 1;
}  // namespace

TLPreviewImageView::TLPreviewImageView(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // A click into an inactive window already reaches the view.
    setAttribute(Qt::WA_ShowWithoutActivating);
}

void TLPreviewImageView::setImage(const QImage& image)
{
    // Stays set even if the image is null, so clearing the picture keeps the ground and the
    // rounded corners.
    m_hasImageGround = true;
    m_image = image;
    update();
}

void TLPreviewImageView::paintEvent(QPaintEvent* event)
{
    (void)event;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds(rect());
    const double radius = m_hasImageGround ? kGroundRadius : 0;
    if (m_hasImageGround) themedrawing::fillRoundedRect(painter, bounds, radius, QColor::fromRgbF(0, 0, 0, 0.5f));
    if (!m_image.isNull()) {
        // A 200 by 100 picture in a 50 by 50 view becomes 50 by 25, drawn 12.5 below the top.
        const QSizeF size = m_image.size().scaled(rect().size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(bounds.center() - QPointF(size.width(), size.height()) / 2, size), m_image);
    }
    QPainterPath border;
    // A stroke straddles its path, so half its width of inset keeps the whole line inside the
    // widget.
    const double inset = kBorderWidth / 2;
    border.addRoundedRect(bounds.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.strokePath(border, QPen(themedrawing::themeColor(color::tavloraDarkGrayColor()), kBorderWidth));
}

void TLPreviewImageView::mousePressEvent(QMouseEvent* event)
{
    // No tracking: the button never sends its click.
    if (m_pressDownAction) m_pressDownAction(event);
}
