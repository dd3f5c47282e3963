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

protected:
    TavEffect() = default;
    // Makes the parameter set (delegate: this effect) and builds the parameters.
    void commonInit();
    virtual void buildProperties();
    virtual std::shared_ptr<TavEffect> makeEmpty() const = 0;
    std::shared_ptr<TavProperty> addParameter(const QString& key, const char* title, float minimum, float maximum, float defaultValue,
                                              float conversionFactor);

private:
    std::weak_ptr<TavEffects> m_effects;
    std::shared_ptr<TavProperties> m_properties;
    bool m_wasEnabled = false;
};
