#pragma once
// A shadow of the layer's shape cast behind it, "distance" pixels away along "angle": the content
// node blurs the layer's coverage read from the offset place, the finalize node paints it in the
// shadow colour, and the effects subgraph keeps it outside the layer.

#include "engine/layers/TavEffect.h"

class TavDropShadowEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Drop Shadow"); }
    bool needsColor() const override { return true; }
    void updateOperations() override;
    void updateOperationsParameters() override;
    // "radius" and "distance" follow the smaller factor, in whole pixels.
    void resizeWithScale(TavPoint scale) override;
    // The shadow's direction turns with the layer.
    void transformWithAffineTransform(const QTransform& transform) override;

protected:
    // "radius" 15, "hardness", "angle" and "distance"; black at half opacity.
    void buildProperties() override;
};
