/*
 * Paints one frame of the strip: a white tile, the thumbnail fitted into it and, if selected, a
 * border on top. The badge and the marker are child widgets, so they lie above the painting, and
 * resizeEvent keeps them in their corners. The setters only store state and ask for a repaint.
 */
#include "app/animation/TLAnimationFrameCollectionViewItem.h"

#include "ui/controls/TLNumberBadgeView.h"
#include "engine/canvasview/TLRoundMarker.h"
#include "util/TavColorAdditions.h"

#include <QPainter>

namespace {
constexpr int kFrameItemGap = 2;
constexpr int kFrameItemInset = 3;
constexpr int kFrameItemBadgeSize = 18;
constexpr int kFrameItemMarkerSize = 12;
}  // namespace

TLAnimationFrameCollectionViewItem::TLAnimationFrameCollectionViewItem(QWidget* parent)
    : QWidget(parent), m_durationBadgeView(new TLNumberBadgeView(this)), m_alwaysVisibleMarker(new TLRoundMarker(this))
{
    m_durationBadgeView->setValue(0);
}

void TLAnimationFrameCollectionViewItem::setImage(const QImage& image)
{
    m_image = image;
    update();
}

void TLAnimationFrameCollectionViewItem::setSelected(bool selected)
{
    // The strip calls this on every frame item at each selection, so unchanged ones skip the
    // repaint.
    if (m_selected == selected) return;
    m_selected = selected;
    update();
}

void TLAnimationFrameCollectionViewItem::resizeEvent(QResizeEvent*)
{
    // In an item 60 by 66 the badge starts at (39, 3) and the marker at (5, 49), both inside the
    // tile.
    m_durationBadgeView->setGeometry(width() - kFrameItemBadgeSize - kFrameItemGap - 1, kFrameItemGap + 1, kFrameItemBadgeSize, kFrameItemBadgeSize);
    m_alwaysVisibleMarker->setGeometry(kFrameItemGap + 3, height() - kFrameItemMarkerSize - kFrameItemGap - 3, kFrameItemMarkerSize,
                                       kFrameItemMarkerSize);
}

void TLAnimationFrameCollectionViewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // A white tile with a gap to its neighbours.
    const QRect tile = rect().adjusted(kFrameItemGap, kFrameItemGap, -kFrameItemGap, -kFrameItemGap);
    painter.fillRect(tile, Qt::white);
    if (!m_image.isNull()) {
        // Fitted, keeping the aspect ratio.
        const QRectF area = QRectF(tile).adjusted(kFrameItemInset, kFrameItemInset, -kFrameItemInset, -kFrameItemInset);
        // Only the image's proportions matter: in an area of 50 by 56, an image of 200 by 100
        // pixels becomes 50 by 25, centred.
        const QSizeF fitted = QSizeF(m_image.size()).scaled(area.size(), Qt::KeepAspectRatio);
        const QRectF target(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2, fitted.width(), fitted.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_image);
    }
    if (!m_selected) return;
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path, so moving the path in by half the width keeps the whole border
    // inside the tile.
    const qreal half = kSelectionBorderWidth / 2.0;
    QPen pen(color::qColor(color::tavloraOrangeColor()), kSelectionBorderWidth);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(tile).adjusted(half, half, -half, -half), kSelectionCornerRadius, kSelectionCornerRadius);
}
