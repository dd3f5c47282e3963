/*
 * Stands in for whichever filter the active image is running: its properties, name, controller and
 * colour are asked of that filter at each call, and neutral answers are given when none runs.
 * Opening the session makes this tool the host for the filter's handles and may widen the canvas's
 * zoom range; closing it takes both back and cancels a filter that is still running. The class of
 * the last filter is kept apart from the running one, so its name and availability can be asked
 * for when no filter is open.
 */
#include "engine/tools/TavFilterTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavElastifyTool.h"
#include "engine/tools/TavToolHandle.h"
#include "engine/tools/TavToolOutline.h"
#include "platform/TavLocalization.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavFilterTool, false)

std::shared_ptr<TavFilterable> TavFilterTool::activeFilter()
{
    // Null when there is no image, no filtering under way, or an active object that isn't a
    // TavFilterable. Callers must test the result, and shouldn't keep it beyond the session.
    const auto image = activeImage();
    return image && image->isFiltering() ? std::dynamic_pointer_cast<TavFilterable>(image->sessions().activeFilterable()) : nullptr;
}

const std::shared_ptr<TavProperties>& TavFilterTool::properties() const { return propertiesOf(activeFilter()); }

QString TavFilterTool::controllerName() const
{
    const auto filter = activeFilter();
    return filter ? filter->controllerName() : QString();
}

QString TavFilterTool::name() const
{
    const auto filter = activeFilter();
    // Strips the dots of a menu-style title: "Blur..." becomes "Blur".
    return filter ? filter->description().remove(QStringLiteral("...")) : QStringLiteral("???");
}

bool TavFilterTool::needsColor() const
{
    const auto filter = activeFilter();
    return filter && filter->needsColor();
}

std::shared_ptr<TavPresetItem> TavFilterTool::colorItem() const
{
    const auto filter = activeFilter();
    // A filter that needs no colour gives null here even if it holds one, in line with
    // setColorItem, which ignores colours for such a filter.
    return filter && filter->needsColor() ? std::dynamic_pointer_cast<TavPresetItem>(filter->color()) : nullptr;
}

void TavFilterTool::setColorItem(const std::shared_ptr<TavPresetItem>& color)
{
    const auto filter = activeFilter();
    if (filter && filter->needsColor()) filter->setColor(color);
}

// The filter's state changes first, then the redraw starts from its first node, so that the
// picture shows the new state. showPreview mirrors this.
void TavFilterTool::hidePreview()
{
    if (const auto filter = activeFilter()) {
        filter->hideFilterPreview();
        redrawPreview(filter->firstFilterNode(), *filter);
    }
}

void TavFilterTool::showPreview()
{
    if (const auto filter = activeFilter()) {
        filter->showFilterPreview();
        redrawPreview(filter->firstFilterNode(), *filter);
    }
}

bool TavFilterTool::supportsPreview() const
{
    const auto filter = activeFilter();
    return filter && filter->hasEditingPreview();
}

void TavFilterTool::openSession(TavImage3& image)
{
    // The host is set before the filter is looked up, so handles have one even if the checks below
    // fail. It needs the tool to be owned by a shared_ptr already.
    TavHandleHost::setFilterSessionHost(std::dynamic_pointer_cast<TavFilterTool>(shared_from_this()));
    const auto filter = activeFilter();
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    // Small zoom is granted only to a running filter that asks for it.
    if (image.isFiltering() && filter && filter->allowSmallZoom() && canvas) canvas->allowSmallZoom(true);
}

void TavFilterTool::closeSession(TavImage3& image)
{
    TavHandleHost::setFilterSessionHost({});
    // Withdrawn without asking whether openSession granted it, because the filter that could tell
    // may already be gone.
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->allowSmallZoom(false);
    // A filter that has ended by itself, for instance after being applied, is no longer filtering
    // and so isn't cancelled.
    if (image.isFiltering()) image.sessions().cancelFilter();
}

std::shared_ptr<TavHandle> TavFilterTool::addHandle(TavHandleShape shape, const std::weak_ptr<TavHandleDelegate>& delegate)
{
    // The handle is tied to this tool, whereas the outlines below are created without reference to
    // it.
    return TavToolHandle::addToTool(*this, shape, delegate);
}

std::shared_ptr<TavLineOutline> TavFilterTool::addLineOutline() { return TavToolLineOutline::create(); }

std::shared_ptr<TavEllipseOutline> TavFilterTool::addEllipseOutline() { return TavToolEllipseOutline::create(); }

QString TavFilterTool::lastFilterName() const
{
    // With no last filter the generic menu text is returned. Elastify is a tool, so its name is
    // settled before the search of the filter list, which matches the stored class against
    // "uniqId".
    if (m_lastFilterClass.isEmpty()) return TavLocalization::tr("Menu", "ApplyLastFilter");
    if (m_lastFilterClass == TavElastifyTool::kClassName) return QStringLiteral("Elastify");
    for (const QVariantMap& row : TavFilterable::getAllDicts())
        if (row.value(QStringLiteral("uniqId")).toString() == m_lastFilterClass) return row.value(QStringLiteral("title")).toString();
    return QStringLiteral("Uknown Filter");
}

bool TavFilterTool::canApplyLastFilter() const
{
    const auto image = activeImage();
    if (m_lastFilterClass.isEmpty() || !image) return false;
    // Ordinary filters depend on the image's sessions alone. Elastify needs more: the image must
    // allow it, the shared tools must exist, and the tool must still have vectors to restore.
    if (m_lastFilterClass != TavElastifyTool::kClassName) return image->sessions().canStartFilter(m_lastFilterClass);
    const auto& tools = TavImageSessionTools::shared();
    const auto elastify = tools ? tools->elastifyTool() : nullptr;
    return image->sessions().editCanElastify() && elastify && elastify->canRestoreVectors();
}

void TavFilterTool::rememberFilterSettings()
{
    const auto filter = activeFilter();
    // Does nothing when no filter runs or when the filter has no properties; resetFilterSettings
    // has the same guard.
    if (const auto parameters = filter ? filter->properties() : nullptr) parameters->rememberAllValues();
}

void TavFilterTool::resetFilterSettings()
{
    const auto filter = activeFilter();
    if (const auto parameters = filter ? filter->properties() : nullptr) parameters->resetAllToDefaultWithQuiet(false);
}
