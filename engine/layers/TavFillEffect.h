#pragma once
// The effect that draws the layer's own content: always present and always enabled, it holds
// the layer's fill opacity, blend mode and pigment mode. A group's blend mode is its compositing
// mode, Pass Through by default.

#include "engine/layers/TavEffect.h"

class TavFillEffect : public TavEffect {
public:
    QString name() const override { return QStringLiteral("Fill"); }
    bool enabled() const override { return true; }
    // The layer's content blends straight into its stack: no mask of its own, nothing to colour.
    bool contentNodeNeeded() const override { return false; }
    bool finalizeNodeNeeded() const override { return false; }
    // The fill opacity in use: "opacity" while the layer's effects are on, else 1.
    float fill() const;
    // 0 (Pigment) in pigment mode, else "blending".
    int currentBlendMode() const override;
    // 28 for a group's stack, 1 otherwise; without undo or rewiring.
    void setDefaultBlending();
    // The blend-mode list, range and default follow the owner: groups add Pass Through.
    void updateBlendingProperty() override;
    // The keys a change of which applies to every selected layer at once.
    static const QStringList& propertiesForMultiLayerChange();

    // Replaces the base's handling: the fill never sets "used"; a blend mode change spreads to the
    // other selected layers; an opacity change rewires (it decides pass-through compositing).
    void propertyChanged(const QString& key) override;
    // The fill opacity reaches the blending through the stack: its own blends keep 1.
    void updateOperationsParameters() override;

protected:
    void buildProperties() override;
};
