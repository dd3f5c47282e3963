/*
 * Keeps a pattern, its scale and the node that renders it in step. The setters only store values:
 * nothing reaches the node until updatePattern() runs, and that does nothing before initPattern()
 * or after cleanupPattern().
 */
#include "engine/drawables/TavDrawablePattern.h"

#include "engine/gpu/TavNode3.h"
#include "engine/gpu/TavPatternOperation.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavPatternPresetItem.h"

namespace {
constexpr int kPatternLinearFiltering = 9729;
}  // namespace

void TavDrawablePattern::initPattern()
{
    m_patternNode = TavNode3::createNode();
    m_patternNode->setName(QStringLiteral("Pattern"));
    m_patternNode->setOperation(TavOperation2::createOperation<TavPatternOperation>());
    m_fillPattern = TavPatternPresetItem::defaultPattern();
    m_fillScale = 1;
}

void TavDrawablePattern::setFillPattern(const std::shared_ptr<TavPatternPresetItem>& pattern)
{
    if (!pattern || (m_fillPattern && m_fillPattern->isEqual(*pattern))) return;
    m_fillPattern = std::static_pointer_cast<TavPatternPresetItem>(pattern->copy());
}

void TavDrawablePattern::updatePattern()
{
    if (!m_fillPattern || !m_patternNode) return;
    const auto storage = m_fillPattern->storageForScaleMonoInvertPremultiply(m_fillScale, false, false, true);
    const auto& pattern = m_patternNode->operation();
    if (!storage || !pattern) return;
    // The storage may already be a reduced copy, so only the rest of the scale goes to the
    // operation: a fill scale of 0.25 with a storage at 0.5 gives 0.5.
    pattern->setParameterForName(m_fillScale / storage->mipmapScale(), QStringLiteral("scale"));
    pattern->setAuxStorage(storage);
    pattern->setAuxFiltering(kPatternLinearFiltering);
    pattern->setParameterForName(storage->width(), QStringLiteral("patternWidth"));
    pattern->setParameterForName(storage->height(), QStringLiteral("patternHeight"));
    m_patternNode->dirtyAll();
}

void TavDrawablePattern::cleanupPattern()
{
    if (m_patternNode) m_patternNode->cleanup();
    m_patternNode.reset();
    // The scaled storage is dropped through the pattern, so this has to come before the reset.
    if (m_fillPattern) m_fillPattern->cleanupScaledStorage();
    m_fillPattern.reset();
}
