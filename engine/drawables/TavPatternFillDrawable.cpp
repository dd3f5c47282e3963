#include "engine/drawables/TavPatternFillDrawable.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPatternOperation.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavPatternPresetItem.h"

namespace {
const bool tavPatternFillDrawableRegistered =
    TavDrawable3::registerClass(QStringLiteral("TavPatternFillDrawable"), &TavPatternFillDrawable::newPatternFillDrawable);

constexpr int kPatternFillLinearFiltering = 9729;
}  // namespace

std::shared_ptr<TavDrawable3> TavPatternFillDrawable::newPatternFillDrawable()
{
    return std::shared_ptr<TavPatternFillDrawable>(new TavPatternFillDrawable());
}

void TavPatternFillDrawable::initWithImageMergerFormat(const ImagePtr& image, const std::shared_ptr<TavLoadContentMerger>& merger, int format)
{
    m_patternNode = TavNode3::createNode();
    m_patternNode->setName(QStringLiteral("Pattern"));
    m_patternNode->setOperation(TavOperation2::createOperation<TavPatternOperation>());
    m_fillPattern = TavPatternPresetItem::defaultPattern();
    m_fillScale = 1;
    setFillOpacity(1);
    setFillBlendMode(1);
    TavFillDrawable::initWithImageMergerFormat(image, merger, format);
}

void TavPatternFillDrawable::setFillPattern(const std::shared_ptr<TavPatternPresetItem>& pattern)
{
    if (!pattern || (m_fillPattern && m_fillPattern->isEqual(*pattern))) return;
    m_fillPattern = std::static_pointer_cast<TavPatternPresetItem>(pattern->copy());
}

void TavPatternFillDrawable::updateContent()
{
    if (!m_fillPattern || !m_patternNode) return;
    const auto storage = m_fillPattern->storageForScaleMonoInvertPremultiply(m_fillScale, false, false, true);
    const auto& pattern = m_patternNode->operation();
    if (!storage || !pattern) return;
    pattern->setParameterForName(m_fillScale / storage->mipmapScale(), QStringLiteral("scale"));
    pattern->setAuxStorage(storage);
    pattern->setAuxFiltering(kPatternFillLinearFiltering);
    pattern->setParameterForName(storage->width(), QStringLiteral("patternWidth"));
    pattern->setParameterForName(storage->height(), QStringLiteral("patternHeight"));
    m_patternNode->dirtyAll();
}

void TavPatternFillDrawable::cleanup()
{
    if (m_cleanedUp) return;
    m_cleanedUp = true;
    if (m_patternNode) m_patternNode->cleanup();
    m_patternNode.reset();
    if (m_fillPattern) m_fillPattern->cleanupScaledStorage();
    m_fillPattern.reset();
    TavFillDrawable::cleanup();
}

TavRect TavPatternFillDrawable::rectInDocumentSpace() const
{
    const auto layer = merger();
    return layer ? layer->rectInDocumentSpace() : TavFillDrawable::rectInDocumentSpace();
}

TavPoint TavPatternFillDrawable::offsetToDocumentTopLeftCornerInDocumentSpace() const
{
    const auto layer = merger();
    return layer ? layer->offsetToDocumentTopLeftCornerInDocumentSpace() : TavFillDrawable::offsetToDocumentTopLeftCornerInDocumentSpace();
}

TavRect TavPatternFillDrawable::contentBoundsInDocumentSpace() const
{
    const auto layer = merger();
    return layer ? layer->contentBoundsInDocumentSpace() : TavFillDrawable::contentBoundsInDocumentSpace();
}
