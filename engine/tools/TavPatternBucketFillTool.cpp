/*
 * Holds a pattern and a scale for the bucket and hands both to its drawable. The scale lives in
 * the property set, the pattern in a member. Setting a pattern touches no drawable; it takes
 * effect when updateParametersOfDrawable next runs.
 */
#include "engine/tools/TavPatternBucketFillTool.h"

#include "engine/drawables/TavPatternBucketDrawable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavPatternPresetItem.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavPatternBucketFillTool, false)

namespace {
const QString kPatternScale = QStringLiteral("scale");
constexpr int kAntialiasEdge = 2;
}  // namespace

void TavPatternBucketFillTool::buildProperties()
{
    TavSomeFillTool::buildProperties();
    // The lower limit of 0.01 keeps the scale above zero.
    const auto scale = properties()->addRangedPropertyWithKey(kPatternScale, QStringLiteral("Scale"), 0.01f, 10, 1, 100);
    scale->setIncrementStep(0.05f);
    scale->setSave(false);
}

std::shared_ptr<TavPresetItem> TavPatternBucketFillTool::patternItem() const { return m_pattern; }

void TavPatternBucketFillTool::setPatternItem(const std::shared_ptr<TavPresetItem>& item)
{
    // Null or an item of another class fails the cast and leaves the present pattern in place, so
    // passing null does not clear it.
    if (auto pattern = std::dynamic_pointer_cast<TavPatternPresetItem>(item)) m_pattern = std::move(pattern);
}

void TavPatternBucketFillTool::updateParametersOfDrawable(const std::shared_ptr<TavMerger>& drawable)
{
    // The base goes first, so the edge set below has the last word over whatever the base sets.
    TavSomeFillTool::updateParametersOfDrawable(drawable);
    const auto bucket = std::dynamic_pointer_cast<TavPatternBucketDrawable>(drawable);
    // A drawable of another class keeps just what the base gave it.
    if (!bucket) return;
    bucket->setFillScale(properties()->floatForKey(kPatternScale));
    // The pattern is null until one has been set, and is passed on as it is.
    bucket->setFillPattern(m_pattern);
    bucket->setFillEdge(kAntialiasEdge);
}
