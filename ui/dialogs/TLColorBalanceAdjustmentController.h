#pragma once
// The colour balance window: one page of amounts per tone range, the one "range" chooses.
// Main thread only.

#include "ui/dialogs/TLAdjustmentController.h"

class TLColorBalanceAdjustmentController : public TLAdjustmentController {
public:
    static inline const QString kControllerName = QStringLiteral("TLColorBalanceAdjustmentController");

    TLColorBalanceAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent);

protected:
    void windowDidLoad() override;
};
