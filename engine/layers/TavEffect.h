#pragma once
// One layer effect of an effect stack: its parameters ("enabled", "blending", "opacity" and the
// kind's own), whether it was ever switched on ("used"), its dictionary form and its reaction to
// parameter changes. The stack owns its effects; an effect keeps its stack weakly.

#include "engine/properties/TavPropertiesDelegate.h"

#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class TavEffects;
class TavMerger;
class TavNode3;
class TavOperation2;
class TavProperties;
class TavProperty;

class TavEffect : public TavPropertiesDelegate, public std::enable_shared_from_this<TavEffect> {
public:
    ~TavEffect() override;
    TavEffect(const TavEffect&) = delete;
    TavEffect& operator=(const TavEffect&) = delete;

    // The key of the kind in the effects dictionary and its display name.
    virtual QString key() const = 0;
    virtual QString effectName() const = 0;

    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    std::shared_ptr<TavEffects> effects() const { return m_effects.lock(); }
    // Attaches the effect to a stack: the parameters take the stack's document for their undo.
    void setEffects(const std::shared_ptr<TavEffects>& effects);
    std::shared_ptr<TavMerger> merger() const;

    bool wasEnabled() const { return m_wasEnabled; }
    void setWasEnabled(bool flag) { m_wasEnabled = flag; }
    // On while the layer's effects are on and the effect's own "enabled" is on.
    virtual bool enabled() const;
    virtual int currentBlendMode() const;
    virtual void updateBlendingProperty() {}

    // {"used", "properties", "name", "version"}.
    virtual QVariantMap dictionaryValue() const;
    // Takes "used" and the "properties" values (quietly) from an effect entry.
    void readDictionary(const QVariantMap& entry);
    // A detached copy with the same values and "used" flag.
    std::shared_ptr<TavEffect> copy() const;

    // Sets a value with neither the delegate nor the observers hearing of it.
    void setValueQuietForKey(float value, const QString& key);

    void propertyChanged(const QString& key) override;
    void invalidateAndRefreshAfterPropertyChangeSync(const QString& key, bool sync);

    // Graph nodes, made on first use and named after the layer and the effect: the blend node
    // blends the effect alone (inside a pass-through group), the blend-and-merge nodes merge it
    // over the layer-level and the group-level chains.
    const std::shared_ptr<TavNode3>& blendNode();
    const std::shared_ptr<TavNode3>& blendAndMergeNode();
    const std::shared_ptr<TavNode3>& groupBlendAndMergeNode();
    // The blend of the current blend mode's class over something below (replaced when the class
    // changes), and the blend with nothing below.
    std::shared_ptr<TavOperation2> blendOperationForDoubleInput();
    std::shared_ptr<TavOperation2> blendOperationForSingleInput();
    // "forceOpaqueTop" and "resultMode" of the effect's blending; inside a pass-through group the
    // blend node forces opacity and both merge nodes take the result mode.
    void forceOpaqueTopInPassThrough(bool force, bool passThrough);
    void setBlendResultModeInPassThrough(int mode, bool passThrough);
    // Takes the nodes out of the graph.
    void disconnect();
    // The stack's parameters pushed to the blend operations ("inputAlpha" = "opacity").
    virtual void updateOperationsParameters();
    // The layer's rectangle changed: an effect that keeps a buffer of its own fits it to the new
    // rectangle. Effects that render straight from the layer's content have none.
    virtual void updateContentMipmapBuffer() {}

protected:
    TavEffect() = default;
    // Makes the parameter set (delegate: this effect) and builds the parameters.
    void commonInit();
    virtual void buildProperties();
    virtual std::shared_ptr<TavEffect> makeEmpty() const = 0;
    std::shared_ptr<TavProperty> addParameter(const QString& key, const char* title, float minimum, float maximum, float defaultValue,
                                              float conversionFactor);

private:
    const std::shared_ptr<TavNode3>& nodeNamed(std::shared_ptr<TavNode3>& slot, const char* role);

    std::shared_ptr<TavNode3> m_blendNode;
    std::shared_ptr<TavNode3> m_blendAndMergeNode;
    std::shared_ptr<TavNode3> m_groupBlendAndMergeNode;
    std::shared_ptr<TavOperation2> m_blendOperationForDoubleInput;
    // The class the double-input blend was made of.
    std::shared_ptr<TavOperation2> (*m_doubleInputFactory)() = nullptr;
    std::shared_ptr<TavOperation2> m_blendOperationForSingleInput;
    std::weak_ptr<TavEffects> m_effects;
    std::shared_ptr<TavProperties> m_properties;
    bool m_wasEnabled = false;
};
