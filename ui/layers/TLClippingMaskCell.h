#pragma once
// The row of a layer mask or clipping mask: a layer row with the mask badge before the thumbnail.
// Mask kinds: 1 clipping mask, 2 mask, 3 mask over clipping masks (indented 6 points more).

#include "ui/layers/TLLayersTreeViewCell.h"

class TLClippingMaskCell : public TLLayersTreeViewCell {
public:
    explicit TLClippingMaskCell(QWidget* parent = nullptr);

    void updateLayoutWithTitleLevelVisibleEffectLockMask(const QString& title, qint64 level, bool visible, qint32 effect, qint64 lock,
                                                         qint32 mask) override;
    // Kind 1 shows "LayerClippingMaskMac", kinds 2 and 3 "LayerMaskMac"; others leave the badge.
    void updateMaskOrClippingMaskImage();

    qint32 mask() const { return m_mask; }
    void setMask(qint32 mask) { m_mask = mask; }
    QLabel* maskOrClippingMaskImage() const { return m_maskOrClippingMaskImage; }

protected:
    int layoutContent(int x) override;

private:
    qint32 m_mask = 0;
    QLabel* m_maskOrClippingMaskImage;
};
