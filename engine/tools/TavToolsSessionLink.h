#pragma once
// The tools library as the document's editing sessions and the selection's commands reach it:
// the preset manager's tools container, its filter, elastify and free transform tools, and the
// editing handles of the active shape-selection tool. Installed when the tools floor is loaded.

#include "engine/image/TavImageSelectTools.h"
#include "engine/image/TavImageSessionTools.h"

class TavFreeTransformTool;
class TavSelectShapeTool;

class TavToolsSessionLink : public TavImageSessionTools, public TavImageSelectTools {
public:
    // TavImageSelectTools: the library's free transform tool, set to transform the selection.
    void activateFreeTransformToolForSelection(bool allowPerspective) override;
    bool isFreeTransformToolActive() const override;
    void rotate(double radians) override;
    void flipHorizontal() override;
    void flipVertical() override;
    // TavImageSelectTools: the editing handles of the active tool when it is a shape-selection
    // tool; none otherwise.
    std::optional<QVariantMap> oldEditingHelpersDictionary() const override;
    std::optional<QVariantMap> editingHelpersDictionary() const override;
    void setEditingHelpersFromDictionary(const QVariantMap& dictionary) override;
    void removeEditingHelpersIfExist() override;

    void setActiveToolWithClass(const QString& className) override;
    void setActiveToolToPrevious() override;
    QString activeToolClassName() const override;
    std::shared_ptr<TavImageFilterTool> filterTool() const override;
    std::shared_ptr<TavImageElastifyTool> elastifyTool() const override;
    std::shared_ptr<TavImageFreeTransformTool> freeTransformTool() const override;

private:
    std::shared_ptr<TavFreeTransformTool> libraryFreeTransformTool() const;
    std::shared_ptr<TavSelectShapeTool> activeShapeSelectTool() const;
};
