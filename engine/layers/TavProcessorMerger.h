#pragma once
// A node that processes what lies below it: adjustment layers and the display. Its parameter
// changes are undoable; its full undo is the effect values of the layer node.

#include "engine/layers/TavMerger.h"

class TavProcessorMerger : public TavMerger {
public:
    bool usePropertiesUndo() const override { return true; }
    void addFullUndo() override { addEffectsValuesFullUndo(); }
    // It processes what lies below it and has no content of its own.
    std::shared_ptr<TavNode3> realContentNode() override { return nullptr; }

protected:
    TavProcessorMerger() = default;
};
