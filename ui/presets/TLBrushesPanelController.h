#pragma once
// The brushes panel, titled "Brushes" on its tab. For now the panel's view is empty.

#include "ui/dock/TLPanelController.h"

#include <memory>

class TLBrushesPanelController : public TLPanelController {
public:
    static std::shared_ptr<TLBrushesPanelController> create();
    QString name() const override { return QStringLiteral("Brushes"); }

private:
    TLBrushesPanelController() : TLPanelController(QStringLiteral("TLBrushesPanel")) {}
};
