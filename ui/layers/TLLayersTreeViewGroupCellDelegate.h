#pragma once
// The delegate of a group row: its eye button as any layer row's, and its open/close arrow. The
// arrow has already flipped; the delegate opens or closes the group. Optional.

#include "ui/layers/TLLayerCellDelegate.h"

class TLLayersTreeViewGroupCell;

class TLLayersTreeViewGroupCellDelegate : public TLLayerCellDelegate {
public:
    virtual void expandGroupCellButtonTapped(TLLayersTreeViewGroupCell* cell) { (void)cell; }
};
