#pragma once
// A band of the glow colour around the layer's shape, behind it: the content node builds the band
// by distance or by blur ("type"), the finalize node paints it, and the effects subgraph keeps it
// outside the layer.

#include "engine/layers/TavEffect.h"

class TavOuterGlowEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Outer Glow"); }
    bool needsColor() const override { return true; }
    void updateOperations() override;
    void updateOperationsParameters() override;
    // "radius" follows the smaller factor, in whole pixels.
    void resizeWithScale(TavPoint scale) override;

protected:
    // "radius" 10, "hardness" and "type" (Blur); white at half opacity.
    void buildProperties() override;
};
