#pragma once
// The move tool's options bar. Besides the tool's options it pops up the layer picker when the
// tool asks for it (a right click, a long press, or a click in one of its modes): the layers
// visible under the pointer, top first, the selected ones in bold, each indented by its depth in
// the layer tree. Choosing one makes it the active layer, its groups expanded, and flashes it.
// Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

#include <QMenu>

class TavMerger;

class TLMoveToolController : public TLToolOptions2Controller {
public:
    // Indentation per level of the layer tree, in points.
    static constexpr int kIndentationPerLevel = 10;

    // The object is the list of layers under the pointer; an empty list gives an empty menu.
    void showContextMenuWithEventObject(const std::shared_ptr<TavEvent>& event, const QVariant& object) override;
    // The layer picker for the layers, top first; each item's data is its layer.
    std::unique_ptr<QMenu> layerPickerMenu(const QList<std::shared_ptr<TavMerger>>& layers);
    // The item's layer becomes the active layer of the active image (its groups expanded) and
    // flashes.
    void pickLayer(QAction* item);

protected:
    TLMoveToolController() : TLToolOptions2Controller(QStringLiteral("TLMoveTool")) {}
    friend class TLToolOptions2Controller;
};
