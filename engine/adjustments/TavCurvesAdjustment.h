#pragma once
// Tone curves: a master curve for red, green and blue together, then one curve each for red,
// green, blue and alpha, held as one multi-curve that is saved with the layer under "curves" and
// handed to the operation as a 256 × 5 lookup table. Alpha is curved in a quick adjustment only,
// and only a quick adjustment offers its channel. A press or drag on the canvas moves the active
// point of the active curve to the value, in that curve's channel, of the colour under the pointer.

#include "engine/adjustments/TavAdjustmentKind.h"

class TavCurveMultiPresetItem;

class TavCurvesAdjustment : public TavAdjustmentKind<TavCurvesAdjustment> {
public:
    using CurveMultiPtr = std::shared_ptr<TavCurveMultiPresetItem>;

    static constexpr TavAdjustmentIdentity kIdentity{"TavCurvesAdjustment", "curves", "Curves", false, "TLCurvesAdjustmentController",
                                                     "AdjCurves", "TavCurvesOperation",
                                                     {80, "Curves", "Curves..."}};
    // "channel" chooses the curve the window shows and edits, curve channel − 1. Its maximum here
    // is that of a quick adjustment; an adjustment layer offers no alpha curve.
    static constexpr TavAdjustmentParameter kParameters[]{
        {"channel", "Channel", 1, 5, 1, 0, TavParameterConversion::PanelOnly, false, -1, "rgbaChannelsPresetContainer",
         "Method for converting color to grayscale"},
    };

    const CurveMultiPtr& curveMulti() const { return m_curveMulti; }
    // A different multi-curve is stored, announced as the object "curveMulti" and drawn.
    void setCurveMulti(const CurveMultiPtr& curveMulti);
    const CurveMultiPtr& defaultCurveMulti() const { return m_defaultCurveMulti; }
    void setDefaultCurveMulti(const CurveMultiPtr& curveMulti) { m_defaultCurveMulti = curveMulti; }
    // How the curves look in the editor: each channel's colours, the master curve active and no
    // snapping, so that picked values are kept as they are.
    static void customizeCurveMulti(TavCurveMultiPresetItem& curveMulti);

    // Moves the active point of the active curve (the first point when none is active) to the
    // value of the colour at the place in the document, keeping its output.
    void sampleColorAtLocation(TavPoint location);

    QVariantMap dictionaryValue() override;
    // "processAlpha" (a quick adjustment's), then the curves' table, then the base's.
    void updateOperationsParameters() override;
    // The default curves, then the channel, each announced; then a redraw.
    void resetAdjustments() override;
    void cancelModalEditing() override;
    void cleanupAdjustment() override;
    void cleanup() override;
    // A curve of these curves changed: the table is made again and the adjustment redrawn.
    void presetItemChanged(const TavNotification& notification) override;
    void beginWithEvent(const std::shared_ptr<TavEvent>&, TavPoint location) override { sampleColorAtLocation(location); }
    void moveWithEvent(const std::shared_ptr<TavEvent>&, TavPoint location) override { sampleColorAtLocation(location); }
    void endWithEvent(const std::shared_ptr<TavEvent>&, TavPoint location) override { sampleColorAtLocation(location); }

protected:
    void buildProperties() override;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    void copyFrom(const TavMerger& source, const ImagePtr& image) override;

private:
    // The colour at the place: of the composite below an adjustment layer (copied once per edit),
    // else, or outside that copy, of the active layer.
    TavColor sampledColorAtLocation(TavPoint location);
    void dropSampleStorage();

    CurveMultiPtr m_curveMulti;
    CurveMultiPtr m_defaultCurveMulti;
    std::shared_ptr<TavStorage2> m_sampleStorage;
};
