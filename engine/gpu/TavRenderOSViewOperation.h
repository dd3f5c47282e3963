#pragma once
// Renders a view into the output storage (format 5) through an affine transform. A view is a
// render callback that paints itself with the painter it is given, in its own coordinates
// (origin at its top-left corner, y down); the transform maps those to document coordinates,
// and the output shows the part that falls on its document rectangle. Afterwards the output
// rescans its plain colour and holds straight alpha.

#include "engine/gpu/TavOperation2.h"

#include <functional>

class QPainter;
class QTransform;

class TavRenderOSViewOperation : public TavOperation2 {
public:
    using View = std::function<void(QPainter&)>;

    int processingMode() const override { return kModeCPU; }
    void renderOSView(const View& view);
    // An empty view draws nothing but still refreshes the output's plain colour and alpha.
    void renderOSViewWithTransform(const View& view, const QTransform& transform);

protected:
    TavRenderOSViewOperation() = default;
    friend class TavOperation2;
};
