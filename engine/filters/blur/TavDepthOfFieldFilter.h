#pragma once
// The depth of field filter: a tilt-shift band ("mode" 1) or an ellipse (2) of sharp focus, the
// disc blur "radius" (1 to 80 px) beyond it, "bokeh" (0 … 100 %) and "edgeMode". The focus shape
// is nine points kept as fractions of the document's width and height (name + "X", name + "Y"),
// so it lies far outside the document if need be; the filter turns them into the kernel's
// geometry. On the canvas the shape has handles (TavDepthOfFieldHandles.cpp): in band mode a
// centre pivot, a rotation dot on a line from the centre and four dots on lines across the
// document marking the sharp band and the full blur on both sides; in ellipse mode a centre, the
// outer ellipse's top and left vertices, a scale dot on it and the inner ellipse's top vertex,
// with both ellipses outlined. Every drag step writes the shape back into the points.

#include "engine/filters/TavFilterKind.h"
#include "engine/filters/blur/TavDepthOfFieldOperation.h"

class TavDepthOfFieldFilter : public TavFilterKind<TavDepthOfFieldFilter> {
public:
    static constexpr TavFilterIdentity kIdentity{"TavDepthOfFieldFilter", "DepthOfField", TavFilterNaming::Filters, "TLDepthOfFieldFilterController", "TavDepthOfFieldOperation", "Depth Of Field Node",
                                                 {"Blur", 20080, "filterDepthOfFieldClicked", "DepthOfField", "Depth of Field...", 2008}};
    static constexpr const auto& kParameters = TavDepthOfFieldOperation::kParameters;
    static constexpr int kTiltShiftMode = 1;
    // The nine focus points in the order they are added.
    static const QStringList& focusPointNames();

    int applyPopup() const override { return 2; }
    void updateOperationsParameters() override;
    void propertyChanged(const QString& key) override;
    void didResetFilter() override;
    void addHelpers() override;
    void cleanup() override;

    // The focus point of the name in document space, and storing one as fractions of the document.
    TavPoint pointInDocumentSpaceForKey(const QString& name) const;
    void movePointInDocumentSpaceForKey(TavPoint point, const QString& name);
    float tiltAngleFromProperties() const;
    float ellipseAngleFromProperties() const;
    // How far the rotation dot lies from the centre: a quarter of the shorter document side.
    float tiltAngleLineLengthInDocumentSpace() const;
    // Beyond any document: how far the band's lines and its dots reach.
    float maxTiltSize() const;

    // ---- Handles (TavDepthOfFieldHandles.cpp) -------------------------------------------------
    // The handle set of the current mode, placed at the stored points.
    void updateHelpersVisibilityAndPositions();
    void beginHandle(const std::shared_ptr<TavHandle>& handle) override;
    void moveHandle(const std::shared_ptr<TavHandle>& handle) override;
    void endHandle(const std::shared_ptr<TavHandle>& handle) override;

    // A handle and where it was when the drag running began (where it was placed, between drags).
    struct Slot {
        std::shared_ptr<TavHandle> handle;
        TavPoint initial;
        explicit operator bool() const { return handle != nullptr; }
        TavPoint location() const { return handle->location(); }
    };
    const Slot& centerHelper() const { return m_centerHelper; }
    const Slot& midTopHelper() const { return m_midTopHelper; }
    const Slot& topHelper() const { return m_topHelper; }
    const Slot& midBottomHelper() const { return m_midBottomHelper; }
    const Slot& bottomHelper() const { return m_bottomHelper; }
    const Slot& angleDotHelper() const { return m_angleDotHelper; }
    const Slot& leftHelper() const { return m_leftHelper; }
    const Slot& bottomRightHelper() const { return m_bottomRightHelper; }

protected:
    // The focus points, after the rows.
    void addPropertiesAfterRows() override;

private:
    // Between two points, from single-precision differences.
    static float distance(TavPoint a, TavPoint b);
    // The point of the segment from start to end a dot dragged to p stops at: its projection onto
    // the segment's line, held at the end it passed.
    static TavPoint stoppedOnSegment(TavPoint p, TavPoint start, TavPoint end);
    TavSize documentSize() const;
    bool tiltShift() const;

    // Handles.
    void updateHelpersVisibilityForMode(int mode);
    void removeAllHelpers();
    void updateHelpersPositions();
    void updateTiltShiftLineHelpers();
    void updateEllipseEllipseHelpers();
    void updateEllipseBottomRightHelper();
    void updatePropertiesFromHelpers();
    void beginOrMoveHelper(const std::shared_ptr<TavHandle>& handle);
    void dragTiltShiftHelper(const std::shared_ptr<TavHandle>& handle);
    void dragEllipseHelper(const std::shared_ptr<TavHandle>& handle);
    void updateLineHelperWithPointAndAngle(TavLineOutline& line, TavPoint point, float angle) const;
    // A new handle of the shape placed nowhere yet.
    Slot addSlot(TavHandleShape shape);
    static void place(Slot& slot, TavPoint location);
    void moveHelperWithDelta(Slot& slot, TavPoint delta);
    void moveHelperWithMultiplierFromCenter(Slot& slot, float multiplier);
    void rotateHelperWithAngleDelta(Slot& slot, float delta);
    float tiltAngleFromHelpers() const;
    float tiltInitialAngleFromHelpers() const;
    TavPoint topMaxPoint() const;
    TavPoint bottomMaxPoint() const;
    float ellipseAngleFromTopHelper() const;
    float ellipseInitialAngleFromTopHelper() const;
    float ellipseAngleFromLeftHelper() const;
    float ellipseInitialAngleFromLeftHelper() const;
    // The ellipses' full widths and heights.
    TavSize outerEllipseSizeFromHelpers() const;
    TavSize innerEllipseSizeFromHelpers() const;
    // The mid-top dot at the fraction of the way to the top dot it had when the drag began.
    void keepEllipseMidTopFraction();
    // The handle's slot, if it is one of the filter's.
    Slot* slotOf(const std::shared_ptr<TavHandle>& handle);

    Slot m_centerHelper;
    Slot m_midTopHelper;
    Slot m_topHelper;
    Slot m_midBottomHelper;
    Slot m_bottomHelper;
    Slot m_angleDotHelper;
    Slot m_leftHelper;
    Slot m_bottomRightHelper;
    std::shared_ptr<TavLineOutline> m_midTopLineHelper;
    std::shared_ptr<TavLineOutline> m_topLineHelper;
    std::shared_ptr<TavLineOutline> m_midBottomLineHelper;
    std::shared_ptr<TavLineOutline> m_bottomLineHelper;
    std::shared_ptr<TavLineOutline> m_angleLineHelper;
    std::shared_ptr<TavEllipseOutline> m_innerEllipseHelper;
    std::shared_ptr<TavEllipseOutline> m_outerEllipseHelper;
    // The handles are writing the shape into the points: the points' changes must not move them.
    bool m_writingBackHelpers = false;
};
