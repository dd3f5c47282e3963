/*
 * Adds a pattern and its scale to the fill tool and keeps a running fill in step with the scale. A
 * changed scale arrives in propertyChanged, which has the active drawable's parameters updated;
 * the scale and the pattern themselves are written in updateKindParametersOfDrawable.
 */
#include "engine/tools/TavPatternFillTool.h"

#include "engine/drawables/TavPatternFillDrawable.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavPatternPresetItem.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavPatternFillTool, false)

namespace {
const QString kPatternFillScale = QStringLiteral("scale");
}  // namespace

void TavPatternFillTool::buildProperties()
{
    TavFillTool::buildProperties();
    const auto scale = properties()->addRangedPropertyWithKey(kPatternFillScale, QStringLiteral("Scale"), 0.01f, 10, 1, 100);
    scale->setIncrementStep(0.05f);
    scale->setPercentage(true);
    scale->setSave(false);
}

std::shared_ptr<TavPresetItem> TavPatternFillTool::patternItem() const { return m_pattern; }

void TavPatternFillTool::setPatternItem(const std::shared_ptr<TavPresetItem>& item)
{
    // Stores the pattern without updating a drawable. An item that is null or of another class is
    // ignored, and the earlier pattern stays.
    if (auto pattern = std::dynamic_pointer_cast<TavPatternPresetItem>(item)) m_pattern = std::move(pattern);
}

void TavPatternFillTool::propertyChanged(const QString& key)
{
    TavFillTool::propertyChanged(key);
    // The base has already seen the key, whichever it is. The extra work below is for the scale
    // alone, and just while the tool is active.
    if (key != kPatternFillScale || !isActive()) return;
    // With no fill under way there is nothing to update: the new scale stays in the property set
    // until a drawable's parameters are next written.
    if (const auto drawable = activeFillDrawable()) updateParametersOfDrawable(drawable);
}

void TavPatternFillTool::updateKindParametersOfDrawable(TavFillDrawable& drawable)
{
    // Casting the pointer gives null for another kind of fill drawable, where a reference cast
    // would throw.
    auto* patternFill = dynamic_cast<TavPatternFillDrawable*>(&drawable);
    if (!patternFill) return;
    patternFill->setFillScale(properties()->floatForKey(kPatternFillScale));
    patternFill->setFillPattern(m_pattern);
}
