#pragma once
// The "History" panel: no more than its layout, a themed panel background for now.

#include "ui/dock/TLPanelController.h"

#include <memory>

class TLHistoryPanelController : public TLPanelController {
public:
    static std::shared_ptr<TLHistoryPanelController> create();
    QString name() const override { return QStringLiteral("History"); }

private:
    TLHistoryPanelController() : TLPanelController(QStringLiteral("TLHistoryPanel")) {}
};
