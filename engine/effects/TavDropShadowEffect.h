#pragma once
// A shadow of the layer's shape cast below it, offset along an angle.
// Its own settings come with its drawing; until then its entries are kept as read.

#include "engine/layers/TavEffect.h"

class TavDropShadowEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Drop Shadow"); }
    bool needsColor() const override { return true; }
};
