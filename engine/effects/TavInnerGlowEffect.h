#pragma once
// A glow inside the layer's shape, from its edge or its centre.
// Its own settings come with its drawing; until then its entries are kept as read.

#include "engine/layers/TavEffect.h"

class TavInnerGlowEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Inner Glow"); }
    bool needsColor() const override { return true; }
};
