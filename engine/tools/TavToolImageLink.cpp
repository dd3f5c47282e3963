/*
 * Answers questions about the active tool by locking a weak reference on each call and forwarding
 * to the tool. Without a tool the answer is a neutral one: false, null, an empty string, 0 or
 * kNoDrawable. The brush, the smoothing rope, the fake dot and the stroke refresh also need a
 * freehand tool, and another kind of tool gets the same answer as none. Installation stores the
 * link in one place, where the drawable and brush views look it up.
 */
#include "engine/tools/TavToolImageLink.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/tools/TavFreehandTool.h"
#include "engine/tools/TavMoveTool.h"

#include <algorithm>

namespace {
constexpr int kNoDrawable = 1;
// The fill tool and the selection tools (rectangle, ellipse, lasso, polygon, magic wand).
constexpr qint64 kFillOrSelectionToolTypes[] = {22, 6, 17, 19, 20, 25};
}  // namespace

void TavToolImageLink::install(const std::shared_ptr<TavToolImageLink>& link)
{
    TavImageActiveTool::setActiveTool(link);
    // These two providers capture nothing and ask for the installed link at each call, so a later
    // setActiveTool() changes what all three views see without registering again.
    TavDrawableTool::setActiveToolView([]() -> std::shared_ptr<TavDrawableTool> { return installedLink(); });
    TavActiveBrushTool::setProvider([]() -> std::shared_ptr<TavActiveBrushTool> { return installedLink(); });
}

std::shared_ptr<TavToolImageLink> TavToolImageLink::installedLink()
{
    // Null comes back both when no tool is active and when the active one is of another class.
    return std::dynamic_pointer_cast<TavToolImageLink>(TavImageActiveTool::activeTool());
}

std::shared_ptr<TavFreehandTool> TavToolImageLink::freehandTool() const
{
    // Casting an expired tool's null pointer gives null too, so callers need one check for both
    // "no tool" and "not freehand".
    return std::dynamic_pointer_cast<TavFreehandTool>(m_tool.lock());
}

int TavToolImageLink::drawableMode() const
{
    const auto tool = m_tool.lock();
    return tool ? tool->drawableMode() : kNoDrawable;
}

QString TavToolImageLink::drawableClass() const
{
    const auto tool = m_tool.lock();
    return tool ? tool->drawableClass() : QString();
}

void TavToolImageLink::prepare()
{
    if (const auto tool = m_tool.lock()) tool->prepare();
}

bool TavToolImageLink::isMoveTool() const { return std::dynamic_pointer_cast<TavMoveTool>(m_tool.lock()) != nullptr; }

void TavToolImageLink::applyMovingLayerPartIfNecessary()
{
    if (const auto moveTool = std::dynamic_pointer_cast<TavMoveTool>(m_tool.lock())) moveTool->applyMovingLayerPartIfNecessary();
}

void TavToolImageLink::refreshStrokeDrawableBeforeProcessing(TavDrawable3& drawable)
{
    const auto tool = freehandTool();
    if (!tool) return;
    tool->updateStrokeBlendingMode();
    // This goes straight to the tool, after its blending mode is updated. The drawable must be
    // owned by a shared_ptr for shared_from_this() to work.
    tool->updateParametersOfDrawable(drawable.shared_from_this());
}

bool TavToolImageLink::isFillOrSelectionTool() const
{
    const auto tool = m_tool.lock();
    // Type 19 is in the list and answers true; type 28 runs the search to its end and answers
    // false.
    return tool && std::ranges::find(kFillOrSelectionToolTypes, tool->type()) != std::end(kFillOrSelectionToolTypes);
}

bool TavToolImageLink::forceShowingDynamicGuidelines() const
{
    const auto tool = m_tool.lock();
    return tool && tool->forceShowingDynamicGuidelines();
}

bool TavToolImageLink::snapToDynamicGuides() const
{
    const auto tool = m_tool.lock();
    return tool && tool->snapToDynamicGuides();
}

int TavToolImageLink::smoothingMode() const
{
    const auto tool = m_tool.lock();
    return tool ? tool->smoothingMode() : 0;
}

std::optional<TavImageActiveTool::SmoothingRope> TavToolImageLink::smoothingRopeLengthAndPoints() const
{
    const auto tool = freehandTool();
    return tool ? tool->smoothingRopeLengthAndPoints() : std::nullopt;
}

bool TavToolImageLink::brushWillBeSet() const
{
    const auto tool = m_tool.lock();
    return tool && tool->brushWillBeSet();
}

void TavToolImageLink::updateParametersOfDrawable(TavDrawable3& drawable)
{
    // Unlike the refresh before processing, this serves any kind of tool and leaves the blending
    // mode alone.
    if (const auto tool = m_tool.lock()) tool->updateParametersOfDrawable(drawable.shared_from_this());
}

std::shared_ptr<TavBrushPresetItem> TavToolImageLink::brush() const
{
    const auto tool = freehandTool();
    return tool ? tool->brush() : nullptr;
}

std::shared_ptr<TavProperties> TavToolImageLink::properties() const
{
    const auto tool = m_tool.lock();
    // Not limited to freehand tools, so properties can be present while brush() is null.
    return tool ? tool->properties() : nullptr;
}

void TavToolImageLink::updateSizePropertyMaximumValueWithQuiet(bool quiet)
{
    if (const auto tool = m_tool.lock()) tool->updateSizePropertyMaximumValueWithQuiet(quiet);
}

void TavToolImageLink::updateFlowPropertyMaximumValueWithQuiet(bool quiet)
{
    if (const auto tool = m_tool.lock()) tool->updateFlowPropertyMaximumValueWithQuiet(quiet);
}

void TavToolImageLink::drawFakeDot()
{
    if (const auto tool = freehandTool()) tool->drawFakeDot();
}
