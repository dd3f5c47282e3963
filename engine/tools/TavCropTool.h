#pragma once
// The crop tool (type 21): the user drags a rectangle over the picture, reshapes it by its corner
// and edge handles (optionally at a fixed width-to-height ratio), moves it by dragging inside or
// with the arrows, and applies it: the canvas becomes the rectangle, as one undo step, and the
// pixels outside are deleted or kept. While the rectangle exists the outside is shaded, a border
// and the thirds lines are drawn and the info bar shows its position and size.
//
// The rectangle is not stored: it is spanned by the top-left and bottom-right handles. The options,
// keys, nudges and the commit live in TavCropTool.cpp, the gestures, handle drags and overlays in
// TavCropToolDrags.cpp.

#include "engine/tools/TavManagedToolProtocol.h"
#include "engine/tools/TavToolKind.h"

#include <QList>

#include <array>

class TavFilledRectangleHelper;
class TavLinesHelper;

class TavCropTool : public TavToolKind<TavCropTool, TavTool>, public TavManagedToolProtocol {
    TAV_PRESET_ITEM_CLASS()

public:
    using Helper = std::shared_ptr<TavImageHelper>;

    static constexpr qint64 kType = 21;
    static constexpr TavToolAnswers kAnswers{.type = kType, .shortcut = "C", .iconName = "ToolCrop", .cursorName = "ToolCropCursor",
                                             .controllerName = "TLCropToolController", .toolpack = 13, .interfaceType = 1,
                                             .drawableMode = 1, .requiredLayerMode = kAnyLayer, .needsBrush = false,
                                             .needsColor = false, .receiveBeginEventWithoutMoving = false,
                                             .snapToDynamicGuides = true};

    // Aspect-ratio choices ("aspectRatio"); 4 to 8 are the fixed ratios of the option list.
    enum AspectRatio : qint32 { kFree = 1, kOriginal = 2, kCustom = 3 };
    // The modes of setCropRectWithMode.
    enum CropRectMode : int { kCentredSize = 1, kAnchoredSize = 2, kCentredRatio = 3 };
    // The fractions of the thirds lines.
    static constexpr double kOneThird = 0.3333333333333333;
    static constexpr double kTwoThirds = 0.6666666666666666;

    // Never while a rectangle exists.
    bool saveAllowed() const override;
    QString descriptionAttributedString() const override;
    void activate() override;
    // The rectangle is lost.
    void deactivate() override;

    // --- Managed edit ------------------------------------------------------------------------------
    bool canCancel() const override { return cropRectExists(); }
    bool canDone() const override { return cropRectExists(); }
    // Crops the canvas to the rounded rectangle ("Crop"); a rectangle without width or height is
    // only removed.
    void done() override;
    void cancel() override { removeHelpersIfExist(); }

    // --- Options and keys (TavCropTool.cpp) --------------------------------------------------------
    void propertyChanged(const QString& key) override;
    // Exchanges X and Y: a free rectangle turns about its centre, a fixed ratio becomes Custom.
    void swapAspectRatio();
    // X and Y from the choice: the rectangle's size when Free, the reduced image size when
    // Original, the ratio of a fixed choice; Custom keeps them.
    void updateAspectRatioTextfields();
    // Writes X and Y without notifying the tool.
    void updateAspectXYPropertiesWithXAndY(qint64 x, qint64 y);
    void updatePropertiesForFreeCrop();
    // Places the corners from their initial locations for the mode, then refreshes the overlays.
    void setCropRectWithMode(int mode);
    void roundCropRect();
    // Return applies, Escape discards, the arrows nudge (ten times with Shift).
    bool keyDown(int keyCode) override;
    void moveUp() { moveWithDirectionMore(0, false); }
    void moveDown() { moveWithDirectionMore(1, false); }
    void moveRight() { moveWithDirectionMore(2, false); }
    void moveLeft() { moveWithDirectionMore(3, false); }
    void moveUpMore() { moveWithDirectionMore(0, true); }
    void moveDownMore() { moveWithDirectionMore(1, true); }
    void moveRightMore() { moveWithDirectionMore(2, true); }
    void moveLeftMore() { moveWithDirectionMore(3, true); }
    // Directions 0 up, 1 down, 2 right, 3 left, as on the screen; at 90 % zoom or below the step is
    // in screen points.
    void moveWithDirectionMore(int direction, bool more);
    // Moves every handle by the delta from its initial location; nothing without a rectangle.
    void moveWithDelta(TavPoint delta);
    void removeHelpersIfExist();
    void moveHelpersToImageBounds();

    // --- The rectangle -----------------------------------------------------------------------------
    bool cropRectExists() const { return m_darkAreaHelper != nullptr; }
    // Spanned by the top-left and bottom-right handles (their initial locations).
    TavRect cropRect() const;
    TavRect initialCropRect() const;
    // The crop rectangle with its edges rounded, halves away from zero.
    TavRect roundedCropRect() const;
    bool creatingCropRect() const { return m_creatingCropRect; }
    bool dragInside() const { return m_dragInside; }

    // --- Gestures and handles (TavCropToolDrags.cpp) ----------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void beginHelper(const std::shared_ptr<TavImageHelper>&) override {}
    void moveHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    void endHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    void moveCornerHelper(const Helper& helper);
    void moveEdgeHelper(const Helper& helper);
    static void moveHelperWithDelta(const Helper& helper, TavPoint delta);
    static void moveHelperTowardsWithDistanceNorm(const Helper& helper, TavPoint target, double norm);
    // The corner that leads a creation drag in the direction.
    Helper snappingHelperForDelta(TavPoint delta) const;
    static void updateSnappingDistanceForHelperWithDelta(const Helper& helper, TavPoint delta);
    void createCornerAndEdgeHelpers();
    void createLinesAndDarkAreaHelpers();
    void showCornerAndEdgeHelpers();
    void hideCornerAndEdgeHelpers();
    void enableSnappingToPixels();
    void disableSnappingToPixels();
    void moveHelpersToRect(const TavRect& rect);
    // The corners as a closed outline: top-left, top-right, bottom-right, bottom-left.
    QList<TavPoint> cornerPoints() const;
    Helper oppositeHelper(const Helper& helper) const;
    // Axis 0 the horizontal, 1 the vertical neighbour of a corner; null for other handles.
    Helper cornerHelperConnectedToCornerHelperAxis(const Helper& helper, int axis) const;
    QList<Helper> cornerHelpersConnectedToEdgeHelper(const Helper& helper) const;
    void updateAll();
    void updateDarkAreas();
    void updateOverlayHelpers();
    void updateEdgeHelpersLocationsBasedOnCornerHelpers();
    void updateLineHelpers();
    void updateInfo();
    void updateGuidelines();

    const std::array<Helper, 4>& cornerHelpers() const { return m_cornerHelpers; }
    const std::array<Helper, 5>& edgeHelpers() const { return m_edgeHelpers; }
    const Helper& topLeftHelper() const { return m_cornerHelpers[0]; }
    const Helper& topRightHelper() const { return m_cornerHelpers[1]; }
    const Helper& bottomLeftHelper() const { return m_cornerHelpers[2]; }
    const Helper& bottomRightHelper() const { return m_cornerHelpers[3]; }
    const Helper& edgeLeftHelper() const { return m_edgeHelpers[0]; }
    const Helper& edgeRightHelper() const { return m_edgeHelpers[1]; }
    const Helper& edgeTopHelper() const { return m_edgeHelpers[2]; }
    const Helper& edgeBottomHelper() const { return m_edgeHelpers[3]; }
    const Helper& edgeCenterHelper() const { return m_edgeHelpers[4]; }
    const std::shared_ptr<TavFilledRectangleHelper>& darkAreaHelper() const { return m_darkAreaHelper; }
    const std::shared_ptr<TavLinesHelper>& linesHelper() const { return m_linesHelper; }

protected:
    TavCropTool() = default;
    void buildProperties() override;

private:
    bool isFree() const;
    bool isCorner(const Helper& helper) const;
    // The largest width and height a handle drag may give the rectangle.
    TavSize sizeLimits() const;
    void setCropRectExistsOption(bool exists);

    std::shared_ptr<TavFilledRectangleHelper> m_darkAreaHelper;
    std::array<Helper, 4> m_cornerHelpers{};
    std::array<Helper, 5> m_edgeHelpers{};
    std::shared_ptr<TavLinesHelper> m_linesHelper;
    bool m_creatingCropRect = false;
    bool m_dragInside = false;
};
