#pragma once
// The levels window: one page of levels per channel, the one "channel" chooses: master, red,
// green, blue and alpha. Main thread only.

#include "ui/dialogs/TLAdjustmentController.h"

class TLLevelsAdjustmentController : public TLAdjustmentController {
public:
    static inline const QString kControllerName = QStringLiteral("TLLevelsAdjustmentController");

    TLLevelsAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent);

protected:
    void windowDidLoad() override;
};
