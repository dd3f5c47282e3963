#pragma once
// Turns the selection mask into the marching ants: it traces the boundary between pixels of 128
// or more (inside) and the rest into horizontal and vertical segments in mask pixels, maps them
// to the screen through the selection's perspective transform and the canvas view, rasterises
// them into screen pixels and sorts those into N = 8 × f groups, f being the screen factor, by
// their position along the outline mod N: the segments are walked corner to corner first, so
// that every arc, whatever its direction, runs through all the groups. The canvas draws runs of groups black and white and shifts the run every tick.
// Traced pixels that fell outside the view are kept too, so that a drag offset in screen space
// can bring them into view without tracing again.
//
// Every array has a fixed capacity and lives in one allocation made with the renderer: tracing
// allocates nothing, and what does not fit is dropped. Main thread only.

#include "platform/TavGeometry.h"
#include "util/TavGeomTypes.h"

#include <QTransform>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class TavSelectable;
class TavStorage2;

class TavSelectionRenderer {
public:
    static constexpr int kMaxGroups = 24;
    static constexpr int kMaxPointsPerGroup = 16384;
    static constexpr int kMaxOutPointsPerGroup = 65536;
    static constexpr int kMaxSegments = 131072;
    // The row lists and column entries: enough for the widest mask of 16,384 pixels.
    static constexpr int kMaxRowEntries = 16484;
    static constexpr int kRowListEnd = 2147483647;
    // The delta that no rounded offset equals: the next request of a group rebuilds it.
    static constexpr double kRebuildDelta = 1.1754943508222875e-38;
    // Screen segments are cut to the view grown by this much, the reach of a 16-bit out point.
    static constexpr int kOutReach = 32767;

    // What the ants need of the canvas that shows them.
    struct View {
        // Document space to the view's points (origin top-left, y down).
        QTransform documentToView;
        // The view's size in points.
        TavSize size;
        // Device pixels per point.
        double scaleFactor = 1;
        bool operator==(const View&) const = default;
    };
    // The canvas installs where its active view comes from; without one, or while it answers
    // nothing, the view is empty and the scale is the primary screen's.
    using ViewSource = std::function<std::optional<View>()>;
    static void setActiveViewSource(ViewSource source);
    static View activeView();
    // The screen factor f, limited to 1 … 3.
    static double screenFactorOfView(const View& view);

    // Reads the mask's working storage while the mask holds it.
    static std::unique_ptr<TavSelectionRenderer> createWithSelection(const std::shared_ptr<TavSelectable>& selection);
    ~TavSelectionRenderer();
    TavSelectionRenderer(const TavSelectionRenderer&) = delete;
    TavSelectionRenderer& operator=(const TavSelectionRenderer&) = delete;

    // Traces the working storage again for the active view, the boundary offset by the
    // document-space delta; every group is rebuilt at its next request.
    void renderMarchingAntsWithDelta(TavPoint delta);
    // Forgets everything traced.
    void clear();
    // Whether the last trace was made for this view; a view that moved or zoomed needs another.
    bool isTracedForView(const View& view) const { return m_tracedView == view; }

    // One group's points for the screen offset (view points), rebuilt only when the offset
    // rounded half away from zero differs from the one they were last built for.
    struct Points {
        float* points = nullptr;
        int count = 0;
        bool rebuilt = false;
    };
    Points getPointsWithDelta(int group, TavPoint delta);
    int getNumPoints(int group) const;
    int getNumOriginalPoints(int group) const;
    int getNumOutPoints(int group) const;
    bool isAnythingSelected() const { return m_anythingSelected; }
    int numberOfGroups() const { return m_groups; }
    double screenFactor() const { return m_screenFactor; }

    const TavPerspectiveTransform& perspectiveTransform() const { return m_perspectiveTransform; }
    void setPerspectiveTransform(const TavPerspectiveTransform& transform) { m_perspectiveTransform = transform; }

    // ---- Steps of a trace, public for their own checks ------------------------------------------
    // The boundary of the pixels of the storage (W × H of them) in mask pixels; a storage wider
    // than the row lists allow is not traced.
    void generateBoundary(const TavStorage2& storage);
    // Orders the boundary into outline order: each segment is followed by one meeting its end.
    void chainBoundary();
    int numberOfBoundarySegments() const { return m_numberOfBoundarySegments; }
    struct BoundarySegment {
        int16_t x1, y1, x2, y2;
        uint8_t open;
    };
    const BoundarySegment& boundarySegment(int index) const { return m_arrays->boundary[size_t(index)]; }
    // The boundary in screen pixels: offset by the mask's origin, transformed, moved by the
    // render delta, mapped to the view and scaled by f, then cut to the view grown by kOutReach.
    void transformSegsForView(TavPoint maskOrigin, const View& view);
    // Sets the view's size in pixels and the screen factor used by the next steps.
    void setScreen(int widthInPixels, int heightInPixels, double factor);
    // Rasterises the screen segments into the groups, numbering the pixels along the segments in
    // their order; the end point of a segment is its neighbour's start and is not emitted.
    void selRenderPoints();
    void rasteriseSegment(int x1, int y1, int x2, int y2);
    int numberOfScreenSegments() const { return m_numberOfSegments; }
    void addScreenSegment(int x1, int y1, int x2, int y2);
    void saveOriginalRenderPoints();
    const float* originalPoints(int group) const { return m_arrays->originalPoints[size_t(group)].data(); }
    const int16_t* outPoints(int group) const { return m_arrays->outPoints[size_t(group)].data(); }

private:
    explicit TavSelectionRenderer(const std::shared_ptr<TavSelectable>& selection);

    struct ScreenSegment {
        int32_t x1, y1, x2, y2;
    };
    struct BoundaryEnd {
        int64_t corner;
        int32_t segment;
    };
    // The fixed arrays, one allocation per renderer.
    struct Arrays {
        std::array<std::array<float, 2 * kMaxPointsPerGroup>, kMaxGroups> points;
        std::array<std::array<float, 2 * kMaxPointsPerGroup>, kMaxGroups> originalPoints;
        std::array<std::array<int16_t, 2 * kMaxOutPointsPerGroup>, kMaxGroups> outPoints;
        std::array<ScreenSegment, kMaxSegments> segments;
        std::array<BoundarySegment, kMaxSegments> boundary;
        // The boundary's ends sorted by corner, and the boundary in outline order: a segment's
        // index, bitwise inverted when it is walked from its second end to its first.
        std::array<BoundaryEnd, 2 * kMaxSegments> ends;
        std::array<int32_t, kMaxSegments> outline;
        std::array<uint8_t, kMaxSegments> walked;
        std::array<int32_t, kMaxRowEntries> verticalStarts;
        std::array<std::array<int32_t, kMaxRowEntries>, 3> rowLists;
    };
    struct RowList {
        int32_t* entries = nullptr;
        int count = 0;
    };

    // Row y's list [0, e1, s2, e2, …, kRowListEnd]: empty runs [L0, L1), [L2, L3), …
    void findEmptySegs(const TavStorage2& storage, int y, RowList& list);
    void makeHorizSegs(int begin, int end, int y, const RowList& empty, bool top);
    void processHorizSeg(int x1, int y, int x2, bool open);
    void boundaryAddSeg(int x1, int y1, int x2, int y2, bool open);
    void selAddPoint(int x, int y);
    void selAddOutPoint(int x, int y);

    std::weak_ptr<TavSelectable> m_selection;
    std::unique_ptr<Arrays> m_arrays;
    std::array<TavPoint, kMaxGroups> m_pointsDeltas{};
    std::array<int, kMaxGroups> m_numberOfPoints{};
    std::array<int, kMaxGroups> m_numberOfOriginalPoints{};
    std::array<int, kMaxGroups> m_numberOfOutPoints{};
    int m_numberOfSegments = 0;
    int m_numberOfBoundarySegments = 0;
    // The position along the outline of the last pixel emitted, and that pixel.
    int m_outlinePosition = -1;
    std::array<int, 2> m_lastEmitted{};
    bool m_anythingSelected = false;
    TavPoint m_renderDelta;
    TavPerspectiveTransform m_perspectiveTransform;
    std::optional<View> m_tracedView;
    double m_screenFactor = 1;
    int m_groups = 8;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};
