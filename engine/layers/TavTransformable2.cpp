/*
 * Builds the node graph that stands in for a layer while it is transformed, and renders that graph
 * into the layer at commit. Without a selection the chain is content, optional blur, transform,
 * merge. With one, the content feeds two branches, the rest and the transformed part, which the
 * merge node joins again. The subclass names the transform operation and decides through
 * clipToSelection whether the mask applies before or after it. Interpolation, content bounds and
 * image size reach the operation through updateOperationsParameters, so a render needs that to
 * have run first.
 */
#include "engine/layers/TavTransformable2.h"

#include "engine/gpu/TavBlendModeOperation.h"
#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavMaskMonoInvertedOperation.h"
#include "engine/gpu/TavMaskMonoOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavPassthroughOperation.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/gpu/TavSumMergeOperation.h"
#include "engine/kernels/TavBoxBlurFastOperation.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavException.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kTransformableRadius = QStringLiteral("radius");
constexpr int kTransformableInterpolationNearest = 1;
constexpr int64_t kTransformableEdgeModeTransparent = 1;

template<class T>
constexpr TavMerger::OperationFactory transformableOperationClass()
{
    // Hands back the address of the factory function, not an operation; whoever receives it makes
    // the instance.
    return &TavOperation2::createAsBase<T>;
}

std::shared_ptr<TavNode3> transformableNamedNode(const QString& name, const std::shared_ptr<TavOperation2>& operation)
{
    auto node = TavNode3::createNode();
    node->setName(name);
    node->setOperation(operation);
    return node;
}

void transformableConnectInto(const std::shared_ptr<TavNode3>& input, const std::shared_ptr<TavNode3>& consumer)
{
    // A missing node on either side is skipped, so connectNodes can run for a layer that yields no
    // content node.
    if (input && consumer) input->connectToParentNode(consumer);
}

[[noreturn]] void transformableThrowUnimplemented(const char* selector, const std::string& className)
{
    throw TavUnimplemented(std::string(selector) + " in " + className);
}

}  // namespace

// A virtual call in a destructor stops at this class, so a subclass's override of cleanup is not
// reached from here. After an explicit cleanup, m_cleanedUp turns this call into a no-op.
TavTransformable2::~TavTransformable2() { cleanup(); }

void TavTransformable2::initWithMerger(const Ptr& merger)
{
    m_merger = merger;
    m_transformNode = TavNode3::createNode();
    // Calls the virtual transformOperationClass, which reaches the subclass because
    // createWithImageMerger runs this after construction. From the constructor it would end in the
    // throwing version below.
    updateTransformNodeOperation();
    m_transformNode->setName(QStringLiteral("Transformable Trans Node"));
    const auto owner = image();
    const auto selection = owner ? owner->selectable() : nullptr;
    if (selection && selection->isAnythingSelected()) m_mergerContentBounds = selection->contentBoundsInDocumentSpace();
    else if (merger) m_mergerContentBounds = merger->contentBoundsInDocumentSpace();
}

void TavTransformable2::buildProperties()
{
    addParameter(kInterpolationKey, "Interpolation", 1, 5, 1, 1);
}

QString TavTransformable2::description() const
{
    const auto layer = merger();
    return (layer ? layer->name() : QString()) + QStringLiteral(" Transformable ") + QString::number(quintptr(this), 16);
}

QString TavTransformable2::transformOperationClass() const { transformableThrowUnimplemented("transformOperationClass:", className()); }

// Asked for when a selected part is transformed, so a subclass without an override throws at that
// point, whereas a missing transformOperationClass throws as soon as the preview is made.
bool TavTransformable2::clipToSelection() const { transformableThrowUnimplemented("clipToSelection:", className()); }

void TavTransformable2::updateTransformNodeOperation()
{
    // The outgoing operation gives up its full-size storages here, because the node lets go of it
    // on the next line.
    if (const auto& current = m_transformNode->operation()) current->cleanupFullSizeStorages();
    m_transformNode->setOperation(TavOperationRegistry::createRequiredOperationWithName(transformOperationClass()));
    // The fresh operation has not been given interpolation, bounds or image size yet, so the
    // parameters have to be pushed again.
    invalidateParameters();
}

std::shared_ptr<TavContentMerger> TavTransformable2::contentLayer() const { return std::dynamic_pointer_cast<TavContentMerger>(merger()); }

TavTransformable2::RenderedContent TavTransformable2::renderMergeIntoContent(TavContentMerger& layer, const TavRect& rect)
{
    const auto contentNode = layer.contentNode();
    const auto content = contentNode->mipmapBuffer();
    const auto& processor = TavProcessingManager::sharedInstance().graphProcessor();
    const auto result = layer.createContentMipmapBufferWithRectOffsetFormat(rect, TavPoint(), int(content->format()));
    // nodesConnected is read before connectNodes below; read afterwards, it could no longer tell
    // whether the wiring was made for this render.
    RenderedContent rendered{result->bufferInLevel(1), !nodesConnected()};
    // The render loop walks the tiles that exist, so a tile not created here would be left out of
    // the result.
    rendered.tiles->createMissingTiles();
    connectNodes();
    const auto merge = mergeNode();
    // Frees what the merge node rendered for the preview before the commit's buffer takes its
    // place.
    if (const auto& previous = merge->mipmapBuffer()) previous->cleanup();
    merge->setMipmapBuffer(result);
    merge->dirtyAll();
    invalidateParameters();
    updateParametersIfNecessary();
    // The merge node owns the result: rendering it at a tile's place writes that tile.
    for (const auto& tile : rendered.tiles->allStorages())
        processor->auxUnlockOperationStorage(processor->getCleanStorageWithNodeAtLocationInLevel(merge, tile->location(), 1));

    // The old content is the input of the render above, so it may be cleaned up only after the
    // last tile is done.
    content->cleanup();
    contentNode->setMipmapBuffer(result);
    // The layer's content node holds the result now. Left on the merge node as well, it would be
    // cleaned up as the previous buffer by the next call, taking the layer's pixels with it.
    merge->setMipmapBuffer(nullptr);
    layer.updateMipmapBufferRect();
    layer.dirtyAllMipmapNodesInRect(TavRect::infinite());
    contentNode->dirtyAll();
    return rendered;
}

bool TavTransformable2::imageHasSelection() const
{
    const auto owner = image();
    const auto selection = owner ? owner->selectable() : nullptr;
    return selection && selection->isAnythingSelected();
}

bool TavTransformable2::transformsSelectedPart() const
{
    const auto layer = merger();
    // The selection mask is itself a layer here; cutting it by its own selection is ruled out, so
    // it is transformed whole.
    return layer && !layer->isSelectableType() && imageHasSelection();
}

// ---- Nodes --------------------------------------------------------------------------------------

void TavTransformable2::createSelectionNodesIfNecessary()
{
    // Both nodes are made together and kept until cleanup, so a later setDontCutSelectedPart does
    // not change an existing rest node.
    if (m_layerSelectedNode) return;
    m_layerSelectedNode = transformableNamedNode(QStringLiteral("Transformable Selection Node"), TavOperation2::createOperation<TavMaskMonoOperation>());
    if (m_layerWithoutSelectionNode) return;
    // The passthrough leaves the selected pixels in the rest part; the inverted mask takes them
    // out.
    const std::shared_ptr<TavOperation2> rest = m_dontCutSelectedPart ? TavOperation2::createAsBase<TavPassthroughOperation>()
                                                                      : TavOperation2::createAsBase<TavMaskMonoInvertedOperation>();
    m_layerWithoutSelectionNode = transformableNamedNode(QStringLiteral("Transformable Invert Selection Node"), rest);
}

void TavTransformable2::createBlurredNodeIfNecessary()
{
    if (m_layerBlurredNode) return;
    const auto blur = TavOperation2::createOperation<TavBoxBlurFastOperation>();
    blur->setParameterForName(qlonglong(kTransformableEdgeModeTransparent), QStringLiteral("edgeMode"));
    blur->setParameterForName(true, QStringLiteral("highestQuality"));
    // At radius 0 the node stands in the chain without softening the live preview; the commit
    // raises the radius through setTransformBlurRadiusForScalingByInterpolation.
    blur->setParameterForName(0.0, kTransformableRadius);
    m_layerBlurredNode = transformableNamedNode(QStringLiteral("Transformable Blurred Node"), blur);
    m_layerBlurredNode->setCalculateTrimmedRectFromChild(true);
}

void TavTransformable2::connectNodes()
{
    if (nodesConnected()) return;
    const auto layer = contentLayer();
    const auto content = layer ? layer->firstMipmapNode() : nullptr;
    // The layer's pixels, through the blur when there is one.
    const auto source = [&]() -> std::shared_ptr<TavNode3> {
        // The blur node comes into being on first use here, and the selection mask goes without
        // it. Until it exists, setting or resetting the blur radius does nothing.
        if (!blurredSource() || !layer || layer->isSelectableType()) return content;
        createBlurredNodeIfNecessary();
        transformableConnectInto(content, m_layerBlurredNode);
        return m_layerBlurredNode;
    };
    if (transformsSelectedPart()) {
        const auto selection = image()->selectable();
        createSelectionNodesIfNecessary();
        selection->connectNodes();
        // Clipped, the order is content, transform, mask, and the blur is not part of the chain.
        // Cut out, it is content, optional blur, mask, transform.
        if (clipToSelection()) {
            transformableConnectInto(content, m_transformNode);
            transformableConnectInto(m_transformNode, m_layerSelectedNode);
        } else {
            transformableConnectInto(m_layerSelectedNode, m_transformNode);
            transformableConnectInto(source(), m_layerSelectedNode);
        }
        const auto mask = selection->firstMipmapNode();
        // At both mask nodes the pixels are connected first and the mask second; keep that order
        // when changing the wiring.
        transformableConnectInto(mask, m_layerSelectedNode);
        transformableConnectInto(content, m_layerWithoutSelectionNode);
        transformableConnectInto(mask, m_layerWithoutSelectionNode);
    } else {
        transformableConnectInto(source(), m_transformNode);
    }
    // Comes last, when the branches that mergeInputNode1 and mergeInputNode2 return are already
    // wired.
    TavMerger::connectNodes();
}

void TavTransformable2::disconnectNodes()
{
    for (const auto* node : {&m_transformNode, &m_layerSelectedNode, &m_layerWithoutSelectionNode, &m_layerBlurredNode})
        if (*node) (*node)->disconnect();
    TavMerger::disconnectNodes();
}

std::shared_ptr<TavNode3> TavTransformable2::mergeInputNode1()
{
    // Without a selected part the transform is the sole input, mergeInputNode2 returns null and
    // the merge becomes a passthrough.
    if (!transformsSelectedPart()) return m_transformNode;
    createSelectionNodesIfNecessary();
    // The rest is input 1 and the transformed part input 2, which is what puts the transformed
    // part on top in the normal blend.
    return m_layerWithoutSelectionNode;
}

std::shared_ptr<TavNode3> TavTransformable2::mergeInputNode2()
{
    if (!transformsSelectedPart()) return nullptr;
    createSelectionNodesIfNecessary();
    return clipToSelection() ? m_layerSelectedNode : m_transformNode;
}

TavMerger::OperationFactory TavTransformable2::mergeNodeOperation()
{
    if (!mergeInputNode1() || !mergeInputNode2()) return transformableOperationClass<TavPassthroughOperation>();
    // Clipped, the two parts are disjoint and their alphas add; cut out, the transformed part
    // is drawn over the rest.
    return clipToSelection() ? transformableOperationClass<TavSumMergeOperation>() : transformableOperationClass<TavBlendNormalOperation>();
}

// ---- Parameters ---------------------------------------------------------------------------------

void TavTransformable2::updateOperationsParameters()
{
    TavMerger::updateOperationsParameters();
    const auto& operation = m_transformNode ? m_transformNode->operation() : nullptr;
    if (!operation) return;
    // The active tool's option wins over the stored property, which counts when the lookup gives
    // no value.
    const int interpolation = activeToolInterpolation().value_or(properties()->integerForKey(kInterpolationKey));
    operation->setParameterForName(qlonglong(interpolation), kInterpolationKey);
    operation->setParameterForName(QVariant::fromValue(m_mergerContentBounds), QStringLiteral("contentBounds"));
    const auto owner = image();
    const TavSize size = owner ? owner->size() : TavSize();
    operation->setParameterForName(size.width, QStringLiteral("imageWidth"));
    operation->setParameterForName(size.height, QStringLiteral("imageHeight"));
    m_transformNode->dirtyAll();
}

double TavTransformable2::transformBlurRadiusForScalingByInterpolationBounds(TavPoint scale, int interpolation, const TavRect& bounds)
{
    // The stronger reduction decides: a scale of (0.25, 0.8) gives s = 0.25 and a radius of (4 -
    // 2) / 1.8, about 1.11. At s = 0.5 the formula reaches 0, so the blur sets in without a jump.
    const double s = std::min(scale.x, scale.y);
    if (s >= 0.5 || interpolation == kTransformableInterpolationNearest) return 0;
    const double radius = (1 / s - 2) / 1.8;
    // A box wider than the content blurs it no further; an unbounded one would ask the graph
    // for an input region as wide as itself.
    const double limit = bounds.isNull() ? 0 : std::max(bounds.width(), bounds.height());
    // For bounds of 100 by 40 and s = 0.001 the formula gives about 554, cut to 100. A scale of 0
    // gives infinity and ends at the limit too, and null bounds give 0.
    return std::min(radius, limit);
}

void TavTransformable2::setTransformBlurRadiusForScalingByInterpolation(TavPoint scale, int interpolation)
{
    if (!m_layerBlurredNode) return;
    const double radius = transformBlurRadiusForScalingByInterpolationBounds(scale, interpolation, m_mergerContentBounds);
    m_layerBlurredNode->operation()->setParameterForName(radius, kTransformableRadius);
    // Setting the parameter is followed by dirtying the node, so that pixels rendered with the
    // former radius are not reused.
    m_layerBlurredNode->dirtyAll();
}

void TavTransformable2::resetTransformBlur()
{
    if (!m_layerBlurredNode) return;
    m_layerBlurredNode->operation()->setParameterForName(0.0, kTransformableRadius);
    m_layerBlurredNode->dirtyAll();
}

// ---- Commit and life cycle ----------------------------------------------------------------------

void TavTransformable2::applyTransforming()
{
    const auto layer = merger();
    if (!layer) return;
    // Must run before a subclass replaces the content, for instance through
    // renderMergeIntoContent, which cleans up the old buffer.
    layer->addFullUndo();
    if (layer->isSelectableType()) {
        // The layer goes first, since connectNodes of the preview takes its input from the layer's
        // first mipmap node.
        layer->connectNodes();
        connectNodes();
    }
}

void TavTransformable2::cleanup()
{
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    // Done while the node still holds its operation; the loop below cleans up and drops the nodes.
    if (m_transformNode && m_transformNode->operation()) m_transformNode->operation()->cleanupFullSizeStorages();
    for (auto* node : {&m_transformNode, &m_layerSelectedNode, &m_layerWithoutSelectionNode, &m_layerBlurredNode}) {
        if (*node) (*node)->cleanup();
        node->reset();
    }
    TavMerger::cleanup();
}
