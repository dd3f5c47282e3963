#pragma once
// Highlights and shadows that shape the layer's edge as a relief lit from "angle", inside its
// shape (a bevel) or outside it (an emboss): the content node shades the edge band with the bevel
// kernel, the finalize node paints the shadow amounts in the shadow colour and the highlight
// amounts in the highlight colour.

#include "engine/layers/TavEffect.h"

class TavBevelEmbossEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Bevel / Emboss"); }
    // The highlight colour and the shadow colour.
    bool needsColor() const override { return true; }
    bool needsColor2() const override { return true; }
    void updateOperations() override;
    void updateOperationsParameters() override;
    // "radius" and "blurRadius" follow the smaller factor, in whole pixels.
    void resizeWithScale(TavPoint scale) override;
    // The light turns with the layer.
    void transformWithAffineTransform(const QTransform& transform) override;

protected:
    // "position" decides which chain draws the bevel: 1 outside, 2 inside. White highlights and
    // black shadows at full opacity.
    void buildProperties() override;
};
