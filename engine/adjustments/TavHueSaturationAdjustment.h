#pragma once
// Hue, saturation and lightness, for the whole picture (the master values), for one of six hue
// ranges with soft boundaries, or for whites, neutrals and blacks; or the picture colourised with
// one hue. Hues are degrees, saturation and lightness percentages. Each hue range has four
// boundaries in turns (1 is 360°), kept in order outer minimum ≤ inner minimum ≤ inner maximum ≤
// outer maximum: moving one pushes its neighbours along. The boundaries are not wrapped: the
// reds band goes below 0, the magentas band above 1.
//
// A click or drag on the canvas while the window is open picks the hue range of the colour under
// the pointer: the values of the range chosen when the gesture began move into the picked range,
// whose band keeps the chosen range's widths around the picked hue, and everything else starts
// again from its default. A marker shows the picked point; dragging it picks again.

#include "engine/adjustments/TavAdjustmentKind.h"
#include "engine/adjustments/TavColorRangeParameters.h"
#include "engine/layers/TavHandleHost.h"

class TavObserver;
class TavProperty;

class TavHueSaturationAdjustment : public TavAdjustmentKind<TavHueSaturationAdjustment>, public TavHandleDelegate {
public:
    static constexpr TavAdjustmentIdentity kIdentity{"TavHueSaturationAdjustment",        "hue-saturation",
                                                     "HueSaturation",                     false,
                                                     "TLHueSaturationAdjustmentController", "AdjHueSaturation",
                                                     "TavHueSaturationOperation",
                                                     {20, "HueSaturation", "Hue/Saturation..."}};
    // The type string older documents store the kind under; written back as the one above.
    static constexpr const char* kLegacyType = "huesaturation";

    // The range, the colourise switch, then the eleven colour triples: master, the nine ranges,
    // and the colourising hue, saturation and lightness (shown whatever the range).
    static constexpr auto kParameters = adjustmentparameter::joined(
        std::array{colorrange::chooser(1), adjustmentparameter::onOff("colorize", "Colorize")},
        colorrange::hsl(1, "hue", "saturation", "lightness"), colorrange::kHSLOfRanges,
        colorrange::hsl(0, "colorizeHue", "colorizeSaturation", "colorizeLightness"));

    // One hue range: its boundary keys and its centre in turns.
    struct HueRange {
        const char* outerMin;
        const char* outerMax;
        const char* innerMin;
        const char* innerMax;
        float centre;
    };
    // Reds to magentas; a range's index is its range number - 2.
    static constexpr HueRange kHueRanges[]{
        {"redsHueOuterRangeMin", "redsHueOuterRangeMax", "redsHueInnerRangeMin", "redsHueInnerRangeMax", 0.0f},
        {"yellowsHueOuterRangeMin", "yellowsHueOuterRangeMax", "yellowsHueInnerRangeMin", "yellowsHueInnerRangeMax", 1.0f / 6},
        {"greensHueOuterRangeMin", "greensHueOuterRangeMax", "greensHueInnerRangeMin", "greensHueInnerRangeMax", 1.0f / 3},
        {"cyansHueOuterRangeMin", "cyansHueOuterRangeMax", "cyansHueInnerRangeMin", "cyansHueInnerRangeMax", 0.5f},
        {"bluesHueOuterRangeMin", "bluesHueOuterRangeMax", "bluesHueInnerRangeMin", "bluesHueInnerRangeMax", 2.0f / 3},
        {"magentasHueOuterRangeMin", "magentasHueOuterRangeMax", "magentasHueInnerRangeMin", "magentasHueInnerRangeMax", 5.0f / 6},
    };

    // The eleven colour triples in range order, hue first in each.
    static std::span<const TavAdjustmentParameter> colorRows() { return std::span(kParameters).subspan(2); }
    // The hue range (2 reds ... 7 magentas) of a hue in turns, 0 ... 1; reds for one that is not
    // a number.
    static int rangeForHue(double hue);
    // The six-hue strip behind a boundary slider of the range centred there: from the hue a
    // quarter turn below the centre, in steps of 30°, in the active image's colour space.
    static QImage backgroundImageForHueSliderWithCenterPosition(float centre);

    // The colour values, the colourise switch, then each range's boundaries as offsets from its
    // centre (floats, in turns), then the base's. The range is the window's only.
    void updateOperationsParameters() override;
    // Everything back to its default, announced, and the marker gone.
    void resetAdjustments() override;
    // The marker and the copy of the picture below go.
    void cleanupAdjustment() override;

    // A press remembers the chosen range's values and widths; press, drag and release pick.
    void beginWithEvent(const std::shared_ptr<TavEvent>& event, TavPoint location) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event, TavPoint location) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event, TavPoint location) override;
    // The marker's drag: its start replaces the marker and remembers as a press does, each move
    // picks where the marker is.
    void beginHandle(const std::shared_ptr<TavHandle>& handle) override;
    void moveHandle(const std::shared_ptr<TavHandle>& handle) override;
    void endHandle(const std::shared_ptr<TavHandle>& handle) override;

    // The marker of the last pick; null without one.
    const std::shared_ptr<TavHandle>& pivotHelper() const { return m_pivotHelper; }

protected:
    // The table's properties, then the 24 boundaries; from then on the boundaries are kept in
    // order as they change.
    void buildProperties() override;

private:
    void addPropertiesForHueRange();
    // Resets the colour values, the range, the switch and the boundaries, announced or quietly.
    void resetAdjustmentsPropertiesQuiet(bool quiet);
    void resetHueRangePropertiesQuiet(bool quiet);
    void propertyValueChanged(const TavNotification& notification);
    void adjustDependedRangePropertiesIfNecessaryDueToChangeInProperty(TavProperty& changed);
    // The current range's values and its boundaries as offsets from its inner band's middle (the
    // default widths for a range without boundaries).
    void saveCurrentHSLValues();
    // The pick at a document point: the chosen range's values into the hue range of the colour
    // there, with one refresh.
    void sampleColorAtLocation(TavPoint location);
    // The colour the pick reads: the copy of the picture below for an adjustment layer, the active
    // layer where that has none; none without an image.
    std::optional<TavColor> sampledColorAtLocation(TavPoint location);
    void updateRangeSlidersForHue(double hue);
    void updateHSLToStoredValues();
    void addHelpersIfNecessaryAtLocation(TavPoint location);
    void removeAllHelpers();

    std::shared_ptr<TavObserver> m_propertyChangeObserver;
    std::shared_ptr<TavHandle> m_pivotHelper;
    // The marker whose drag runs; it may have been replaced meanwhile.
    std::shared_ptr<TavHandle> m_draggedHelper;
    std::shared_ptr<TavStorage2> m_sampleStorage;
    float m_currentHue = 0;
    float m_currentSaturation = 0;
    float m_currentLightness = 0;
    float m_currentRangeInnerMinDelta = 0;
    float m_currentRangeInnerMaxDelta = 0;
    float m_currentRangeOuterMinDelta = 0;
    float m_currentRangeOuterMaxDelta = 0;
};
