#pragma once
// A shadow cast inside the layer's shape from its edge, "distance" pixels along "angle": the
// content node blurs the coverage of everything outside the layer read from the offset place, the
// finalize node paints it in the shadow colour, and the effects subgraph keeps it inside the layer.

#include "engine/layers/TavEffect.h"

class TavInnerShadowEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Inner Shadow"); }
    bool needsColor() const override { return true; }
    void updateOperations() override;
    void updateOperationsParameters() override;
    // "radius" and "distance" follow the smaller factor, in whole pixels.
    void resizeWithScale(TavPoint scale) override;
    // The shadow's direction turns with the layer.
    void transformWithAffineTransform(const QTransform& transform) override;

protected:
    // "radius" 10, "hardness", "angle" and "distance"; black at half opacity.
    void buildProperties() override;
};
