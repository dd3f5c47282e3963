#pragma once
// The lighting filter: an ambient light ("ambient", the "color" slot) and five lights ("color1"
// … "color5"), each with a type (point, spot, directional), "enabled%d", "intensity%d",
// "hotspot%d", "angle%d" and three light points (centre, first and second size point) stored as
// fractions of the image size, so remembered settings put a light at the same relative place in
// another image; "emboss" and "embossSource" give the relief, "edgeMode" the pixels beyond the
// layer. Light 1 opens as a point light in the middle of the image with a radius of a quarter of
// its smaller side.
//
// Only the "active" light has handles on the canvas (TavLightingHandles.cpp): a pivot on its
// centre and a dot on its first size point, with a circle outline for a point light or a line to
// the target for a directional one; a spot light has a second dot on its short semi-axis, which
// stays at right angles to the long one and between a tenth and all of its length, and a rotated
// ellipse outline. Changing the active light, or its type or switch, rebuilds the set.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/render/TavLightingOperation.h"

class TavLightingFilter : public TavFilterKind<TavLightingFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavLightingFilter", "Lighting", TavFilterNaming::Filters, "TLLightingFilterController", "TavLightingOperation", "Filter Node",
                                                 {"Render", 25060, "filterLightingClicked", "Lighting", "Lighting...", 2506}};
    static constexpr const auto& kParameters = TavLightingOperation::kParameters;
    bool isFast() const override { return true; }
    bool allowSmallZoom() const override { return true; }
    bool needsColor() const override { return true; }
    bool needsColor1() const override { return true; }
    bool needsColor2() const override { return true; }
    bool needsColor3() const override { return true; }
    bool needsColor4() const override { return true; }
    bool needsColor5() const override { return true; }
    void updateOperationsParameters() override;
    void propertyChanged(const QString& key) override;
    void didResetFilter() override;
    void cleanup() override;

    // The light point of the key (its "X" and "Y" fractions) in document pixels, and back.
    TavPoint pointInDocumentSpaceForKey(const QString& key) const;
    void movePointInDocumentSpaceForKey(TavPoint point, const QString& key);
    int activeLight() const;

    // ---- Handles (TavLightingHandles.cpp) -----------------------------------------------------
    void addHelpers() override;
    void beginHandle(const std::shared_ptr<TavHandle>& handle) override;
    void moveHandle(const std::shared_ptr<TavHandle>& handle) override;
    void endHandle(const std::shared_ptr<TavHandle>& handle) override;
    // The active light's handle set, placed at its points; none while it is off.
    void updateHelpersVisibilityAndPositions();

    // A handle and where it was when the drag running began (where it was placed, between drags).
    struct Slot {
        std::shared_ptr<TavHandle> handle;
        TavPoint initial;
        explicit operator bool() const { return handle != nullptr; }
        TavPoint location() const { return handle->location(); }
    };
    const Slot& centerHelper() const { return m_centerHelper; }
    const Slot& aux1Helper() const { return m_aux1Helper; }
    const Slot& aux2Helper() const { return m_aux2Helper; }

protected:
    // The shorter document side, before any property.
    void prepareProperties() override;
    // The lights' rows, after the filter's.
    void addPropertiesAfterRows() override;

private:
    TavSize documentSize() const;
    TavPoint imagePointToLightPoint(TavPoint point) const;
    void addLightPointProperty(const QString& key, TavPoint defaultValue);
    int activeLightType() const;

    // Handles.
    void updateHelpersVisibilityForType(int type);
    void removeAllHelpers();
    void updateHelpersPositions();
    void updatePropertiesFromHelpers();
    void updatePointLightEllipseHelper();
    void updateDirectionalLightLineHelper();
    void updateSpotLightEllipseHelper();
    void updateSpotLightAux2HelperAfterMovingAux1();
    void updateSpotLightAux2HelperAfterMovingAux2();
    // The point on the +90° axis through the centre's drag start at 1/k of the first dot's distance.
    TavPoint aux2PointFromAux1WithRatio(float ratio) const;
    void beginOrMoveHelper(const std::shared_ptr<TavHandle>& handle);
    static void moveHelperWithDelta(Slot& slot, TavPoint delta);
    Slot addSlot(TavHandleShape shape);
    static void place(Slot& slot, TavPoint location);

    Slot m_centerHelper;
    Slot m_aux1Helper;
    Slot m_aux2Helper;
    std::shared_ptr<TavLineOutline> m_lineHelper;
    std::shared_ptr<TavEllipseOutline> m_ellipseHelper;
    int32_t m_imageMinWidthHeight = 0;
};
