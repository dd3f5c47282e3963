#pragma once
// The colour swatches panel, titled "Colors" on its tab. For now the panel's view is empty.

#include "ui/dock/TLPanelController.h"

#include <memory>

class TLSwatchesPanelController : public TLPanelController {
public:
    static std::shared_ptr<TLSwatchesPanelController> create();
    QString name() const override { return QStringLiteral("Colors"); }

private:
    TLSwatchesPanelController() : TLPanelController(QStringLiteral("TLSwatchesPanel")) {}
};
