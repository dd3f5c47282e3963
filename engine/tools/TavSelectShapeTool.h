#pragma once
// What the rectangle and ellipse marquees share: a drag becomes a box in document space, from a
// corner or from the centre, free or held to an aspect ratio (Shift forces 1 : 1), with the
// dragged corner snapped to the guides along the ratio's diagonal; the info text; the ratio and
// feather options; and four dot handles left on the corners of a new selection, which reshape it
// when dragged. The kinds show the outline while dragging and commit their shape to the mask.

#include "engine/canvas/TavHelper.h"
#include "engine/tools/TavSelectTool.h"
#include "engine/tools/TavToolKind.h"

#include <QVariantMap>

#include <optional>
#include <utility>

class TavSelectShapeTool : public TavToolKind<TavSelectShapeTool, TavSelectTool> {
public:
    static inline const QString kEditingHelpersPointsKey = QStringLiteral("editingHelpersPoints");

    static constexpr TavToolAnswers kAnswers{.controllerName = "TLSelectShapeToolController", .toolpack = 6};
    QString descriptionAttributedString() const override;
    // Whether the box is kept on the canvas (the rectangle marquee).
    virtual bool clampToImageBounds() const { return false; }

    // --- The kinds' outline --------------------------------------------------------------------------
    // Show the outline for shapeDocumentBounds; commit the shape and remove the outline; remove
    // the outline.
    virtual void updateShapeHelpers();
    virtual void finalizeShape();
    virtual void cancelShape();
    // The outline goes; the snapping handles stay until the tool is deactivated.
    virtual void removeHelpersIfExist();

    // --- The box ------------------------------------------------------------------------------------
    // 4 (1 : 1) while Shift is held, else the "aspectRatio" option; the ratio's terms likewise.
    qint64 currentAspectRatio() const;
    double currentAspectX() const;
    double currentAspectY() const;
    // The box from the anchor p0 to the dragged point p (both in document space), or centred on
    // p0 with fromCenter.
    void updateShapeDocumentBoundsWithPP0FromCenter(TavPoint p, TavPoint p0, bool fromCenter);
    // The box again from the last arguments (Shift changed), with its outline, ratio and info.
    void updateRatioSnap();
    const TavRect& shapeDocumentBounds() const { return m_shapeDocumentBounds; }
    void setShapeDocumentBounds(const TavRect& bounds) { m_shapeDocumentBounds = bounds; }
    // "X:%d Y:%d W:%d H:%d" of the box, whole numbers truncated.
    void updateInfo() const;
    // The snapping handle leading a drag in that direction; null when a component is not a number.
    std::shared_ptr<TavImageHelper> snappingHelperForDelta(TavPoint delta) const;

    // --- Aspect ratio options -------------------------------------------------------------------------
    // Exchanges the ratio's terms (whole parts) and makes the ratio Custom unless it is Free.
    void swapAspectRatio();
    // Writes the ratio's terms without the options' reactions.
    void updateAspectXYPropertiesWithXAndY(qint64 x, qint64 y);
    // The terms of the chosen ratio: the canvas's reduced ratio for Original, the fixed pairs for
    // the named ratios; Free and Custom keep theirs.
    void updateAspectRatioTextfields();
    // The smallest i : j (j, then i, up to 20) equal to width : height, else width : height.
    static QList<qint64> simpleAspectRatioForSize(qint64 width, qint64 height);
    // X and Y of a fixed choice of the "Aspect Ratios" list (4 "1 : 1" to 8 "16 : 9"); none for
    // Free, Original, Custom and unknown choices.
    static std::optional<std::pair<qint64, qint64>> fixedAspectRatioForChoice(qint64 choice);
    void propertyChanged(const QString& key) override;

    // --- Editing handles --------------------------------------------------------------------------------
    // The four dot handles on the box, made after a New selection only.
    void createEditingHelpers();
    void moveEditingHelpersToRect(TavRect rect);
    void removeEditingHelpersIfExist();
    const QList<std::shared_ptr<TavImageHelper>>& editingCornerHelpers() const { return m_editingCornerHelpers; }
    std::shared_ptr<TavImageHelper> editingCornerHelperOppositeTo(const std::shared_ptr<TavImageHelper>& helper) const;
    // {"editingHelpersPoints": [x1, y1, x2, y2]} of the top-left and bottom-right handles; none
    // without handles. The old form is the one captured when the gesture or handle drag began.
    std::optional<QVariantMap> editingHelpersDictionary() const;
    const std::optional<QVariantMap>& oldEditingHelpersDictionary() const { return m_oldEditingHelpersDictionary; }
    // Replaces the handles with those of the dictionary (none without points): undo and redo.
    void setEditingHelpersWihDictionary(const std::optional<QVariantMap>& dictionary);
    // The handles follow a dragged outline.
    void selectionWasMovedWithDelta(TavPoint delta) override;

    // --- Gestures ----------------------------------------------------------------------------------------
    void beginWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void moveWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void endWithEvent(const std::shared_ptr<TavEvent>& event) override;
    bool revokeWithEvent(const std::shared_ptr<TavEvent>& event) override;
    void keyShiftFlagChanged() override;
    void keyOptionFlagChanged() override;
    // Dragging an editing handle reshapes the box from the opposite corner.
    void beginHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    void moveHelper(const std::shared_ptr<TavImageHelper>& helper) override;
    void endHelper(const std::shared_ptr<TavImageHelper>& helper) override;

    void deactivate() override;

protected:
    TavSelectShapeTool() = default;
    void buildProperties() override;
    // The first half of a commit: a box with an area gets the active layer fitted to the canvas
    // and the editing handles (made before the mask records its step, so that the step keeps
    // them); the mask to commit into, or null when there is nothing to commit.
    std::shared_ptr<TavSelectable> prepareShapeCommit();
    // Outlines of the kinds: shown on the active canvas, and hidden and dropped.
    template<class Outline>
    static std::shared_ptr<Outline> shownOutline(std::shared_ptr<Outline> outline)
    {
        showOutline(*outline);
        return outline;
    }
    static void showOutline(TavHelper& outline);
    template<class Outline>
    static void dropOutline(std::shared_ptr<Outline>& outline)
    {
        if (outline) outline->hide();
        outline.reset();
    }
    // A change of any tool's combine option drops the editing handles.
    void presetItemChanged(const TavNotification& notification) override;

private:
    void createCornerEmptyHelpers();
    // Where the dragged point lands on the ratio's diagonal through p0, snapped along it.
    TavPoint constrainedPoint(TavPoint p, TavPoint p0);
    // Refreshes the canvas while dynamic guides show, or showed during this drag.
    void updateDynamicGuidesWithBounds();
    bool isEditingHelper(const std::shared_ptr<TavImageHelper>& helper) const { return m_editingCornerHelpers.contains(helper); }

    QList<std::shared_ptr<TavImageHelper>> m_cornerHelpers;
    QList<std::shared_ptr<TavImageHelper>> m_editingCornerHelpers;
    std::optional<QVariantMap> m_oldEditingHelpersDictionary;
    TavPoint m_rawP0;
    TavPoint m_rawP;
    bool m_rawFromCenter = false;
    TavRect m_shapeDocumentBounds;
    bool m_dynamicGuidesShownDuringDrag = false;
};
