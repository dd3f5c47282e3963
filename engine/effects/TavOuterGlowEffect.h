#pragma once
// A glow around the layer's shape, below it.
// Its own settings come with its drawing; until then its entries are kept as read.

#include "engine/layers/TavEffect.h"

class TavOuterGlowEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Outer Glow"); }
    bool needsColor() const override { return true; }
};
