#pragma once
// The liquify tool's options bar: the mode, the interpolation of the preview, clamped edges and
// stylus pressure, and a button that resets the field. [ and ] step the mode's brush size, Return
// applies and Escape cancels, as the status bar says. Main thread only.

#include "ui/dock/TLToolOptions2Controller.h"

class TLElastifyToolController : public TLToolOptions2Controller {
protected:
    TLElastifyToolController() : TLToolOptions2Controller(QStringLiteral("TLElastifyTool")) {}
    friend class TLToolOptions2Controller;
};
