/*
 * Answers a collection view's questions about one preset container: how many cells to show, how a
 * cell looks and what a click on it means. The count, the cells and the clicks read the
 * container's current group afresh on each call, so no group is kept here. Cells of both
 * controllers are configured in makeCell, and a click is turned into a preset by
 * tappedPresetAtIndexPath before it goes to the delegate. The recent colours controller overrides
 * count, cell and lookup but inherits the click handling, which reaches its lookup through the
 * virtual call.
 */
#include "ui/presets/TLGenericPresetViewerController.h"

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerDelegate.h"
#include "ui/presets/TLGenericPresetViewerItem.h"

#include <QLabel>

std::shared_ptr<TavPresetGroup> TLGenericPresetViewerController::currentGroup() const
{
    return m_presetContainer ? m_presetContainer->currentGroup() : nullptr;
}

qint64 TLGenericPresetViewerController::collectionViewNumberOfItemsInSection(TLGenericPresetViewerCollectionView&, qint64 section)
{
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    // The condition groups as (hidden or no group). Hiding acts through this count alone, so the
    // view has to ask again before a change shows.
    return m_itemsHidden || !group ? 0 : group->countInSection(section);
}

TLGenericPresetViewerItem* TLGenericPresetViewerController::makeCell(TLGenericPresetViewerCollectionView& view, const TLIndexPath& indexPath,
                                                                     const std::shared_ptr<TavPresetItem>& preset) const
{
    TLGenericPresetViewerItem* cell = view.makeItemWithIdentifierForIndexPath(TLGenericPresetViewerItem::kIdentifier, indexPath);
    if (const TLGenericPresetViewerLayout* layout = view.collectionViewLayout()) {
        // The sizes come before the preset because setPresetItem draws at once, at the thumbnail
        // size and into the cell's present frame. Full width comes before the item size, whose
        // setter already uses it to work out the frame.
        cell->setFitSize(layout->fitSize());
        cell->setFullWidth(layout->singleColumn());
        cell->setItemSize(layout->itemSize());
        cell->setThumbnailSize(layout->thumbnailSize());
    }
    cell->setPresetContainer(m_presetContainer);
    cell->setPresetItem(preset);
    // A reused cell may have been the dragged slot, with its picture hidden and the trash can
    // showing.
    cell->trashView()->hide();
    cell->itemImageView()->show();
    cell->backgroundView()->show();
    cell->setBackgroundColor(m_cellBackgroundColor);
    if (m_cellBackgroundPattern) cell->backgroundView()->setBackgroundPattern(*m_cellBackgroundPattern);
    return cell;
}

TLGenericPresetViewerItem* TLGenericPresetViewerController::collectionViewItemForRepresentedObjectAtIndexPath(TLGenericPresetViewerCollectionView& view,
                                                                                                             const TLIndexPath& indexPath)
{
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    const std::shared_ptr<TavPresetItem> preset = group ? group->itemAtIndexInSection(indexPath.item, 0) : nullptr;
    TLGenericPresetViewerItem* cell = makeCell(view, indexPath, preset);
    // Sets the state at creation; later changes reach the cell through its own selection
    // notification.
    cell->setItemSelected(group && preset && group->isItemSelected(*preset));
    // The dragged preset's slot looks empty, and shows a trash can while the preset is outside.
    if (view.draggedIndexPath() && view.draggedIndexPath()->item == indexPath.item) {
        // Has to follow makeCell, which shows both parts again.
        cell->itemImageView()->hide();
        cell->backgroundView()->hide();
        if (view.draggedOut()) cell->trashView()->show();
    }
    return cell;
}

std::shared_ptr<TavPresetItem> TLGenericPresetViewerController::tappedPresetAtIndexPath(const TLIndexPath& indexPath) const
{
    const std::shared_ptr<TavPresetGroup> group = currentGroup();
    return group ? group->itemAtIndexInSection(indexPath.item, indexPath.section) : nullptr;
}

void TLGenericPresetViewerController::collectionViewDidSelectItemsAtIndexPaths(TLGenericPresetViewerCollectionView& view,
                                                                              const QList<TLIndexPath>& indexPaths)
{
    if (indexPaths.isEmpty()) return;
    // The list is read after this call, so it must not be the view's own selection; the cell
    // passes a separate list.
    view.deselectAll();
    const std::shared_ptr<TavPresetItem> preset = tappedPresetAtIndexPath(indexPaths.first());
    if (m_delegate && preset) m_delegate->didTapPresetItem(preset);
}

// ---- Recent colours ---------------------------------------------------------------------------

QVariantList TLRecentColorsPresetViewerController::recentColors() const
{
    const auto colors = std::dynamic_pointer_cast<TavColorsPresetContainer>(presetContainer());
    return colors ? colors->recentColors() : QVariantList();
}

qint64 TLRecentColorsPresetViewerController::collectionViewNumberOfItemsInSection(TLGenericPresetViewerCollectionView&, qint64 section)
{
    // With 25 recent colours 20 cells are shown, with 7 just 7.
    return section == 0 ? std::min<qint64>(recentColors().size(), kMaximumCells) : 0;
}

std::shared_ptr<TavPresetItem> TLRecentColorsPresetViewerController::tappedPresetAtIndexPath(const TLIndexPath& indexPath) const
{
    const QVariantList colors = recentColors();
    // The list is read anew here and may be shorter than when the cells were counted.
    if (indexPath.item < 0 || indexPath.item >= colors.size()) return nullptr;
    return TavPresetItem::createWithDictionary<TavColorPresetItem>(colors.at(indexPath.item).toMap());
}

TLGenericPresetViewerItem* TLRecentColorsPresetViewerController::collectionViewItemForRepresentedObjectAtIndexPath(TLGenericPresetViewerCollectionView& view,
                                                                                                                  const TLIndexPath& indexPath)
{
    // Skips the selection mark and the dragged slot's look, since both go by an index in the
    // current group, not in the recent colours.
    return makeCell(view, indexPath, tappedPresetAtIndexPath(indexPath));
}
