#pragma once
// The selection mask of a document (type "selection"): a raster content layer of one 8-bit
// channel over the canvas, kept outside the layer tree. Its view mode says how the canvas shows
// the selection: in modes 2 to 4 a view node of its own sits between the composite and the
// display's merge node and combines the two.

#include "engine/layers/TavLoadContentMerger.h"

class TavSelectable : public TavLoadContentMerger {
public:
    // View modes.
    static constexpr int kViewNone = 0;
    static constexpr int kViewMarchingAnts = 1;
    static constexpr int kViewQuickMask = 2;
    static constexpr int kViewMaskedInverted = 3;
    static constexpr int kViewMasked = 4;

    // A new uninitialised selection mask; use the create functions of TavMerger.
    static Ptr newEmpty();

    QString type() const override { return QStringLiteral("selection"); }
    bool hasEffects() const override { return false; }
    bool isSelectableType() const override { return true; }
    Ptr makeEmpty() const override { return newEmpty(); }
    void cleanup() override;

    int viewMode() const { return m_viewMode; }
    // No notification; a change of mode dirties the display and invalidates the graph.
    void setViewModeQuiet(int mode);
    // Some mask pixel is above 0.
    bool isAnythingSelected() const { return !contentBoundsInDocumentSpace().isNull(); }
    const std::shared_ptr<TavNode3>& viewNode() const { return m_viewNode; }
    // The points of one group of the marching ants, ready for the display; none while the mask
    // has no outline tracer.
    struct TavPointGroup getMarchingAntsForGroup(int group) const;
    // The outline the canvas draws around the selection is stale after the mask's pixels
    // changed: it is traced again on the canvas's next draw, which this asks for.
    void updateMarchingAnts() override;
    bool marchingAntsNeedUpdate() const { return m_marchingAntsNeedUpdate; }
    void marchingAntsUpdated() { m_marchingAntsNeedUpdate = false; }

    // Nothing is wired while nothing is selected; in modes 2 to 4 the view node takes the
    // display's input (the composite) and the mask, and becomes the display's input.
    void connectNodes() override;
    void disconnectNodes() override;

protected:
    TavSelectable() = default;
    void initWithImage(const ImagePtr& image) override;

private:
    void spliceViewNodeBeforeDisplay(const std::shared_ptr<TavNode3>& display);

    std::shared_ptr<TavNode3> m_viewNode;
    int m_viewMode = kViewMarchingAnts;
    bool m_marchingAntsNeedUpdate = false;
};
