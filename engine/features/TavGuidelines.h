#pragma once
// The guides of one image: the static guides the user placed (saved under "guidelines" and put
// on the undo stack), the dynamic guides along the edges and centres of the image and of layers
// while something is dragged, and the lines of the document grid. Points snap to the nearest
// guide of each axis within 8 screen points (never while Control is held); the guides tool and
// the move tool pick static guides under the pointer. Screen distances go through the active
// canvas: without one nothing snaps and nothing is drawn.
//
// Grid lines are not kept as guides: a dense grid has millions of lines, so the nearest one is
// computed from the spacing and subdivisions, and at low zoom the lines shown are thinned out per
// axis (every M-th main line, every s-th subdivision line) so that no two lie closer than 5
// screen units. The grid, the pixel grid (from 5 x zoom on) and the perspective grid (fans
// through up to three vanishing points, the lines along and across the horizon for one point)
// are placed on the screen here for the canvas to draw; the pixel and perspective grids are
// cached per canvas transform. The perspective grid also steers freehand strokes towards a
// vanishing point or along the horizon.

#include "engine/features/TavGuideline.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/TavImageGuidesDrawing.h"

#include <QList>
#include <QTransform>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>

class TavImage3;

class TavGuidelines : public TavImageGuides, public TavImageGuidesDrawing, public std::enable_shared_from_this<TavGuidelines> {
public:
    using GuidelinePtr = std::shared_ptr<TavGuideline>;
    // Screen points within which a point snaps to a guide.
    static constexpr double kSnappingRadius = 8;
    // Nearest-guide searches find nothing at or beyond this distance in document units.
    static constexpr double kSearchStart = 999999;
    enum EditingState { kNotEditing = 0, kMoving = 1, kAdding = 2, kLayouting = 3 };

    static std::shared_ptr<TavGuidelines> createWithImage(const std::shared_ptr<TavImage3>& image);
    static std::shared_ptr<TavGuidelines> createWithDictionaryImage(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image);

    std::shared_ptr<TavImage3> image() const { return m_image.lock(); }

    // --- Dictionary form ---------------------------------------------------------------------------
    // {"guidelines": [{"direction", "location"}, ...]} of the static guides.
    QVariantMap dictionaryValue() const override;
    // Replaces the static guides; with undo, as one step whose undo puts the current ones back.
    void updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo) override;
    // Registers a restore of the current static guides in the step the caller has open.
    void addFullUndo() override;

    // --- Static guides -----------------------------------------------------------------------------
    const QList<GuidelinePtr>& staticGuidelines() const { return m_staticGuidelines; }
    // Adds a guide at the location rounded to a whole pixel and redraws; shows the guides first
    // when they are hidden. No caller asks for placement in empty space.
    GuidelinePtr addGuidelineAtLocationWithDirectionInEmptySpace(double location, int direction, bool inEmptySpace);
    // As above for each location, with one redraw at the end (none during a modal edit).
    QList<GuidelinePtr> addGuidelinesAtLocationsWithDirectionInEmptySpace(const QList<double>& locations, int direction, bool inEmptySpace);
    // Removing registers no undo and does not redraw: callers do.
    void deleteGuideline(const GuidelinePtr& guideline) { m_staticGuidelines.removeAll(guideline); }
    void deleteGuidelines(const QList<GuidelinePtr>& guidelines);
    void deleteAllGuidelines() override { m_staticGuidelines.clear(); }
    // Horizontal guides move by dy, the others by dx, each rounded to a whole pixel.
    void offsetBy(TavPoint offset) override;

    void selectGuideline(const GuidelinePtr& guideline);
    GuidelinePtr selectedGuideline() const;
    bool isAnyGuidelineSelected() const { return selectedGuideline() != nullptr; }
    void deselect();

    // --- Editing states ----------------------------------------------------------------------------
    // A start keeps the guides as they are; an end registers the change since as one undo step
    // ("Guidelines", or "Guidelines Settings" for a layout); cancelEditing leaves the guides as
    // they are and registers nothing; cancelLayouting puts them back first.
    EditingState editingState() const { return m_editingState; }
    bool isMoving() const { return m_editingState == kMoving; }
    bool isAdding() const { return m_editingState == kAdding; }
    void startMoving() { startEditing(kMoving); }
    void startAdding() { startEditing(kAdding); }
    void startLayouting() { startEditing(kLayouting); }
    void endMoving() { endEditing(); }
    void endAdding() { endEditing(); }
    void endLayouting() { endEditing(); }
    void cancelLayouting();
    void cancelEditing();

    // The centre of the active view in document space; (0, 0) without one.
    static TavPoint screenCenterInDocumentSpace();

    // --- Guide layout settings (kept for the layout feature; the guides never read them) ------------
    double numberOfVerticalGuidelines() const { return m_numberOfVerticalGuidelines; }
    void setNumberOfVerticalGuidelines(double number) { m_numberOfVerticalGuidelines = number; }
    double numberOfHorizontalGuidelines() const { return m_numberOfHorizontalGuidelines; }
    void setNumberOfHorizontalGuidelines(double number) { m_numberOfHorizontalGuidelines = number; }
    TavSize gutterSize() const { return m_gutterSize; }
    void setGutterSize(TavSize size) { m_gutterSize = size; }
    struct EdgeInsets {
        double top = 0, left = 0, bottom = 0, right = 0;
        friend constexpr bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
    };
    EdgeInsets marginGuidelines() const { return m_marginGuidelines; }
    void setMarginGuidelines(EdgeInsets margins) { m_marginGuidelines = margins; }
    bool clearExistingGuidelines() const { return m_clearExistingGuidelines; }
    void setClearExistingGuidelines(bool clear) { m_clearExistingGuidelines = clear; }

    // --- Grid --------------------------------------------------------------------------------------
    // Takes the grid's spacing and subdivisions and the image size (0 reads as 100 and 4).
    void configureGrid() override;
    void reconfigureGrid() override;
    // Drops the cached perspective lines and asks the canvas to draw them again.
    void invalidatePerspectivePoints() override;
    // The grid line of the direction nearest to the value: main lines every spacing pixels from 0
    // up to the image's width (or height), subdivision lines between them; on a tie the lower.
    GuidelinePtr nearestGridGuideline(int direction, double value) const;

    // --- Snapping ----------------------------------------------------------------------------------
    // The nearest guide of the direction (1 horizontal at a y, 2 vertical at an x): among the
    // guides snapped to (dynamic, then static, then grid lines; the earlier wins a tie) or, with
    // dynamic false, among the static guides.
    GuidelinePtr nearestHorizontalGuidelineAtLocationDynamic(double y, bool dynamic) const;
    GuidelinePtr nearestVerticalGuidelineAtLocationDynamic(double x, bool dynamic) const;
    // The nearest horizontal and vertical guide, each only when nearer than the radius; none when
    // there is no guide of either direction at all.
    std::optional<QList<GuidelinePtr>> nearestGuidelinesAtLocationInScreenRadius(const TavPoint& location, double radius) const;
    // Only while guides are drawn: the nearer of the nearest horizontal and vertical static guide
    // (the vertical one on a tie) when it lies within the radius in screen points.
    GuidelinePtr nearestVisibleStaticGuidelineAtLocationInRadius(const TavPoint& location, double radius) const;
    TavPoint snappedLocation(const TavPoint& location) const override;
    TavPoint snappingDistance(const TavPoint& location) const override;
    TavPoint snappedLocationUsingSnappingLineP1AndSnappingLineP2(const TavPoint& location, const TavPoint& p1, const TavPoint& p2) const override;
    TavPoint snappingDistanceUsingSnappingLineP1AndSnappingLineP2(const TavPoint& location, const TavPoint& p1, const TavPoint& p2) const override;
    // Where the infinite line through p1 and p2 crosses the guide; none when they are parallel.
    static std::optional<TavPoint> intersectionOfGuidelineAndSnappingLineP1AndSnappingLineP2(const TavGuideline& guideline, const TavPoint& p1,
                                                                                              const TavPoint& p2);

    // --- Dynamic guides ----------------------------------------------------------------------------
    const QList<GuidelinePtr>& dynamicGuidelines() const { return m_dynamicGuidelines; }
    void configureDynamicBeforeMovingMergersOtherMergers(const QList<std::shared_ptr<TavMerger>>& moving,
                                                         const QList<std::shared_ptr<TavMerger>>& others) override;
    void addDynGuideWithLocationDirectionStartEndType(double location, int direction, double start, double end, int type);
    void updateDynamicWithRect(const TavRect& rect) override { updateDynamicVisibilityForRectAddOnly(rect, false); }
    void addDynamicWithRect(const TavRect& rect) override { updateDynamicVisibilityForRectAddOnly(rect, true); }
    void updateDynamicVisibilityForRectAddOnly(const TavRect& rect, bool addOnly);
    bool isAnyDynamicGuidelineVisible() const;
    // Whether a dynamic guide is visible now or was at the previous ask, so that the frame after
    // the last one disappeared is drawn too.
    bool isOrWasAnyDynamicGuidelineVisible();
    void resetDynamic() override { m_dynamicGuidelines.clear(); }

    // --- Drawing -----------------------------------------------------------------------------------
    // Thins the grid for the active canvas's zoom; nothing to do while the zoom stays.
    void updateGridVisibility() override;
    // Every M-th main line and every s-th subdivision line of a cell, per axis.
    qint64 gridMainStep() const { return m_verticalGrid.mainStep; }
    qint64 gridSubdivisionStep() const { return m_verticalGrid.subdivisionStep; }
    // From 5 x zoom on.
    bool shouldDisplayPixelGrid() const override;
    // A line along every whole-pixel column and row of the visible rectangle.
    QList<std::array<TavPoint, 4>> pixelGridArrayOfPoints() const override;
    // The grid lines shown at this zoom inside the visible rectangle.
    QList<Guideline> gridGuidelineQuads() const override;
    QList<Guideline> staticGuidelineQuads() const override { return quadsOf(m_staticGuidelines); }
    QList<Guideline> dynamicGuidelineQuads() const override { return quadsOf(m_dynamicGuidelines); }
    bool perspectiveRenderingNeeded() const override { return m_perspectiveRenderingNeeded; }
    void markPerspectiveRendered() override { m_perspectiveRenderingNeeded = false; }
    QList<PerspectiveLine> perspectiveGridArrayOfPoints() const override;
    TavPoint perspectiveHorizonP1InPixels() const override;
    TavPoint perspectiveHorizonP2InPixels() const override;
    // 0.3 x the farthest the first two vanishing points lie from the image's edges.
    float perspectiveHorizonMaxDistInPixels() const override;
    float perspectiveHorizonOpacity() const override;
    std::optional<std::pair<TavPoint, TavPoint>> perspectiveHorizonPointsInPixels() const override;

    // --- Perspective grid --------------------------------------------------------------------------
    // Vanishing point 1, 2 or 3 in document units: the image size times its fractions.
    TavPoint perspectivePoint(int index) const;
    // A fan of lines through the point: over a half-turn after the horizon angle when the point
    // lies on the image (evenly when linear, crowding towards the horizon's normal otherwise),
    // evenly over the angle under which the image is seen when it lies outside.
    void addPerspectivePointsAtPointLinearHorizonAngleDensityColor(QList<PerspectiveLine>& lines, const TavPoint& point, bool linear,
                                                                   float horizonAngle, int density, int color) const;
    // The lines parallel (colour) and perpendicular (colour + 1) to the horizon, closer together
    // near the point.
    void addPerspectiveRectPointsAtPointHorizonAngleDensityColor(QList<PerspectiveLine>& lines, const TavPoint& point, float horizonAngle,
                                                                 int density, int color) const;
    // The directions from the two image corners that bound the view from a point outside.
    std::array<float, 2> linearAnglesForPoint(const TavPoint& point) const;

    // --- Perspective assist ------------------------------------------------------------------------
    // "persAngle" with one vanishing point, else the direction from point 2 to point 1.
    float horizonAngle() const;
    // The vanishing point, or the point one unit along or across the horizon from p1, whose line
    // from p1 passes nearest to p2; none while Control is held.
    std::optional<TavPoint> perspectivePointValueForP1AndP2(const TavPoint& p1, const TavPoint& p2) const override;

private:
    TavGuidelines() = default;
    // The lines of one axis of the grid: main lines every spacing up to the limit, each cell cut
    // into subdivisions; line k lies at (k / subdivisions) x spacing + (k % subdivisions) x
    // spacing / subdivisions.
    struct GridAxis {
        qint64 spacing = 100;
        qint64 subdivisions = 4;
        qint64 limit = -1;
        // The thinning: main lines shown every mainStep cells, subdivision lines every
        // subdivisionStep positions of a cell (none when it equals subdivisions).
        qint64 mainStep = 1;
        qint64 subdivisionStep = 1;
        qint64 lastLine() const;
        double location(qint64 line) const;
        // The lines shown between two locations, as quads across the other axis's extent.
        void appendShownQuads(QList<Guideline>& quads, int direction, double from, double to, double across) const;
    };
    TavSize imageSize() const;
    float propertyFloat(const QString& key) const;
    qint32 propertyInteger(const QString& key) const;
    QList<GuidelinePtr> appendGuidelinesAtLocationsWithDirection(const QList<double>& locations, int direction);
    void startEditing(EditingState state);
    void endEditing();
    QString undoTitle() const;
    void registerRestoreOf(const QVariantMap& dictionary);
    // The walk of one direction over the guides snapped to, or over the static ones.
    GuidelinePtr nearestGuidelineAtLocationDynamic(int direction, double value, bool dynamic) const;
    bool dynamicTypeTakesPart(int type) const;
    // The radius in document units; 0 without an active view.
    static double documentRadius(double screenRadius);
    // The intersection with a guide near the foot of the point on the line that lies nearest the
    // foot on the screen, with that screen distance.
    std::optional<std::pair<TavPoint, float>> nearestSnappingLineIntersection(const TavPoint& location, const TavPoint& p1, const TavPoint& p2) const;
    static QList<Guideline> quadsOf(const QList<GuidelinePtr>& guidelines);

    std::weak_ptr<TavImage3> m_image;
    EditingState m_editingState = kNotEditing;
    std::optional<QVariantMap> m_undoSnapshot;
    bool m_wasVisible = false;
    bool m_clearExistingGuidelines = false;
    QList<GuidelinePtr> m_staticGuidelines;
    QList<GuidelinePtr> m_dynamicGuidelines;
    GridAxis m_verticalGrid;
    GridAxis m_horizontalGrid;
    // The zoom the thinning was made for; 0 forces the next pass.
    double m_gridVisibilityScale = 0;
    mutable std::optional<QTransform> m_pixelGridTransform;
    mutable QList<std::array<TavPoint, 4>> m_pixelGrid;
    mutable std::optional<QTransform> m_perspectiveTransform;
    mutable std::optional<QList<PerspectiveLine>> m_perspectiveLines;
    bool m_perspectiveRenderingNeeded = false;
    double m_numberOfVerticalGuidelines = 2;
    double m_numberOfHorizontalGuidelines = 2;
    TavSize m_gutterSize;
    EdgeInsets m_marginGuidelines;
};
