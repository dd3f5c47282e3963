/*
 * Wires a document's layer tree to its display node and passes edits of the whole document on to
 * both. The initialisers let the group load its layers first and then create the display. A
 * rebuild runs through reconnectNodes, which cuts every link and then joins layers, display and
 * selection in a fixed order. The size, crop, offset and undo calls go to the display first and
 * then to the group, and they tolerate a root without a display.
 */
#include "engine/layers/TavRootLayers.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavDisplay.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavUndoManager.h"
#include "util/TavBundleAdditions.h"

namespace {
const QString kDocumentVersion = QStringLiteral("documentVersion");
const QString kAppVersion = QStringLiteral("appVersion");
}  // namespace

TavMerger::Ptr TavRootLayers::newEmpty()
{
    // Plain new, because the constructor is protected and std::make_shared could not reach it.
    return Ptr(new TavRootLayers);
}

std::shared_ptr<TavRootLayers> TavRootLayers::createWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    // The root sits in a shared pointer before it is initialised, since makeDisplay passes self()
    // on as one.
    auto root = std::static_pointer_cast<TavRootLayers>(newEmpty());
    root->initWithDictionaryImage(dictionary, image);
    return root;
}

void TavRootLayers::initWithImage(const ImagePtr& image)
{
    TavGroupMerger::initWithImage(image);
    takeRunningVersions();
    makeDisplay(image);
}

void TavRootLayers::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavGroupMerger::initWithDictionaryImage(dictionary, image);
    // A missing key gives an empty string, which goes to the version parser like any other.
    m_documentFormatVersion = TLVersionFromString(dictionary.value(kDocumentVersion).toString());
    m_applicationVersion = TLVersionFromString(dictionary.value(kAppVersion).toString());
    makeDisplay(image);
}

void TavRootLayers::initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image)
{
    TavGroupMerger::initWithPSDDictionarySrcFormatImage(dictionary, srcFormat, image);
    makeDisplay(image);
}

std::shared_ptr<TavSelectable> TavRootLayers::selectable() const
{
    // Null when the root has no image, so callers test the result before using it.
    const auto owner = image();
    return owner ? owner->selectable() : nullptr;
}

void TavRootLayers::makeDisplay(const ImagePtr& image)
{
    m_display = TavDisplay::createWithImageRootLayers(image, std::static_pointer_cast<TavRootLayers>(self()));
}

void TavRootLayers::takeRunningVersions()
{
    const QString version = bundle::version();
    m_applicationVersion = TLVersionFromString(version);
    m_documentFormatVersion = TLVersionFromString(TLDocumentFormatVersionForAppVersion(version));
}

QVariantMap TavRootLayers::dictionaryValue()
{
    QVariantMap dictionary = TavGroupMerger::dictionaryValue();
    const QString version = bundle::version();
    // insert replaces whatever the group may have stored under the same key.
    dictionary.insert(kDocumentVersion, TLDocumentFormatVersionForAppVersion(version));
    dictionary.insert(kAppVersion, version);
    takeRunningVersions();
    return dictionary;
}

// ---- Rebuilding the graph ---------------------------------------------------------------------

void TavRootLayers::reconnectNodes()
{
    // connectNodes returns at once while the nodes count as connected, so a rebuild has to
    // disconnect first.
    disconnectNodes();
    connectNodes();
}

void TavRootLayers::updateConnectedMergers() const
{
    for (const auto& group : allGroupDescendants()) std::static_pointer_cast<TavGroupMerger>(group)->emptyConnectedMergers();
    TavGroupMerger::updateConnectedMergers();
}

void TavRootLayers::disconnectNodes()
{
    // The connected lists are recomputed first: a layer that has just dropped out is cut off by
    // its neighbours disconnecting completely, and one that has just joined clears its mark.
    updateConnectedMergers();
    if (m_display) m_display->mergeNode()->disconnect();
    if (const auto selection = selectable()) selection->disconnectNodes();
    TavGroupMerger::disconnectNodes();
}

void TavRootLayers::connectNodes()
{
    if (nodesConnected()) return;
    updateConnectedMergers();
    if (m_display) {
        const auto displayNode = m_display->mergeNode();
        // With no connected layer that is not a mask there is no top, and the display gets no
        // input here.
        if (const auto top = topMostConnectedNotMaskingMerger()) top->mergeNode()->connectToParentNode(displayNode);
        // The operation follows the input it now has (or the lack of one).
        m_display->mergeNode();
    }
    TavGroupMerger::connectNodes();
    // The selection comes last because it takes the display's first child as the picture. Before
    // this call the chain is top layer, display; in a mask view mode it becomes top layer, view
    // node, display.
    if (const auto selection = selectable()) selection->connectNodes();
    dirtyAfterReconnect();
}

void TavRootLayers::dirtyAfterReconnect()
{
    for (const auto& layer : allDescendants()) {
        // Only marked layers are dirtied, but the effects that depend on bounds are invalidated
        // for every descendant.
        if (layer->dirtyAllAfterReconnect()) layer->dirtyNodes();
        layer->invalidateBoundsDependantEffects();
    }
}

void TavRootLayers::updateParametersIfNecessary()
{
    if (m_display) m_display->updateParametersIfNecessary();
    TavGroupMerger::updateParametersIfNecessary();
}

// ---- Geometry and undo ------------------------------------------------------------------------

void TavRootLayers::resizeToInterpolationResolution(TavSize size, int interpolation, int resolution)
{
    // Read before the display is resized, or the scale would be computed from the new size and
    // come out as 1.
    const TavSize current = m_display ? m_display->size() : TavSize();
    // The layers take a factor where the display takes the target size: 1000 x 500 resized to 2000
    // x 1500 gives 2 and 3. A side of zero, or no display, gives 1 and avoids a division by zero.
    const TavPoint scale(current.width > 0 ? size.width / current.width : 1, current.height > 0 ? size.height / current.height : 1);
    if (m_display) m_display->resizeToInterpolationResolution(size, interpolation, resolution);
    resizeWithScaleInterpolationResolution(scale, interpolation, resolution);
}

void TavRootLayers::transformInterpolation(const TavPerspectiveTransform& transform, int interpolation)
{
    if (m_display) m_display->transformInterpolation(transform, interpolation);
    TavGroupMerger::transformInterpolation(transform, interpolation);
}

void TavRootLayers::offsetBy(TavPoint offset)
{
    if (m_display) m_display->offsetBy(offset);
    TavGroupMerger::offsetBy(offset);
}

void TavRootLayers::cropToRect(const TavRect& rect)
{
    if (m_display) m_display->cropToRect(rect);
    TavGroupMerger::cropToRect(rect);
}

void TavRootLayers::addFullUndo()
{
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    if (!undoManager) return;
    // The scope holds the display's and the layers' undo records in one group until the function
    // returns.
    TavUndoGroupingScope grouping(undoManager, "-[TavRootLayers addFullUndo]");
    if (m_display) m_display->addFullUndo();
    TavGroupMerger::addFullUndo();
}

void TavRootLayers::cleanup()
{
    if (m_display) {
        m_display->cleanup();
        // From here on the null checks on m_display make the other methods skip the display.
        m_display.reset();
    }
    TavGroupMerger::cleanup();
}
