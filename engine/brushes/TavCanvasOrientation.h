#pragma once
// The rotation and mirroring of the active canvas, as the dab dynamics need them. The canvas model
// sits above the brushes, so the layer that owns it installs a provider; without one (no active
// canvas) the angle is 0 and the canvas is not mirrored.

#include <functional>

struct TavCanvasOrientation {
    double canvasAngle = 0;
    bool mirror = false;

    using Provider = std::function<TavCanvasOrientation()>;
    static void setProvider(Provider provider);
    static TavCanvasOrientation current();
};
