#pragma once
// The hue/saturation window: one page per colour range, the one "range" chooses, the six hue
// ranges each with the boundaries of its band beside it and the "Hue Range" label over them; with
// "colorize" on, only the colourising hue, saturation and lightness, and no range pop-up.
// Main thread only.

#include "ui/dialogs/TLAdjustmentController.h"

#include <array>

class TLHueSaturationAdjustmentController : public TLAdjustmentController {
public:
    static inline const QString kControllerName = QStringLiteral("TLHueSaturationAdjustmentController");
    // The selector values of the six hue ranges, reds to magentas.
    static constexpr int kFirstHueRange = 2;
    static constexpr int kHueRangeCount = 6;

    TLHueSaturationAdjustmentController(std::shared_ptr<TavTool> tool, QWidget* parent);

    QWidget* colorizeView() const { return m_colorizeView; }
    QWidget* hueRangeLabel() const { return m_hueRangeLabel; }
    // The range pop-up.
    QWidget* rangeBox() const;
    // The band boundaries of a hue range, reds (2) to magentas (7).
    QWidget* rangeView(int range) const { return m_rangeViews.at(range - kFirstHueRange); }

protected:
    void windowDidLoad() override;
    QStringList parameterKeys() const override;
    void propertyValueChanged(const TavProperty& property) override;
    void showChosenView() override;

private:
    bool isColorizing() const;

    QWidget* m_colorizeView = nullptr;
    QWidget* m_hueRangeLabel = nullptr;
    std::array<QWidget*, kHueRangeCount> m_rangeViews{};
};
