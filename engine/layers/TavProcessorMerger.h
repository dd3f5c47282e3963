#pragma once
// A node that processes what lies below it: adjustment layers and the display. Its parameter
// changes are undoable; its full undo is the effect values of the layer node. A kind says what its
// own picture is (realContentNode); the base has none to offer and throws.

#include "engine/layers/TavMerger.h"

class TavProcessorMerger : public TavMerger {
public:
    bool usePropertiesUndo() const override { return true; }
    void addFullUndo() override { addEffectsValuesFullUndo(); }

protected:
    TavProcessorMerger() = default;
};
