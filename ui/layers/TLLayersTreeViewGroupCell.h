#pragma once
// The row of a group: eye, open/close arrow, name, lock and effect badges; no thumbnail. Left
// margin 11 points per level + 3. The arrow flips at once, even while menus are blocked, and
// leaves the decision to the delegate.

#include "ui/layers/TLLayersBasicTreeViewCell.h"

class TLLayersTreeViewGroupCellDelegate;

class TLLayersTreeViewGroupCell : public TLLayersBasicTreeViewCell {
public:
    explicit TLLayersTreeViewGroupCell(QWidget* parent = nullptr);

    void updateLayoutWithTitleLevelVisibleEffectExpandedLock(const QString& title, qint64 level, bool visible, qint32 effect, bool expanded,
                                                             qint64 lock) override;
    void visibilityButtonTapped() override { tapVisibilityButton(); }
    void visibilityButtonTappedWithOptionKey() override { tapVisibilityButtonWithOptionKey(); }
    // The arrow's action: flip, show, tell the delegate.
    void expandButtonAction();
    // "LayerFolderArrowMac" when expanded, "LayerFolderArrowLeftMac" when not.
    void setImageExpandedButton();

    bool isExpanded() const { return m_isExpanded; }
    void setIsExpanded(bool expanded) { m_isExpanded = expanded; }
    QPushButton* expandButton() const { return m_expandButton; }
    // Not owned; also the cell's layer-cell delegate.
    TLLayersTreeViewGroupCellDelegate* groupDelegate() const { return m_groupDelegate; }
    void setGroupDelegate(TLLayersTreeViewGroupCellDelegate* delegate);

protected:
    int layoutContent(int x) override;
    float contentOffset() const override;

private:
    bool m_isExpanded = false;
    QPushButton* m_expandButton;
    TLLayersTreeViewGroupCellDelegate* m_groupDelegate = nullptr;
};
