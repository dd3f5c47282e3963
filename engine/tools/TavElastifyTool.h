#pragma once
// The liquify tool (type 35). Activating it puts liquify previews on the selected layers; the user
// paints with a round brush that pushes (Smudge), grows, shrinks, twirls either way, shifts
// sideways, restores (Remove) or smooths a displacement field over the layers' area, each mode
// with its own size and strength, by pen pressure if asked and mirrored across the symmetry axis.
// Return applies the field to the layers as one undo step "Elastify", Escape or any other way out
// leaves them untouched. Each stroke is an undo step of the tool's own undo manager while it is
// active. The tool keeps a copy of the applied field for repeating the last liquify.
//
// The field is a grid of W x H cells (the image's vector rect, about one cell per 4 x 4 pixels) in
// the storage format of TavElastifyVectors, painted by TavElastifyPaintOperation over each dab's
// square only; a scratch copy of the field, which each dab reads, is kept in step by copying back
// the same square. Main thread only.

#include "engine/image/TavImageSessionTools.h"
#include "engine/tools/TavTool.h"
#include "engine/tools/TavToolKeyCommand.h"
#include "engine/tools/TavToolKind.h"

#include <memory>

class TavOperation2;
class TavStorage2;
class TavTimer;
class TavImage3;

class TavElastifyTool : public TavToolKind<TavElastifyTool, TavTool>, public TavImageElastifyTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static constexpr qint64 kType = 35;
    static inline const QString kClassName = QStringLiteral("TavElastifyTool");
    static constexpr TavToolAnswers kAnswers{.type = kType, .iconName = "ToolElastify", .controllerName = "TLElastifyToolController",
                                             .toolpack = 1, .interfaceType = 2, .drawableClass = "", .drawableMode = 1,
                                             .requiredLayerMode = 3, .needsBrush = false, .needsColor = false,
                                             .symmetryAllowed = true, .receiveBeginEventWithoutMoving = true,
                                             .saveAllowedWhenActive = false};

    enum Mode { kSmudge = 1, kGrow, kShrink, kTwirlRight, kTwirlLeft, kShift, kRemove, kSmooth };
    // Which side of the symmetry axis a segment is painted on.
    enum Side { kNoSymmetry = 1, kPrimarySide = 2, kMirroredSide = 3 };
    static constexpr double kTimerInterval = 0.016666666666666666;

    QString className() const override { return kClassName; }

    void activate() override;
    void deactivate() override;
    bool canDone() const;
    // Return applies, Escape cancels; [ and ] step the brush size without Alt and Control.
    bool keyDown(int keyCode) override;
    // Those four keys with their titles.
    QList<TavToolKeyCommand> keyCommands() const;
    // A finger drag changes the current mode's size and strength.
    bool supportsSizeOpacityFingerGesture() const override { return true; }
    QString sizeKeyForFingerAction() const { return sizePropertyKeyForCurrentMode(); }
    QString opacityKeyForFingerAction() const override { return strengthPropertyKeyForCurrentMode(); }
    bool fingerAllowedInPencilOnlyMode() const { return false; }
    void done();
    void cancel();
    // The active tool's options back to their defaults.
    void resetElastifyTool();
    QString descriptionAttributedString() const override;
    bool forceBrushCursor() const override { return true; }
    std::optional<int> requiredCursorType() const override { return 1; }
    TavSize cursorScreenSize() const override;

    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;

    // --- Options --------------------------------------------------------------------------------
    int mode() const;
    QString sizePropertyKeyForCurrentMode() const;
    QString strengthPropertyKeyForCurrentMode() const;
    float sizeForCurrentMode() const;
    float strengthForCurrentMode() const;
    // The current size (a fraction of the larger canvas side) in document pixels.
    float elastifySizeInImagePixels() const;
    int interpolation() const;
    float multiplier() const;
    bool clampedEdges() const;
    bool useTimerForCurrentMode() const;
    bool needsVectorForCurrentMode() const;
    void increaseBrushSize();
    void decreaseBrushSize();
    // Steps in units of 1/10000 of the size n (also in those units).
    static int brushSizeIncrementStepForSize(int n);
    static int brushSizeDecrementStepForSize(int n);

    // --- The field ------------------------------------------------------------------------------
    // The image's vector rect; the zero rect without an image.
    TavRect vectorsRect() const;
    // Document pixels per cell, and the factor the stored values carry: 1 / the longer grid side.
    float pixelsPerVector() const;
    float vectorStoringMultiplier() const;
    // The working field, made and cleared on first use; null without an image.
    const std::shared_ptr<TavStorage2>& vectorsStorage();
    // Zero vectors everywhere.
    void resetVectors();
    // The field back to zero as one undo step, the whole preview drawn again.
    void reset();
    // One stroke segment from prevLocation to location as a row of dabs, the preview refreshed
    // after the last unless dontRefresh.
    void elastifyAtLocationPrevLocationPressureSymmetryDontRefresh(TavPoint location, TavPoint prevLocation, float pressure, Side side,
                                                                   bool dontRefresh);
    // One dab of the mode at a document location; size in cells. The document rect it may change.
    TavRect elastifyAtLocationStrengthSizeVectorMode(TavPoint location, float strength, float size, TavPoint vector, int mode);

    // --- Undo of the field ----------------------------------------------------------------------
    // Records the field as it was after the last step (only while this tool is active).
    void addUndoStep();
    void undo();
    void redo();

    // --- Showing the original and the stored field ------------------------------------------------
    void showOriginal();
    void hideOriginal();
    bool isOriginalShown() const override { return m_showOriginal; }
    void storeVectors() override;
    void restoreVectors() override;
    void clearStoredVectors() override;
    bool canRestoreVectors() const override;
    bool applyingLast() const { return m_applyingLast; }
    void setApplyingLast(bool applyingLast) override { m_applyingLast = applyingLast; }

    ~TavElastifyTool() override;

protected:
    TavElastifyTool() = default;
    void buildProperties() override;
    void presetItemChanged(const TavNotification& notification) override;

private:
    static std::shared_ptr<TavImage3> activeImage();
    bool isActiveTool() const;
    bool useSymmetry() const;
    TavPoint symmetricalLocationFromLocation(TavPoint location) const;
    void startPaintingTimer();
    void endPaintingTimer();
    void paintingTimerAction();
    void udpateVectorsStorageForUndo();
    void undoWithIdentifier(int64_t identifier);
    void registerUndoWithStorage(const std::shared_ptr<TavStorage2>& storage);
    std::shared_ptr<TavStorage2> namedCopy(TavStorage2& source, const QString& name) const;
    void refreshWholePreview();
    void releaseField();

    TavPoint m_lastElastifyLocation;
    TavPoint m_lastElastifySymmetryLocation;
    std::unique_ptr<TavTimer> m_paintingTimer;
    bool m_elastified = false;
    bool m_showOriginal = false;
    std::shared_ptr<TavStorage2> m_storedVectorsStorage;
    float m_storedMultiplier = 1;
    std::shared_ptr<TavStorage2> m_vectorsStorage1;
    std::shared_ptr<TavStorage2> m_vectorsStorage2;
    std::shared_ptr<TavStorage2> m_vectorsStorageForUndo;
    std::shared_ptr<TavOperation2> m_paintOperation;
    int m_undoStepIndex = 0;
    bool m_applyingLast = false;
};
