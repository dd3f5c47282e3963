#pragma once
// A layer whose content has a position in the document: it can be moved unless its position is
// locked, and its parameter changes are undoable. The content buffer, its mipmap nodes and the
// geometry of the content come with the content layer's own operations.

#include "engine/layers/TavMerger.h"

class TavContentMerger : public TavMerger {
public:
    bool movable() const override { return !isPositionLocked(); }
    bool usePropertiesUndo() const override { return true; }
    // The rectangle the layer's content buffer covers in document space; null without content.
    virtual TavRect rectInDocumentSpace() const { return TavRect::null(); }

protected:
    TavContentMerger() = default;
    void buildProperties() override;
};
