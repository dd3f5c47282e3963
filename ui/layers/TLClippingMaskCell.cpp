/*
 * Puts the mask badge in front of the base row's content and picks its picture and the row's
 * indent from the mask kind.
 */
#include "ui/layers/TLClippingMaskCell.h"

#include <QLabel>

TLClippingMaskCell::TLClippingMaskCell(QWidget* parent) : TLLayersTreeViewCell(parent), m_maskOrClippingMaskImage(new QLabel(this))
{
    m_maskOrClippingMaskImage->setScaledContents(true);
}

void TLClippingMaskCell::updateLayoutWithTitleLevelVisibleEffectLockMask(const QString& title, qint64 level, bool visible, qint32 effect,
                                                                         qint64 lock, qint32 mask)
{
    // Level 2 with mask kind 3 gives 22 + 10 + 6 = 38; with kind 2 it gives 32.
    setLeftMarginConstraint(11.0 * double(level) + 10 + (mask == 3 ? 6 : 0));
    // Stored first, because the badge update reads m_mask.
    m_mask = mask;
    updateMaskOrClippingMaskImage();
    updateStateAndTitle(title, visible, effect, lock);
}

void TLClippingMaskCell::updateMaskOrClippingMaskImage()
{
    switch (m_mask) {
    case 1:
        m_maskOrClippingMaskImage->setPixmap(cellPixmap(QStringLiteral("LayerClippingMaskMac")));
        break;
    case 2:
    case 3:
        m_maskOrClippingMaskImage->setPixmap(cellPixmap(QStringLiteral("LayerMaskMac")));
        break;
    default:
        break;
    }
}

int TLClippingMaskCell::layoutContent(int x)
{
    m_maskOrClippingMaskImage->setGeometry(x, (height() - kBadgeSize) / 2, kBadgeSize, kBadgeSize);
    // The base lays out its content from behind the badge and a gap of 2.
    return TLLayersTreeViewCell::layoutContent(x + kBadgeSize + 2);
}
