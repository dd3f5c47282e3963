/*
 * Answers tool requests from the image sessions and the selection by passing them to the tools
 * library. One link object is made during static initialisation and registered in both slots. It
 * keeps no state: each call looks up the container and the tool again, and when either is missing,
 * commands do nothing and queries return an empty result or false.
 */
#include "engine/tools/TavToolsSessionLink.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavElastifyTool.h"
#include "engine/tools/TavFilterTool.h"
#include "engine/tools/TavFreeTransformTool.h"
#include "engine/tools/TavSelectShapeTool.h"

namespace {

std::shared_ptr<TavToolsPresetContainer> toolsContainer() { return TavPresetManager::sharedInstance().toolsContainer(); }

[[maybe_unused]] const bool sessionToolsInstalled = [] {
    const auto link = std::make_shared<TavToolsSessionLink>();
    TavImageSessionTools::setShared(link);
    // Held by the sessions' slot; the selection's slot keeps it weakly.
    TavImageSelectTools::install(link);
    return true;
}();

}  // namespace

void TavToolsSessionLink::setActiveToolWithClass(const QString& className)
{
    if (const auto container = toolsContainer()) container->setActiveToolWithClass(className);
}

void TavToolsSessionLink::setActiveToolToPrevious()
{
    if (const auto container = toolsContainer()) container->setActiveToolToPrevious();
}

QString TavToolsSessionLink::activeToolClassName() const
{
    const auto container = toolsContainer();
    const auto tool = container ? container->activeTool() : nullptr;
    return tool ? tool->className() : QString();
}

std::shared_ptr<TavImageFilterTool> TavToolsSessionLink::filterTool() const
{
    const auto container = toolsContainer();
    // The cast yields null if the tool found under this type is of another class, so callers have
    // one case to test.
    return container ? std::dynamic_pointer_cast<TavFilterTool>(container->toolByType(TavFilterTool::kType)) : nullptr;
}

std::shared_ptr<TavImageElastifyTool> TavToolsSessionLink::elastifyTool() const
{
    const auto container = toolsContainer();
    return container ? std::dynamic_pointer_cast<TavElastifyTool>(container->toolByType(TavElastifyTool::kType)) : nullptr;
}

// Sessions get the tool through its interface, while the selection commands below need the
// concrete class.
std::shared_ptr<TavImageFreeTransformTool> TavToolsSessionLink::freeTransformTool() const { return libraryFreeTransformTool(); }

std::shared_ptr<TavFreeTransformTool> TavToolsSessionLink::libraryFreeTransformTool() const
{
    const auto container = toolsContainer();
    return container ? std::dynamic_pointer_cast<TavFreeTransformTool>(container->toolByType(TavFreeTransformTool::kType)) : nullptr;
}

void TavToolsSessionLink::activateFreeTransformToolForSelection(bool allowPerspective)
{
    const auto tool = libraryFreeTransformTool();
    if (!tool) return;
    // The options are set before the tool is activated by its class name, so that activation finds
    // them in place.
    tool->setTransformSelectionOnly(true);
    // A layer's own matrix handed over for a transform that was then refused must not place
    // the selection's handles.
    tool->setActivateData({});
    // False leaves the tool's perspective setting as it was; it does not switch it off.
    if (allowPerspective) tool->setPerspectiveTransformAllowed(true);
    setActiveToolWithClass(tool->className());
}

bool TavToolsSessionLink::isFreeTransformToolActive() const { return activeToolClassName() == TavFreeTransformTool::kClassName; }

void TavToolsSessionLink::rotate(double radians)
{
    // The rotate and flip commands reach the library's free transform tool whether or not it is
    // active. A caller to whom that matters has to ask isFreeTransformToolActive first.
    if (const auto tool = libraryFreeTransformTool()) tool->rotate(radians);
}

void TavToolsSessionLink::flipHorizontal()
{
    if (const auto tool = libraryFreeTransformTool()) tool->flipHorizontal();
}

void TavToolsSessionLink::flipVertical()
{
    if (const auto tool = libraryFreeTransformTool()) tool->flipVertical();
}

std::shared_ptr<TavSelectShapeTool> TavToolsSessionLink::activeShapeSelectTool() const
{
    const auto container = toolsContainer();
    // Unlike the lookups by type, this one asks for the active tool, so editing handles can be
    // reached only while a shape-selection tool is active.
    return container ? std::dynamic_pointer_cast<TavSelectShapeTool>(container->activeTool()) : nullptr;
}

std::optional<QVariantMap> TavToolsSessionLink::oldEditingHelpersDictionary() const
{
    const auto tool = activeShapeSelectTool();
    // An empty optional can mean that no shape-selection tool is active or that the tool has no
    // dictionary to give; the caller cannot tell the two apart.
    return tool ? tool->oldEditingHelpersDictionary() : std::nullopt;
}

std::optional<QVariantMap> TavToolsSessionLink::editingHelpersDictionary() const
{
    const auto tool = activeShapeSelectTool();
    return tool ? tool->editingHelpersDictionary() : std::nullopt;
}

void TavToolsSessionLink::setEditingHelpersFromDictionary(const QVariantMap& dictionary)
{
    // Without an active shape-selection tool the dictionary is dropped, not kept for later.
    if (const auto tool = activeShapeSelectTool()) tool->setEditingHelpersWihDictionary(dictionary);
}

void TavToolsSessionLink::removeEditingHelpersIfExist()
{
    if (const auto tool = activeShapeSelectTool()) tool->removeEditingHelpersIfExist();
}
