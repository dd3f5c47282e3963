#pragma once
// The selection mask of a document (type "selection"): a raster content layer of one 8-bit
// channel over the canvas, kept outside the layer tree. Its view mode says how the canvas shows
// the selection: in modes 2 to 4 a view node of its own sits between the composite and the
// display's merge node and combines the two.

#include "engine/layers/TavLoadContentMerger.h"

#include <optional>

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

    // ---- Mask operations (TavSelectableMask.cpp) ----------------------------------------------
    // Each command registers one whole-mask undo step titled with its key's text in the "Menu"
    // table, changes the mask, redraws, re-traces the ants and posts TavSelectionDidChange.
    static inline const QString TavSelectionDidChange = QStringLiteral("TavSelectionDidChange");
    // How the next selection combines with the mask.
    static constexpr int kCombineNew = 1;
    static constexpr int kCombineAdd = 2;
    static constexpr int kCombineSubtract = 3;
    static constexpr int kCombineIntersect = 4;
    int combineMode() const { return m_combineMode; }
    void setCombineMode(int mode) { m_combineMode = mode; }
    // Select all and invert drop the stored mask; deselect stores the mask first; reselect puts
    // the stored mask back when its size still matches the mask's, then drops it.
    void selectAll();
    void deselect();
    void invert();
    void reselect();
    bool hasStoredSelection() const;
    // Combines the storage's alpha (its grey values over black when mask is true) into the mask
    // with the combine mode; the storage lies at its rectangle in document space.
    void selectFromRAMStorageMask(TavStorage2& storage, bool mask);
    // The share of the canvas whose mask value is at least one half.
    float percentOfSelectedPixels();
    // A whole-mask undo step with the title, as every mask operation registers it.
    void addUndoWithTitle(const QString& title);
    // Modify commands: their mask operations come with the selection tools; until then each
    // records its undo step and leaves the mask as it is.
    void expandWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void contractWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void smoothWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void borderWithRadius(int radius);
    void blurWithRadius(int radius);
    void sharpen();

    // Nothing is wired while nothing is selected; in modes 2 to 4 the view node takes the
    // display's input (the composite) and the mask, and becomes the display's input.
    void connectNodes() override;
    void disconnectNodes() override;

protected:
    TavSelectable() = default;
    void initWithImage(const ImagePtr& image) override;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    // An undo or redo of the mask changes what is selected.
    void updateFromUndoRedoWithSelData(const QVariant& selectionData) override;

private:
    void createViewNode();
    // The mask values over the layer's rectangle, one byte a pixel, rows without padding.
    QByteArray maskBytes();
    void setMaskBytes(const QByteArray& bytes);
    // After the pixels changed: redraw, re-trace, rewire and tell the canvas.
    void selectionDidChange();
    void runModifyStandInWithTitle(const char* key);

    void spliceViewNodeBeforeDisplay(const std::shared_ptr<TavNode3>& display);

    std::shared_ptr<TavNode3> m_viewNode;
    int m_viewMode = kViewMarchingAnts;
    bool m_marchingAntsNeedUpdate = false;
    int m_combineMode = kCombineNew;
    // The mask Deselect put aside for Reselect.
    std::shared_ptr<TavMipmapBuffer> m_storedSelection;
};
