/*
 * Adds a masking node between the bucket's coverage and the merge, so that a pattern is merged in
 * place of a colour. Init creates the nodes, connectNodes wires them and processedMipmapNode hands
 * the masked result on. Once cleanup has dropped the node, that method falls back to the bucket's
 * own.
 */
#include "engine/drawables/TavPatternBucketDrawable.h"

#include "engine/gpu/TavMaskSwappedOperation.h"
#include "engine/gpu/TavNode3.h"

namespace {
const bool tavPatternBucketDrawableRegistered =
    TavDrawable3::registerClass(QStringLiteral("TavPatternBucketDrawable"), &TavPatternBucketDrawable::newPatternBucketDrawable);

std::shared_ptr<TavNode3> nodeRunning(const QString& name, const std::shared_ptr<TavOperation2>& operation)
{
    auto node = TavNode3::createNode();
    node->setName(name);
    node->setOperation(operation);
    return node;
}
}  // namespace

std::shared_ptr<TavDrawable3> TavPatternBucketDrawable::newPatternBucketDrawable()
{
    return std::shared_ptr<TavPatternBucketDrawable>(new TavPatternBucketDrawable());
}

void TavPatternBucketDrawable::initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger,
                                                         int format)
{
    // The pattern and masking nodes are made before the base class initialises, because the
    // overrides it may reach use both.
    initPattern();
    m_patternMaskedNode = nodeRunning(QStringLiteral("Pattern Masked"), TavOperation2::createOperation<TavMaskSwappedOperation>());
    setFillOpacity(1);
    setFillBlendMode(1);
    TavBucketDrawable::initWithImageMergerFormat(image, merger, format);
}

void TavPatternBucketDrawable::updateOperationsParameters()
{
    TavBucketDrawable::updateOperationsParameters();
    updatePattern();
}

void TavPatternBucketDrawable::connectNodes()
{
    // Connecting twice would add the same inputs again. The base class connects last, when the
    // masked node already has its inputs.
    if (nodesConnected()) return;
    // Input 1 the coverage (the mask), input 2 the pattern (the content it cuts).
    firstMipmapNode()->connectToParentNode(m_patternMaskedNode);
    patternNode()->connectToParentNode(m_patternMaskedNode);
    TavBucketDrawable::connectNodes();
}

void TavPatternBucketDrawable::disconnectNodes()
{
    if (m_patternMaskedNode) m_patternMaskedNode->disconnect();
    if (patternNode()) patternNode()->disconnect();
    TavBucketDrawable::disconnectNodes();
}

void TavPatternBucketDrawable::cleanup()
{
    // The flag keeps a repeated call from releasing the pattern and the base class twice.
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    if (m_patternMaskedNode) m_patternMaskedNode->cleanup();
    m_patternMaskedNode.reset();
    cleanupPattern();
    TavBucketDrawable::cleanup();
}
