#pragma once
// The effect that draws the layer's own content: always present and always enabled, it holds
// the layer's fill opacity, blend mode and pigment mode. A group's blend mode is its compositing
// mode, Pass Through by default.

#include "engine/layers/TavEffect.h"

class TavFillEffect : public TavEffect {
public:
    static std::shared_ptr<TavFillEffect> createWithEffects(const std::shared_ptr<TavEffects>& effects);

    QString key() const override { return QStringLiteral("fill"); }
    QString effectName() const override { return QStringLiteral("Fill"); }
    bool enabled() const override { return true; }
    // The fill opacity in use: "opacity" while the layer's effects are on, else 1.
    float fill() const;
    // 0 (Pigment) in pigment mode, else "blending".
    int currentBlendMode() const override;
    // 28 for a group's stack, 1 otherwise; without undo or rewiring.
    void setDefaultBlending();
    // The blend-mode range and default follow the owner: groups add Pass Through.
    void updateBlendingProperty() override;
    static const QStringList& propertiesForMultiLayerChange();

    void propertyChanged(const QString& key) override;
    // The fill opacity reaches the blending through the stack: its own blends keep 1.
    void updateOperationsParameters() override;

protected:
    void buildProperties() override;
    std::shared_ptr<TavEffect> makeEmpty() const override;

private:
    TavFillEffect() = default;
};
