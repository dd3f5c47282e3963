#pragma once
// The layer-effect stack of one layer node: the fill effect (fill opacity, blend mode, pigment
// mode) and the other effect kinds, and the "effects" entry of the layer dictionary. Effect kinds
// this build does not draw yet are kept as they were read and written back unchanged, so a
// document keeps its effects across a save. A stack without a layer is detached (copies).

#include "platform/TavHook.h"

#include <QStringList>
#include <QVariantMap>

#include <memory>

class TavEffect;
class TavFillEffect;
class TavMerger;
class TavNode3;

class TavEffects : public std::enable_shared_from_this<TavEffects> {
public:
    // A new stack with the default fill for the layer's kind.
    static std::shared_ptr<TavEffects> createWithMerger(const std::shared_ptr<TavMerger>& merger);
    // The stack from an "effects" entry; keys that name no effect
    // kind are skipped, kinds without an entry take their defaults.
    static std::shared_ptr<TavEffects> createWithDictionaryMerger(const QVariantMap& dictionary, const std::shared_ptr<TavMerger>& merger);
    // The keys of the ten effect kinds, in writing order.
    static const QStringList& allEffectKeys();

    std::shared_ptr<TavMerger> merger() const { return m_merger.lock(); }
    void setMerger(const std::shared_ptr<TavMerger>& merger);
    // Never null: every stack has its fill.
    const std::shared_ptr<TavFillEffect>& fillEffect() const { return m_fillEffect; }

    QVariantMap dictionaryValue() const;
    // A deep, detached copy.
    std::shared_ptr<TavEffects> copy() const;
    // Takes the stack off its layer: its nodes leave the graph, and its parameters stop
    // registering undo steps with the layer's document. The stack keeps its settings and can be
    // attached again with setMerger.
    void detachFromMerger();
    // When the stack is released with its layer or replaced for good.
    void cleanup();

    // The layer-effects library's default stack (what was last applied in the effect editor),
    // which a layer that never used effects starts the editor with. The library lives on a higher
    // floor and installs the provider; without one there is no default.
    static std::shared_ptr<TavEffects> defaultItem() { return s_defaultItem(); }
    static void setDefaultItemProvider(std::shared_ptr<TavEffects> (*provider)()) { s_defaultItem.install(provider); }
    // No effect besides the fill is switched on, or ever was ("used").
    bool canUpdateDefaults() const;
    // While the layer's document registers no undo (the effect editor opens), a layer that never
    // used effects takes a copy of the default stack with its own fill kept and every other effect
    // switched off; the replacement registers no undo step. Nothing otherwise.
    void updateDefaults();

    // Any effect besides the fill enabled, or a fill opacity other than exactly 1.
    bool isAnyEffectEnabled() const;
    // Some enabled effect other than the fill blends with a mode other than Normal.
    bool isAnyNotNormalBlendingEffectEnabled() const;
    // Effect class name -> parameter values, and applying such a dictionary (no undo).
    QVariantMap propertiesValuesDictionary() const;
    void updatePropertiesValuesWithDict(const QVariantMap& values);

    // The layer's subgraph from its content to what its merge nodes take: the content masked by
    // the layer mask, then the fill (blend mode and fill opacity over what lies below). Nothing
    // happens when it is already wired. Only the fill is drawn so far.
    void connectNodes();
    void disconnectNodes();
    bool nodesConnected() const { return m_nodesConnected; }
    // What stands for the layer in its merge node / in its pass-through group's merge node.
    const std::shared_ptr<TavNode3>& outputNode() const { return m_outputNode; }
    const std::shared_ptr<TavNode3>& groupOutputNode() const { return m_groupOutputNode; }
    const std::shared_ptr<TavNode3>& contentMaskedNode();
    const std::shared_ptr<TavNode3>& contentMaskedMergedNode();
    // Pushes the fill's parameters and the fill opacity as "inputAlpha" of its blending.
    void updateParametersIfNecessary();
    // After the layer's rectangle changed: every enabled effect fits its buffers to it.
    void updateBuffers();
    // Wires one effect over content K, background G and group background GG (either may be null).
    void rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(TavEffect& effect, const std::shared_ptr<TavNode3>& content,
                                                                 const std::shared_ptr<TavNode3>& background,
                                                                 const std::shared_ptr<TavNode3>& groupBackground);
    // Disconnects blend-and-merge nodes that nothing consumes.
    void removeUselessMergeNodes();

private:
    TavEffects() = default;
    // The content given to the fill: the content, masked when the layer has a mask.
    std::shared_ptr<TavNode3> maskedContent(TavMerger& layer, const std::shared_ptr<TavNode3>& content, const std::shared_ptr<TavNode3>& mask,
                                            const std::shared_ptr<TavNode3>& background);
    // Whether a kept effect entry is switched on for this stack's layer.
    bool isKeptEntryEnabled(const QVariantMap& entry) const;
    // Every effect but the fill switched off, without undo or rewiring.
    void switchOffEffectsOtherThanFill();

    static constinit inline TavHook<std::shared_ptr<TavEffects>> s_defaultItem;

    std::weak_ptr<TavMerger> m_merger;
    std::shared_ptr<TavFillEffect> m_fillEffect;
    // Entries of the effect kinds other than the fill, as read.
    QVariantMap m_keptEntries;
    bool m_nodesConnected = false;
    std::shared_ptr<TavNode3> m_outputNode;
    std::shared_ptr<TavNode3> m_groupOutputNode;
    std::shared_ptr<TavNode3> m_contentMaskedNode;
    std::shared_ptr<TavNode3> m_contentMaskedMergedNode;
};
