#pragma once
// What the preset collection view asks of its controller: the sections and items it shows, a
// configured cell for an item, and the report of a click.

#include "ui/presets/TLIndexPath.h"

#include <QList>

class TLGenericPresetViewerCollectionView;
class TLGenericPresetViewerItem;

class TLGenericPresetViewerDataSource {
public:
    virtual ~TLGenericPresetViewerDataSource() = default;
    virtual qint64 numberOfSectionsInCollectionView(TLGenericPresetViewerCollectionView& view) = 0;
    virtual qint64 collectionViewNumberOfItemsInSection(TLGenericPresetViewerCollectionView& view, qint64 section) = 0;
    // A cell from the view's makeItemWithIdentifierForIndexPath, configured for the item.
    virtual TLGenericPresetViewerItem* collectionViewItemForRepresentedObjectAtIndexPath(TLGenericPresetViewerCollectionView& view,
                                                                                        const TLIndexPath& indexPath) = 0;
    virtual void collectionViewDidSelectItemsAtIndexPaths(TLGenericPresetViewerCollectionView& view, const QList<TLIndexPath>& indexPaths) = 0;
};
