/*
 * Builds the options bars of the selection tools from one template, in which the combine mode
 * comes before the tool's own keys. The polygonal lasso's bar also gets Cancel and Done buttons.
 * Their clicks go to the tool through TavManagedToolProtocol, and updateControls() enables them by
 * what that same tool reports it can do.
 */
#include "ui/dock/TLSelectToolControllers.h"

#include "engine/tools/TavManagedToolProtocol.h"
#include "engine/tools/TavTool.h"
#include "ui/controls/TLButton.h"
#include "ui/dock/TLOptionsBarLayout.h"

namespace {

// The combine mode of every selection tool, then the tool's own options.
template<class Bar>
bool registerSelectBar(const char* className, const char* layoutName, std::vector<TLBarOption> keys)
{
    // The list is this function's own copy. An empty one, as for TLSelectTool, becomes the combine
    // mode alone.
    keys.insert(keys.begin(), "combineMode");
    return TLOptionsBarLayout::registerBar<Bar>(className, layoutName, [keys](Bar& bar) {
        TLOptionsBarLayout layout;
        layout.addToolOptions(bar, keys);
        // The test must be made at compile time: the other bars have no cancelClicked(),
        // doneClicked() or setButtons(), so an ordinary if would not compile for them.
        if constexpr (std::is_same_v<Bar, TLSelectPolyLassoToolController>) {
            layout.addSpacing();
            TLButton* cancel = layout.addButton(QStringLiteral("Cancel"), TLOptionsBarLayout::callOnBar(bar, &Bar::cancelClicked));
            TLButton* done = layout.addButton(QStringLiteral("Done"), TLOptionsBarLayout::callOnBar(bar, &Bar::doneClicked));
            bar.setButtons(cancel, done);
        }
        layout.addStretch();
        return layout.view();
    });
}

// The registrations run in this order, and the chain stops at the first that returns false.
const bool kSelectBarsRegistered =
    registerSelectBar<TLSelectToolController>("TLSelectToolController", "TLSelectTool", {}) &&
    registerSelectBar<TLSelectShapeToolController>("TLSelectShapeToolController", "TLSelectShapeTool",
                                                   {"fromCenter", "aspectRatio", "aspectX", "aspectY", "cornerRadius", "blurRadius"}) &&
    registerSelectBar<TLSelectEllipseToolController>("TLSelectEllipseToolController", "TLSelectEllipseTool",
                                                     {"fromCenter", "aspectRatio", "aspectX", "aspectY", "blurRadius", "hardEdges"}) &&
    registerSelectBar<TLSelectLassoToolController>("TLSelectLassoToolController", "TLSelectLassoTool",
                                                   {"blurRadius", "hardEdges", "smoothing", "autoclose"}) &&
    registerSelectBar<TLSelectPolyLassoToolController>("TLSelectPolyLassoToolController", "TLSelectPolyLassoTool", {"blurRadius", "hardEdges"}) &&
    registerSelectBar<TLSelectMagicWandToolController>("TLSelectMagicWandToolController", "TLSelectMagicWandTool",
                                                       {"tolerance", "sample", "bucketFillMode", "edge"});

}  // namespace

void TLSelectPolyLassoToolController::setButtons(TLButton* cancel, TLButton* done)
{
    m_cancelButton = cancel;
    m_doneButton = done;
}

void TLSelectPolyLassoToolController::updateControls()
{
    TLToolOptions2Controller::updateControls();
    // The cast gives null when there is no tool or it does not implement the protocol; both
    // buttons are then disabled.
    const auto managed = std::dynamic_pointer_cast<TavManagedToolProtocol>(tool());
    if (m_cancelButton) m_cancelButton->setEnabled(managed && managed->canCancel());
    if (m_doneButton) m_doneButton->setEnabled(managed && managed->canDone());
}

void TLSelectPolyLassoToolController::cancelClicked()
{
    // The tool is looked up at the click, not remembered from the last update, so the call reaches
    // the bar's present tool or does nothing.
    if (const auto managed = std::dynamic_pointer_cast<TavManagedToolProtocol>(tool())) managed->cancel();
}

void TLSelectPolyLassoToolController::doneClicked()
{
    if (const auto managed = std::dynamic_pointer_cast<TavManagedToolProtocol>(tool())) managed->done();
}
