#pragma once
// The selection mask of a document (type "selection"): a raster content layer of one 8-bit
// channel over the canvas, kept outside the layer tree: 0 unselected, 255 selected, values
// between where the selection is partial (antialiased or feathered edges).
//
// Every selection command runs the same sequence: it records its undo step, announces the
// change ("TavSelectionWillChange"), takes a RAM copy of the whole mask (the working storage),
// has the shape processor do the pixel work on it, writes it back, marks the marching ants for
// tracing and announces the result ("TavSelectionDidChange"). Commands do not nest.
//
// The view mode says how the canvas shows the selection: in modes 2 to 4 a view node of its own
// sits between the composite and the display's merge node and combines the two; in mode 1 the
// canvas draws the ants this mask traces. Main thread only.

#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavPointGroup.h"

#include <QList>

#include <functional>
#include <memory>

class TavSelectableDelegate;
class TavSelectionRenderer;
class TavSelectionModifyProcessor;
class TavSelectionShapeProcessor;

class TavSelectable : public TavLoadContentMerger {
public:
    // View modes.
    static constexpr int kViewNone = 0;
    static constexpr int kViewMarchingAnts = 1;
    static constexpr int kViewQuickMask = 2;
    static constexpr int kViewMaskedInverted = 3;
    static constexpr int kViewMasked = 4;
    // How the next selection combines with the mask.
    static constexpr int kCombineNew = 1;
    static constexpr int kCombineAdd = 2;
    static constexpr int kCombineSubtract = 3;
    static constexpr int kCombineIntersect = 4;

    static inline const QString TavSelectionWillChange = QStringLiteral("TavSelectionWillChange");
    static inline const QString TavSelectionDidChange = QStringLiteral("TavSelectionDidChange");
    static inline const QString TavOtherValueChangedNotification = QStringLiteral("TavOtherValueChangedNotification");

    // A new uninitialised selection mask; use the create functions of TavMerger.
    static Ptr newEmpty();
    ~TavSelectable() override;

    QString type() const override { return QStringLiteral("selection"); }
    bool hasEffects() const override { return false; }
    bool isSelectableType() const override { return true; }
    Ptr makeEmpty() const override { return newEmpty(); }
    void cleanup() override;
    // Whatever changed the mask's pixels, the ants are traced again before they are next used.
    void changed() override;

    // The facade that keeps the shape tools' editing handles with the undo steps.
    void setDelegate(const std::shared_ptr<TavSelectableDelegate>& delegate) { m_delegate = delegate; }

    // ---- View modes -----------------------------------------------------------------------------
    int viewMode() const { return m_viewMode; }
    // Posts "TavOtherValueChangedNotification" and redraws the canvas at once; nothing when the
    // mode is unchanged.
    void setViewMode(int mode);
    // No notification; a change of mode dirties the display and invalidates the graph.
    void setViewModeQuiet(int mode);
    const std::shared_ptr<TavNode3>& viewNode() const { return m_viewNode; }

    // ---- Mask access ----------------------------------------------------------------------------
    std::shared_ptr<TavTiledBuffer> getTiledBuffer() const { return contentTiles(); }
    // The working storage: a RAM copy of the whole mask, written back by unlock after lockToWrite.
    void lockToWrite();
    void lockToRead();
    void unlock();
    const std::shared_ptr<TavStorage2>& storage() const { return m_storage; }

    // ---- Queries --------------------------------------------------------------------------------
    // Some mask pixel is above 0, as the last trace of the ants found (traced first when stale).
    bool isAnythingSelected();
    // The share of the mask's pixels above 0.
    float percentOfSelectedPixels();
    bool hasStoredSelection() const;
    int combineMode() const { return m_combineMode; }
    void setCombineMode(int mode) { m_combineMode = mode; }

    // ---- Commands -------------------------------------------------------------------------------
    void selectAll();
    void invert();
    // Shapes in document space, combined by the combine mode; feathering blurs by its radius and
    // smoothing rounds the lasso by its radius.
    void selectRectangleBlurCorners(const TavRect& rect, float blur, int corners);
    void selectEllipseHardEdgesBlur(const TavRect& rect, bool hardEdges, float blur);
    void selectLassoHardEdgesBlurSmooth(const QList<TavPoint>& points, bool hardEdges, float blur, float smooth);
    void selectPolyLassoHardEdgesBlur(const QList<TavPoint>& points, bool hardEdges, float blur);
    // Combines the storage's alpha (its luminance over white when mask is true), read at the
    // mask's own pixel coordinates.
    void selectFromRAMStorageMask(TavStorage2& storage, bool mask);
    // The magic wand at a document point over the source picture (a render over the whole
    // canvas, consumed; null without an active layer, which selects everything).
    void selectMagicWandAtPoint(TavPoint location, float tolerance, bool contiguous, int edge, const std::shared_ptr<TavStorage2>& source);
    // Hard Edge.
    void sharpen();
    // Moves the mask by the delta in mask pixels.
    void moveWithDelta(TavPoint delta);
    // Deselect keeps the mask for Reselect, which puts it back while its size still matches.
    void deselect();
    void reselect();
    // Runs the mask's own pixels through a command without an undo step, so that the ants, the
    // flags and the observers catch up with pixels loaded from a file.
    void selectFromSelf();
    // Modify commands: the undo step, the modify processor's passes over the mask's tiles, and the
    // change announced; the working storage and the stored selection are left alone.
    void expandWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void contractWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void smoothWithRadiusKeepSmoothness(int radius, bool keepSmoothness);
    void borderWithRadius(int radius);
    void blurWithRadius(int radius);

    // ---- Steps of the commands ------------------------------------------------------------------
    // One undo step titled so; when nothing is selected, the step is a deselect.
    void addUndoWithTitle(const QString& title);
    void preSelect();
    void postSelect();
    void finalizeChange();
    void deselectForUndoWithSelData(const QVariant& selectionData);
    void storeSelection();
    void restoreSelection();
    void removeStoredSelection();
    // The integral bounds of the points; null for none.
    static TavRect boundsOfPointsArray(const QList<TavPoint>& points);
    // How far the shape's bounds grown by the radius reach beyond the mask, at most the radius.
    int borderForRadiusAndBounds(int radius, const TavRect& bounds) const;
    void preSelectAddBorder(int border);
    void postSelectRemoveBorder(int border);

    // ---- Marching ants --------------------------------------------------------------------------
    TavSelectionRenderer& selectionRenderer();
    TavSelectionShapeProcessor& selectionShapeProcessor() { return *m_shapeProcessor; }
    // The ants are traced again before they are next drawn or queried.
    void updateMarchingAnts() override;
    bool marchingAntsNeedUpdate() const { return m_needAntsRender; }
    // Traces the ants when they are stale.
    void renderIfNeed();
    // A document-space offset of the traced boundary (the move tool's drag).
    TavPoint marchingAntsDelta() const { return m_marchingAntsDelta; }
    void setMarchingAntsDelta(TavPoint delta);
    // A screen offset of the traced ants, applied without tracing again.
    TavPoint marchingAntsDeltaInScreenSpace() const { return m_marchingAntsDeltaInScreenSpace; }
    void setMarchingAntsDeltaInScreenSpace(TavPoint delta) { m_marchingAntsDeltaInScreenSpace = delta; }
    // One group's points in view points; when they were rebuilt, needsConverting asks the canvas
    // to convert them in place for its display.
    TavPointGroup getMarchingAntsForGroup(int group);
    // The ants follow the transform of a selection being transformed.
    void setPerspectiveTransform(const TavPerspectiveTransform& transform) override;

    // Nothing is wired while nothing is selected; in modes 2 to 4 the view node takes the
    // display's input (the composite) and the mask, and becomes the display's input.
    void connectNodes() override;
    void disconnectNodes() override;

protected:
    TavSelectable() = default;
    void initWithImage(const ImagePtr& image) override;
    void initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image) override;
    QVariant undoRedoSelData() const override;
    // An undo or redo of the mask gives the facade its editing handles back.
    void updateFromUndoRedoWithSelData(const QVariant& selectionData) override;

private:
    void commonInit();
    void createViewNode();
    void spliceViewNodeBeforeDisplay(const std::shared_ptr<TavNode3>& display);
    // A shape command: its undo step, the temporary border the radius needs around the bounds,
    // and the shape's pixel work given that border.
    void runShapeCommand(const char* titleKey, int radius, const TavRect& bounds, const std::function<void(int border)>& work);
    // A command of the standard sequence whose pixel work is the processor's pass.
    void runCommand(const char* table, const char* titleKey, bool dropsStoredSelection, const std::function<void()>& work);
    void runModifyCommand(const char* titleKey, const std::function<void(TavSelectionModifyProcessor&)>& work);
    void clearWorkingStorage();

    std::unique_ptr<TavSelectionRenderer> m_selectionRendererLazy;
    std::unique_ptr<TavSelectionShapeProcessor> m_shapeProcessor;
    std::unique_ptr<TavSelectionModifyProcessor> m_modifyProcessor;
    std::weak_ptr<TavSelectableDelegate> m_delegate;
    bool m_needAntsRender = true;
    bool m_lockedToWrite = false;
    std::shared_ptr<TavNode3> m_viewNode;
    // The mask Deselect put aside for Reselect.
    std::shared_ptr<TavStorage2> m_storedStorage;
    int m_viewMode = kViewMarchingAnts;
    int m_combineMode = kCombineNew;
    std::shared_ptr<TavStorage2> m_storage;
    TavPoint m_marchingAntsDelta;
    TavPoint m_marchingAntsDeltaInScreenSpace;
};
