#pragma once
// A band of the glow colour inside the layer's shape, along its edge or filling its centre
// ("position"): the content node builds the band from the edge inwards by distance or by blur
// ("type"), the finalize node paints the band or its complement, and the effects subgraph keeps it
// inside the layer.

#include "engine/layers/TavEffect.h"

class TavInnerGlowEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Inner Glow"); }
    bool needsColor() const override { return true; }
    void updateOperations() override;
    void updateOperationsParameters() override;
    // "radius" follows the smaller factor, in whole pixels.
    void resizeWithScale(TavPoint scale) override;

protected:
    // "radius" 10, "hardness", "type" (Blur) and "position" (Edge); white at half opacity.
    void buildProperties() override;
};
