#pragma once
// The selective HSL window: one page of hue, saturation and lightness per colour range, reds to
// blacks, the one "range" chooses; there is no master page.
// Main thread only.

#include "ui/dialogs/TLAdjustmentController.h"

class TLSelectiveHSLAdjustmentController : public TLAdjustmentController {
public:
    static inline const QString kControllerName = QStringLiteral("TLSelectiveHSLAdjustmentController");

    TLSelectiveHSLAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent);

protected:
    void windowDidLoad() override;
};
