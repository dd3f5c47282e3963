#pragma once
// Fills the ellipse inscribed in the "rect" parameter (a boxed rect in output pixels) with
// opaque white, antialiased.

#include "engine/gpu/TavRenderCGOperation.h"

class TavRenderEllipseCGOperation : public TavRenderCGOperation {
public:
    void drawWithContext(QPainter& context) override;

protected:
    TavRenderEllipseCGOperation() = default;
    friend class TavOperation2;
};
