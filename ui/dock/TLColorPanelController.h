#pragma once
// The "Color" panel: no more than its layout, a themed panel background for now.

#include "ui/dock/TLPanelController.h"

#include <memory>

class TLColorPanelController : public TLPanelController {
public:
    static std::shared_ptr<TLColorPanelController> create();
    QString name() const override { return QStringLiteral("Color"); }

private:
    TLColorPanelController() : TLPanelController(QStringLiteral("TLColorPanel")) {}
};
