#pragma once
// A shadow cast inside the layer's shape from its edge, offset along an angle.
// Its own settings come with its drawing; until then its entries are kept as read.

#include "engine/layers/TavEffect.h"

class TavInnerShadowEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Inner Shadow"); }
    bool needsColor() const override { return true; }
};
