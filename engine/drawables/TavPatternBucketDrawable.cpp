#include "engine/drawables/TavPatternBucketDrawable.h"

#include "engine/gpu/TavMaskSwappedOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPatternOperation.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavPatternPresetItem.h"

namespace {
const bool tavPatternBucketDrawableRegistered =
    TavDrawable3::registerClass(QStringLiteral("TavPatternBucketDrawable"), &TavPatternBucketDrawable::newPatternBucketDrawable);

constexpr int kPatternLinearFiltering = 9729;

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
    m_patternNode = nodeRunning(QStringLiteral("Pattern"), TavOperation2::createOperation<TavPatternOperation>());
    m_patternMaskedNode = nodeRunning(QStringLiteral("Pattern Masked"), TavOperation2::createOperation<TavMaskSwappedOperation>());
    m_fillPattern = TavPatternPresetItem::defaultPattern();
    m_fillScale = 1;
    setFillOpacity(1);
    setFillBlendMode(1);
    TavBucketDrawable::initWithImageMergerFormat(image, merger, format);
}

void TavPatternBucketDrawable::setFillPattern(const std::shared_ptr<TavPatternPresetItem>& pattern)
{
    if (!pattern || (m_fillPattern && m_fillPattern->isEqual(*pattern))) return;
    m_fillPattern = std::static_pointer_cast<TavPatternPresetItem>(pattern->copy());
}

void TavPatternBucketDrawable::updateOperationsParameters()
{
    TavBucketDrawable::updateOperationsParameters();
    if (!m_fillPattern || !m_patternNode) return;
    const auto storage = m_fillPattern->storageForScaleMonoInvertPremultiply(m_fillScale, false, false, true);
    const auto& pattern = m_patternNode->operation();
    if (!storage || !pattern) return;
    pattern->setParameterForName(m_fillScale / storage->mipmapScale(), QStringLiteral("scale"));
    pattern->setAuxStorage(storage);
    pattern->setAuxFiltering(kPatternLinearFiltering);
    pattern->setParameterForName(storage->width(), QStringLiteral("patternWidth"));
    pattern->setParameterForName(storage->height(), QStringLiteral("patternHeight"));
    m_patternNode->dirtyAll();
}

void TavPatternBucketDrawable::connectNodes()
{
    if (nodesConnected()) return;
    // Input 1 the coverage (the mask), input 2 the pattern (the content it cuts).
    firstMipmapNode()->connectToParentNode(m_patternMaskedNode);
    m_patternNode->connectToParentNode(m_patternMaskedNode);
    TavBucketDrawable::connectNodes();
}

void TavPatternBucketDrawable::disconnectNodes()
{
    if (m_patternMaskedNode) m_patternMaskedNode->disconnect();
    if (m_patternNode) m_patternNode->disconnect();
    TavBucketDrawable::disconnectNodes();
}

void TavPatternBucketDrawable::cleanup()
{
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    for (auto* node : {&m_patternNode, &m_patternMaskedNode}) {
        if (*node) (*node)->cleanup();
        node->reset();
    }
    if (m_fillPattern) m_fillPattern->cleanupScaledStorage();
    m_fillPattern.reset();
    TavBucketDrawable::cleanup();
}

TavRect TavPatternBucketDrawable::rectInDocumentSpace() const
{
    const auto layer = merger();
    return layer ? layer->rectInDocumentSpace() : TavBucketDrawable::rectInDocumentSpace();
}

TavPoint TavPatternBucketDrawable::offsetToDocumentTopLeftCornerInDocumentSpace() const
{
    const auto layer = merger();
    return layer ? layer->offsetToDocumentTopLeftCornerInDocumentSpace() : TavBucketDrawable::offsetToDocumentTopLeftCornerInDocumentSpace();
}

TavRect TavPatternBucketDrawable::contentBoundsInDocumentSpace() const
{
    const auto layer = merger();
    return layer ? layer->contentBoundsInDocumentSpace() : TavBucketDrawable::contentBoundsInDocumentSpace();
}
