#pragma once
// What a freehand tool asks of the drawable it paints into: draw the dabs of one path piece,
// commit the stroke into the layer (blit asks for the commit, which the canvas runs with doBlit
// once the stroke was shown), and start the next stroke afresh. Layer requests (the undo title,
// dropping or clearing the uncommitted stroke) go to the layer that owns the drawable. The tool's
// settings arrive through the parameter setters before every path.

#include "engine/brushes/TavPaintPath.h"
#include "engine/brushes/TavStrokeDrawingParameters.h"

#include <QString>

class TavStrokeDrawing : public TavStrokeDrawingParameters {
public:
    // display asks for the canvas to show the dabs now; predicted dabs are provisional. The dabs
    // are handed over: a drawable keeps them until it draws them, and a copy of the list would
    // count every dab's reference up and down again, atomically.
    virtual void drawStrokeArraySecondBrushDisplayPredicted(TavPaintPath::Dabs dabs, bool secondBrush, bool display, bool predicted) = 0;
    virtual void blit() = 0;
    virtual void doBlit() = 0;
    virtual void setFirstStroke(bool first) = 0;
    virtual void setBlitReason(const QString& reason) = 0;
    virtual void clearDrawableAndRefresh() = 0;
    // Clears the uncommitted stroke without a refresh, for a shape preview painted afresh.
    virtual void prepareDrawableForAutoshapeUpdate() = 0;
};
