#pragma once
// The layer-effect stack of one layer node: exactly one effect of each of the ten kinds, made on
// first use, the fill among them (fill opacity, blend mode, pigment mode), and the "effects" entry
// of the layer dictionary. A stack without a layer is detached (copies, the library's clipboard
// and default item, the effect editor's backup).
//
// The stack owns the table of the effect kinds: each kind registers its key, class and maker when
// its file is loaded. A kind whose own settings are not modelled yet is marked incomplete: the
// entries of such a kind are kept as read and written back with the common settings laid over
// them where they changed, so a document keeps them across a save.

#include "platform/TavGeometry.h"
#include "platform/TavHook.h"

#include <QMap>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <memory>
#include <typeindex>

class TavEffect;
class TavFillEffect;
class TavMerger;
class TavNode3;
struct TavPerspectiveTransform;

// One effect kind of the table.
struct TavEffectClass {
    QString key;
    QString className;
    std::type_index type;
    // A new effect of the kind with its built defaults, on no stack.
    std::shared_ptr<TavEffect> (*create)();
    // Whether an object of the class is of this kind (a subclass counts).
    bool (*isKindOf)(const TavEffect& effect);
    // The kind models all of its settings; otherwise its entries are kept as read.
    bool complete;
};

class TavEffects : public std::enable_shared_from_this<TavEffects> {
public:
    static constexpr int kEffectCount = 10;

    // A new stack with the default fill for the layer's kind; the other kinds come later with
    // their built defaults, switched off.
    static std::shared_ptr<TavEffects> createWithMerger(const std::shared_ptr<TavMerger>& merger);
    // The stack from an "effects" entry; keys that name no effect kind are skipped, kinds without
    // an entry take their defaults (a stack without "fill" keeps blend mode 1, even on a group).
    static std::shared_ptr<TavEffects> createWithDictionaryMerger(const QVariantMap& dictionary, const std::shared_ptr<TavMerger>& merger);
    ~TavEffects();
    TavEffects(const TavEffects&) = delete;
    TavEffects& operator=(const TavEffects&) = delete;

    // ---- The kinds ----
    // The keys of the ten kinds, in the order of allEffects.
    static const QStringList& allEffectKeys();
    // Enters a kind into the table (at static initialisation of its file); its key must be one
    // of the ten.
    static bool registerEffectClass(const TavEffectClass& effectClass);
    // The kind of a key; null for a key that names none (or whose kind is not loaded).
    static const TavEffectClass* effectClassForKey(const QString& key);
    // The key of the effect's class; empty for a class not in the table.
    static QString keyForEffect(const TavEffect& effect);
    static const TavEffectClass* effectClassOf(const TavEffect& effect);

    std::shared_ptr<TavMerger> merger() const { return m_merger.lock(); }
    // Gives the stack to the layer: every effect (all ten) takes the layer's document for undo and
    // notifications, and the fill's blend modes follow the layer's kind.
    void setMerger(const std::shared_ptr<TavMerger>& merger);

    // ---- The effects ----
    // Never null while the kind is in the table: a missing effect is made on first request.
    std::shared_ptr<TavEffect> effectForKey(const QString& key) const;
    std::shared_ptr<TavFillEffect> fillEffect() const;
    std::shared_ptr<TavEffect> dropShadowEffect() const { return effectForKey(QStringLiteral("dropShadow")); }
    std::shared_ptr<TavEffect> outerGlowEffect() const { return effectForKey(QStringLiteral("outerGlow")); }
    std::shared_ptr<TavEffect> colorOverlayEffect() const { return effectForKey(QStringLiteral("colorOverlay")); }
    std::shared_ptr<TavEffect> gradientOverlayEffect() const { return effectForKey(QStringLiteral("gradientOverlay")); }
    std::shared_ptr<TavEffect> patternOverlayEffect() const { return effectForKey(QStringLiteral("patternOverlay")); }
    std::shared_ptr<TavEffect> innerShadowEffect() const { return effectForKey(QStringLiteral("innerShadow")); }
    std::shared_ptr<TavEffect> innerGlowEffect() const { return effectForKey(QStringLiteral("innerGlow")); }
    std::shared_ptr<TavEffect> strokeEffect() const { return effectForKey(QStringLiteral("stroke")); }
    std::shared_ptr<TavEffect> bevelEmbossEffect() const { return effectForKey(QStringLiteral("bevelEmboss")); }
    // Puts the effect into the slot of its kind and attaches it; an effect of no known kind is
    // ignored.
    void attachEffect(const std::shared_ptr<TavEffect>& effect);
    // The ten in writing order; the nine without the fill; those made so far.
    QList<std::shared_ptr<TavEffect>> allEffects() const;
    QList<std::shared_ptr<TavEffect>> allEffectsExceptFill() const;
    QList<std::shared_ptr<TavEffect>> allExistingEffects() const;
    // The inner chain, bottom first (the bevel when drawn inside), and the outer chain (the bevel
    // when drawn outside); a bevel with another position is in neither.
    QList<std::shared_ptr<TavEffect>> innerEffectsWithoutFill() const;
    QList<std::shared_ptr<TavEffect>> outerEffects() const;

    QVariantMap dictionaryValue() const;
    // A deep, detached copy.
    std::shared_ptr<TavEffects> copy() const;
    // Takes the stack off its layer: its nodes leave the graph, and its parameters stop
    // registering undo steps with the layer's document. The stack keeps its settings and can be
    // attached again with setMerger.
    void detachFromMerger();
    // When the stack is released with its layer or replaced for good; a second call does nothing.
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

    // ---- Queries ----
    bool isStrokeEffectEnabled() const;
    bool isAnyInnerEffectEnabled() const;
    bool isAnyOuterEffectEnabled() const;
    // Any inner, outer or stroke effect enabled, or a fill opacity other than exactly 1.
    bool isAnyEffectEnabled() const;
    // Some enabled effect other than the fill blends with a mode other than Normal.
    bool isAnyNotNormalBlendingEffectEnabled() const;
    // Effect class name -> parameter values, and applying such a dictionary (no undo).
    QVariantMap propertiesValuesDictionary() const;
    void updatePropertiesValuesWithDict(const QVariantMap& values);

    // ---- Geometry ----
    // The layer was resized / transformed with its group: every enabled effect follows, without
    // undo. A transform reaches the effects without its translation.
    void resizeWithScale(TavPoint scale);
    void transformWithPerspectiveTransform(const TavPerspectiveTransform& transform);

    // The layer's subgraph from its content to what its merge nodes take: the content masked by
    // the layer mask; the fill (blend mode and fill opacity over what lies below); the inner
    // effects blended one after the other over the fill; the outer effects over what lies below
    // the layer; the stroke; and the masks and joins that cut each chain to its part of the
    // layer's shape. Inside a pass-through group a twin set of nodes ends in groupOutputNode.
    // Nothing happens when it is already wired.
    void connectNodes();
    void disconnectNodes();
    bool nodesConnected() const { return m_nodesConnected; }
    // What stands for the layer in its merge node / in its pass-through group's merge node.
    const std::shared_ptr<TavNode3>& outputNode() const { return m_outputNode; }
    const std::shared_ptr<TavNode3>& groupOutputNode() const { return m_groupOutputNode; }
    // The stack's own nodes, made with their names on first use; each wiring gives them fresh
    // operations.
    const std::shared_ptr<TavNode3>& contentMaskedNode() { return stackNode(StackNode::ContentMasked); }
    const std::shared_ptr<TavNode3>& contentMaskedMergedNode() { return stackNode(StackNode::ContentMaskedMerged); }
    const std::shared_ptr<TavNode3>& innerMaskedBlendNode() { return stackNode(StackNode::InnerMasked); }
    const std::shared_ptr<TavNode3>& outerMaskedBlendNode() { return stackNode(StackNode::OuterMasked); }
    const std::shared_ptr<TavNode3>& innerMaskedDestrokedBlendNode() { return stackNode(StackNode::InnerDestroked); }
    const std::shared_ptr<TavNode3>& outerMaskedDestrokedBlendNode() { return stackNode(StackNode::OuterDestroked); }
    const std::shared_ptr<TavNode3>& strokeMaskedBlendNode() { return stackNode(StackNode::StrokeMasked); }
    const std::shared_ptr<TavNode3>& strokeMaskedBlendNode2() { return stackNode(StackNode::StrokeMasked2); }
    const std::shared_ptr<TavNode3>& finalInnerOuterBlendNode() { return stackNode(StackNode::FinalInnerOuter); }
    const std::shared_ptr<TavNode3>& finalBlendNode() { return stackNode(StackNode::Final); }
    const std::shared_ptr<TavNode3>& innerMaskedGroupBlendNode() { return groupTwin(StackNode::InnerMasked); }
    const std::shared_ptr<TavNode3>& outerMaskedGroupBlendNode() { return groupTwin(StackNode::OuterMasked); }
    const std::shared_ptr<TavNode3>& innerMaskedDestrokedGroupBlendNode() { return groupTwin(StackNode::InnerDestroked); }
    const std::shared_ptr<TavNode3>& outerMaskedDestrokedGroupBlendNode() { return groupTwin(StackNode::OuterDestroked); }
    const std::shared_ptr<TavNode3>& strokeMaskedGroupBlendNode() { return groupTwin(StackNode::StrokeMasked); }
    const std::shared_ptr<TavNode3>& strokeMaskedGroupBlendNode2() { return groupTwin(StackNode::StrokeMasked2); }
    const std::shared_ptr<TavNode3>& finalInnerOuterGroupBlendNode() { return groupTwin(StackNode::FinalInnerOuter); }
    const std::shared_ptr<TavNode3>& finalGroupBlendNode() { return groupTwin(StackNode::Final); }
    // Every enabled effect updates its operations; the fill opacity goes to the fill's blending as
    // "inputAlpha".
    void updateParametersIfNecessary();
    // After the layer's rectangle changed: every enabled effect fits its buffers to it.
    void updateBuffers();
    // Wires one effect over content K, background G and group background GG (either may be null):
    // K through the effect's content and finalize nodes (as far as the kind has them) into its
    // blending.
    void rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(TavEffect& effect, const std::shared_ptr<TavNode3>& content,
                                                                 const std::shared_ptr<TavNode3>& background,
                                                                 const std::shared_ptr<TavNode3>& groupBackground);
    // Disconnects blend-and-merge nodes that nothing consumes.
    void removeUselessMergeNodes();

private:
    TavEffects() = default;
    static int slotIndexForKey(const QString& key);
    using NodePtr = std::shared_ptr<TavNode3>;
    // The stack-level nodes; the eight from InnerMasked on have a group-level twin each.
    enum class StackNode {
        ContentMasked,
        ContentMaskedMerged,
        InnerMasked,
        OuterMasked,
        InnerDestroked,
        OuterDestroked,
        StrokeMasked,
        StrokeMasked2,
        FinalInnerOuter,
        Final,
    };
    static constexpr int kLayerLevelNodeCount = int(StackNode::Final) + 1;
    static constexpr int kFirstTwinnedNode = int(StackNode::InnerMasked);
    static constexpr int kStackNodeCount = kLayerLevelNodeCount + kLayerLevelNodeCount - kFirstTwinnedNode;
    const NodePtr& stackNodeAtIndex(int index);
    const NodePtr& stackNode(StackNode node) { return stackNodeAtIndex(int(node)); }
    const NodePtr& groupTwin(StackNode node) { return stackNodeAtIndex(int(node) - kFirstTwinnedNode + kLayerLevelNodeCount); }
    const NodePtr& sideNode(StackNode node, bool groupLevel) { return groupLevel ? groupTwin(node) : stackNode(node); }

    // The content given to the fill, and the shape every other effect draws from and is cut to.
    struct MaskedContent {
        NodePtr fillContent;
        NodePtr shape;
    };
    MaskedContent maskedContent(TavMerger& layer, bool anyEffect, const NodePtr& content, const NodePtr& mask, const NodePtr& background);
    // The ends of the three chains on one side (layer level or group level); any may be null.
    struct Chains {
        NodePtr inner;
        NodePtr outer;
        NodePtr stroke;
    };
    // Cuts the chains to their parts of the shape (and of the stroke's shape) and joins the parts;
    // answers what stands for the layer on that side.
    NodePtr joinChains(const Chains& chains, bool groupLevel, const NodePtr& shape, const NodePtr& strokeShape, int strokePosition);
    // The side's node with a new mask operation over image and mask.
    const NodePtr& maskNode(StackNode node, bool groupLevel, bool inverted, const NodePtr& image, const NodePtr& mask);
    // The side's node with a new final blend joining two parts that do not overlap.
    const NodePtr& joinNode(StackNode node, bool groupLevel, const NodePtr& bottom, const NodePtr& top);
    // Every effect but the fill switched off, without undo or rewiring.
    void switchOffEffectsOtherThanFill();
    // Runs fn with the undo registration of the layer's document switched off.
    template<class Function>
    void withUndoRegistrationOff(Function fn);
    // An entry of an incomplete kind as read, with what the effect made of it then.
    struct KeptEntry {
        QVariantMap entry;
        QVariantMap valuesAsRead;
        bool usedAsRead = false;
    };
    // The kept entry with what changed since it was read laid over it.
    static QVariantMap keptEntryUpdatedWithEffect(const KeptEntry& kept, TavEffect& effect);

    static constinit inline TavHook<std::shared_ptr<TavEffects>> s_defaultItem;

    std::weak_ptr<TavMerger> m_merger;
    mutable std::array<std::shared_ptr<TavEffect>, kEffectCount> m_effects;
    // Entries of the incomplete kinds, by key.
    QMap<QString, KeptEntry> m_keptEntries;
    bool m_nodesConnected = false;
    std::shared_ptr<TavNode3> m_outputNode;
    std::shared_ptr<TavNode3> m_groupOutputNode;
    std::array<NodePtr, kStackNodeCount> m_stackNodes;
};

// Enters Class into the effect table under the key when its file is loaded.
#define TAV_REGISTER_EFFECT_CLASS(Class, key, complete)                                                                              \
    namespace {                                                                                                                        \
    [[maybe_unused]] const bool Class##IsRegistered = TavEffects::registerEffectClass(                                                \
        {QStringLiteral(key), QStringLiteral(#Class), std::type_index(typeid(Class)), &TavEffect::create<Class>,                       \
         [](const TavEffect& effect) { return dynamic_cast<const Class*>(&effect) != nullptr; }, complete});                          \
    }
