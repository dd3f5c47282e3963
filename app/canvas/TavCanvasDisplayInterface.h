#pragma once
// What the canvas model asks of its display view beyond being a widget: converting the marching
// ants' points for drawing. The display view widget implements it.

// A group of marching-ants points: x, y float pairs and whether they still need converting.
struct TavPointGroup {
    float* points = nullptr;
    int count = 0;
    bool needsConverting = false;
};

class TavCanvasDisplayInterface {
public:
    virtual ~TavCanvasDisplayInterface() = default;
    virtual void prepareAntsForOpenGLDisplay(TavPointGroup& group) = 0;
};
