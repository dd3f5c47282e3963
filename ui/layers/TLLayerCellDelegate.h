#pragma once
// Told when a layer row's eye button is pressed. The cell has already flipped its own icon (plain
// press); the delegate changes the model. Both operations are optional.

class TLLayersBasicTreeViewCell;

class TLLayerCellDelegate {
public:
    virtual ~TLLayerCellDelegate() = default;
    virtual void visibilityButtonTappedWithOptionKeyWithSender(TLLayersBasicTreeViewCell* cell) { (void)cell; }
    virtual void visibilityButtonTappedWithSender(TLLayersBasicTreeViewCell* cell) { (void)cell; }
};
