#pragma once
// The options bars of the retouching tools (blur and sharpen, dodge and burn, sponge, clone and
// heal): besides the base's binding, their brush-size caption, field and stepper show the size of
// the current brush tip, and the caption's drags show the size on the canvas. Main thread only.

#include "ui/dock/TLBrushSizeControls.h"
#include "ui/dock/TLToolOptions2Controller.h"

// What the four bars share; each names its own layout.
class TLRetouchToolController : public TLToolOptions2Controller {
public:
    // The base's binding, then the size controls on the tip's size.
    void configure() override;
    TLDragLabel* sizePreviewDragLabel() const override { return m_sizeControls.sizeDragLabel; }

    const TLBrushSizeControls& sizeControls() const { return m_sizeControls; }
    void setSizeControls(const TLBrushSizeControls& controls) { m_sizeControls = controls; }

protected:
    using TLToolOptions2Controller::TLToolOptions2Controller;

private:
    TLBrushSizeControls m_sizeControls;
};

class TLBlurToolController : public TLRetouchToolController {
protected:
    TLBlurToolController() : TLRetouchToolController(QStringLiteral("TLBlurTool")) {}
    friend class TLToolOptions2Controller;
};

class TLDodgeBurnToolController : public TLRetouchToolController {
protected:
    TLDodgeBurnToolController() : TLRetouchToolController(QStringLiteral("TLDodgeBurnTool")) {}
    friend class TLToolOptions2Controller;
};

class TLSpongeToolController : public TLRetouchToolController {
protected:
    TLSpongeToolController() : TLRetouchToolController(QStringLiteral("TLSpongeTool")) {}
    friend class TLToolOptions2Controller;
};

class TLCloneToolController : public TLRetouchToolController {
protected:
    TLCloneToolController() : TLRetouchToolController(QStringLiteral("TLCloneTool")) {}
    friend class TLToolOptions2Controller;
};
