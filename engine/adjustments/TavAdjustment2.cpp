/*
 * Runs a kind's operation in a graph node and redraws the canvas when the colour or gradient it
 * uses changes. Creation from an image or a dictionary ends in commonAdjustmentInit, which builds
 * the node and starts observing preset items; a quick adjustment sets its flag and layer first,
 * then takes the image path. That flag later selects the wiring, the merge inputs and the
 * histogram's mask. An edit starts with prepareModalEditing, changes items through setters or
 * observed notifications that end in refresh, and can be undone by cancelModalEditing. cleanup
 * releases the node, observer and histogram.
 */
#include "engine/adjustments/TavAdjustment2.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/gpu/TavSumMergeOperation.h"
#include "engine/image/TavImage3.h"
#include "engine/kernels/TavHistogram.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavSelectable.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavException.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavResources.h"

#include <utility>

namespace {

// These names serve both as property slots and as keys of the saved dictionary, so changing one
// also stops stored documents from finding their value.
const QString kColor = QStringLiteral("color");
const QString kDefaultColor = QStringLiteral("defaultColor");
const QString kGradient = QStringLiteral("gradient");
const QString kDefaultGradient = QStringLiteral("defaultGradient");
const QString kOpacity = QStringLiteral("opacity");
const QString kQuickAdjustmentToolClass = QStringLiteral("TavQuickAdjustmentTool");
// The window's histogram picture: this many points wide, and this many pixels high whatever the
// screen.
constexpr float kHistogramPointWidth = 347;
constexpr double kHistogramPixelHeight = 256;

// The item a dictionary entry describes; the default itself when the entry is missing or no
// dictionary.
template<class T>
std::shared_ptr<T> itemFromEntry(const QVariant& entry, const std::shared_ptr<T>& fallback)
{
    if (entry.typeId() != QMetaType::QVariantMap) return fallback;
    auto item = TavPresetItem::createWithDictionary<T>(entry.toMap());
    return item ? item : fallback;
}

template<class T>
std::shared_ptr<T> copyOf(const std::shared_ptr<T>& item)
{
    // A null item stays null, and so does a copy that turns out not to be a T.
    return item ? std::dynamic_pointer_cast<T>(item->copy()) : nullptr;
}

// The kind of preset item a change notification is about.
struct ChangedItem {
    int change = -1;
    bool isColor = false;
    bool isGradient = false;
    bool isQuickAdjustmentTool = false;
};

ChangedItem changedItem(const TavNotification& notification)
{
    const QVariantMap object = notification.objectDictionary();
    // A missing entry gives a null item, and then all three flags stay false.
    const auto item = object.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    ChangedItem changed;
    // A missing entry converts to 0, which presetItemChanged reads as a changed value; 1 stands
    // for a replaced object.
    changed.change = object.value(QStringLiteral("change")).toInt();
    changed.isColor = std::dynamic_pointer_cast<TavColorPresetItem>(item) != nullptr;
    changed.isGradient = std::dynamic_pointer_cast<TavGradientPresetItem>(item) != nullptr;
    // The tool lives above this floor: it is known by its class name.
    changed.isQuickAdjustmentTool = item && item->className() == kQuickAdjustmentToolClass;
    return changed;
}

}  // namespace

// Virtual dispatch in a destructor stops at this class, so a kind's own cleanup is not reached
// from here. After an earlier cleanup this call returns at once.
TavAdjustment2::~TavAdjustment2() { cleanup(); }

// ---- What a kind answers --------------------------------------------------------------------------

QString TavAdjustment2::controllerName() const { throw TavUnimplemented("controllerName: in " + className()); }

// commonAdjustmentInit asks for this name, so a kind without an override fails as soon as it is
// created, not when it is first drawn.
QString TavAdjustment2::adjustmentOperationClass() const { throw TavUnimplemented("adjustmentOperationClass: in " + className()); }

// Reached from the "resetProperties" action through resetProperties, so a kind without an override
// throws when that action runs.
void TavAdjustment2::resetAdjustments() { throw TavUnimplemented("resetAdjustments: in " + className()); }

// ---- Creation -------------------------------------------------------------------------------------

void TavAdjustment2::initWithImage(const ImagePtr& image)
{
    TavProcessorMerger::initWithImage(image);
    commonAdjustmentInit();
}

void TavAdjustment2::initQuickAdjustmentWithImageMerger(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger)
{
    // Known before the layer initialiser runs, so that a quick adjustment gets no effect stack.
    m_quickAdjustment = true;
    // Held weakly: the adjustment does not keep its layer alive, and merger() gives null once the
    // layer is gone.
    m_merger = merger;
    initWithImage(image);
}

void TavAdjustment2::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    // The fallbacks below are the defaults that buildProperties creates, so it must have run by
    // the time this call returns; otherwise a missing entry would leave a null item.
    TavProcessorMerger::initWithDictionaryImage(dictionary, image);
    // Stored directly: reading is no change to refresh for.
    if (needsColor()) m_color = itemFromEntry(dictionary.value(kColor), m_defaultColor);
    if (needsGradient()) m_gradient = itemFromEntry(dictionary.value(kGradient), m_defaultGradient);
    commonAdjustmentInit();
}

void TavAdjustment2::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    TavProcessorMerger::copyFrom(source, image);
    // Unchecked cast: the source has to be an adjustment.
    const auto& adjustment = static_cast<const TavAdjustment2&>(source);
    // Copies, not shared pointers, so that editing an item in place on one layer leaves the other
    // layer's colour alone.
    m_color = copyOf(adjustment.m_color);
    m_gradient = copyOf(adjustment.m_gradient);
    // Comes after the items are replaced, so that the next read of the parameters takes the
    // copies.
    invalidateParameters();
}

// Needs an object already owned by a shared pointer, since it calls self(), and a kind that
// answers adjustmentOperationClass.
void TavAdjustment2::commonAdjustmentInit()
{
    m_adjustmentNode = TavNode3::createNode();
    const auto operation = newAdjustmentOperation();
    m_adjustmentNode->setOperation(operation);
    m_adjustmentNode->setName(adjustmentOperationClass());
    const auto self = std::static_pointer_cast<TavAdjustment2>(this->self());
    // The adjustment owns the observer, so a strong pointer in the callback would form a cycle and
    // neither would be freed. With the weak one, a notification arriving after the adjustment is
    // gone does nothing.
    m_presetItemDidChangeObserver = TavObserver::observeNotificationTargetSelector(
        TavPresetItemDidChange, TavObjectRef(self), [weak = std::weak_ptr<TavAdjustment2>(self)](const TavNotification& notification) {
            if (const auto adjustment = weak.lock()) adjustment->presetItemChanged(notification);
        });
}

std::shared_ptr<TavOperation2> TavAdjustment2::newAdjustmentOperation() const
{
    const QString name = adjustmentOperationClass();
    if (auto operation = TavOperationRegistry::createOperationWithName(name)) return operation;
    // A kind whose kernel is missing shows what lies below it unchanged.
    TavBreadcrumbs::leave(QStringLiteral("adjustment operation %1 not registered").arg(name));
    return TavOperation2::createOperation<TavPassthroughOperation>();
}

void TavAdjustment2::buildProperties()
{
    // The item and its default are kept in separate members, so setColor can replace the first
    // while the second remains what a reset goes back to.
    if (needsColor()) {
        m_color = TavColorPresetItem::whiteColor();
        m_defaultColor = TavColorPresetItem::whiteColor();
        // The accessors capture a bare this, so they may be called only while the adjustment
        // exists.
        addObjectSlot(
            kColor, kDefaultColor, [this] { return m_color; },
            [this](const std::shared_ptr<TavPropertyObject>& color) { setColor(color); }, [this] { return m_defaultColor; });
    }
    if (needsGradient()) {
        m_gradient = TavGradientPresetItem::defaultGradient();
        m_defaultGradient = TavGradientPresetItem::defaultGradient();
        // The setter's cast turns an object of another type into null, which setGradient ignores,
        // so the current gradient stays.
        addObjectSlot(
            kGradient, kDefaultGradient, [this] { return m_gradient; },
            [this](const std::shared_ptr<TavPropertyObject>& gradient) { setGradient(std::dynamic_pointer_cast<TavGradientPresetItem>(gradient)); },
            [this] { return m_defaultGradient; });
    }
    properties()->addActionTarget(QStringLiteral("resetProperties"), std::static_pointer_cast<TavAdjustment2>(self()),
                                  &TavAdjustment2::resetProperties);
    TavProcessorMerger::buildProperties();
}

void TavAdjustment2::addObjectSlot(const QString& name, const QString& defaultName, std::function<std::shared_ptr<TavPropertyObject>()> getter,
                                   std::function<void(const std::shared_ptr<TavPropertyObject>&)> setter,
                                   std::function<std::shared_ptr<TavPropertyObject>()> defaultGetter)
{
    registerObjectAccessors(name, std::move(getter), std::move(setter));
    // The default is only read: resetting writes a copy of it into the slot.
    registerObjectGetter(defaultName, std::move(defaultGetter));
    properties()->addObjectNamedDefaultObjectNameNilAllowed(name, defaultName, false);
}

// ---- Layer answers --------------------------------------------------------------------------------

QString TavAdjustment2::description() const { return m_adjustmentNode ? m_adjustmentNode->name() : QString(); }

void TavAdjustment2::setNameQuiet(const QString& name)
{
    TavProcessorMerger::setNameQuiet(name);
    // Replaces the operation class name given at creation, and description() then returns it:
    // "Curves" becomes "Curves Adjustment". The node is absent before commonAdjustmentInit and
    // after cleanup.
    if (m_adjustmentNode) m_adjustmentNode->setName(QStringLiteral("%1 Adjustment").arg(name));
}

QImage TavAdjustment2::thumbnailWithSizeScaleBgColor(TavSize, double, const TavColor&)
{
    const QString name = thumbnailName();
    return name.isEmpty() ? QImage() : TavResources::imageNamed(name);
}

QVariantMap TavAdjustment2::dictionaryValue()
{
    QVariantMap dictionary = TavProcessorMerger::dictionaryValue();
    // Written under the same condition and key as initWithDictionaryImage reads. An item left out
    // here comes back as the default.
    if (needsColor() && m_color) dictionary.insert(kColor, m_color->dictionaryValue());
    if (needsGradient() && m_gradient) dictionary.insert(kGradient, m_gradient->dictionaryValue());
    return dictionary;
}

void TavAdjustment2::cleanup()
{
    if (m_cleanedUp) return;
    // Set before the work, so that a call made again while it is running also returns at once.
    m_cleanedUp = true;
    // The loop goes over the addresses of the members, so reset clears the members themselves; a
    // loop over values would clear copies and leave pointers to cleaned-up nodes.
    for (auto* node : {&m_adjustmentNode, &m_quickAdjustmentSelectedNode, &m_layerWithoutSelectionNode}) {
        if (*node) (*node)->cleanup();
        node->reset();
    }
    if (m_presetItemDidChangeObserver) m_presetItemDidChangeObserver->cleanup();
    m_presetItemDidChangeObserver.reset();
    resetHistogram();
    TavProcessorMerger::cleanup();
}

// ---- Layer wiring ---------------------------------------------------------------------------------

void TavAdjustment2::connectNodes()
{
    // A second call must not connect the same nodes again.
    if (nodesConnected()) return;
    if (m_quickAdjustment) {
        connectNodesForQuickAdjustment();
        return;
    }
    // The composite below feeds the adjustment node, whose output realContentNode offers as this
    // layer's picture. The base then merges that over the same composite. With nothing below, the
    // node is left without an input.
    if (const NodePtr below = mergeInputNode1(); below && m_adjustmentNode) below->connectToParentNode(m_adjustmentNode);
    TavProcessorMerger::connectNodes();
}

void TavAdjustment2::disconnectNodes()
{
    if (m_quickAdjustment) {
        disconnectNodesForQuickAdjustment();
        return;
    }
    if (m_adjustmentNode) m_adjustmentNode->disconnect();
    TavProcessorMerger::disconnectNodes();
}

TavAdjustment2::NodePtr TavAdjustment2::mergeInputNode1()
{
    return m_quickAdjustment ? quickMergeInputNode1() : TavProcessorMerger::mergeInputNode1();
}

TavAdjustment2::NodePtr TavAdjustment2::mergeInputNode2()
{
    return m_quickAdjustment ? quickMergeInputNode2() : TavProcessorMerger::mergeInputNode2();
}

TavMerger::OperationFactory TavAdjustment2::mergeNodeOperation()
{
    if (!m_quickAdjustment) return TavProcessorMerger::mergeNodeOperation();
    // Two inputs are added together; with one or none there is nothing to add and the pass-through
    // is used.
    if (quickMergeInputNode1() && quickMergeInputNode2()) return &TavOperation2::createAsBase<TavSumMergeOperation>;
    return &TavOperation2::createAsBase<TavPassthroughOperation>;
}

std::shared_ptr<TavOperation2> TavAdjustment2::adjustmentOperation() const
{
    return m_adjustmentNode ? m_adjustmentNode->operation() : nullptr;
}

void TavAdjustment2::updateOperationsParameters()
{
    // Runs first so that the 1.0 below is written last and replaces any opacity set on the way.
    TavProcessorMerger::updateOperationsParameters();
    // A quick adjustment has no fill to carry an opacity: the result is the adjusted pixels.
    if (m_quickAdjustment && m_adjustmentNode) m_adjustmentNode->operation()->setParameterForName(1.0, kOpacity);
}

// ---- Editing --------------------------------------------------------------------------------------

void TavAdjustment2::prepareModalEditing()
{
    // Snapshots are copies because an edit can change an item in place, and a shared pointer would
    // follow that change and leave nothing to go back to.
    if (needsColor()) m_colorForCancel = copyOf(m_color);
    if (needsGradient()) m_gradientForCancel = copyOf(m_gradient);
}

void TavAdjustment2::cancelModalEditing()
{
    // Stored directly: a refresh here would show the operation's stale values.
    if (needsColor() && m_colorForCancel) {
        // The exchange hands the snapshot back and empties its slot, so a second cancel without a
        // new prepareModalEditing changes nothing. The parameters are then written to the
        // operation from the restored item.
        m_color = std::exchange(m_colorForCancel, nullptr);
        updateOperationsParameters();
    }
    if (needsGradient() && m_gradientForCancel) {
        m_gradient = std::exchange(m_gradientForCancel, nullptr);
        updateOperationsParameters();
    }
}

void TavAdjustment2::hidePreview()
{
    // A filled backup slot is the mark of a hidden preview. Without this test a second call would
    // save the pass-through over the real operation, and showPreview could not bring it back.
    if (!m_adjustmentNode || m_adjustmentNode->operationBak()) return;
    m_adjustmentNode->setOperationBak(m_adjustmentNode->operation());
    m_adjustmentNode->setOperation(TavOperation2::createOperation<TavPassthroughOperation>());
}

void TavAdjustment2::showPreview()
{
    if (!m_adjustmentNode || !m_adjustmentNode->operationBak()) return;
    m_adjustmentNode->setOperation(m_adjustmentNode->operationBak());
    // Emptying the slot marks the preview as shown and lets hidePreview work again.
    m_adjustmentNode->setOperationBak(nullptr);
}

void TavAdjustment2::refresh()
{
    // Tiles and parameters are invalidated before the refresh because it runs synchronously:
    // anything marked later would miss this redraw.
    if (m_adjustmentNode) m_adjustmentNode->dirtyAll();
    invalidateParameters();
    TavCanvasRequests::refreshSynchronously();
}

void TavAdjustment2::objectChanged(const QString& key)
{
    // Silent while notifications are switched off, or when there is no property set to report.
    if (!properties() || !properties()->areNotificationsEnabled()) return;
    const QVariantMap object{
        {QStringLiteral("change"), 1},
        {QStringLiteral("key"), key},
        {QStringLiteral("adjustment"), QVariant::fromValue(std::static_pointer_cast<TavAdjustment2>(self()))},
        {QStringLiteral("properties"), QVariant::fromValue(properties())},
    };
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TavAdjustmentObjectDidChangeNotification, object));
}

void TavAdjustment2::presetItemChanged(const TavNotification& notification)
{
    // Every document's items report here: only this image's running edit cares.
    if (!needsColor() && !needsGradient()) return;
    const auto owner = std::dynamic_pointer_cast<TavProcessingImage>(image());
    // Outside a layer or quick adjustment edit, or for an image of another type, the notification
    // is dropped without a redraw.
    if (!owner || !(owner->isLayerAdjusting() || owner->isQuickAdjusting())) return;
    const ChangedItem item = changedItem(notification);
    // A colour kind reacts to a changed colour value, or to a quick adjustment tool whose object
    // was replaced. A replaced colour item (change 1) does not pass here.
    if (needsColor() && ((item.change == 0 && item.isColor) || (item.change == 1 && item.isQuickAdjustmentTool))) refresh();
    if (needsGradient()) {
        // Wider than the colour test: change 1 with a colour item refreshes a gradient kind,
        // though it leaves a kind that needs just a colour untouched.
        const bool objectReplaced = item.change == 1 && (item.isColor || item.isGradient || item.isQuickAdjustmentTool);
        const bool valueChanged = item.change == 0 && (item.isGradient || item.isColor);
        if (objectReplaced || valueChanged) refresh();
    }
}

std::shared_ptr<TavPresetTool> TavAdjustment2::tool()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    return tools ? tools->activeTool() : nullptr;
}

void TavAdjustment2::showColorInTool() const
{
    if (const auto active = tool()) active->setColorItem(m_color);
}

// ---- Histogram ------------------------------------------------------------------------------------

TavBitmapImage TavAdjustment2::histogramImageWithType(int type, bool dark, double scale)
{
    // A failed count is not kept, so the next call tries again. A successful one stays even if the
    // pixels change, until resetHistogram.
    if (!m_histogram) m_histogram = countHistogram();
    if (!m_histogram) return {};
    // Truncated as the picture takes it: 1.5 × 347 is 520 pixels.
    const float width = float(scale) * kHistogramPointWidth;
    return m_histogram->imageWithSizeTypeDark(TavSize(width, kHistogramPixelHeight), type, dark, scale);
}

void TavAdjustment2::resetHistogram()
{
    if (m_histogram) m_histogram->cleanup();
    m_histogram.reset();
}

std::shared_ptr<TavHistogram> TavAdjustment2::countHistogram() const
{
    const auto owner = std::dynamic_pointer_cast<TavImage3>(image());
    const auto source = owner ? owner->mergedRAMStorageForActiveAdjustmentLayer() : nullptr;
    if (!source) return nullptr;
    std::shared_ptr<TavStorage2> mask;
    if (const auto selection = m_quickAdjustment ? maskingSelection() : nullptr) {
        // The rectangle covers the whole image from its origin, so that a mask pixel and a picture
        // pixel at the same position belong together.
        mask = selection->getContentRAMStorageInRect(TavRect(TavPoint(), owner->size()));
        // A mask is read at the picture's coordinates: one of another size would leave out the
        // wrong pixels, so the whole picture is counted instead.
        if (mask && mask->size() != source->size()) {
            mask->cleanup();
            mask.reset();
        }
    }
    auto histogram = TavHistogram::createWithStorageAndMask(source, mask);
    // Both storages are released here, so the histogram must have finished its counting by now and
    // cannot go back to the pixels.
    source->cleanup();
    if (mask) mask->cleanup();
    return histogram;
}

// ---- Colour and gradient --------------------------------------------------------------------------

std::shared_ptr<TavPropertyObject> TavAdjustment2::color() const { return m_color; }

void TavAdjustment2::setColor(const std::shared_ptr<TavPropertyObject>& color)
{
    const auto item = std::dynamic_pointer_cast<TavColorPresetItem>(color);
    // Null, another type and the item already held are all ignored. An in-place change to the held
    // item therefore gets no refresh from here; it arrives through presetItemChanged.
    if (!item || item == m_color) return;
    m_color = item;
    refresh();
}

void TavAdjustment2::setGradient(const GradientPtr& gradient)
{
    // A null gradient never replaces the current one, and setting the same object again costs no
    // redraw.
    if (!gradient || gradient == m_gradient) return;
    m_gradient = gradient;
    refresh();
}
