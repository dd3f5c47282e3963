#pragma once
// The base of the drawables that reprocess the layer's own pixels (blur, sharpen, wet paint): the
// drawable holds a copy of the layer that the stroke changes in place, so the commit replaces the
// layer's pixels, or, with a selection, only the selected part of them.

#include "engine/drawables/TavStrokeDrawable.h"

class TavProcessingDrawable : public TavStrokeDrawable {
public:
    bool cleanAfterBlit() const override { return false; }
    bool selectionCutsCurrentContent() const override;
    OperationFactory mergeNodeOperation() override;

protected:
    TavProcessingDrawable() = default;
    bool layerTransparencyLocked() const;
    bool imageHasSelection() const;
};
