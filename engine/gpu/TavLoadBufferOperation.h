#pragma once
// A placeholder with nothing to run: the graph processor loads the node's own stored pixels instead.

#include "engine/gpu/TavOperation2.h"

class TavLoadBufferOperation : public TavOperation2 {
public:
    int processingMode() const override;

protected:
    friend class TavOperation2;
    TavLoadBufferOperation() = default;
};
