/*
 * Lays out the crop tool's options bar and forwards its button clicks to the crop tool. The
 * registered builder creates the controls and hands Cancel and Done to the bar; from then on
 * updateButtons() sets their state from the tool's crop rectangle.
 */
#include "ui/dock/TLCropToolController.h"

#include "engine/tools/TavCropTool.h"
#include "ui/controls/TLButton.h"
#include "ui/dock/TLOptionsBarLayout.h"
#include "ui/dock/TLPresetChange.h"

namespace {

const bool kCropBarRegistered = TLOptionsBarLayout::registerBar<TLCropToolController>("TLCropToolController", "TLCropTool", [](TLCropToolController& bar) {
    TLOptionsBarLayout layout;
    // The options are added in two groups so that Swap stands between the two sides of the ratio
    // it exchanges.
    layout.addToolOptions(bar, {"aspectRatio", "aspectX"});
    layout.addButton(QStringLiteral("Swap"), TLOptionsBarLayout::callOnBar(bar, &TLCropToolController::swapClicked));
    layout.addToolOptions(bar, {"aspectY", "deleteCropped"});
    layout.addSpacing();
    TLButton* cancel = layout.addButton(QStringLiteral("Cancel"), TLOptionsBarLayout::callOnBar(bar, &TLCropToolController::cancelClicked));
    TLButton* done = layout.addButton(QStringLiteral("Done"), TLOptionsBarLayout::callOnBar(bar, &TLCropToolController::doneClicked));
    // Until this call the bar's button pointers are null and updateButtons() has nothing to enable
    // or disable.
    bar.setButtons(cancel, done);
    layout.addStretch();
    return layout.view();
});

// Null when the bar has no tool or its tool is of another class, so each caller tests the result
// before using it.
std::shared_ptr<TavCropTool> cropTool(const TLToolOptions2Controller& bar) { return std::dynamic_pointer_cast<TavCropTool>(bar.tool()); }

}  // namespace

void TLCropToolController::setButtons(TLButton* cancel, TLButton* done)
{
    m_cancelButton = cancel;
    m_doneButton = done;
}

void TLCropToolController::presetItemChanged(const TavNotification& notification)
{
    TLToolOptions2Controller::presetItemChanged(notification);
    // Notifications about other preset items leave the buttons as they are.
    if (presetchange::isOfItem(notification, tool())) updateButtons();
}

void TLCropToolController::updateButtons()
{
    const auto crop = cropTool(*this);
    // Without a crop tool this is false, which disables both buttons.
    const bool exists = crop && crop->cropRectExists();
    if (m_doneButton) m_doneButton->setEnabled(exists);
    if (m_cancelButton) m_cancelButton->setEnabled(exists);
}

void TLCropToolController::swapClicked()
{
    if (const auto crop = cropTool(*this)) crop->swapAspectRatio();
}

void TLCropToolController::cancelClicked()
{
    if (const auto crop = cropTool(*this)) crop->cancel();
}

void TLCropToolController::doneClicked()
{
    if (const auto crop = cropTool(*this)) crop->done();
}
