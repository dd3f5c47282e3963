#pragma once
// The "Histogram" panel: no more than its layout, the choice of channel (a panel control of
// "RGB", "Red", "Green" and "Blue") above a dark plot area.

#include "ui/dock/TLPanelController.h"

#include <memory>

class TLHistogramPanelController : public TLPanelController {
public:
    static std::shared_ptr<TLHistogramPanelController> create();
    QString name() const override { return QStringLiteral("Histogram"); }

private:
    TLHistogramPanelController();
};
