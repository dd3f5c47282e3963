#pragma once
// The brush pattern of a stroke and where it is laid: with "each stroke" set every dab textures
// its own coverage in the draw operation, otherwise the pass over the whole stroke (the finalize
// pass, or the wet merge) lays one pattern over everything the stroke drew. The stroke drawable
// holds the values the freehand tool pushes; the drawables that lay patterns apply them.

#include "platform/TavGeometry.h"

#include <memory>

class TavOperation2;
class TavStorage2;

struct TavStrokePattern {
    bool enabled = false;
    bool eachStroke = false;
    std::shared_ptr<TavStorage2> storage;
    bool invert = false;
    float scale = 1;
    float angle = 0;
    float opacity = 1;
    float brightness = 0;
    float contrast = 0;
    int blending = 0;
    // 1 nearest ("Off"), 2 and 3 linear.
    int filtering = 1;

    bool laidPerDab() const { return enabled && eachStroke && storage; }
    bool laidOverStroke() const { return enabled && !eachStroke && storage; }

    // The dab operation's own pattern fields: the pattern when each dab lays it, else none.
    void applyToDrawOperation(TavOperation2& draw) const;
    // The stroke pass's named pattern parameters, with the pattern's emboss: the pattern when it
    // is laid over the stroke, else none.
    void applyToStrokeOperation(TavOperation2& operation, float emboss) const;
    // A dab's pattern offset goes where the pattern is laid: to the dab, or, for main-brush dabs,
    // to the stroke pass (which may be absent).
    void applyOffset(TavPoint offset, TavOperation2& draw, TavOperation2* strokeOperation, bool secondBrush) const;

private:
    int filteringMode() const;
};
