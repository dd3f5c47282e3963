#pragma once
// The row of a layer: eye, thumbnail, name and information line, lock and effect badges. Left
// margin 11 points per level + 9.

#include "ui/layers/TLLayersBasicTreeViewCell.h"

#include <functional>

class TLLayersTreeViewCell : public TLLayersBasicTreeViewCell {
public:
    static constexpr int kThumbnailSize = 32;

    explicit TLLayersTreeViewCell(QWidget* parent = nullptr);

    void updateLayoutWithTitleLevelVisibleEffectLock(const QString& title, qint64 level, bool visible, qint32 effect, qint64 lock) override;
    void visibilityButtonTapped() override { tapVisibilityButton(); }
    void visibilityButtonTappedWithOptionKey() override { tapVisibilityButtonWithOptionKey(); }

    // The layer's thumbnail.
    QLabel* previewImage() const { return m_previewImage; }
    // Called with every left press (single or double) on the thumbnail, which keeps the press
    // from the row; the thumbnail button of the controls library will take this over.
    using PressDownAction = std::function<void(const QMouseEvent&)>;
    void setPreviewPressDownAction(PressDownAction action) { m_previewPressDownAction = std::move(action); }

protected:
    // Sets visibility, lock and effect with their images, then the title, in the row's order.
    void updateStateAndTitle(const QString& title, bool visible, qint32 effect, qint64 lock);
    int layoutContent(int x) override;
    float contentOffset() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_previewImage;
    PressDownAction m_previewPressDownAction;
};
