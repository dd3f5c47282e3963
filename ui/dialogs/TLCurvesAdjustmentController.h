#pragma once
// The curves window: one curve editor over the histogram of the channel "channel" chooses, the
// five histograms taken once, when the window loads. A change of the adjustment's curves redraws
// the editor at once. Main thread only.

#include "ui/dialogs/TLAdjustmentController.h"

class TLCurveWithHistogramBox;

class TLCurvesAdjustmentController : public TLAdjustmentController {
public:
    static inline const QString kControllerName = QStringLiteral("TLCurvesAdjustmentController");
    static constexpr int kChannelCount = 5;
    static constexpr double kCurveMargin = 10;

    TLCurvesAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent);
    ~TLCurvesAdjustmentController() override;

    TLCurveWithHistogramBox* curveBox() const { return m_curveBox; }
    void showChosenCurve();
    void adjustmentObjectChanged();

protected:
    void windowDidLoad() override;
    void propertyValueChanged(const TavProperty& property) override;

private:
    TLCurveWithHistogramBox* m_curveBox = nullptr;
    std::shared_ptr<int> m_adjustmentObserverToken = std::make_shared<int>(0);
};
