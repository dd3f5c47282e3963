/*
 * Keeps one layer effect's parameters, items and graph nodes in step, so that a change reaches the
 * next drawing pass. Parameter edits arrive in propertyChanged and item edits in setItemForSlot or
 * presetItemChanged; these mostly set invalid flags and ask for a refresh. The real work waits for
 * updateParametersIfNecessary, which installs operations before it sets their parameters. Nodes,
 * items and blend operations are made lazily, and layer and image are looked up through the weakly
 * held stack on each use, so both may be null. An effect must already be owned by a shared pointer
 * when commonInit runs.
 */
#include "engine/layers/TavEffect.h"

#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavFullBlendSingleInputOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavEffects.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"

#include <algorithm>

namespace {

using namespace TavLayerDictionaryKeys;

const QString kVersion = QStringLiteral("version");
const QString kResetPropertiesAction = QStringLiteral("resetProperties");
constexpr int kEffectBufferFormat = 5;
constexpr int kEffectBufferLastLevel = 4;

// The dictionary key of each item slot, in slot order.
const QString kItemEntryKeys[] = {QStringLiteral("color"), QStringLiteral("color2"), QStringLiteral("pattern"), QStringLiteral("gradient")};
// Same order as kItemEntryKeys, which is indexed by the slot's number. Reordering the enum without
// reordering both tables would store items under the wrong keys.
constexpr TavEffect::Slot kAllSlots[] = {TavEffect::Slot::Color, TavEffect::Slot::Color2, TavEffect::Slot::Pattern, TavEffect::Slot::Gradient};

// Builds the name under which a slot's default is registered: "colorItem" becomes
// "defaultColorItem".
QString defaultSlotName(TavEffect::Slot slot)
{
    QString name = TavEffectValueItems::slotName(slot);
    name[0] = name[0].toUpper();
    return QStringLiteral("default") + name;
}

// Passes a null layer on as a null image, so callers need only test the result.
std::shared_ptr<TavLayerImage> imageOfLayer(const std::shared_ptr<TavMerger>& layer)
{
    return layer ? layer->image() : nullptr;
}
}  // namespace

TavEffect::~TavEffect()
{
    // shared_from_this no longer works during destruction, so cleanup and what it calls here must
    // not use it.
    cleanup();
}

QString TavEffect::className() const
{
    // Null when the effect's class is not in the stack's table; the name is then empty.
    const auto* effectClass = TavEffects::effectClassOf(*this);
    return effectClass ? effectClass->className : QString();
}

QString TavEffect::key() const
{
    return TavEffects::keyForEffect(*this);
}

// ---- Building ---------------------------------------------------------------------------------

void TavEffect::commonInit()
{
    m_properties = TavProperties::properties();
    // The effect owns its property set, so the set gets only a weak pointer back; a strong one
    // would keep both alive for good.
    m_properties->setDelegate(std::weak_ptr<TavPropertiesDelegate>(shared_from_this()));
    // Kinds may set items while building. objectChanged tests this state and returns early, so a
    // half-built effect neither redraws nor posts changes.
    m_properties->disableNotifications();
    buildProperties();
    m_properties->enableNotifications();
    m_presetItemObserver =
        TavObserver::observeNotificationTargetSelector(QStringLiteral("TavPresetItemDidChange"), shared_from_this(), &TavEffect::presetItemChanged);
}

std::shared_ptr<TavProperty> TavEffect::addParameter(const QString& key, const char* title, float minimum, float maximum, float defaultValue,
                                                     float conversionFactor)
{
    // Only the title is translated. The key stays as given, because values are looked up by it.
    return m_properties->addRangedPropertyWithKey(key, TavLocalization::tr("Layers", title), minimum, maximum, defaultValue,
                                                  conversionFactor);
}

void TavEffect::buildProperties()
{
    // The default of 0 means a new effect starts switched off.
    addParameter(kEnabled, "Enabled", 0, 1, 0, 1);
    const auto blending = addParameter(kBlending, "Blend Mode", 0, 28, 1, 1);
    blending->setAllowUsingTempValue(true);
    blending->setDataObj(TavOptionLists::containerWithName(QStringLiteral("layerBlendingsContainer")));
    // The value is held as 0 to 1, not as a percentage: updateOperationsParameters hands it on
    // unscaled as "inputAlpha".
    const auto opacity = addParameter(kOpacity, "Opacity", 0, 1, 1, 100);
    opacity->setIncrementStep(0.05f);
    opacity->setDefaultUnit(kUnitPercent);
    opacity->setDisplayUnit(kUnitPercent);

    // The accessors are registered on the effect itself, so a strong capture would be a cycle.
    // Each call locks the pointer and does nothing, or answers null, once the effect is gone.
    const std::weak_ptr<TavEffect> weak = shared_from_this();
    for (const Slot slot : kAllSlots) {
        const QString name = TavEffectValueItems::slotName(slot);
        const QString defaultName = defaultSlotName(slot);
        // The first colour is the one slot registered as not allowing null.
        m_properties->addObjectNamedDefaultObjectNameNilAllowed(name, defaultName, slot != Slot::Color);
        registerObjectAccessors(
            name, [weak, slot] { const auto self = weak.lock(); return self ? self->itemForSlot(slot) : nullptr; },
            [weak, slot](const std::shared_ptr<TavPropertyObject>& item) {
                if (const auto self = weak.lock()) self->setItemForSlot(item, slot);
            });
        // Defaults get a getter but no setter here; a kind replaces one through
        // setDefaultItemForSlot.
        registerObjectGetter(defaultName, [weak, slot] {
            const auto self = weak.lock();
            return self ? self->defaultItemForSlot(slot) : nullptr;
        });
    }
    m_properties->addActionTarget(kResetPropertiesAction, shared_from_this(), &TavEffect::resetProperties);
}

// ---- Stack and state --------------------------------------------------------------------------

void TavEffect::setEffects(const std::shared_ptr<TavEffects>& effects)
{
    // Must come first, since merger() on the next line finds the layer through this pointer. With
    // a null stack the property set is given a null image.
    m_effects = effects;
    m_properties->setImage(imageOfLayer(merger()));
    invalidateOperations();
    invalidateParameters();
    updateBlendingProperty();
}

std::shared_ptr<TavMerger> TavEffect::merger() const
{
    const auto stack = effects();
    return stack ? stack->merger() : nullptr;
}

QString TavEffect::description() const
{
    return name() + QLatin1Char(' ') + m_properties->description();
}

bool TavEffect::enabled() const
{
    const auto layer = merger();
    // Three conditions must hold: a layer, its effects switched on, and the effect's own value. A
    // detached effect therefore reports off even when its stored "enabled" is 1.
    return layer && layer->areEffectsEnabled() && m_properties->boolForKey(kEnabled);
}

void TavEffect::setEnabled(bool enabled)
{
    m_properties->setBoolForKey(enabled, kEnabled);
}

int TavEffect::currentBlendMode() const
{
    return m_properties->integerForKey(kBlending);
}

// ---- Items ------------------------------------------------------------------------------------

bool TavEffect::needsItemForSlot(Slot slot) const
{
    switch (slot) {
    case Slot::Color: return needsColor();
    case Slot::Color2: return needsColor2();
    case Slot::Pattern: return needsPattern();
    case Slot::Gradient: return needsGradient();
    }
    return false;
}

const std::shared_ptr<TavPropertyObject>& TavEffect::madeOnFirstUse(std::shared_ptr<TavPropertyObject>& item, Slot slot) const
{
    const auto* items = TavEffectValueItems::shared();
    // Fills the caller's slot in place and reports no change, so merely reading an item never
    // triggers a redraw. A slot the kind does not need is returned as it is, which may be null.
    if (!item && items && needsItemForSlot(slot)) item = items->newItemForSlot(slot);
    return item;
}

std::shared_ptr<TavPropertyObject> TavEffect::itemForSlot(Slot slot)
{
    return madeOnFirstUse(m_items[index(slot)], slot);
}

std::shared_ptr<TavPropertyObject> TavEffect::defaultItemForSlot(Slot slot)
{
    return madeOnFirstUse(m_defaultItems[index(slot)], slot);
}

void TavEffect::setItemForSlot(const std::shared_ptr<TavPropertyObject>& item, Slot slot)
{
    auto& current = m_items[index(slot)];
    // Compares identity, not content; edits inside the same item come in through
    // presetItemChanged. Setting null empties a filled slot, and the next itemForSlot makes a new
    // item if the kind needs one.
    if (current == item) return;
    current = item;
    objectChanged(TavEffectValueItems::slotName(slot));
}

void TavEffect::redrawAfterItemChange()
{
    if (const auto owner = imageOfLayer(merger())) owner->dirtyDisplayAll();
    // Item colours are copied into the finalize operation, so they must be set again before the
    // next drawing. The operations themselves stay valid.
    invalidateParameters();
    TavCanvasRequests::updateCanvasContent();
    TavCanvasRequests::refresh();
}

void TavEffect::objectChanged(const QString& slotName)
{
    if (!m_properties->areNotificationsEnabled()) return;
    redrawAfterItemChange();
    // "change" is 1 for an exchanged item and 0 for a parameter, as propertyChanged posts it;
    // "key" holds the slot name here.
    const QVariantMap object{{QStringLiteral("change"), 1},
                             {QStringLiteral("key"), slotName},
                             {QStringLiteral("presetItem"), QVariant::fromValue(shared_from_this())},
                             {QStringLiteral("properties"), QVariant::fromValue(m_properties)}};
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(QStringLiteral("TavPresetItemDidChange"), object));
}

void TavEffect::presetItemChanged(const TavNotification& notification)
{
    const auto* items = TavEffectValueItems::shared();
    const auto changed = items ? items->changedItemOfNotification(notification) : nullptr;
    // The effect also hears the notifications it posts itself. Those report an effect, not an
    // item, so they yield null and end here instead of looping.
    if (!changed) return;
    const auto& gradient = m_items[index(Slot::Gradient)];
    const bool held = std::any_of(std::begin(m_items), std::end(m_items), [&](const auto& item) { return item == changed; });
    // A gradient's colour stop can change without the gradient being the reported item, hence the
    // second test. Default items are not compared, since they are not drawn.
    if (held || (gradient && items->gradientHasColorStopForColorItem(*gradient, *changed))) redrawAfterItemChange();
}

void TavEffect::resetProperties()
{
    for (const QString& key : m_properties->allKeys()) {
        // Skips "enabled", so a reset does not switch the effect on or off.
        if (key != kEnabled) m_properties->resetValueToDefaultForKeyQuite(key, false);
    }
    m_properties->resetAllObjectsToDefaultWithQuiet(false);
}

// ---- Dictionary form and copies ---------------------------------------------------------------

QVariantMap TavEffect::dictionaryValue()
{
    QVariantMap dictionary{{kUsed, m_wasEnabled}};
    if (const auto* items = TavEffectValueItems::shared()) {
        for (const Slot slot : kAllSlots) {
            if (!needsItemForSlot(slot)) continue;
            // itemForSlot makes a missing item, which is why this method is not const: a needed
            // colour nobody has asked for yet is still written, with its default.
            if (const auto item = itemForSlot(slot)) dictionary.insert(kItemEntryKeys[index(slot)], items->dictionaryValueOfItem(*item));
        }
    }
    dictionary.insert(kProperties, m_properties->dictionaryValue());
    dictionary.insert(kName, name());
    dictionary.insert(kVersion, 1);
    return dictionary;
}

void TavEffect::readDictionary(const QVariantMap& entry)
{
    const QVariant values = entry.value(kProperties);
    // A missing or mistyped entry fails the type test and leaves the built defaults. The update is
    // quiet and adds no undo step.
    if (values.typeId() == QMetaType::QVariantMap)
        m_properties->updateValuesFromDictionaryAddUndoUndoTitleQuiet(values.toMap(), false, QString(), true);
    const QVariant used = entry.value(kUsed);
    // Only a real boolean counts: an integer 1 stored under this key reads as false.
    m_wasEnabled = used.typeId() == QMetaType::Bool && used.toBool();
    const auto* items = TavEffectValueItems::shared();
    if (!items) return;
    for (const Slot slot : kAllSlots) {
        if (!needsItemForSlot(slot)) continue;
        const QVariant itemEntry = entry.value(kItemEntryKeys[index(slot)]);
        // A missing entry becomes an empty dictionary, from which the item class makes its
        // defaults. The slot is assigned directly, so reading posts no item change.
        const QVariantMap itemDictionary = itemEntry.typeId() == QMetaType::QVariantMap ? itemEntry.toMap() : QVariantMap();
        m_items[index(slot)] = items->itemForSlotWithDictionary(slot, itemDictionary);
    }
}

std::shared_ptr<TavEffect> TavEffect::copy() const
{
    const auto* effectClass = TavEffects::effectClassOf(*this);
    if (!effectClass) return nullptr;
    // create() runs the whole setup, so the copy has its own property set, default items and
    // observer, and belongs to no stack.
    auto effect = effectClass->create();
    effect->m_properties->updateValuesFromPropertiesQuiet(*m_properties, true);
    for (int i = 0; i < kSlotCount; ++i) {
        // Items are duplicated, so editing the copy's colour leaves this effect's alone. Empty
        // slots stay empty and are filled on first use.
        if (m_items[i]) effect->m_items[i] = m_items[i]->copyObject();
    }
    effect->m_wasEnabled = m_wasEnabled;
    return effect;
}

void TavEffect::cleanup()
{
    // Cleanup may run before the destructor does; the second run then finds the pointers empty and
    // only repeats the disconnecting of nodes.
    m_effects.reset();
    if (const auto* items = TavEffectValueItems::shared()) {
        for (auto* held : {&m_items, &m_defaultItems}) {
            // Items are told to let go while still held; the pointers are dropped only afterwards.
            for (const auto& item : *held) {
                if (item) items->cleanupItem(*item);
            }
        }
    }
    for (auto& item : m_items) item.reset();
    for (auto& item : m_defaultItems) item.reset();
    if (m_contentNode && m_contentNode->mipmapBuffer()) {
        m_contentNode->mipmapBuffer()->cleanup();
        m_contentNode->setMipmapBuffer(nullptr);
    }
    if (m_presetItemObserver) {
        m_presetItemObserver->cleanup();
        m_presetItemObserver.reset();
    }
    disconnect();
}

void TavEffect::setValueQuietForKey(float value, const QString& key)
{
    // Remembers what was already blocked and later re-enables only what this call turned off, so a
    // call nested in a caller's own quiet section does not end that section early.
    const bool delegate = m_properties->blockDelegate();
    const bool notifications = m_properties->blockNotifications();
    m_properties->disableDelegateAndNotifications();
    m_properties->setFloatForKey(value, key);
    if (!delegate) m_properties->enableDelegate();
    if (!notifications) m_properties->enableNotifications();
}

// ---- Changes ----------------------------------------------------------------------------------

void TavEffect::propertyChanged(const QString& key)
{
    if (key.isNull()) return;
    if (key == kEnabled) {
        // Set here but never cleared, so it records that the effect was on at some time. As
        // enabled() also asks the layer, switching on while the layer's effects are off does not
        // set it.
        if (enabled()) m_wasEnabled = true;
        TavNotificationCenter::defaultCenter()->postNotificationName(TavMerger::TavLayerTreeDidChange);
    }
    // Marks everything stale before the change is announced below, so that listeners find the
    // flags already set.
    invalidateAndRefreshAfterPropertyChangeSync(key, false);
    m_properties->addUndoWithKey(key);
    const QVariantMap object{{QStringLiteral("change"), 0},
                             {QStringLiteral("key"), key},
                             {QStringLiteral("presetItem"), QVariant::fromValue(shared_from_this())},
                             {QStringLiteral("properties"), QVariant::fromValue(m_properties)}};
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(QStringLiteral("TavPresetItemDidChange"), object));
}

void TavEffect::invalidateAndRefreshAfterPropertyChangeSync(const QString& key, bool sync)
{
    const auto layer = merger();
    const auto owner = imageOfLayer(layer);
    // These keys decide which operations run, so they invalidate the operations and the graph.
    // "enabled" invalidates the graph alone, while a change such as "opacity" from 1 to 0.5 needs
    // only new parameters and a redraw.
    static const QStringList operationKeys{kType, kBlending, kPigmentMode, QStringLiteral("position")};
    if (operationKeys.contains(key)) invalidateOperations();
    if (owner && (operationKeys.contains(key) || key == kEnabled)) owner->invalidateGraph();
    if (m_contentNode) m_contentNode->dirtyAll();
    if (owner) owner->dirtyDisplayAll();
    // Such a layer has parameters of its own to be set again, beside those of the effect.
    if (layer && layer->passthroughAdjustmentProcessing()) layer->invalidateParameters();
    invalidateParameters();
    if (sync) TavCanvasRequests::refreshSynchronously();
    else TavCanvasRequests::refresh();
}

// ---- Nodes and operations ---------------------------------------------------------------------

const std::shared_ptr<TavNode3>& TavEffect::nodeNamed(std::shared_ptr<TavNode3>& slot, const char* role)
{
    if (!slot) {
        slot = TavNode3::createNode();
        const auto layer = merger();
        // The name is fixed when the node is made and does not follow a later renaming of the
        // layer. Passing all three values to one arg call keeps a "%1" inside a layer name from
        // being replaced.
        slot->setName(QStringLiteral("%1 - %2 %3").arg(layer ? layer->name() : QString(), name(), QLatin1String(role)));
    }
    return slot;
}

const std::shared_ptr<TavNode3>& TavEffect::contentNode()
{
    if (!m_contentNode) {
        m_contentNode = TavNode3::createNode();
        m_contentNode->setName(QStringLiteral("%1 Content Node").arg(name()));
    }
    // Runs on every call, so asking for the node also fits, makes or drops its buffer. The node is
    // returned even when the buffer is dropped.
    updateContentMipmapBuffer();
    return m_contentNode;
}

const std::shared_ptr<TavNode3>& TavEffect::finalizeNode()
{
    return nodeNamed(m_finalizeNode, "Finalize Node");
}

const std::shared_ptr<TavNode3>& TavEffect::blendNode()
{
    return nodeNamed(m_blendNode, "Blend Node");
}

const std::shared_ptr<TavNode3>& TavEffect::blendAndMergeNode()
{
    return nodeNamed(m_blendAndMergeNode, "Blend And Merge Node");
}

const std::shared_ptr<TavNode3>& TavEffect::groupBlendAndMergeNode()
{
    return nodeNamed(m_groupBlendAndMergeNode, "Group Blend And Merge Node");
}

std::shared_ptr<TavOperation2> TavEffect::blendOperationForDoubleInput()
{
    const auto factory = TavFullBlendOperationClassForMode(uint64_t(currentBlendMode()));
    // Compares the factory, not the mode, so two modes sharing a class keep the same operation. A
    // new operation lacks the earlier one's parameters; updateOperationsParameters sets the
    // opacity on it.
    if (!m_blendOperationForDoubleInput || m_doubleInputFactory != factory) {
        m_blendOperationForDoubleInput = factory();
        m_doubleInputFactory = factory;
    }
    return m_blendOperationForDoubleInput;
}

std::shared_ptr<TavOperation2> TavEffect::blendOperationForSingleInput()
{
    if (!m_blendOperationForSingleInput) m_blendOperationForSingleInput = TavOperation2::createOperation<TavFullBlendSingleInputOperation>();
    return m_blendOperationForSingleInput;
}

void TavEffect::forceOpaqueTopInPassThrough(bool force, bool passThrough)
{
    if (passThrough) {
        // Inside a pass-through group the blend node takes the flag, so the merge node is set to 0
        // to clear a value left from the other arrangement. A node without an operation is
        // skipped.
        if (const auto& op = blendAndMergeNode()->operation()) op->setParameterForName(0, QStringLiteral("forceOpaqueTop"));
        if (const auto& op = blendNode()->operation()) op->setParameterForName(force ? 1 : 0, QStringLiteral("forceOpaqueTop"));
    } else if (const auto& op = blendAndMergeNode()->operation()) {
        op->setParameterForName(force ? 1 : 0, QStringLiteral("forceOpaqueTop"));
    }
}

void TavEffect::setBlendResultModeInPassThrough(int mode, bool passThrough)
{
    if (const auto& op = blendAndMergeNode()->operation()) op->setParameterForName(mode, QStringLiteral("resultMode"));
    if (!passThrough) return;
    if (const auto& op = groupBlendAndMergeNode()->operation()) op->setParameterForName(mode, QStringLiteral("resultMode"));
}

void TavEffect::disconnect()
{
    // Reads the members rather than the accessors, which would make missing nodes just to
    // disconnect them.
    for (const auto& node : {m_contentNode, m_finalizeNode, m_blendNode, m_blendAndMergeNode, m_groupBlendAndMergeNode}) {
        if (node) node->disconnect();
    }
}

void TavEffect::updateParametersIfNecessary()
{
    // Operations go first, because parameters are set on the operation objects and a newly
    // installed one has none yet. That is also why invalid operations force the parameter step
    // below.
    if (m_operationsAreInvalid) updateOperations();
    if (m_parametersAreInvalid || m_operationsAreInvalid) {
        updateOperationsParameters();
        if (m_contentNode) m_contentNode->dirtyAll();
    }
    // Cleared last, so an invalidation raised while the steps above run is cleared with them.
    m_parametersAreInvalid = m_operationsAreInvalid = false;
}

void TavEffect::updateOperationsParameters()
{
    const float opacity = m_properties->floatForKey(kOpacity);
    // Both blends get the opacity, whichever one the graph uses.
    for (const auto& op : {blendOperationForDoubleInput(), blendOperationForSingleInput()}) op->setParameterForName(opacity, QStringLiteral("inputAlpha"));
    const auto* items = TavEffectValueItems::shared();
    // Uses the member so that no finalize node is made here; without a node or an operation there
    // is nowhere to put the colours.
    const auto& finalize = m_finalizeNode ? m_finalizeNode->operation() : nullptr;
    if (!items || !finalize) return;
    // The item is dereferenced untested: the kind needs it and the item implementation is present,
    // so an empty slot is filled first. This relies on newItemForSlot returning an item.
    if (needsColor()) finalize->setParameterForName(QVariant::fromValue(items->colorOfItem(*colorItem())), QStringLiteral("inputColor"));
    if (needsColor2()) finalize->setParameterForName(QVariant::fromValue(items->colorOfItem(*colorItem2())), QStringLiteral("inputColor2"));
}

void TavEffect::updateContentMipmapBuffer()
{
    if (!m_contentNode) return;
    auto buffer = m_contentNode->mipmapBuffer();
    const auto layer = merger();
    const auto owner = imageOfLayer(layer);
    // No buffer is kept for an effect that is off, draws no content or has no image to take a size
    // from.
    if (!enabled() || !contentNodeNeeded() || !owner) {
        if (buffer) {
            buffer->cleanup();
            m_contentNode->setMipmapBuffer(nullptr);
        }
        return;
    }
    const TavRect document(TavPoint{0, 0}, owner->size());
    TavRect rect = document;
    if (const auto* content = dynamic_cast<const TavContentMerger*>(layer.get())) rect = content->rectInDocumentSpace();
    else if (const auto* group = dynamic_cast<const TavGroupMerger*>(layer.get())) rect = group->unionRectInDocumentSpace();
    // In a 100 by 100 document, content of 50 by 50 at (-20, 10) gives a rectangle from (-20, 0)
    // to (100, 100). Content wholly inside the document gives the document itself, so moving it
    // there keeps the buffer.
    rect = rect.unionWith(document);
    if (buffer && buffer->rectInDocumentSpace() != rect) {
        buffer->cleanup();
        m_contentNode->setMipmapBuffer(nullptr);
        buffer.reset();
    }
    // A buffer that survived the test above already fits. An empty rectangle leaves the node
    // without one.
    if (buffer || rect.isEmpty()) return;
    buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(rect);
    buffer->setFormat(kEffectBufferFormat);
    buffer->prepareMipmapsFromLevelToLevel(1, kEffectBufferLastLevel);
    m_contentNode->setMipmapBuffer(buffer);
    buffer->setName(QStringLiteral("Final Blend Mipmap Buffer"));
}

void TavEffect::resizeWithScale(TavPoint)
{
    // The base class ignores the scale and only refits the buffer. A kind that overrides this to
    // scale its settings gets the refit by calling the base, or at the next contentNode().
    updateContentMipmapBuffer();
}

void TavEffect::transformWithAffineTransform(const QTransform&)
{
    // Only the buffer follows the layer here; the matrix is left to the kinds that override this.
    updateContentMipmapBuffer();
}
