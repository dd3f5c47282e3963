#pragma once
// Fills the "rect" parameter (a boxed rect in output pixels) with opaque white, with corners
// rounded by the "cornerRadius" parameter (pixels) when it is above 0.

#include "engine/gpu/TavRenderCGOperation.h"

class TavRenderRectangleCGOperation : public TavRenderCGOperation {
public:
    void drawWithContext(QPainter& context) override;

protected:
    TavRenderRectangleCGOperation() = default;
    friend class TavOperation2;
};
