#pragma once
// The levels window: one page of levels per channel, the one "channel" chooses (master, red,
// green, blue, alpha), each under the histogram of its channel with the black and white input
// levels marked on it. The histograms are taken once, when the window loads. Main thread only.

#include "ui/dialogs/TLAdjustmentController.h"

#include <array>

class TLHistogramBox;

class TLLevelsAdjustmentController : public TLAdjustmentController {
public:
    static inline const QString kControllerName = QStringLiteral("TLLevelsAdjustmentController");
    static constexpr int kChannelCount = 5;

    TLLevelsAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent);

    // The histogram box of a channel from 1 (master) to 5 (alpha); null for a channel without a page.
    TLHistogramBox* histogramBox(int channel) const { return m_histogramBoxes.at(channel - 1); }

protected:
    void windowDidLoad() override;

private:
    std::array<TLHistogramBox*, kChannelCount> m_histogramBoxes{};
};
