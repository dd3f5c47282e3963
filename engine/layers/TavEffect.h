#pragma once
// One layer effect of an effect stack: its parameters ("enabled", "blending", "opacity" and the
// kind's own), whether it was ever switched on ("used"), the colour, pattern and gradient items
// its kind needs, its graph nodes and blend operations, its dictionary form and its reaction to
// parameter and item changes. The stack owns its effects; an effect keeps its stack weakly.
//
// The kinds are made through their stack's class table (TavEffects::effectClassForKey) and
// override what differs: the items they need, whether they draw from a content node and a
// finalize node, the operations and parameters of those nodes, and how their settings follow a
// resize or transform of the layer.

#include "engine/layers/TavEffectValueItems.h"
#include "engine/properties/TavPropertiesDelegate.h"
#include "platform/TavGeometry.h"

#include <QMetaType>
#include <QString>
#include <QTransform>
#include <QVariantMap>

#include <array>
#include <memory>

class TavEffects;
class TavMerger;
class TavNode3;
class TavNotification;
class TavObserver;
class TavOperation2;
class TavProperties;
class TavProperty;

class TavEffect : public TavPropertiesDelegate, public std::enable_shared_from_this<TavEffect> {
public:
    using Slot = TavEffectValueItems::Slot;

    // A new effect of the kind with its built defaults, on no stack.
    template<class T>
    static std::shared_ptr<TavEffect> create()
    {
        std::shared_ptr<T> effect(new T);
        effect->commonInit();
        return effect;
    }
    ~TavEffect() override;
    TavEffect(const TavEffect&) = delete;
    TavEffect& operator=(const TavEffect&) = delete;

    // The kind's class name ("TavDropShadowEffect") and key in the effects dictionary, from the
    // stack's class table; its display name.
    QString className() const;
    QString key() const;
    virtual QString name() const = 0;
    qint64 type() const { return 1; }
    // For debugging: the display name and every property value.
    QString description() const;

    const std::shared_ptr<TavProperties>& properties() const { return m_properties; }
    std::shared_ptr<TavEffects> effects() const { return m_effects.lock(); }
    // Attaches the effect to a stack: the parameters take the stack's document for their undo,
    // operations and parameters are to be updated, and the blend-mode range follows the layer.
    void setEffects(const std::shared_ptr<TavEffects>& effects);
    std::shared_ptr<TavMerger> merger() const;

    bool wasEnabled() const { return m_wasEnabled; }
    void setWasEnabled(bool flag) { m_wasEnabled = flag; }
    // On while the layer's effects are on and the effect's own "enabled" is on; off on no layer.
    virtual bool enabled() const;
    // Stores "enabled" with the change handling (rewiring, undo).
    void setEnabled(bool enabled);
    virtual int currentBlendMode() const;
    virtual void updateBlendingProperty() {}

    // What the kind holds and draws from.
    virtual bool needsColor() const { return false; }
    virtual bool needsColor2() const { return false; }
    virtual bool needsPattern() const { return false; }
    virtual bool needsGradient() const { return false; }
    virtual bool contentNodeNeeded() const { return true; }
    virtual bool finalizeNodeNeeded() const { return true; }

    // The items, made on first use only for a kind that needs them (green, black, the default
    // pattern, the default gradient); null otherwise unless one was set. Setting another item
    // reports the change.
    std::shared_ptr<TavPropertyObject> colorItem() { return itemForSlot(Slot::Color); }
    std::shared_ptr<TavPropertyObject> colorItem2() { return itemForSlot(Slot::Color2); }
    std::shared_ptr<TavPropertyObject> patternItem() { return itemForSlot(Slot::Pattern); }
    std::shared_ptr<TavPropertyObject> gradientItem() { return itemForSlot(Slot::Gradient); }
    void setColorItem(const std::shared_ptr<TavPropertyObject>& item) { setItemForSlot(item, Slot::Color); }
    void setColorItem2(const std::shared_ptr<TavPropertyObject>& item) { setItemForSlot(item, Slot::Color2); }
    void setPatternItem(const std::shared_ptr<TavPropertyObject>& item) { setItemForSlot(item, Slot::Pattern); }
    void setGradientItem(const std::shared_ptr<TavPropertyObject>& item) { setItemForSlot(item, Slot::Gradient); }
    std::shared_ptr<TavPropertyObject> itemForSlot(Slot slot);
    void setItemForSlot(const std::shared_ptr<TavPropertyObject>& item, Slot slot);
    // What a reset of the parameters restores: what the kind set when it built its parameters, else
    // (made on first use) a new item as the getters make them.
    std::shared_ptr<TavPropertyObject> defaultItemForSlot(Slot slot);
    void setDefaultItemForSlot(const std::shared_ptr<TavPropertyObject>& item, Slot slot) { m_defaultItems[index(slot)] = item; }

    // {"used", the items the kind needs ("color", "color2", "pattern", "gradient"), "properties",
    // "name", "version"}.
    virtual QVariantMap dictionaryValue();
    // Takes "used", the "properties" values (quietly) and the items from an effect entry; what is
    // missing or of the wrong type keeps its default.
    void readDictionary(const QVariantMap& entry);
    // A detached copy with the same values, items and "used" flag.
    std::shared_ptr<TavEffect> copy() const;
    // Forgets the stack and releases the items, the content buffer and the item observation.
    void cleanup();

    // Sets a value with neither the delegate nor the observers hearing of it.
    void setValueQuietForKey(float value, const QString& key);

    void propertyChanged(const QString& key) override;
    void invalidateAndRefreshAfterPropertyChangeSync(const QString& key, bool sync);
    // A slot took another item (redraws while the parameters notify).
    void objectChanged(const QString& slotName);
    // Any item changed: the effect redraws when it holds it or its gradient has it as a stop.
    void presetItemChanged(const TavNotification& notification);
    // Every parameter and item back to its default; "enabled" stays.
    void resetProperties();

    // Graph nodes, made on first use and named after the layer and the effect: the content node
    // draws the kind's mask (and keeps its buffer up to date on every call), the finalize node
    // colours it, the blend node blends the effect alone (inside a pass-through group), the
    // blend-and-merge nodes merge it over the layer-level and the group-level chains.
    const std::shared_ptr<TavNode3>& contentNode();
    const std::shared_ptr<TavNode3>& finalizeNode();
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

    // Before the graph runs: installs the operations when they are invalid and sets their
    // parameters when either is, then marks both up to date.
    void updateParametersIfNecessary();
    void invalidateParameters() { m_parametersAreInvalid = true; }
    void invalidateOperations() { m_operationsAreInvalid = true; }
    bool parametersAreInvalid() const { return m_parametersAreInvalid; }
    bool operationsAreInvalid() const { return m_operationsAreInvalid; }
    // The kind's operations on its content and finalize nodes.
    virtual void updateOperations() {}
    // "inputAlpha" = "opacity" on both blends; the colours as "inputColor" and "inputColor2" of the
    // finalize operation for kinds that need them.
    virtual void updateOperationsParameters();
    // The content node's own buffer fitted to the layer (covering the whole document), or dropped
    // while the effect is off or draws no content.
    void updateContentMipmapBuffer();
    // The layer was resized or transformed: the kinds scale their sizes and offsets.
    virtual void resizeWithScale(TavPoint scale);
    virtual void transformWithAffineTransform(const QTransform& transform);

protected:
    TavEffect() = default;
    // Makes the parameter set (delegate: this effect), builds the parameters and starts hearing of
    // item changes.
    void commonInit();
    virtual void buildProperties();
    std::shared_ptr<TavProperty> addParameter(const QString& key, const char* title, float minimum, float maximum, float defaultValue,
                                              float conversionFactor);

private:
    static constexpr int kSlotCount = 4;
    static constexpr int index(Slot slot) { return int(slot); }
    bool needsItemForSlot(Slot slot) const;
    // The item, made (green, black, default pattern, default gradient) when empty and needed.
    const std::shared_ptr<TavPropertyObject>& madeOnFirstUse(std::shared_ptr<TavPropertyObject>& item, Slot slot) const;
    const std::shared_ptr<TavNode3>& nodeNamed(std::shared_ptr<TavNode3>& slot, const char* role);
    // The display redraws with the effect's items as they are now.
    void redrawAfterItemChange();

    std::shared_ptr<TavNode3> m_contentNode;
    std::shared_ptr<TavNode3> m_finalizeNode;
    std::shared_ptr<TavNode3> m_blendNode;
    std::shared_ptr<TavNode3> m_blendAndMergeNode;
    std::shared_ptr<TavNode3> m_groupBlendAndMergeNode;
    std::shared_ptr<TavOperation2> m_blendOperationForDoubleInput;
    // The class the double-input blend was made of.
    std::shared_ptr<TavOperation2> (*m_doubleInputFactory)() = nullptr;
    std::shared_ptr<TavOperation2> m_blendOperationForSingleInput;
    std::array<std::shared_ptr<TavPropertyObject>, kSlotCount> m_items;
    std::array<std::shared_ptr<TavPropertyObject>, kSlotCount> m_defaultItems;
    std::shared_ptr<TavObserver> m_presetItemObserver;
    std::weak_ptr<TavEffects> m_effects;
    std::shared_ptr<TavProperties> m_properties;
    bool m_wasEnabled = false;
    bool m_parametersAreInvalid = true;
    bool m_operationsAreInvalid = true;
};

// The effect travels as "presetItem" in its change notifications.
Q_DECLARE_METATYPE(std::shared_ptr<TavEffect>)
