/*
 * Sets up the selection mask with its processors and view node, and wires that node into the
 * processing graph. In a mask view mode the picture is taken off the display and fed, together
 * with the mask, into the view node, whose result the display then receives. The mask comes from
 * the layer's own pixels or, during a transform, from the transform preview.
 */
#include "engine/layers/TavSelectable.h"

#include "engine/gpu/TavMaskMonoInvertedOperation.h"
#include "engine/gpu/TavMaskMonoOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavRedMaskMonoOperation.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavSelectionModifyProcessor.h"
#include "engine/layers/TavSelectionRenderer.h"
#include "engine/layers/TavSelectionShapeProcessor.h"
#include "engine/layers/TavTransformable2.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavNotificationCenter.h"

namespace {
// The constant exists so that the registration runs during static initialisation.
const bool tavSelectableRegistered = TavMerger::registerType(QStringLiteral("selection"), &TavSelectable::newEmpty);

// The operation that shows the selection over the picture in a view mode; null for the modes
// the canvas draws itself.
std::shared_ptr<TavOperation2> viewOperationForMode(int mode)
{
    switch (mode) {
    case TavSelectable::kViewQuickMask: return TavOperation2::createOperation<TavRedMaskMonoOperation>();
    case TavSelectable::kViewMaskedInverted: return TavOperation2::createOperation<TavMaskMonoInvertedOperation>();
    case TavSelectable::kViewMasked: return TavOperation2::createOperation<TavMaskMonoOperation>();
    // Also catches unknown numbers. connectNodes reads null as a sign to leave the view node out.
    default: return nullptr;
    }
}
}  // namespace

TavMerger::Ptr TavSelectable::newEmpty()
{
    return Ptr(new TavSelectable);
}

TavSelectable::~TavSelectable() = default;

void TavSelectable::initWithImage(const ImagePtr& image)
{
    TavLoadContentMerger::initWithImage(image);
    commonInit();
}

void TavSelectable::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    TavLoadContentMerger::initWithDictionaryImage(dictionary, image);
    commonInit();
}

void TavSelectable::commonInit()
{
    // Set after the base class has loaded, so a mask read from a dictionary starts in the same
    // modes as a new one.
    m_combineMode = kCombineNew;
    m_viewMode = kViewMarchingAnts;
    const auto selection = std::static_pointer_cast<TavSelectable>(self());
    m_shapeProcessor = TavSelectionShapeProcessor::createWithSelection(selection);
    m_modifyProcessor = TavSelectionModifyProcessor::createWithSelection(selection);
    setNameQuiet(QStringLiteral("Selectable"));
    createViewNode();
}

void TavSelectable::createViewNode()
{
    m_viewNode = TavNode3::createNode();
    m_viewNode->setName(QStringLiteral("Select View"));
    // Only a starting value: splicing replaces it with the operation of the current view mode.
    m_viewNode->setOperation(TavOperation2::createOperation<TavMaskMonoOperation>());
}

void TavSelectable::setViewMode(int mode)
{
    // Tested here as well as in setViewModeQuiet, whose early return would not stop the
    // notification and the redraw.
    if (mode == m_viewMode) return;
    setViewModeQuiet(mode);
    TavNotificationCenter::defaultCenter()->postNotificationName(TavOtherValueChangedNotification);
    TavCanvasRequests::refreshSynchronously();
}

void TavSelectable::setViewModeQuiet(int mode)
{
    if (mode == m_viewMode) return;
    // Stored before the image is looked up, so the mode changes even when there is no image to
    // redraw.
    m_viewMode = mode;
    const auto owner = image();
    if (!owner) return;
    if (const auto display = owner->displayNode()) display->dirtyAll();
    owner->invalidateGraph();
}

void TavSelectable::connectNodes()
{
    if (nodesConnected()) return;
    // Asking whether anything is selected may trace the ants first. A transform preview keeps the
    // wiring going even for an empty mask.
    if (!isAnythingSelected() && !transformable()) return;
    if (const auto& preview = transformable()) preview->connectNodes();
    const auto owner = image();
    if (const auto display = owner ? owner->displayNode() : nullptr; display && viewOperationForMode(m_viewMode))
        spliceViewNodeBeforeDisplay(display);
    TavLoadContentMerger::connectNodes();
}

void TavSelectable::spliceViewNodeBeforeDisplay(const std::shared_ptr<TavNode3>& display)
{
    m_viewNode->setOperation(viewOperationForMode(m_viewMode));
    // Fetched before the view node joins the display, while the first child is still the
    // composite.
    const auto picture = display->firstChild();
    if (picture) picture->connectToParentNode(m_viewNode);
    std::shared_ptr<TavNode3> mask;
    if (const auto& preview = transformable()) {
        // The transformed mask, in the mask's own format.
        mask = preview->mergeInputNode1();
        if (mask) {
            mask->setForceOutputFormat(true);
            mask->setForcedOutputFormat(contentBuffer()->format());
        }
    } else {
        mask = firstMipmapNode();
    }
    if (mask) mask->connectToParentNode(m_viewNode);
    m_viewNode->connectToParentNode(display);
    // Until now the picture feeds both the view node and the display; cutting the direct link
    // leaves the view node between them.
    if (picture) picture->disconnectFromParentNode(display);
}

void TavSelectable::disconnectNodes()
{
    // The view node is gone after cleanup, hence the test.
    if (m_viewNode) m_viewNode->disconnect();
    TavLoadContentMerger::disconnectNodes();
}

void TavSelectable::cleanup()
{
    if (m_viewNode) {
        m_viewNode->cleanup();
        m_viewNode.reset();
    }
    removeStoredSelection();
    if (m_storage) {
        m_storage->cleanup();
        m_storage.reset();
    }
    // selectionRenderer would create a new renderer if it were called after this.
    m_selectionRendererLazy.reset();
    TavLoadContentMerger::cleanup();
}
