/*
 * Runs a filter as a chain of graph nodes between a layer's pixels and the merge node, and keeps
 * the colours and properties that drive it. initWithImageMerger comes first: it stores the layer,
 * lets the base initialise, then makes the node. connectNodes feeds the layer into the chain and
 * adds lock-alpha and selection nodes where needed; the merge inputs repeat the same tests, so
 * both sides have to agree. Property and colour changes end in refresh, which dirties the first
 * node and requests a redraw. cleanup does its work once and also frees the result of an
 * unfinished apply.
 */
#include "engine/filters/TavFilterable.h"

#include "engine/filters/TavFilterCatalog.h"

#include "engine/gpu/TavMaskMonoInvertedOperation.h"
#include "engine/gpu/TavMaskMonoOperation.h"
#include "engine/gpu/TavMaskTopOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavProcessingImage.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/gpu/TavSumMergeOperation.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavException.h"
#include "platform/TavLocalization.h"

namespace {

const QString kPresetItemDidChange = QStringLiteral("TavPresetItemDidChange");
const QString kKeyboardUnit = QStringLiteral("iosKeyboardUnit");

// The slots in the order the properties are built: "color", "color2" ... "color5", "color1".
constexpr std::array<int, TavFilterable::kColorSlots> kColorSlotBuildOrder{0, 2, 3, 4, 5, 1};

// Slot 0 has no number: slots 0 and 3 give "color" and "color3". Building and remembering a slot
// both go through this name, so a different spelling in one place would lose the colour.
QString colorSlotName(int slot) { return slot == 0 ? QStringLiteral("color") : QStringLiteral("color%1").arg(slot); }
QString defaultColorSlotName(int slot) { return slot == 0 ? QStringLiteral("defaultColor") : QStringLiteral("defaultColor%1").arg(slot); }

// Turns a class into a factory pointer, so the wiring can pick an operation class first and create
// the operation later.
template<class T>
constexpr TavMerger::OperationFactory operationClass()
{
    return &TavOperation2::createAsBase<T>;
}

// Skips the link when either end is null, as when the layer is gone or the filter has no nodes, so
// callers need no checks of their own.
void connectInto(const std::shared_ptr<TavNode3>& input, const std::shared_ptr<TavNode3>& consumer)
{
    if (input && consumer) input->connectToParentNode(consumer);
}

}  // namespace

// A virtual call made here stops at this class, because the subclass part is already destroyed. A
// subclass that overrides cleanup has to be cleaned up before its last reference goes.
TavFilterable::~TavFilterable() { cleanup(); }

// A merger of another type leaves m_merger empty; merger() then returns null and the wiring goes
// without layer pixels.
void TavFilterable::initWithImageMerger(const ImagePtr& image, const Ptr& merger)
{
    // The builder of a subclass may consult the layer, so it is known before the base builds.
    m_merger = std::dynamic_pointer_cast<TavLoadContentMerger>(merger);
    initWithImage(image);
    m_merger = std::dynamic_pointer_cast<TavLoadContentMerger>(merger);
    // The callback holds the filter weakly: a strong capture would let the filter's own observer
    // keep it alive. self() is used here, so the filter must already be owned by a shared pointer.
    m_presetItemDidChangeObserver = TavObserver::observeNotificationTargetSelector(
        kPresetItemDidChange, TavObjectRef(std::static_pointer_cast<TavFilterable>(self())),
        [weak = std::weak_ptr<TavFilterable>(std::static_pointer_cast<TavFilterable>(self()))](const TavNotification& notification) {
            if (const auto filter = weak.lock()) filter->presetItemChanged(notification);
        });
    // An empty class name makes no node here; such a filter has to add its own through
    // addFilterNode.
    if (const QString operation = filterOperationClass(); !operation.isEmpty()) {
        auto node = TavNode3::createNode();
        node->setOperation(TavOperationRegistry::createRequiredOperationWithName(operation));
        node->setName(filterNodeName());
        addFilterNode(node);
    }
}

std::shared_ptr<TavLoadContentMerger> TavFilterable::merger() const { return m_merger.lock(); }

// hasPreview, and through it nameWithKey, calls this, so a filter without an override throws as
// soon as its title is built that way.
QString TavFilterable::controllerName() const { throw TavUnimplemented("controllerName: in " + className()); }

// Gives the first node's current operation, which is the passthrough while the preview is hidden.
// That is why prepareToApply shows the preview before it writes parameters.
std::shared_ptr<TavOperation2> TavFilterable::filterOperation() const
{
    const auto node = firstFilterNode();
    return node ? node->operation() : nullptr;
}

// Order matters: connectNodes gives the layer's pixels to the first node added and takes the
// result from the last. It makes no links between them, so a filter with several nodes has to join
// them itself.
void TavFilterable::addFilterNode(const NodePtr& node) { m_filterNodes.append(node); }

TavFilterable::NodePtr TavFilterable::createNodeWithNameOperation(const QString& name, OperationFactory operation)
{
    auto node = TavNode3::createNode();
    node->setOperation(operation());
    node->setName(name);
    return node;
}

// ---- Wiring ---------------------------------------------------------------------------------

std::shared_ptr<TavSelectable> TavFilterable::maskingSelection() const
{
    const auto layer = merger();
    if (!layer || layer->isSelectableType()) return nullptr;
    const auto owner = image();
    auto selection = owner ? owner->selectable() : nullptr;
    return selection && selection->isAnythingSelected() ? selection : nullptr;
}

bool TavFilterable::preserveMergerTransparency() const
{
    const auto layer = merger();
    return layer && layer->isTransparencyLockedInSelfOrParent() && !ignoreLockedAlpha();
}

void TavFilterable::connectNodes()
{
    // Without this return a second call would link the same nodes again.
    if (nodesConnected()) return;
    const auto layer = merger();
    const NodePtr layerPixels = layer ? layer->firstMipmapNode() : nullptr;
    if (!hasEditingPreview()) {
        // Helper nodes are made on first need and kept through disconnectNodes, so a later connect
        // reuses them.
        if (!m_noPreviewNode)
            m_noPreviewNode = createNodeWithNameOperation(QStringLiteral("Filterable No Preview Node"), operationClass<TavPassthroughOperation>());
        // The filter's own nodes stay unlinked on this path: the canvas shows the layer unchanged
        // until the filter is applied.
        connectInto(layerPixels, m_noPreviewNode);
        TavMerger::connectNodes();
        return;
    }
    if (!plainBufferRect().isNull()) updatePlainSourceStorage();
    connectInto(layerPixels, firstFilterNode());
    NodePtr result = lastFilterNode();
    // The alpha lock comes before the selection split, so the masked result below already carries
    // the layer's alpha. Both the filtered result and the untouched layer feed this node.
    if (preserveMergerTransparency()) {
        if (!m_lockAlphaNode)
            m_lockAlphaNode = createNodeWithNameOperation(QStringLiteral("Filterable Lock Alpha Node"), operationClass<TavMaskTopOperation>());
        connectInto(result, m_lockAlphaNode);
        connectInto(layerPixels, m_lockAlphaNode);
        result = m_lockAlphaNode;
    }
    if (const auto selection = maskingSelection()) {
        if (!m_filterSelectedNode) {
            // Inverting swaps the two mask operations and leaves the wiring alone. The answer is
            // read once, when the pair of nodes is made; later connects keep that choice.
            const bool inverted = invertSelection();
            const auto selected = inverted ? operationClass<TavMaskMonoInvertedOperation>() : operationClass<TavMaskMonoOperation>();
            const auto unselected = inverted ? operationClass<TavMaskMonoOperation>() : operationClass<TavMaskMonoInvertedOperation>();
            m_filterSelectedNode = createNodeWithNameOperation(QStringLiteral("Filterable Selection Node"), selected);
            m_layerWithoutSelectionNode = createNodeWithNameOperation(QStringLiteral("Filterable Invert Selection Node"), unselected);
        }
        // The selection's own nodes are linked before its first mipmap node is used as the mask.
        selection->connectNodes();
        const NodePtr mask = selection->firstMipmapNode();
        // The two masked parts add up to the final pixel. With a mask of 0.25, a filtered value of
        // 0.8 and a layer value of 0.4 give 0.8 x 0.25 + 0.4 x 0.75 = 0.5. An inverted selection
        // exchanges the weights.
        connectInto(result, m_filterSelectedNode);
        connectInto(mask, m_filterSelectedNode);
        connectInto(layerPixels, m_layerWithoutSelectionNode);
        connectInto(mask, m_layerWithoutSelectionNode);
    }
    // Comes last because mergeInputNode1 and mergeInputNode2 hand out the nodes made above, which
    // are null before the first connect.
    TavMerger::connectNodes();
}

void TavFilterable::disconnectNodes()
{
    for (const auto& node : m_filterNodes) node->disconnect();
    for (const auto* node : {&m_filterSelectedNode, &m_layerWithoutSelectionNode, &m_lockAlphaNode, &m_noPreviewNode})
        if (*node) (*node)->disconnect();
    TavMerger::disconnectNodes();
}

// The cases run in the order connectNodes builds them. With a selection this is the part the
// filter leaves alone, and the filtered part goes through mergeInputNode2; without one it is the
// whole result, taken after the alpha lock if there is one.
TavFilterable::NodePtr TavFilterable::mergeInputNode1()
{
    if (!hasEditingPreview()) return m_noPreviewNode;
    if (maskingSelection()) return m_layerWithoutSelectionNode;
    return preserveMergerTransparency() ? m_lockAlphaNode : lastFilterNode();
}

TavFilterable::NodePtr TavFilterable::mergeInputNode2()
{
    return hasEditingPreview() && maskingSelection() ? m_filterSelectedNode : nullptr;
}

// Summing is needed just when a selection has split the picture in two; a single input passes
// through unchanged.
TavMerger::OperationFactory TavFilterable::mergeNodeOperation()
{
    if (mergeInputNode1() && mergeInputNode2()) return operationClass<TavSumMergeOperation>();
    return operationClass<TavPassthroughOperation>();
}

// ---- Preview --------------------------------------------------------------------------------

void TavFilterable::refresh()
{
    const auto first = firstFilterNode();
    // A filter still being built has no nodes, so a colour set at that stage asks for no redraw.
    if (!first) return;
    first->dirtyAll();
    invalidateParameters();
    // While a control is dragged even a fast filter redraws tile by tile between input events,
    // and the next value cancels the pass in flight: a heavy preview drawn at once would hold the
    // slider still and make each value wait for the one before.
    if (isFast() && !TavProcessingManager::sharedInstance().hasControlGestureStarted()) TavCanvasRequests::refreshSynchronously();
    else TavCanvasRequests::refresh();
}

void TavFilterable::propertyChanged(const QString&) { refresh(); }

std::shared_ptr<TavHandle> TavFilterable::addMovableHandle(TavHandleShape shape)
{
    const auto host = TavHandleHost::filterSessionHost();
    if (!host) return nullptr;
    return host->addHandle(shape, std::weak_ptr<TavHandleDelegate>(std::dynamic_pointer_cast<TavFilterable>(self())));
}

void TavFilterable::hideFilterPreview()
{
    // The parked operation doubles as the hidden mark. Without the check, a second call would park
    // the passthrough over the real operation and lose it. The links stay as they are.
    for (const auto& node : m_filterNodes) {
        if (node->operationBak()) continue;
        node->setOperationBak(node->operation());
        node->setOperation(TavOperation2::createOperation<TavPassthroughOperation>());
    }
}

void TavFilterable::showFilterPreview()
{
    // Does nothing to a node that is not hidden, so an apply can call it without asking first.
    for (const auto& node : m_filterNodes) {
        if (!node->operationBak()) continue;
        node->setOperation(node->operationBak());
        node->setOperationBak(nullptr);
    }
}

void TavFilterable::updatePlainSourceStorage()
{
    const auto operation = filterOperation();
    const auto layer = merger();
    if (!operation || !layer) return;
    const TavRect rect = plainBufferRect();
    // The copy is kept while the rectangle stays the same, so pixels that change inside it are not
    // read again until cleanupPlainSourceStorage drops the copy.
    if (m_plainSourceStorage && rect == m_plainSourceRect) return;
    if (m_plainSourceStorage) m_plainSourceStorage->cleanup();
    const auto buffer = layer->contentNode() && layer->contentNode()->mipmapBuffer() ? layer->contentNode()->mipmapBuffer()->bufferInLevel(1) : nullptr;
    m_plainSourceStorage = buffer ? buffer->getRAMStorageWithRect(rect) : nullptr;
    if (m_plainSourceStorage) m_plainSourceStorage->setRectInPixels(rect);
    // Recorded even when no buffer was found. The next call still tries again, because the early
    // return also needs a storage.
    m_plainSourceRect = rect;
    operation->setPlainStorage(m_plainSourceStorage);
}

void TavFilterable::cleanupPlainSourceStorage()
{
    const auto operation = filterOperation();
    if (!operation) return;
    if (m_plainSourceStorage) m_plainSourceStorage->cleanup();
    m_plainSourceStorage.reset();
    m_plainSourceRect = TavRect::null();
    operation->setPlainStorage(nullptr);
}

// ---- Parameters and colours -----------------------------------------------------------------

void TavFilterable::buildProperties()
{
    // A filter has none of a layer's parameters (opacity, locks and so on).
    const std::array<bool, kColorSlots> needs{needsColor(), needsColor1(), needsColor2(), needsColor3(), needsColor4(), needsColor5()};
    // The needs array is indexed by slot number, while the loop follows the build order, which
    // puts slot 1 last.
    for (const int slot : kColorSlotBuildOrder)
        if (needs.at(slot)) addColorSlot(slot);
    properties()->addActionTarget(QStringLiteral("reset"), std::static_pointer_cast<TavFilterable>(self()), &TavFilterable::reset);
    const auto unit = TavProperty::property();
    unit->setTitle(QStringLiteral("ios Keyboard Unit"));
    unit->setMinimumValue(0);
    unit->setMaximumValue(7);
    unit->setConversionFactor(1);
    unit->setDefaultValue(0);
    unit->setSave(false);
    unit->setDataObj(TavOptionLists::containerWithName(QStringLiteral("unitsContainer")));
    properties()->addPropertyWithKey(unit, kKeyboardUnit);
}

// The accessors are registered first because the property list reaches the colour by name. Setting
// the colour goes through setColorInSlot and redraws; setting the default just stores it.
void TavFilterable::addColorSlot(int slot)
{
    const QString name = colorSlotName(slot);
    const QString defaultName = defaultColorSlotName(slot);
    registerObjectAccessors(
        name, [this, slot] { return m_colors.at(slot); }, [this, slot](const ColorPtr& color) { setColorInSlot(color, slot); });
    registerObjectAccessors(
        defaultName, [this, slot] { return m_defaultColors.at(slot); }, [this, slot](const ColorPtr& color) { m_defaultColors.at(slot) = color; });
    properties()->addObjectNamedDefaultObjectNameNilAllowed(name, defaultName, false);
    properties()->recallObjectForName(name);
    const TavColor white(1, 1, 1, 1);
    // White fills a slot that is still empty after the recall, so a recalled colour or one set
    // earlier is kept. Writing to the array directly avoids a redraw.
    if (!m_colors.at(slot)) m_colors.at(slot) = TavLayerFilters::colorItemWithColor(white);
    if (!m_defaultColors.at(slot)) m_defaultColors.at(slot) = TavLayerFilters::colorItemWithColor(white);
}

void TavFilterable::setColorInSlot(const ColorPtr& color, int slot)
{
    // Compares the items, not their colour values: another item of the same colour still replaces
    // the old one and redraws.
    if (m_colors.at(slot) == color) return;
    m_colors.at(slot) = color;
    refresh();
}

bool TavFilterable::needsAnyColor() const
{
    return needsColor() || needsColor1() || needsColor2() || needsColor3() || needsColor4() || needsColor5();
}

void TavFilterable::rememberObjects()
{
    const std::array<bool, kColorSlots> needs{needsColor(), needsColor1(), needsColor2(), needsColor3(), needsColor4(), needsColor5()};
    // Unused slots are skipped, since buildProperties registered no object under their names.
    for (int slot = 0; slot < kColorSlots; ++slot)
        if (needs.at(slot)) properties()->rememberObjectForName(colorSlotName(slot));
}

void TavFilterable::writeDocumentSize(TavOperation2& operation) const
{
    const auto document = image();
    const TavSize size = document ? document->size() : TavSize();
    // The cast drops fractions, so a width of 800.6 is written as 800.
    operation.setParameterForName(int(size.width), QLatin1String(TavKernelParameters::kImageWidth));
    operation.setParameterForName(int(size.height), QLatin1String(TavKernelParameters::kImageHeight));
}

void TavFilterable::reset()
{
    // What the image's resetFilter does for the running filter: only while it runs.
    const auto owner = std::dynamic_pointer_cast<TavProcessingImage>(image());
    if (!owner || !owner->isFiltering()) return;
    // The properties go back to their defaults first, so didResetFilter already sees the default
    // values.
    properties()->resetAllToDefaultWithQuiet(false);
    didResetFilter();
}

void TavFilterable::presetItemChanged(const TavNotification& notification)
{
    const QVariantMap change = notification.objectDictionary();
    // A notification without a "change" entry reads as 0 and passes this test. Filters that use no
    // colour slot ignore preset changes altogether.
    if (change.value(QStringLiteral("change")).toInt() != 0 || !needsAnyColor()) return;
    if (TavLayerFilters::isColorItem(change.value(QStringLiteral("presetItem")))) refresh();
}

// ---- Life cycle -----------------------------------------------------------------------------

void TavFilterable::cleanup()
{
    if (m_cleanedUp) return;
    // Set before the work starts, so a repeated call returns at once. Queued steps of an apply
    // test the same flag and stop.
    m_cleanedUp = true;
    // Has to precede the node cleanup, because it reaches the operation through the first filter
    // node to take the plain storage away from it.
    cleanupPlainSourceStorage();
    for (const auto& node : m_filterNodes) node->cleanup();
    // The list holds pointers to the members, so reset clears the members themselves and not
    // copies of them.
    for (auto* node : {&m_filterSelectedNode, &m_layerWithoutSelectionNode, &m_lockAlphaNode, &m_noPreviewNode}) {
        if (*node) (*node)->cleanup();
        node->reset();
    }
    if (m_presetItemDidChangeObserver) m_presetItemDidChangeObserver->cleanup();
    m_presetItemDidChangeObserver.reset();
    m_storagesToApplyFilter.clear();
    // An unfinished apply leaves nothing behind.
    if (m_mergeNodeHoldsResult) {
        const auto merge = mergeNode();
        if (const auto& result = merge->mipmapBuffer()) result->cleanup();
        merge->setMipmapBuffer(nullptr);
        m_mergeNodeHoldsResult = false;
    }
    TavMerger::cleanup();
}

// ---- Filter table ---------------------------------------------------------------------------

QList<QVariantMap> TavFilterable::getAllDicts() { return TavFilterCatalog::tableRows(); }

// The answer depends on registration: a class counts as available once registerFilterClass has
// stored a factory under exactly this name.
bool TavFilterable::isFilterClassAvailable(const QString& className) { return bool(TavLayerFilters::factoryForName(className)); }

// A non-empty controllerName adds the dots, so a title "Blur" becomes "Blur...".
QString TavFilterable::nameWithKey(const char* key) const
{
    const QString title = TavLocalization::tr("Filters", key);
    return hasPreview() ? title + QStringLiteral("...") : title;
}
