/*
 * Builds the options bars of the retouching tools from one template: the size controls, the keys
 * passed for the tool, then a stretch. The builder hands the size controls to the bar, and
 * configure() later binds them to the active brush tip.
 */
#include "ui/dock/TLRetouchToolControllers.h"

#include "ui/dock/TLOptionsBarLayout.h"

namespace {

// The size controls, then the tool's own options.
template<class Bar>
bool registerRetouchBar(const char* className, const char* layoutName, std::vector<TLBarOption> toolKeys)
{
    // The builder holds its own copy of the keys, so it can run after this function has returned.
    return TLOptionsBarLayout::registerBar<Bar>(className, layoutName, [toolKeys](Bar& bar) {
        TLOptionsBarLayout layout;
        const auto size = layout.addField(QString(), QStringLiteral("Size"));
        bar.setSizeControls({size.caption, size.field, size.stepper});
        layout.addToolOptions(bar, toolKeys);
        layout.addStretch();
        return layout.view();
    });
}

const bool kRetouchBarsRegistered = registerRetouchBar<TLBlurToolController>("TLBlurToolController", "TLBlurTool", {"strength"}) &&
                         registerRetouchBar<TLDodgeBurnToolController>("TLDodgeBurnToolController", "TLDodgeBurnTool",
                                                                       {"strength", "mode", "protectColors"}) &&
                         registerRetouchBar<TLSpongeToolController>("TLSpongeToolController", "TLSpongeTool", {"strength", "mode"}) &&
                         registerRetouchBar<TLCloneToolController>("TLCloneToolController", "TLCloneTool", {"sample", "aligned"});

}  // namespace

void TLRetouchToolController::configure()
{
    // The base's binding comes first. Without a loaded view there are no size controls from the
    // layout to bind.
    TLToolOptions2Controller::configure();
    if (isViewLoaded()) m_sizeControls.bindToActiveBrushTip();
}
