#pragma once
// Highlights and shadows that shape the layer's edge as a relief, inside or outside its shape.
// Its own settings come with its drawing; until then its entries are kept as read.

#include "engine/layers/TavEffect.h"

class TavBevelEmbossEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Bevel / Emboss"); }
    bool needsColor() const override { return true; }
    bool needsColor2() const override { return true; }

protected:
    // "position" decides which chain draws the bevel: 1 outside, 2 inside, any other neither.
    void buildProperties() override;
};
