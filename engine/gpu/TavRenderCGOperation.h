#pragma once
// The base of operations that draw vector shapes into their output with QPainter on the CPU:
// it wraps the output's RAM pixels in an image (format 1 as 8-bit grey, format 5 as
// premultiplied RGBA), lets the subclass draw, marks the output not plain and, with the
// "hardEdges" parameter true, thresholds the result with makeHardEdges(). Drawing coordinates
// are the output's pixels, row 0 first. What was there stays under the drawing.
//
// The "CGBlendMode" parameter of the subclasses is a blend-mode number of the 2D drawing
// interface (0 normal, 16 clear, ...), applied with compositionModeForBlendMode().

#include "engine/gpu/TavOperation2.h"

#include <QPainter>

class TavRenderCGOperation : public TavOperation2 {
public:
    int processingMode() const override { return kModeCPU; }
    bool allowGPUProcessing() const override { return false; }
    bool allowCPUProcessing() const override { return true; }
    // The output must be format 1 or 5; it is locked for the drawing unless it is locked.
    void processCPU() override;
    // Throws TavUnimplemented ("drawWithContext: in <class>").
    virtual void drawWithContext(QPainter& context);

    // The painter's mode for a blend-mode number; numbers without an equivalent draw normally.
    static QPainter::CompositionMode compositionModeForBlendMode(int blendMode);

protected:
    TavRenderCGOperation() = default;
    friend class TavOperation2;

    // Sets the "CGBlendMode" parameter's mode on the context and returns the opaque white brush.
    void prepareShapeFill(QPainter& context) const;
};
