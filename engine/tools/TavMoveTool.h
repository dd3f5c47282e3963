#pragma once
// The move tool, as far as layer activation needs it: before another layer becomes active, a
// selected part of a layer that is being moved is applied to it. No part can be moved yet, so
// there is never anything to apply.

class TavMoveTool {
public:
    static void applyMovingLayerPartIfNecessary() {}
};
