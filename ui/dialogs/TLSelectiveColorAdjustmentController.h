#pragma once
// The selective colour window: one page of ink amounts per colour range, master to blacks, the one
// "range" chooses.
// Main thread only.

#include "ui/dialogs/TLAdjustmentController.h"

class TLSelectiveColorAdjustmentController : public TLAdjustmentController {
public:
    static inline const QString kControllerName = QStringLiteral("TLSelectiveColorAdjustmentController");

    TLSelectiveColorAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent);

protected:
    void windowDidLoad() override;
};
