#include "ui/dock/TLElastifyToolController.h"

#include "ui/dock/TLOptionsBarLayout.h"

namespace {

const bool kElastifyBarRegistered =
    TLOptionsBarLayout::registerBar<TLElastifyToolController>("TLElastifyToolController", "TLElastifyTool", [](TLElastifyToolController& bar) {
        TLOptionsBarLayout layout;
        layout.addToolOptions(bar, {"mode", "interpolation", "clampedEdges", "stylusPressure"});
        layout.addSpacing();
        layout.addActionButton(QStringLiteral("Reset"), QStringLiteral("reconstruct"));
        layout.addStretch();
        return layout.view();
    });

}  // namespace
