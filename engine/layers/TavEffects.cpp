/*
 * Keeps one effect per kind in a slot table, converts the stack to and from its dictionary form,
 * and wires the effects into the layer's render graph. Kinds enter a shared table during static
 * initialisation, and slots are filled from it on request, so most calls go through effectForKey.
 * connectNodes builds the graph in stages: mask the content, blend the fill, run the inner and
 * outer chains, add the stroke, then cut and join the parts. Rewiring needs disconnectNodes first,
 * because connectNodes returns early while its flag is set. Parameter updates assume the same
 * group-merge setting as the last wiring.
 */
#include "engine/layers/TavEffects.h"

#include "engine/gpu/TavEffectFinalBlendOperation.h"
#include "engine/gpu/TavFullBlendMergeOperation.h"
#include "engine/gpu/TavFullBlendModeOperation.h"
#include "engine/gpu/TavFullBlendSingleInputOperation.h"
#include "engine/gpu/TavLayerFinalMaskOperation.h"
#include "engine/gpu/TavMaskInvertedOperation.h"
#include "engine/gpu/TavMaskOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/layers/TavEffect.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "util/TavPerspectiveTransform.h"
#include "platform/TavUndoManager.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace {

using namespace TavLayerDictionaryKeys;

// Property and slot names used at run time. Code that runs during static initialisation spells its
// keys out instead of using these.
const QString kFill = QStringLiteral("fill");
const QString kPosition = QStringLiteral("position");
// Values of the bevel's "position" property. With any other value the bevel joins neither the
// inner nor the outer chain, so it is not drawn at all.
constexpr int kBevelOutside = 1;
constexpr int kBevelInside = 2;

// The kinds by slot, in the order of allEffectKeys.
std::array<std::optional<TavEffectClass>, TavEffects::kEffectCount>& effectTable()
{
    // A function-local static is constructed on the first call, so a kind registered from another
    // unit during program start finds the table ready whatever the initialisation order.
    static std::array<std::optional<TavEffectClass>, TavEffects::kEffectCount> table;
    return table;
}

// The order in which attachEffect tests the kinds of an effect. This list and allEffectKeys() spell
// their keys out: other units register their kinds while the program starts, before this unit's
// constants may have been made.
const QStringList& attachOrder()
{
    // The first match wins and isKindOf accepts subclasses, so a kind whose class derives from
    // another kind's class has to stand before it here. This order is independent of the slot
    // order in allEffectKeys.
    static const QStringList keys{QStringLiteral("colorOverlay"), QStringLiteral("gradientOverlay"), QStringLiteral("patternOverlay"),
                                  QStringLiteral("dropShadow"),   QStringLiteral("fill"),            QStringLiteral("innerGlow"),
                                  QStringLiteral("innerShadow"),  QStringLiteral("outerGlow"),       QStringLiteral("stroke"),
                                  QStringLiteral("bevelEmboss")};
    return keys;
}

bool isEffectEnabled(const std::shared_ptr<TavEffect>& effect)
{
    // A null pointer counts as switched off, so callers can pass the result of effectForKey
    // directly even when the kind is not in the table.
    return effect && effect->enabled();
}

bool anyEffectEnabled(const QList<std::shared_ptr<TavEffect>>& effects)
{
    return std::any_of(effects.cbegin(), effects.cend(), isEffectEnabled);
}

std::shared_ptr<TavUndoManager> undoManagerOfLayer(const std::shared_ptr<TavMerger>& layer)
{
    // Null at any step, whether no layer, no image or no manager, gives null, which callers take
    // as "no undo to handle".
    const auto owner = layer ? layer->image() : nullptr;
    return owner ? owner->undoManager() : nullptr;
}
}  // namespace

// The last argument marks the fill as complete, so its entries are never kept as read:
// dictionaryValue always writes them from the effect itself.
TAV_REGISTER_EFFECT_CLASS(TavFillEffect, "fill", true)

// ---- The kinds ---------------------------------------------------------------------------------

const QStringList& TavEffects::allEffectKeys()
{
    // The position in this list is the slot index in both the kind table and m_effects. "fill"
    // must stay first because allEffectsExceptFill drops the first element. The length must equal
    // kEffectCount, or slots would go unused or be indexed out of range.
    static const QStringList keys{QStringLiteral("fill"),
                                  QStringLiteral("dropShadow"),
                                  QStringLiteral("outerGlow"),
                                  QStringLiteral("colorOverlay"),
                                  QStringLiteral("gradientOverlay"),
                                  QStringLiteral("patternOverlay"),
                                  QStringLiteral("innerShadow"),
                                  QStringLiteral("innerGlow"),
                                  QStringLiteral("stroke"),
                                  QStringLiteral("bevelEmboss")};
    return keys;
}

int TavEffects::slotIndexForKey(const QString& key)
{
    // QStringList::indexOf answers -1 for an unknown key; callers test for a negative slot before
    // casting it to size_t.
    return int(allEffectKeys().indexOf(key));
}

bool TavEffects::registerEffectClass(const TavEffectClass& effectClass)
{
    const int slot = slotIndexForKey(effectClass.key);
    // Registration normally runs during static initialisation, where an exception cannot be caught
    // and ends the program, so a misspelled key shows at start-up.
    if (slot < 0) throw std::logic_error("registerEffectClass: no effect kind has the key " + effectClass.key.toStdString());
    // Registering a key a second time replaces the earlier kind. The constant true exists so that
    // the registration macro can run this call as the initialiser of a variable.
    effectTable()[size_t(slot)] = effectClass;
    return true;
}

const TavEffectClass* TavEffects::effectClassForKey(const QString& key)
{
    const int slot = slotIndexForKey(key);
    if (slot < 0) return nullptr;
    // The returned pointer refers to the static table, so it stays usable for the life of the
    // program, and registering the key again changes what it points to.
    const auto& entry = effectTable()[size_t(slot)];
    return entry ? &*entry : nullptr;
}

const TavEffectClass* TavEffects::effectClassOf(const TavEffect& effect)
{
    // Compares the exact dynamic type, unlike isKindOf in attachEffect. An object of an
    // unregistered subclass can therefore be attached to a slot and still have no class, and so no
    // key, here.
    const std::type_index type(typeid(effect));
    for (const auto& entry : effectTable()) {
        if (entry && entry->type == type) return &*entry;
    }
    return nullptr;
}

QString TavEffects::keyForEffect(const TavEffect& effect)
{
    const auto* effectClass = effectClassOf(effect);
    return effectClass ? effectClass->key : QString();
}

// ---- Making and attaching ---------------------------------------------------------------------

TavEffects::~TavEffects()
{
    // While the destructor runs, shared_from_this would throw. cleanup and disconnectNodes
    // therefore walk m_effects directly and never call effectForKey, which may need it to make an
    // effect.
    cleanup();
}

std::shared_ptr<TavEffects> TavEffects::createWithMerger(const std::shared_ptr<TavMerger>& merger)
{
    // The constructor is private, so make_shared cannot be used. The stack must be owned by a
    // shared_ptr before any effect is requested, since effectForKey and attachEffect call
    // shared_from_this.
    std::shared_ptr<TavEffects> effects(new TavEffects);
    // Set before the fill is made, so that the fill finds the layer when it is given its stack and
    // when it picks its default blending.
    effects->m_merger = merger;
    effects->fillEffect()->setDefaultBlending();
    return effects;
}

std::shared_ptr<TavEffects> TavEffects::createWithDictionaryMerger(const QVariantMap& dictionary, const std::shared_ptr<TavMerger>& merger)
{
    std::shared_ptr<TavEffects> effects(new TavEffects);
    effects->m_merger = merger;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        // Keys that are not effect kinds, such as the "version" that dictionaryValue writes, give
        // null here and are passed over.
        const auto* effectClass = effectClassForKey(it.key());
        if (!effectClass) continue;
        // A value that is not a map still creates the effect, read from an empty map, but is not
        // kept for writing back.
        const bool isEntry = it.value().typeId() == QMetaType::QVariantMap;
        const QVariantMap entry = isEntry ? it.value().toMap() : QVariantMap();
        const auto effect = effectClass->create();
        // The entry is read before the effect joins the stack, so its settings are already in
        // place when attachEffect hands it the stack.
        effect->readDictionary(entry);
        effects->attachEffect(effect);
        // The snapshot holds the effect's values as they stand after reading, not the entry's own.
        // Later comparisons then see real changes, not defaults filled in or values converted by
        // the reading.
        if (!effectClass->complete && isEntry)
            effects->m_keptEntries.insert(it.key(), {entry, effect->properties()->dictionaryValue(), effect->wasEnabled()});
    }
    return effects;
}

void TavEffects::setMerger(const std::shared_ptr<TavMerger>& merger)
{
    // The layer is stored before the loop so that effects looking it up through the stack find the
    // new one. allEffects also makes the missing effects, so these are bound now rather than on
    // first use. Nodes are neither disconnected nor wired here.
    m_merger = merger;
    for (const auto& effect : allEffects()) effect->setEffects(shared_from_this());
}

std::shared_ptr<TavEffect> TavEffects::effectForKey(const QString& key) const
{
    const int slot = slotIndexForKey(key);
    if (slot < 0) return nullptr;
    // A reference into the mutable slot array: assigning to it below fills the slot even though
    // the method is const.
    auto& effect = m_effects[size_t(slot)];
    if (!effect) {
        const auto& effectClass = effectTable()[size_t(slot)];
        if (!effectClass) return nullptr;
        // The slot is filled before setEffects runs, so a request for the same key from within
        // that call finds this effect instead of making a second one.
        effect = effectClass->create();
        // Making a missing effect changes no saved state: the stack stays logically the same.
        effect->setEffects(std::const_pointer_cast<TavEffects>(shared_from_this()));
    }
    return effect;
}

std::shared_ptr<TavFillEffect> TavEffects::fillEffect() const
{
    // The unchecked cast holds because the slot is filled either by the maker registered for
    // "fill" or by attachEffect after its isKindOf test, and both give a TavFillEffect.
    return std::static_pointer_cast<TavFillEffect>(effectForKey(kFill));
}

void TavEffects::attachEffect(const std::shared_ptr<TavEffect>& effect)
{
    if (!effect) return;
    for (const QString& key : attachOrder()) {
        const auto* effectClass = effectClassForKey(key);
        if (!effectClass || !effectClass->isKindOf(*effect)) continue;
        // The slot belongs to the kind that matched, so an effect already in it is replaced. The
        // stack must be owned by a shared_ptr at this point.
        m_effects[size_t(slotIndexForKey(key))] = effect;
        effect->setEffects(shared_from_this());
        return;
    }
}

QList<std::shared_ptr<TavEffect>> TavEffects::allEffects() const
{
    // Fills empty slots as it goes, so this can create effects. Use allExistingEffects where that
    // is unwanted, as in teardown and copying. Kinds absent from the table are left out rather
    // than listed as null.
    QList<std::shared_ptr<TavEffect>> effects;
    for (const QString& key : allEffectKeys()) {
        if (auto effect = effectForKey(key)) effects.append(std::move(effect));
    }
    return effects;
}

QList<std::shared_ptr<TavEffect>> TavEffects::allEffectsExceptFill() const
{
    // Relies on the fill being first in allEffectKeys and present in the table. If it were
    // missing, another effect would be dropped in its place.
    return allEffects().mid(1);
}

QList<std::shared_ptr<TavEffect>> TavEffects::allExistingEffects() const
{
    // Reads the slots directly and makes nothing, which also means it does not need
    // shared_from_this.
    QList<std::shared_ptr<TavEffect>> effects;
    for (const auto& effect : m_effects) {
        if (effect) effects.append(effect);
    }
    return effects;
}

namespace {
bool bevelEmbossAt(const std::shared_ptr<TavEffect>& bevel, int position)
{
    return bevel && bevel->properties()->integerForKey(kPosition) == position;
}
}  // namespace

QList<std::shared_ptr<TavEffect>> TavEffects::innerEffectsWithoutFill() const
{
    // List order is drawing order. An inside bevel goes above the three overlays and below the
    // inner shadow and glow. Disabled effects are listed too; callers test enabled themselves.
    QList<std::shared_ptr<TavEffect>> effects{colorOverlayEffect(), gradientOverlayEffect(), patternOverlayEffect()};
    if (const auto bevel = bevelEmbossEffect(); bevelEmbossAt(bevel, kBevelInside)) effects.append(bevel);
    effects << innerShadowEffect() << innerGlowEffect();
    // Kinds that are not in the table came back as null and are taken out here, so callers can
    // dereference every element.
    effects.removeAll(nullptr);
    return effects;
}

QList<std::shared_ptr<TavEffect>> TavEffects::outerEffects() const
{
    // The drop shadow is lowest, the outer glow is blended over it, and an outside bevel comes on
    // top.
    QList<std::shared_ptr<TavEffect>> effects{dropShadowEffect(), outerGlowEffect()};
    if (const auto bevel = bevelEmbossEffect(); bevelEmbossAt(bevel, kBevelOutside)) effects.append(bevel);
    effects.removeAll(nullptr);
    return effects;
}

// ---- Dictionary form and copies ---------------------------------------------------------------

QVariantMap TavEffects::keptEntryUpdatedWithEffect(const KeptEntry& kept, TavEffect& effect)
{
    // Only what changed since reading is laid over the entry, so an entry left alone is written
    // exactly as it was read.
    QVariantMap entry = kept.entry;
    // Works on the entry's own properties, so settings the effect does not know survive. If the
    // entry holds a=1, z=9, the effect read a=1, b=0 and b is now 2, the result is a=1, z=9, b=2.
    QVariantMap values = entry.value(kProperties).toMap();
    const QVariantMap current = effect.properties()->dictionaryValue();
    bool valuesChanged = false;
    for (auto it = current.cbegin(); it != current.cend(); ++it) {
        // A key absent from the snapshot gives an invalid QVariant, which differs from any real
        // value, so it is written as a change.
        if (kept.valuesAsRead.value(it.key()) == it.value()) continue;
        values.insert(it.key(), it.value());
        valuesChanged = true;
    }
    // Skipped when nothing changed, so an entry that came without a properties map does not gain
    // one.
    if (valuesChanged) entry.insert(kProperties, values);
    // The used flag is compared separately because it lies beside the properties in the entry, not
    // among them.
    if (effect.wasEnabled() != kept.usedAsRead) entry.insert(kUsed, effect.wasEnabled());
    return entry;
}

QVariantMap TavEffects::dictionaryValue() const
{
    QVariantMap dictionary;
    for (const QString& key : allEffectKeys()) {
        const auto effect = effectForKey(key);
        if (!effect) continue;
        // A kept entry is written even if its effect is off and was never used; other kinds are
        // left out in that case. This is how an unused entry of an incomplete kind lasts through a
        // save.
        if (const auto kept = m_keptEntries.constFind(key); kept != m_keptEntries.cend())
            dictionary.insert(key, keptEntryUpdatedWithEffect(*kept, *effect));
        else if (effect->enabled() || effect->wasEnabled()) dictionary.insert(key, effect->dictionaryValue());
    }
    // These entries describe the stack as a whole and are written last, after the entries of the
    // effects.
    dictionary.insert(kName, QString(""));
    dictionary.insert(QStringLiteral("version"), 1);
    dictionary.insert(kProperties, QVariantMap());
    return dictionary;
}

std::shared_ptr<TavEffects> TavEffects::copy() const
{
    std::shared_ptr<TavEffects> effects(new TavEffects);
    // Copying just the effects made so far is enough: an empty slot in the copy yields the same
    // built defaults on request. attachEffect finds each slot from the effect's class. No layer is
    // set, so the copy starts detached and unwired.
    for (const auto& effect : allExistingEffects()) effects->attachEffect(effect->copy());
    // The snapshots must go along with the effects, or the copy would write incomplete kinds
    // without the settings they do not model.
    effects->m_keptEntries = m_keptEntries;
    return effects;
}

void TavEffects::detachFromMerger()
{
    // The graph is taken apart while the layer is still reachable through merger(), and the layer
    // is let go afterwards.
    disconnectNodes();
    m_merger.reset();
    for (const auto& effect : allExistingEffects()) effect->properties()->setImage({});
}

void TavEffects::cleanup()
{
    disconnectNodes();
    m_merger.reset();
    // Emptied slots are skipped, so a second call finds no effects to clean. The loop takes
    // references because reset must clear the slot itself, not a copy of the pointer.
    for (auto& effect : m_effects) {
        if (!effect) continue;
        effect->cleanup();
        effect.reset();
    }
}

// ---- Defaults of the library ------------------------------------------------------------------

bool TavEffects::canUpdateDefaults() const
{
    const auto effects = allEffectsExceptFill();
    return std::none_of(effects.cbegin(), effects.cend(), [](const auto& effect) { return effect->enabled() || effect->wasEnabled(); });
}

void TavEffects::switchOffEffectsOtherThanFill()
{
    for (const auto& effect : allEffectsExceptFill()) {
        const auto& properties = effect->properties();
        // Despite its name, this holds whether the delegate was already blocked. It is switched
        // back on below only if it was not, so a block set by a caller outlasts this method.
        const bool delegate = properties->blockDelegate();
        properties->disableDelegate();
        // Goes through the properties with the delegate off, so that the change is not announced
        // and causes no rewiring.
        properties->setFloatForKey(0, kEnabled);
        if (!delegate) properties->enableDelegate();
    }
}

void TavEffects::updateDefaults()
{
    const auto layer = merger();
    const auto owner = layer ? layer->image() : nullptr;
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    // Goes on only while undo registration is off. With registration on, opening the editor would
    // leave an undo step for a change the user did not make.
    if (!undoManager || undoManager->isUndoRegistrationEnabled() || !canUpdateDefaults()) return;
    const auto defaults = defaultItem();
    if (!defaults) return;
    const auto replacement = defaults->copy();
    // Overwrites the fill copied from the default stack with a copy of this layer's own, so
    // opacity and blending stay as they are.
    replacement->attachEffect(fillEffect()->copy());
    // Done before the stack is handed to the image, so the layer never shows the default's
    // effects.
    replacement->switchOffEffectsOtherThanFill();
    owner->setLayerEffectsEffectsUndoTitle(layer, replacement, QString());
}

// ---- The subgraph -----------------------------------------------------------------------------

namespace {

// Indexed by stackNodeAtIndex: entries 0 to 9 follow the StackNode enum, 10 to 17 are the group
// twins of InnerMasked to Final. The twin of Final (9) is at 9 - 2 + 10 = 17. A new enum value
// needs its name at the matching place in each part it belongs to.
const char* const kStackNodeNames[] = {
    "Content Masked Node",           "Content Masked Merged Node",        "Inner Masked Blend Node",
    "Outer Masked Blend Node",       "Inner Destroked Blend Node",        "Outer Destroked Blend Node",
    "Stroke Masked Blend Node",      "Stroke Masked Blend Node2",         "Final Inner Outer Blend Node",
    "Final Blend Node",              "Inner Masked Group Blend Node",     "Outer Masked Group Blend Node",
    "Inner Destroked Group Blend Node", "Outer Destroked Group Blend Node", "Stroke Masked Group Blend Node",
    "Stroke Masked Group Blend Node2", "Final Inner Outer Group Blend Node", "Final Group Blend Node",
};

// Values of the stroke's "position" property; joinChains treats every other value as a stroke
// lying across the edge of the shape.
constexpr int kStrokeOutside = 1;
constexpr int kStrokeInside = 2;

void connectInto(const std::shared_ptr<TavNode3>& input, const std::shared_ptr<TavNode3>& consumer)
{
    // A null input is left unconnected, so optional backgrounds need no test at the call sites.
    // Callers connect the lower picture before the upper one and the image before its mask; keep
    // that order when adding calls.
    if (input) input->connectToParentNode(consumer);
}

// The stack's own nodes are wired again on every rebuild, mostly with operations of the classes
// they already hold: such an operation is kept, with its program and uniform locations, and only
// its parameters are set again. Nodes whose operation an effect also holds must not use this.
template <class Operation>
const std::shared_ptr<TavOperation2>& stackOperationOfClass(TavNode3& node)
{
    const auto& current = node.operation();
    // The exact class is compared, so an operation of a subclass is replaced as well. Since a kept
    // operation still has its old parameters, callers must set every parameter that can differ
    // between wirings.
    if (!current || typeid(*current) != typeid(Operation)) node.setOperation(TavOperation2::createOperation<Operation>());
    return node.operation();
}

std::shared_ptr<TavOperation2> newMergeOperation(bool somethingBelow)
{
    // The merge operation needs two inputs. With nothing below, the single-input operation takes
    // its place.
    if (somethingBelow) return TavOperation2::createOperation<TavFullBlendMergeOperation>();
    return TavOperation2::createOperation<TavFullBlendSingleInputOperation>();
}

// How the fill composites and where the outer chain starts, by the kind of layer.
struct FillCompositing {
    bool forceOpaqueTop = false;
    int resultMode = 0;
    // The outer chain starts over what lies below the layer; else over nothing.
    bool outerOverBackground = true;
};

FillCompositing fillCompositing(const TavMerger& layer, bool anyEffect, bool masked)
{
    if (layer.isAdjustmentType()) {
        // connectNodes returns before it builds any chain when no effect is on, so the last value
        // has no influence in this case.
        if (!anyEffect) return {false, masked ? 4 : 3, false};
        // The adjustment's own result is the shape: an unmasked one covers everything.
        return masked ? FillCompositing{false, 3, true} : FillCompositing{true, 2, false};
    }
    // The condition covers both calls: either one being true gives 3, otherwise 0.
    const int mode = layer.isClippingMask() || layer.passthroughAdjustmentProcessing() ? 3 : 0;
    // With effects on, the fill is forced opaque here, and joinChains later cuts the inner chain
    // to the shape.
    return {anyEffect, mode, true};
}
}  // namespace

const std::shared_ptr<TavNode3>& TavEffects::stackNodeAtIndex(int index)
{
    // The reference returned points into m_stackNodes, so it stays valid as long as the stack;
    // nodes are reused across wirings and not replaced.
    auto& node = m_stackNodes[size_t(index)];
    if (!node) {
        node = TavNode3::createNode();
        node->setName(QLatin1String(kStackNodeNames[index]));
    }
    return node;
}

TavEffects::MaskedContent TavEffects::maskedContent(TavMerger& layer, bool anyEffect, const NodePtr& content, const NodePtr& mask,
                                                    const NodePtr& background)
{
    // Without a layer mask the content serves both as what the fill blends and as the shape of the
    // effects.
    if (!mask) return {content, content};
    const auto& masked = contentMaskedNode();
    if (layer.isAdjustmentType() && anyEffect) {
        // The effects take the mask as the adjustment's shape; the fill takes the whole result.
        const auto& passthrough = stackOperationOfClass<TavPassthroughOperation>(*masked);
        // Set on every wiring because the node may have held a different operation last time: the
        // same node does the masking in the other cases below.
        passthrough->setParameterForName(true, QStringLiteral("lastMaskFix"));
        passthrough->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
        connectInto(mask, masked);
        return {content, masked};
    }
    // An ordinary masked layer ends with this node. A masked adjustment without effects goes on to
    // the merged node below.
    stackOperationOfClass<TavLayerFinalMaskOperation>(*masked)->setParameterForName(layer.isAdjustmentType() ? 1 : 0,
                                                                                   QStringLiteral("adjustment"));
    connectInto(content, masked);
    connectInto(mask, masked);
    if (!layer.isAdjustmentType()) return {masked, masked};
    // An adjustment masked by its layer mask shows the unadjusted picture where the mask is dark.
    const auto& merged = contentMaskedMergedNode();
    const auto& normal = stackOperationOfClass<TavFullBlendNormalOperation>(*merged);
    normal->setParameterForName(1, QStringLiteral("merge"));
    normal->setParameterForName(0, QStringLiteral("forceOpaqueTop"));
    normal->setParameterForName(3, QStringLiteral("resultMode"));
    connectInto(background, merged);
    connectInto(masked, merged);
    return {merged, merged};
}

void TavEffects::rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(TavEffect& effect, const std::shared_ptr<TavNode3>& content,
                                                                         const std::shared_ptr<TavNode3>& background,
                                                                         const std::shared_ptr<TavNode3>& groupBackground)
{
    const auto layer = merger();
    NodePtr chainEnd = content;
    // A kind without a content node passes the plain content on, so chainEnd always names the node
    // the next step takes its input from.
    if (effect.contentNodeNeeded()) {
        connectInto(content, effect.contentNode());
        chainEnd = effect.contentNode();
    }
    if (effect.finalizeNodeNeeded()) {
        // The effect's own result first, then the plain content (once, when it is the same node).
        connectInto(chainEnd, effect.finalizeNode());
        connectInto(content, effect.finalizeNode());
        chainEnd = effect.finalizeNode();
    }
    // The input count of the operation must match the connections made below: connectInto skips a
    // null background, which leaves the content as the sole input.
    const auto blend = background ? effect.blendOperationForDoubleInput() : effect.blendOperationForSingleInput();
    if (!layer || !layer->needsGroupMergeNode()) {
        // Both branches set "merge", because the effect owns this operation and it may last have
        // been wired the other way.
        blend->setParameterForName(1, QStringLiteral("merge"));
        effect.blendAndMergeNode()->setOperation(blend);
        connectInto(background, effect.blendAndMergeNode());
        connectInto(chainEnd, effect.blendAndMergeNode());
        return;
    }
    // Inside a pass-through group the effect is blended once and merged over both chains.
    blend->setParameterForName(0, QStringLiteral("merge"));
    effect.blendNode()->setOperation(blend);
    connectInto(background, effect.blendNode());
    connectInto(chainEnd, effect.blendNode());
    // Blending and merging are split so that one blendNode feeds both the layer's merge and the
    // group's merge. Each merge picks its operation by its own background, since one can be null
    // while the other is not.
    effect.blendAndMergeNode()->setOperation(newMergeOperation(background != nullptr));
    connectInto(background, effect.blendAndMergeNode());
    connectInto(effect.blendNode(), effect.blendAndMergeNode());
    effect.groupBlendAndMergeNode()->setOperation(newMergeOperation(groupBackground != nullptr));
    connectInto(groupBackground, effect.groupBlendAndMergeNode());
    connectInto(effect.blendNode(), effect.groupBlendAndMergeNode());
}

const std::shared_ptr<TavNode3>& TavEffects::maskNode(StackNode node, bool groupLevel, bool inverted, const NodePtr& image, const NodePtr& mask)
{
    const auto& maskNode = sideNode(node, groupLevel);
    // The plain mask keeps the image where the mask covers, the inverted one where it does not.
    // Each StackNode can serve one mask per side and wiring, so joinChains uses a different one
    // for every cut.
    if (inverted) stackOperationOfClass<TavMaskInvertedOperation>(*maskNode);
    else stackOperationOfClass<TavMaskOperation>(*maskNode);
    connectInto(image, maskNode);
    connectInto(mask, maskNode);
    return maskNode;
}

const std::shared_ptr<TavNode3>& TavEffects::joinNode(StackNode node, bool groupLevel, const NodePtr& bottom, const NodePtr& top)
{
    // The bottom part is connected before the top part. The inputs are expected to be cut already,
    // so this step does not decide which one covers the other's area.
    const auto& joinNode = sideNode(node, groupLevel);
    stackOperationOfClass<TavEffectFinalBlendOperation>(*joinNode);
    connectInto(bottom, joinNode);
    connectInto(top, joinNode);
    return joinNode;
}

std::shared_ptr<TavNode3> TavEffects::joinChains(const Chains& chains, bool groupLevel, const NodePtr& shape, const NodePtr& strokeShape,
                                                 int strokePosition)
{
    // Makes the calls below readable: kInverted keeps what lies outside the mask, !kInverted what
    // lies inside it.
    constexpr bool kInverted = true;
    const NodePtr& outer = chains.outer;
    if (!chains.stroke) {
        // The inner result inside the shape, the outer result outside it.
        const NodePtr inner = maskNode(StackNode::InnerMasked, groupLevel, !kInverted, chains.inner, shape);
        // The outer chain is null when it starts over nothing and no outer effect is on; the inner
        // part then stands alone.
        if (!outer) return inner;
        const auto& outside = maskNode(StackNode::OuterMasked, groupLevel, kInverted, outer, shape);
        return joinNode(StackNode::FinalInnerOuter, groupLevel, inner, outside);
    }
    // The stroke takes its own shape; what it covers is cut out of the part it is drawn over.
    const NodePtr stroke = maskNode(StackNode::StrokeMasked, groupLevel, !kInverted, chains.stroke, strokeShape);
    NodePtr innerPart, outerPart, strokePart;
    // Outside stroke: the outer part is cut by the stroke's shape alone and the stroke loses what
    // lies inside the layer's shape. Where the shape is 0 and the stroke's shape 1, only the
    // stroke is left; where both are 1, only the inner part.
    if (strokePosition == kStrokeOutside) {
        innerPart = maskNode(StackNode::InnerMasked, groupLevel, !kInverted, chains.inner, shape);
        if (outer) outerPart = maskNode(StackNode::OuterMasked, groupLevel, kInverted, outer, strokeShape);
        strokePart = maskNode(StackNode::StrokeMasked2, groupLevel, kInverted, stroke, shape);
    } else if (strokePosition == kStrokeInside) {
        // Inside stroke: the stroke's shape alone limits the inner part, and the stroke is kept
        // within the layer's shape. Where both shapes are 1, the inner and outer parts are cut
        // away and the stroke shows.
        innerPart = maskNode(StackNode::InnerMasked, groupLevel, kInverted, chains.inner, strokeShape);
        if (outer) outerPart = maskNode(StackNode::OuterMasked, groupLevel, kInverted, outer, shape);
        strokePart = maskNode(StackNode::StrokeMasked2, groupLevel, !kInverted, stroke, shape);
    } else {
        // A stroke across the edge covers some of both sides, so each part is cut twice: first to
        // its side of the shape, then by the stroke's shape. The stroke itself needs no second
        // mask.
        const NodePtr inner = maskNode(StackNode::InnerMasked, groupLevel, !kInverted, chains.inner, shape);
        innerPart = maskNode(StackNode::InnerDestroked, groupLevel, kInverted, inner, strokeShape);
        if (outer) {
            const NodePtr outside = maskNode(StackNode::OuterMasked, groupLevel, kInverted, outer, shape);
            outerPart = maskNode(StackNode::OuterDestroked, groupLevel, kInverted, outside, strokeShape);
        }
        strokePart = stroke;
    }
    const NodePtr below = outerPart ? joinNode(StackNode::FinalInnerOuter, groupLevel, innerPart, outerPart) : innerPart;
    return joinNode(StackNode::Final, groupLevel, below, strokePart);
}

void TavEffects::connectNodes()
{
    const auto layer = merger();
    // Without a layer the flag stays false, so a later call can still wire the stack.
    if (m_nodesConnected || !layer) return;
    // Set before the wiring begins, so a nested call reached through the layer returns at once.
    // The outputs are cleared next, and each stays null unless its merge is needed.
    m_nodesConnected = true;
    m_outputNode.reset();
    m_groupOutputNode.reset();
    const auto background = layer->effectsBackgroundNode();
    const bool needsMerge = layer->needsMergeNode();
    const bool needsGroupMerge = layer->needsGroupMergeNode();
    const auto groupBackground = needsGroupMerge ? layer->effectsGroupBackgroundNode() : nullptr;
    const auto mask = layer->effectsMaskNode();
    // The fill opacity is left out on purpose of this test, unlike in isAnyEffectEnabled: it is
    // applied within the fill's own blending and needs no chains or masks.
    const bool anyEffect = isAnyInnerEffectEnabled() || isAnyOuterEffectEnabled() || isStrokeEffectEnabled();
    const auto [fillContent, shape] = maskedContent(*layer, anyEffect, layer->effectsContentNode(), mask, background);

    const auto fill = fillEffect();
    // The fill is wired even if the layer has no merge of its own, because the group side may take
    // the result of its blend node. The unused merge node is dropped later.
    rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(*fill, fillContent, background, groupBackground);
    const FillCompositing compositing = fillCompositing(*layer, anyEffect, mask != nullptr);
    fill->setBlendResultModeInPassThrough(compositing.resultMode, needsGroupMerge);
    fill->forceOpaqueTopInPassThrough(compositing.forceOpaqueTop, needsGroupMerge);

    if (!anyEffect) {
        // With no effect on, the fill's merged result already stands for the layer and the mask
        // and join nodes stay out of the graph.
        if (needsMerge) m_outputNode = fill->blendAndMergeNode();
        else removeUselessMergeNodes();
        if (needsGroupMerge) m_groupOutputNode = fill->groupBlendAndMergeNode();
        return;
    }

    // Each chain blends its effects one over the other, the last one on top.
    auto wireChain = [&, shape = shape](const QList<std::shared_ptr<TavEffect>>& effects, NodePtr& end, NodePtr& groupEnd) {
        for (const auto& effect : effects) {
            // A disabled effect is passed over and the chain end stays put. With the colour
            // overlay and inner glow on, the overlay blends over the fill and the glow over the
            // overlay.
            if (!effect->enabled()) continue;
            rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(*effect, shape, end, groupEnd);
            end = effect->blendAndMergeNode();
            if (needsGroupMerge) groupEnd = effect->groupBlendAndMergeNode();
        }
    };
    // The inner chain starts from the finished fill, so the inner effects are blended over it; the
    // outer chain starts over the background or over nothing.
    Chains layerChains{fill->blendAndMergeNode(), compositing.outerOverBackground ? background : nullptr, nullptr};
    Chains groupChains{needsGroupMerge ? fill->groupBlendAndMergeNode() : nullptr,
                       compositing.outerOverBackground ? groupBackground : nullptr, nullptr};
    // The stroke is drawn over where the outer chain starts, not over the outer effects.
    const NodePtr outerStart = layerChains.outer;
    const NodePtr groupOuterStart = groupChains.outer;
    wireChain(innerEffectsWithoutFill(), layerChains.inner, groupChains.inner);
    wireChain(outerEffects(), layerChains.outer, groupChains.outer);

    NodePtr strokeShape;
    int strokePosition = 0;
    if (const auto stroke = strokeEffect(); isEffectEnabled(stroke)) {
        rebuildEffectContentNodeBackgroundNodeGroupBackgroundNode(*stroke, shape, outerStart, groupOuterStart);
        layerChains.stroke = stroke->blendAndMergeNode();
        if (needsGroupMerge) groupChains.stroke = stroke->groupBlendAndMergeNode();
        // The stroke's content node holds the area it covers, which joinChains uses as a mask for
        // the other parts. Both stroke values stay null and 0 when the stroke is off, and are then
        // not looked at.
        strokeShape = stroke->contentNode();
        strokePosition = stroke->properties()->integerForKey(kPosition);
    }
    // Both sides use the same shape and stroke masks but separate sets of nodes, so one layer can
    // feed its own merge and the group's merge together.
    if (needsMerge) m_outputNode = joinChains(layerChains, false, shape, strokeShape, strokePosition);
    else removeUselessMergeNodes();
    if (needsGroupMerge) m_groupOutputNode = joinChains(groupChains, true, shape, strokeShape, strokePosition);
}

void TavEffects::disconnectNodes()
{
    // Nodes and their operations are kept and only their connections go, which lets the next
    // wiring reuse them. Slots are read directly so that no effect is made just to be
    // disconnected.
    for (const auto& node : m_stackNodes) {
        if (node) node->disconnect();
    }
    for (const auto& effect : m_effects) {
        if (effect) effect->disconnect();
    }
    m_nodesConnected = false;
}

void TavEffects::removeUselessMergeNodes()
{
    // Goes from the last slot to the fill in slot 0, so that an overlay's unused node is dealt
    // with before the fill's node it was blended over.
    for (auto effect = m_effects.crbegin(); effect != m_effects.crend(); ++effect) {
        if (!*effect) continue;
        const auto& node = (*effect)->blendAndMergeNode();
        // The group side is not touched: it draws on blendNode, not on this node.
        if (!node->hasParent()) node->disconnect();
    }
}

void TavEffects::updateBuffers()
{
    for (const auto& effect : allEffects()) {
        if (effect->enabled()) effect->updateContentMipmapBuffer();
    }
}

void TavEffects::updateParametersIfNecessary()
{
    const auto layer = merger();
    for (const auto& effect : allEffects()) {
        // The effects update first, the fill among them, so the "inputAlpha" values set below are
        // the ones that remain.
        if (effect->enabled()) effect->updateParametersIfNecessary();
    }
    const auto fillEffect = this->fillEffect();
    const float fill = fillEffect->fill();
    const auto& blendAndMerge = fillEffect->blendAndMergeNode()->operation();
    const auto& blend = fillEffect->blendNode()->operation();
    // Must match the split made when the fill was wired. The opacity goes to the node that blends,
    // and the other gets 1: with a fill of 0.4, setting both would scale it twice, to 0.16. An
    // operation is null while its node has not been given one.
    if (layer && layer->needsGroupMergeNode()) {
        if (blend) blend->setParameterForName(fill, QStringLiteral("inputAlpha"));
        if (blendAndMerge) blendAndMerge->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
        return;
    }
    if (blend) blend->setParameterForName(1.0f, QStringLiteral("inputAlpha"));
    if (blendAndMerge) blendAndMerge->setParameterForName(fill, QStringLiteral("inputAlpha"));
}


// ---- Queries ----------------------------------------------------------------------------------

bool TavEffects::isStrokeEffectEnabled() const
{
    return isEffectEnabled(strokeEffect());
}

bool TavEffects::isAnyInnerEffectEnabled() const
{
    return anyEffectEnabled(innerEffectsWithoutFill());
}

bool TavEffects::isAnyOuterEffectEnabled() const
{
    return anyEffectEnabled(outerEffects());
}

bool TavEffects::isAnyEffectEnabled() const
{
    // The exact comparison is meant: an opacity of 0.999 counts as an effect.
    return isAnyInnerEffectEnabled() || isAnyOuterEffectEnabled() || isStrokeEffectEnabled() ||
           fillEffect()->properties()->floatForKey(kOpacity) != 1.0f;
}

bool TavEffects::isAnyNotNormalBlendingEffectEnabled() const
{
    const auto effects = allEffectsExceptFill();
    return std::any_of(effects.cbegin(), effects.cend(),
                       [](const auto& effect) { return effect->enabled() && effect->properties()->integerForKey(kBlending) != 1; });
}

QVariantMap TavEffects::propertiesValuesDictionary() const
{
    QVariantMap values;
    // Keyed by class name, not by the dictionary key of the kind, so this map cannot be passed to
    // createWithDictionaryMerger; updatePropertiesValuesWithDict is its counterpart.
    for (const auto& effect : allEffects()) values.insert(effect->className(), effect->properties()->dictionaryValue());
    return values;
}

template<class Function>
void TavEffects::withUndoRegistrationOff(Function fn)
{
    // The manager is held for the whole call, so registration is switched back on in the same
    // manager even if fn changes the layer. Without a manager fn simply runs.
    const auto undoManager = undoManagerOfLayer(merger());
    if (undoManager) undoManager->disableUndoRegistration();
    fn();
    if (undoManager) undoManager->enableUndoRegistration();
}

void TavEffects::updatePropertiesValuesWithDict(const QVariantMap& values)
{
    withUndoRegistrationOff([&] {
        for (const auto& effect : allEffects()) {
            const QVariant effectValues = values.value(effect->className());
            // An effect with no entry, or with one that is not a map, keeps its current values.
            if (effectValues.typeId() != QMetaType::QVariantMap) continue;
            effect->properties()->updateValuesFromDictionaryAddUndoUndoTitleQuiet(effectValues.toMap(), false, QString(), false);
        }
    });
}

// ---- Geometry ---------------------------------------------------------------------------------

void TavEffects::resizeWithScale(TavPoint scale)
{
    withUndoRegistrationOff([&] {
        for (const auto& effect : allEffects()) {
            // Disabled effects keep their sizes, so one switched on after a resize appears with
            // its old settings.
            if (effect->enabled()) effect->resizeWithScale(scale);
        }
    });
}

void TavEffects::transformWithPerspectiveTransform(const TavPerspectiveTransform& transform)
{
    const QTransform affine = TavAffineTransformFromPerspectiveTransform(transform);
    // Keeps the 2x2 part and sets the offset to zero. A doubling with a move by 30, 40 becomes a
    // plain doubling, and a pure move becomes the identity, so moving a layer does not shift its
    // effects relative to it.
    const QTransform withoutTranslation(affine.m11(), affine.m12(), affine.m21(), affine.m22(), 0, 0);
    withUndoRegistrationOff([&] {
        for (const auto& effect : allEffects()) {
            if (effect->enabled()) effect->transformWithAffineTransform(withoutTranslation);
        }
    });
}
