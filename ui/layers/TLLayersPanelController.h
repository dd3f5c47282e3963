#pragma once
// The layers panel, titled "Layers" on its tab. For now the panel's view is empty.

#include "ui/dock/TLPanelController.h"

#include <memory>

class TLLayersPanelController : public TLPanelController {
public:
    static std::shared_ptr<TLLayersPanelController> create();
    QString name() const override { return QStringLiteral("Layers"); }

private:
    TLLayersPanelController() : TLPanelController(QStringLiteral("TLLayersPanel")) {}
};
