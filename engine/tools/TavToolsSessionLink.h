#pragma once
// The tools library as the document's editing sessions reach it: the preset manager's tools
// container and its filter, elastify and free transform tools. Installed when the tools floor is loaded.

#include "engine/image/TavImageSessionTools.h"

class TavToolsSessionLink : public TavImageSessionTools {
public:
    void setActiveToolWithClass(const QString& className) override;
    void setActiveToolToPrevious() override;
    QString activeToolClassName() const override;
    std::shared_ptr<TavImageFilterTool> filterTool() const override;
    std::shared_ptr<TavImageElastifyTool> elastifyTool() const override;
    std::shared_ptr<TavImageFreeTransformTool> freeTransformTool() const override;
};
