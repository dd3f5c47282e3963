/*
 * Renders a gradient through a node of its own and merges it into the layer with the chosen blend
 * mode. The setters only store values; updateOperationsParameters() copies them to the gradient
 * operation and marks the node dirty. refresh() is the call that makes stored changes visible.
 * Initialization builds the node and cleanup() drops it, and outside that span the parameter
 * update stops after the merge settings.
 */
#include "engine/drawables/TavGradientDrawable.h"

#include "engine/gpu/TavBlendModeClasses.h"
#include "engine/gpu/TavGradientOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLayerImage.h"
#include "engine/storage/TavRandom.h"
#include "engine/values/TavGradientPresetItem.h"
#include "util/TavValueAdditions.h"

#include <random>

namespace {
const bool tavGradientDrawableRegistered =
    TavDrawable3::registerClass(QStringLiteral("TavGradientDrawable"), &TavGradientDrawable::newGradientDrawable);

constexpr int kGradientLinearFiltering = 9729;

// One generator serves all gradient drawables. It is seeded once, on the first call.
TavRandom& gradientDitherRandom()
{
    static TavRandom generator(std::random_device{}());
    return generator;
}
}  // namespace

std::shared_ptr<TavDrawable3> TavGradientDrawable::newGradientDrawable()
{
    return std::shared_ptr<TavGradientDrawable>(new TavGradientDrawable());
}

void TavGradientDrawable::initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    // processedMipmapNode() answers this node only once it exists, so it is made before the base
    // initialization; a call from in there would otherwise get the base's node.
    m_gradientNode = TavNode3::createNode();
    m_gradientNode->setName(QStringLiteral("Gradient"));
    m_gradientNode->setOperation(TavOperation2::createOperation<TavGradientOperation>());
    m_gradientItem = TavGradientPresetItem::defaultGradient();
    m_opacity = 1;
    m_blendMode = 1;
    // Drawn once per drawable and only sent again later, so a redraw keeps the same dither seed
    // while the user drags the points or changes options.
    m_ditherSeed = TavGradientOperation::ditherSeedForRandom(gradientDitherRandom().nextInt());
    TavDrawable3::initWithImageMergerFormat(image, merger, format);
    // Has to follow the base initialization, which is handed the image: the parameters include the
    // image's size.
    updateOperationsParameters();
}

void TavGradientDrawable::setGradientItem(const std::shared_ptr<TavGradientPresetItem>& item)
{
    if (!item || (m_gradientItem && m_gradientItem->isEqual(*item))) return;
    m_gradientItem = std::static_pointer_cast<TavGradientPresetItem>(item->copy());
}

TavMerger::OperationFactory TavGradientDrawable::mergeNodeOperation()
{
    return TavBlendOperationClassForMode(uint64_t(m_blendMode));
}

void TavGradientDrawable::updateOperationsParameters()
{
    TavDrawable3::updateOperationsParameters();
    updateLockAlpha();
    if (const auto merge = mergeNode() ? mergeNode()->operation() : nullptr; merge && m_lockTransparency)
        merge->setParameterForName(true, QStringLiteral("lockAlpha"));
    const auto& gradient = m_gradientNode ? m_gradientNode->operation() : nullptr;
    if (!gradient) return;
    const TavPoint origin(0, 0);
    // Hiding the gradient sends the zero point but leaves m_point1 and m_point2 alone, so showing
    // it again brings back the same line.
    gradient->setParameterForName(tavbezier::valueWithCGPoint(m_showGradient ? m_point1 : origin), QStringLiteral("point1"));
    gradient->setParameterForName(tavbezier::valueWithCGPoint(m_showGradient ? m_point2 : origin), QStringLiteral("point2"));
    if (m_gradientItem) gradient->setAuxStorage(m_gradientItem->storage());
    gradient->setAuxFiltering(kGradientLinearFiltering);
    gradient->setParameterForName(m_shape, QStringLiteral("shape"));
    gradient->setParameterForName(m_repeat, QStringLiteral("repeat"));
    gradient->setParameterForName(m_invert, QStringLiteral("invert"));
    gradient->setParameterForName(m_dither, QStringLiteral("dither"));
    gradient->setParameterForName(m_ditherSeed, QStringLiteral("ditherSeed"));
    // This is the size of the whole image, not of the layer; without an image it is 0 by 0.
    const TavSize size = image() ? image()->size() : TavSize(0, 0);
    gradient->setParameterForName(size.width, QStringLiteral("imageWidth"));
    gradient->setParameterForName(size.height, QStringLiteral("imageHeight"));
    // Marked dirty even when no value changed, so each parameter update costs a full render of the
    // gradient.
    m_gradientNode->dirtyAll();
}

void TavGradientDrawable::refresh()
{
    invalidateParameters();
    if (const auto layer = merger()) layer->invalidateParameters();
    if (m_gradientNode) m_gradientNode->dirtyAll();
    // The refresh is synchronous, so it comes last: run earlier, it could draw before the
    // parameters and the node were marked stale.
    TavCanvasRequests::fullRefreshSynchronously();
}

void TavGradientDrawable::cleanup()
{
    // A second call does nothing, the base cleanup included. The flag is not cleared again, so a
    // cleaned drawable cannot be reused.
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    if (m_gradientNode) m_gradientNode->cleanup();
    m_gradientNode.reset();
    m_gradientItem.reset();
    TavDrawable3::cleanup();
}

TavRect TavGradientDrawable::rectInDocumentSpace() const
{
    // Asked of the layer on each call and not stored, so the answer follows a layer that moves.
    // The two methods below work the same way.
    const auto layer = merger();
    return layer ? layer->rectInDocumentSpace() : TavDrawable3::rectInDocumentSpace();
}

TavPoint TavGradientDrawable::offsetToDocumentTopLeftCornerInDocumentSpace() const
{
    const auto layer = merger();
    return layer ? layer->offsetToDocumentTopLeftCornerInDocumentSpace() : TavDrawable3::offsetToDocumentTopLeftCornerInDocumentSpace();
}

TavRect TavGradientDrawable::contentBoundsInDocumentSpace() const
{
    const auto layer = merger();
    return layer ? layer->contentBoundsInDocumentSpace() : TavDrawable3::contentBoundsInDocumentSpace();
}
