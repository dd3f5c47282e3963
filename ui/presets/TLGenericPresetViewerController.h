#pragma once
// The controller of a preset viewer: shows the current group of one preset container in a
// TLGenericPresetViewerCollectionView and hands the clicked preset to its delegate. The owner sets
// the container, the delegate, the view mode (copied into the layout too) and the cells'
// background colour, and makes the controller the view's data source.

#include "ui/presets/TLGenericPresetViewerDataSource.h"

#include <QBrush>
#include <QColor>

#include <memory>
#include <optional>

class TavPresetContainer;
class TavPresetGroup;
class TavPresetItem;
class TLGenericPresetViewerDelegate;

class TLGenericPresetViewerController : public TLGenericPresetViewerDataSource {
public:
    // The delegate outlives the controller or is unset first.
    TLGenericPresetViewerDelegate* delegate() const { return m_delegate; }
    void setDelegate(TLGenericPresetViewerDelegate* delegate) { m_delegate = delegate; }
    const std::shared_ptr<TavPresetContainer>& presetContainer() const { return m_presetContainer; }
    void setPresetContainer(const std::shared_ptr<TavPresetContainer>& container) { m_presetContainer = container; }
    qint32 viewMode() const { return m_viewMode; }
    void setViewMode(qint32 mode) { m_viewMode = mode; }
    const std::optional<QColor>& cellBackgroundColor() const { return m_cellBackgroundColor; }
    void setCellBackgroundColor(const std::optional<QColor>& color) { m_cellBackgroundColor = color; }
    // A pattern (the checkerboard under gradients) in place of the cells' colour.
    const std::optional<QBrush>& cellBackgroundPattern() const { return m_cellBackgroundPattern; }
    void setCellBackgroundPattern(const std::optional<QBrush>& pattern) { m_cellBackgroundPattern = pattern; }
    // While true the viewer shows no items.
    bool itemsHidden() const { return m_itemsHidden; }
    void setItemsHidden(bool hidden) { m_itemsHidden = hidden; }

    qint64 numberOfSectionsInCollectionView(TLGenericPresetViewerCollectionView&) override { return 1; }
    qint64 collectionViewNumberOfItemsInSection(TLGenericPresetViewerCollectionView& view, qint64 section) override;
    TLGenericPresetViewerItem* collectionViewItemForRepresentedObjectAtIndexPath(TLGenericPresetViewerCollectionView& view,
                                                                                const TLIndexPath& indexPath) override;
    void collectionViewDidSelectItemsAtIndexPaths(TLGenericPresetViewerCollectionView& view, const QList<TLIndexPath>& indexPaths) override;

protected:
    std::shared_ptr<TavPresetGroup> currentGroup() const;
    // A cell sized by the view's layout, showing the preset on the cells' background.
    TLGenericPresetViewerItem* makeCell(TLGenericPresetViewerCollectionView& view, const TLIndexPath& indexPath,
                                        const std::shared_ptr<TavPresetItem>& preset) const;
    // The preset a click on the index path hands to the delegate.
    virtual std::shared_ptr<TavPresetItem> tappedPresetAtIndexPath(const TLIndexPath& indexPath) const;

private:
    TLGenericPresetViewerDelegate* m_delegate = nullptr;
    std::shared_ptr<TavPresetContainer> m_presetContainer;
    qint32 m_viewMode = 0;
    std::optional<QColor> m_cellBackgroundColor;
    std::optional<QBrush> m_cellBackgroundPattern;
    bool m_itemsHidden = false;
};

// The recent colours of a colours container, at most 20 cells; a click hands over a new colour
// item made from that recent colour.
class TLRecentColorsPresetViewerController : public TLGenericPresetViewerController {
public:
    static constexpr qint64 kMaximumCells = 20;

    qint64 collectionViewNumberOfItemsInSection(TLGenericPresetViewerCollectionView& view, qint64 section) override;
    TLGenericPresetViewerItem* collectionViewItemForRepresentedObjectAtIndexPath(TLGenericPresetViewerCollectionView& view,
                                                                                const TLIndexPath& indexPath) override;

protected:
    std::shared_ptr<TavPresetItem> tappedPresetAtIndexPath(const TLIndexPath& indexPath) const override;

private:
    QVariantList recentColors() const;
};
