#pragma once
// The options bars of the rotate, zoom and hand, and eyedropper tools, which only load their
// layouts. The zoom and hand tools' bar never binds again after loading: it ignores every preset
// change (its bound controls still follow their properties). Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

class TLRotateToolController : public TLToolOptions2Controller {
protected:
    TLRotateToolController() : TLToolOptions2Controller(QStringLiteral("TLRotateTool")) {}
    friend class TLToolOptions2Controller;
};

class TLZoomToolController : public TLToolOptions2Controller {
public:
    void presetItemChanged(const TavNotification&) override {}

protected:
    TLZoomToolController() : TLToolOptions2Controller(QStringLiteral("TLZoomTool")) {}
    friend class TLToolOptions2Controller;
};

class TLEyedropperToolController : public TLToolOptions2Controller {
protected:
    TLEyedropperToolController() : TLToolOptions2Controller(QStringLiteral("TLEyedropperTool")) {}
    friend class TLToolOptions2Controller;
};
