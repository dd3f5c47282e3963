#pragma once
// The guides of one image: the static horizontal and vertical guides the user placed (kept in
// the "guidelines" dictionary, which is otherwise written back as it was read), the editing state
// while a guide is dragged with its one "Guidelines" undo step, and the dynamic guides a drag
// offers: the edges and centres of the other layers and of the canvas. A point snaps to the
// nearest guide of each axis within kSnappingDistance screen points, never while Control is held.
// Canvas resizes shift the static guides. Configuring the grid and the perspective points does
// nothing yet.

#include "engine/features/TavGuideline.h"
#include "engine/image/TavImageGuides.h"

#include <QList>
#include <QVariantMap>

#include <functional>
#include <memory>

class TavImage3;

class TavGuidelines : public TavImageGuides, public std::enable_shared_from_this<TavGuidelines> {
public:
    // Screen points within which a point snaps to a guide.
    static constexpr double kSnappingDistance = 8;

    static std::shared_ptr<TavGuidelines> createWithImage(const std::shared_ptr<TavImage3>& image);
    static std::shared_ptr<TavGuidelines> createWithDictionaryImage(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image);

    // Screen points per document pixel of the active canvas; the canvas's floor installs the
    // query, and without one a pixel is a point.
    static void setScreenScaleQuery(std::function<double()> query) { screenScaleQuery() = std::move(query); }
    static double screenScale();

    QVariantMap dictionaryValue() const override;
    // Replaces the guide lines (undo comes with the guides model).
    void updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo) override;
    void deleteAllGuidelines() override;
    void configureGrid() override {}
    void reconfigureGrid() override {}
    void invalidatePerspectivePoints() override {}
    // Guides of direction 1 (horizontal) move by dy, the others by dx; guides snap to whole
    // pixels, so each new location is rounded half away from zero.
    void offsetBy(TavPoint offset) override;
    void addFullUndo() override;

    // --- Static guides ---------------------------------------------------------------------------
    const QList<std::shared_ptr<TavGuideline>>& guidelines() const { return m_guidelines; }
    void addGuideline(const std::shared_ptr<TavGuideline>& guideline) { m_guidelines.append(guideline); }
    void deleteGuideline(const std::shared_ptr<TavGuideline>& guideline) { m_guidelines.removeAll(guideline); }
    // Only while guides are drawn: the nearer of the nearest horizontal and vertical guide (the
    // vertical one on a tie) within the radius in screen points; else none.
    std::shared_ptr<TavGuideline> nearestVisibleStaticGuidelineAtLocationInRadius(const TavPoint& location, double radius) const;

    // --- Editing state ---------------------------------------------------------------------------
    enum EditingState { kNotEditing = 0, kMoving = 1, kAdding = 2 };
    bool isMoving() const { return m_state == kMoving; }
    bool isAdding() const { return m_state == kAdding; }
    // Adding guides from a ruler belongs to the rulers; they enter and leave the state here.
    void startAdding() { m_state = kAdding; }
    // Keeps the guides as they are for the step endMoving registers.
    void startMoving();
    // One undo step "Guidelines" back to the guides startMoving kept.
    void endMoving();
    // Leaves the editing state without an undo step.
    void cancelEditing();

    // --- Dynamic guides and snapping -------------------------------------------------------------
    struct DynamicGuideline {
        int direction = TavGuideline::kVertical;
        double location = 0;
        bool visible = false;
    };
    void configureDynamicBeforeMovingMergersOtherMergers(const QList<std::shared_ptr<TavMerger>>& moving,
                                                         const QList<std::shared_ptr<TavMerger>>& others) override;
    void updateDynamicWithRect(const TavRect& rect) override;
    void resetDynamic() override;
    const QList<DynamicGuideline>& dynamicGuidelines() const { return m_dynamic; }
    // Whether a dynamic guide is visible now or was at the previous ask.
    bool isOrWasAnyDynamicGuidelineVisible();
    TavPoint snappedLocation(const TavPoint& location) const override;
    TavPoint snappingDistance(const TavPoint& location) const override;

private:
    TavGuidelines() = default;
    // Puts the guides back, registering the guides it replaces as its own inverse.
    void restoreDictionaryWithUndo(const QVariantMap& dictionary);
    void registerRestoreOf(const QVariantMap& dictionary);
    static std::function<double()>& screenScaleQuery();
    // The guide lines a point snaps to now: their direction and location.
    QList<DynamicGuideline> snappingLines() const;
    // The nearest line of the direction within reach of the coordinate; none when there is none.
    static const DynamicGuideline* nearestLine(const QList<DynamicGuideline>& lines, int direction, double coordinate, double reach);

    std::weak_ptr<TavImage3> m_image;
    QVariantMap m_dictionary;
    QList<std::shared_ptr<TavGuideline>> m_guidelines;
    EditingState m_state = kNotEditing;
    QVariantMap m_snapshot;
    QList<DynamicGuideline> m_dynamic;
    bool m_dynamicWasVisible = false;
};
