#pragma once
// Fills every polygon of the "polygons" parameter (a list of polygons, each a list of boxed
// points in output pixels) with opaque white, one after the other with the non-zero winding
// rule, so the blend mode also acts where polygons of the list overlap.

#include "engine/gpu/TavRenderCGOperation.h"

class TavRenderPolygonCGOperation : public TavRenderCGOperation {
public:
    void drawWithContext(QPainter& context) override;

protected:
    TavRenderPolygonCGOperation() = default;
    friend class TavOperation2;
};
