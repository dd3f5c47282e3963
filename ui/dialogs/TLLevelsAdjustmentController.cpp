/*
 * Puts a histogram at the top of the channel pages of a levels adjustment. windowDidLoad() lets
 * the base build the pages, resets the adjustment's histogram, and then makes a box for each page,
 * tied to two input levels by the property names in kChannels. The pages own the boxes; the
 * controller keeps plain pointers to them.
 */
#include "ui/dialogs/TLLevelsAdjustmentController.h"

#include "engine/adjustments/TavAdjustment2.h"
#include "ui/controls/TLHistogramBox.h"

namespace levelswindow {
namespace {
struct Channel {
    const char* page;
    const char* histogramBox;
    // The input levels the histogram marks.
    const char* blackLevel;
    const char* whiteLevel;
};
// In channel order, channel n at index n - 1: channel 2 is red and reads "minRLevel" and
// "maxRLevel".
constexpr Channel kChannels[TLLevelsAdjustmentController::kChannelCount]{
    {"masterView", "masterHistogramBox", "blackLevel", "whiteLevel"}, {"redView", "redHistogramBox", "minRLevel", "maxRLevel"},
    {"greenView", "greenHistogramBox", "minGLevel", "maxGLevel"},    {"blueView", "blueHistogramBox", "minBLevel", "maxBLevel"},
    {"alphaView", "alphaHistogramBox", "minALevel", "maxALevel"},
};

[[maybe_unused]] const bool tlLevelsAdjustmentControllerRegistered =
    TLFilterController::registerControllerName(TLLevelsAdjustmentController::kControllerName, TLFilterController::factoryOf<TLLevelsAdjustmentController>());
}  // namespace
}  // namespace levelswindow

TLLevelsAdjustmentController::TLLevelsAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent)
    : TLAdjustmentController(std::move(tool), parent)
{
}

void TLLevelsAdjustmentController::windowDidLoad()
{
    TLAdjustmentController::windowDidLoad();
    namePages(1, {"masterView", "redView", "greenView", "blueView", "alphaView"});
    const auto edited = adjustment();
    // Before the loop, so that the images are taken after the reset.
    if (edited) edited->resetHistogram();
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        QWidget* page = pageForValue(channel);
        // Without a page or an adjustment the slot stays null, and histogramBox() returns that
        // null.
        if (!page || !edited) continue;
        const levelswindow::Channel& names = levelswindow::kChannels[channel - 1];
        auto* box = new TLHistogramBox(QRect(0, 0, kWindowWidth - 20, int(TLHistogramBox::kBoxHeight)), page);
        box->setObjectName(QString::fromLatin1(names.histogramBox));
        box->setPropertyName(QString::fromLatin1(names.blackLevel));
        box->setProperty2Name(QString::fromLatin1(names.whiteLevel));
        box->setHistogramImage(edited->histogramImageWithType(channel, false));
        // Position 0 puts the box above the level rows already on the page.
        insertBoundView(box, 0);
        m_histogramBoxes.at(channel - 1) = box;
    }
    showChosenView();
}
