#pragma once
// A gradient laid over the layer's content, inside its shape. At scale 1 a linear gradient runs
// through the centre of the layer's bounds from edge to edge along "angle"; every other shape runs
// from the centre to the edge. The finalize node draws the gradient itself, in picture coordinates.

#include "engine/layers/TavEffect.h"

class TavRandom;

class TavGradientOverlayEffect : public TavEffect {
public:
    static constexpr int kShapeLinear = 1;

    QString name() const override { return QStringLiteral("Gradient Overlay"); }
    bool needsGradient() const override { return true; }
    // Drawn straight from the layer's shape, with no mask of its own.
    bool contentNodeNeeded() const override { return false; }
    void updateOperations() override;
    // The end points ("point1", "point2") from the layer's bounds, the strip of the gradient, the
    // shape, repeat, inversion and dither settings and a dither seed drawn from sixteen.
    void updateOperationsParameters() override;
    // "scale" follows the smaller factor; "angle" follows the transform's direction.
    void resizeWithScale(TavPoint scale) override;
    void transformWithAffineTransform(const QTransform& transform) override;

    // The rectangle the gradient spans: the layer's content while the effect is on (the whole
    // picture while it is off), the whole picture for an adjustment layer; null for other kinds.
    TavRect gradientBounds() const;
    // The generator the dither seeds are drawn with; tests put a seeded one in its place.
    static TavRandom& ditherSeedGenerator();

protected:
    void buildProperties() override;
};
