#pragma once
// What the canvas model asks of its display view beyond being a widget: converting the marching
// ants' points for drawing. The display view widget implements it.

#include "engine/layers/TavPointGroup.h"

class TavCanvasDisplayInterface {
public:
    virtual ~TavCanvasDisplayInterface() = default;
    virtual void prepareAntsForOpenGLDisplay(TavPointGroup& group) = 0;
};
