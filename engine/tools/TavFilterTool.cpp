#include "engine/tools/TavFilterTool.h"

#include "engine/filters/TavFilterable.h"
#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavElastifyTool.h"
#include "platform/TavLocalization.h"

TAV_REGISTER_PRESET_ITEM_CLASS(TavFilterTool, false)

std::shared_ptr<TavFilterable> TavFilterTool::activeFilter()
{
    const auto image = activeImage();
    return image && image->isFiltering() ? std::dynamic_pointer_cast<TavFilterable>(image->activeFilterable()) : nullptr;
}

QString TavFilterTool::controllerName() const
{
    const auto filter = activeFilter();
    return filter ? filter->controllerName() : QString();
}

void TavFilterTool::hidePreview()
{
    if (const auto filter = activeFilter()) {
        filter->hideFilterPreview();
        redrawPreview(*filter);
    }
}

void TavFilterTool::showPreview()
{
    if (const auto filter = activeFilter()) {
        filter->showFilterPreview();
        redrawPreview(*filter);
    }
}

void TavFilterTool::redrawPreview(TavFilterable& filter)
{
    if (const auto first = filter.firstFilterNode()) first->dirtyAll();
    filter.invalidateParameters();
    TavCanvasRequests::refreshSynchronously();
}

void TavFilterTool::closeSession(TavImage3& image)
{
    if (image.isFiltering()) image.cancelFilter();
}

QString TavFilterTool::lastFilterName() const
{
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
    if (m_lastFilterClass != TavElastifyTool::kClassName) return image->canStartFilter(m_lastFilterClass);
    const auto& tools = TavImageSessionTools::shared();
    const auto elastify = tools ? tools->elastifyTool() : nullptr;
    return image->editCanElastify() && elastify && elastify->canRestoreVectors();
}

void TavFilterTool::rememberFilterSettings()
{
    const auto filter = activeFilter();
    if (const auto parameters = filter ? filter->properties() : nullptr) parameters->rememberAllValues();
}

void TavFilterTool::resetFilterSettings()
{
    const auto filter = activeFilter();
    if (const auto parameters = filter ? filter->properties() : nullptr) parameters->resetAllToDefaultWithQuiet(false);
}
