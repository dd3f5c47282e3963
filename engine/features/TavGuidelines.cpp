/*
 * Keeps an image's static guides, dynamic guides and grid, finds the guide a point snaps to, and
 * turns guides and grids into quads for drawing. Static guides are saved and undone together as
 * one dictionary. Dynamic guides are rebuilt for a move, then shown or hidden as the moved
 * rectangle meets them, while grid guides are computed on demand from two GridAxis records. Guide
 * snapping goes through nearestGuidelineAtLocationDynamic and then a screen radius converted to
 * document units. The active TavImageGuidesScreen supplies the conversions, and without one the
 * drawing lists are empty.
 */
#include "engine/features/TavGuidelines.h"

#include "engine/features/TavClipSegmentToRect.h"
#include "engine/gpu/TavDocumentControllerInterface.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "platform/TavLocalization.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavUndoManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "util/TavGeomUtilities.h"

namespace {
// Documents make their guides through the image floor's factory.
std::shared_ptr<TavImageGuides> guidesForImage(const std::optional<QVariantMap>& dictionary, const std::shared_ptr<TavImage3>& image)
{
    return dictionary ? TavGuidelines::createWithDictionaryImage(*dictionary, image) : TavGuidelines::createWithImage(image);
}
// The variable exists for the side effect of its initialiser: the factory is set during static
// initialisation, and the comma expression supplies the value true.
const bool installed = (TavImageGuides::setFactory(&guidesForImage), true);

const QString kGuidelinesKey = QStringLiteral("guidelines");
// Larger than any real distance, so a caller comparing distances treats an axis without a guide as
// the farthest. It is not meant for sums, which could overflow to infinity.
constexpr double kNoDistance = std::numeric_limits<double>::max();
constexpr qint64 kDefaultGridSpacing = 100;
constexpr qint64 kDefaultGridSubdivisions = 4;
// No two grid lines shown closer than this on the screen.
constexpr double kGridThinningDistance = 5;
// The thinnest main grid has one line per 2^20 cells.
constexpr qint64 kLargestMainStepPower = 20;
constexpr double kPixelGridZoom = 5;
constexpr float kPi = float(std::numbers::pi);
constexpr double kHalfPi = std::numbers::pi / 2;
// atan 10: the non-linear fan's spread reaches a quarter turn at its ends.
constexpr double kFanDivisor = 1.4697679271720903;

const QString kPointsCountKey = QStringLiteral("persPointsCount");
const QString kAngleKey = QStringLiteral("persAngle");
// The fractions of the image size that place vanishing points 1, 2 and 3, and their densities.
const std::array<std::pair<QString, QString>, 3> kPointKeys{{{QStringLiteral("persP1X"), QStringLiteral("persP1Y")},
                                                             {QStringLiteral("persP2X"), QStringLiteral("persP2Y")},
                                                             {QStringLiteral("persP3X"), QStringLiteral("persP3Y")}}};
const std::array<QString, 3> kDensityKeys{QStringLiteral("persP1Density"), QStringLiteral("persP2Density"), QStringLiteral("persP3Density")};

// The zoom of a canvas transform, sqrt(a^2 + c^2).
double zoomOf(const QTransform& transform) { return std::hypot(transform.m11(), transform.m21()); }

TavPoint minus(TavPoint a, TavPoint b) { return {a.x - b.x, a.y - b.y}; }

// A rectangle whose edges truncate to whole pixels: not null, infinite or beyond any picture.
bool isFiniteRect(const TavRect& rect)
{
    // The limit keeps each edge well inside the range of qint64, about 9.2e18, because callers
    // cast the edges and an out-of-range cast is undefined. A NaN edge fails the comparison and is
    // rejected too.
    constexpr double kLimit = 1e15;
    const auto within = [](double edge) { return std::abs(edge) < kLimit; };
    return !rect.isNull() && within(rect.minX()) && within(rect.minY()) && within(rect.maxX()) && within(rect.maxY());
}

// A layer's bounds; a missing layer or one without content counts as the zero rectangle.
TavRect boundsOf(const std::shared_ptr<TavMerger>& layer)
{
    const TavRect bounds = layer ? layer->contentBoundsInDocumentSpace() : TavRect::zero();
    return isFiniteRect(bounds) ? bounds : TavRect::zero();
}

// Keeps the first of equally near guides: a later one replaces it only when strictly nearer.
struct NearestWalk {
    std::shared_ptr<TavGuideline> guideline;
    // The starting distance is also a ceiling: a candidate this far away or farther is not taken,
    // and guideline stays null when nothing nearer is offered.
    double distance = TavGuidelines::kSearchStart;
    void offer(const std::shared_ptr<TavGuideline>& candidate, double candidateDistance)
    {
        if (candidateDistance < distance) {
            guideline = candidate;
            distance = candidateDistance;
        }
    }
    // Offers the guides of one direction that pass takesPart. Several lists can be walked through
    // the same record, and then the order of the walks settles ties: for the value 103, a dynamic
    // guide at 100 walked first is kept over a static guide at 100.
    void walk(const QList<std::shared_ptr<TavGuideline>>& guidelines, int direction, double value, auto&& takesPart)
    {
        for (const auto& candidate : guidelines)
            if (candidate->direction() == direction && takesPart(*candidate)) offer(candidate, std::abs(candidate->location() - value));
    }
};
}  // namespace

std::shared_ptr<TavGuidelines> TavGuidelines::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavGuidelines> guidelines(new TavGuidelines);
    guidelines->m_image = image;
    // Needs m_image set first, since the spacing, subdivisions and limits are read from the image.
    guidelines->configureGrid();
    return guidelines;
}

std::shared_ptr<TavGuidelines> TavGuidelines::createWithDictionaryImage(const QVariantMap& dictionary, const std::shared_ptr<TavImage3>& image)
{
    auto guidelines = createWithImage(image);
    // Reading saved guides is not an edit, so no undo step is made.
    guidelines->updateFromDictionaryUndo(dictionary, false);
    return guidelines;
}

// ---- Dictionary form and undo -------------------------------------------------------------------

QVariantMap TavGuidelines::dictionaryValue() const
{
    // A guide stores its direction and location. Selection, visibility and extents are not in the
    // dictionary, so guides that pass through it come back unselected.
    QVariantList entries;
    for (const auto& guideline : m_staticGuidelines) entries.append(guideline->dictionaryValue());
    return {{kGuidelinesKey, entries}};
}

// Replaces the static guides with those of the dictionary. New objects are made, so guide pointers
// held from before no longer belong to the list. Entries that TavGuideline rejects are left out,
// and a dictionary without the list leaves no guides.
void TavGuidelines::updateFromDictionaryUndo(const QVariantMap& dictionary, bool undo)
{
    const auto image = m_image.lock();
    const auto undoManager = image ? image->undoManager() : nullptr;
    if (undo && undoManager) {
        const bool replaying = undoManager->isUndoing() || undoManager->isRedoing();
        TavUndoStepGuard step(image, replaying ? nullptr : "TavGuidelines::updateFromDictionaryUndo");
        // Has to run before the list is cleared, as it records the guides being replaced. Its
        // handler calls this method with undo set, so replaying an undo registers the opposite
        // change and makes redo possible.
        registerRestoreOf(dictionaryValue());
        step.finalizeWithTitleAuxData(undoTitle());
    }
    m_staticGuidelines.clear();
    for (const QVariant& entry : dictionary.value(kGuidelinesKey).toList())
        if (auto guideline = TavGuideline::createWithDictionary(entry.toMap())) m_staticGuidelines.append(std::move(guideline));
    // A replayed undo or redo asks for the redraw itself; a plain load and the swap in endEditing
    // do not redraw here.
    if (undoManager && (undoManager->isUndoing() || undoManager->isRedoing())) TavCanvasRequests::fullRefreshSynchronously();
}

QString TavGuidelines::undoTitle() const
{
    // Reads the editing state at the moment the step is made, so a layout edit must still be in
    // kLayouting then.
    return m_editingState == kLayouting ? TavLocalization::tr("MenuSettings", "Guidelines Settings") : TavLocalization::tr("Presets", "Guidelines");
}

void TavGuidelines::registerRestoreOf(const QVariantMap& dictionary)
{
    const auto image = m_image.lock();
    const auto undoManager = image ? image->undoManager() : nullptr;
    if (!undoManager) return;
    // The dictionary is captured by value, so edits made after this call do not change what the
    // undo restores.
    undoManager->registerUndoWithTargetHandler(shared_from_this(), [dictionary](const std::shared_ptr<TavGuidelines>& guides) {
        guides->updateFromDictionaryUndo(dictionary, true);
    });
}

// Records the guides as they are now, so it belongs before a change. Adding guides and offsetBy do
// not record the guides by themselves.
void TavGuidelines::addFullUndo() { registerRestoreOf(dictionaryValue()); }

// ---- Static guides ------------------------------------------------------------------------------

TavGuidelines::GuidelinePtr TavGuidelines::addGuidelineAtLocationWithDirectionInEmptySpace(double location, int direction, bool /*inEmptySpace*/)
{
    const auto added = appendGuidelinesAtLocationsWithDirection({location}, direction);
    TavCanvasRequests::fullRefreshSynchronously();
    // One location gives exactly one guide, so first() has something to return.
    return added.first();
}

QList<TavGuidelines::GuidelinePtr> TavGuidelines::addGuidelinesAtLocationsWithDirectionInEmptySpace(const QList<double>& locations, int direction,
                                                                                                   bool /*inEmptySpace*/)
{
    const auto added = appendGuidelinesAtLocationsWithDirection(locations, direction);
    // A modal edit that places guides redraws when it ends.
    const auto image = m_image.lock();
    if (!(image && image->properties()->applyingModalEditing())) TavCanvasRequests::fullRefreshSynchronously();
    return added;
}

QList<TavGuidelines::GuidelinePtr> TavGuidelines::appendGuidelinesAtLocationsWithDirection(const QList<double>& locations, int direction)
{
    // A guide placed while guides are hidden shows them.
    const auto image = m_image.lock();
    if (image && !image->helpers().drawGuidelines()) {
        image->properties()->setBoolForKey(true, QStringLiteral("showHelpers"));
        image->properties()->setBoolForKey(true, QStringLiteral("showGuidelines"));
    }
    QList<GuidelinePtr> added;
    // Locations are rounded to whole pixels as the guides are made, 10.5 to 11 and -10.5 to -11.
    // The list and the caller share the same objects, so the caller can go on to move or select
    // them. Equal locations give separate guides.
    for (const double location : locations) added.append(TavGuideline::createWithDirectionLocation(direction, location));
    m_staticGuidelines.append(added);
    return added;
}

void TavGuidelines::deleteGuidelines(const QList<GuidelinePtr>& guidelines)
{
    for (const auto& guideline : guidelines) deleteGuideline(guideline);
}

void TavGuidelines::offsetBy(TavPoint offset)
{
    // A horizontal guide has a y and takes the vertical part of the offset; a vertical one takes
    // the horizontal part. setLocation rounds while snapping is on, so moving a guide at 10 by 0.4
    // leaves it at 10, and many small offsets do not add up to a large one.
    for (const auto& guideline : std::as_const(m_staticGuidelines))
        guideline->setLocation(guideline->location() + (guideline->isHorizontal() ? offset.y : offset.x));
}

void TavGuidelines::selectGuideline(const GuidelinePtr& guideline)
{
    // Clearing first keeps at most one static guide selected. A null guide just clears the
    // selection, and a guide outside the static list will not be found by selectedGuideline.
    deselect();
    if (guideline) guideline->setSelected(true);
}

TavGuidelines::GuidelinePtr TavGuidelines::selectedGuideline() const
{
    const auto found = std::find_if(m_staticGuidelines.begin(), m_staticGuidelines.end(), [](const GuidelinePtr& g) { return g->selected(); });
    return found == m_staticGuidelines.end() ? nullptr : *found;
}

void TavGuidelines::deselect()
{
    for (const auto& guideline : std::as_const(m_staticGuidelines)) guideline->setSelected(false);
}

TavPoint TavGuidelines::screenCenterInDocumentSpace()
{
    const auto screen = TavImageGuidesScreen::active();
    return screen ? screen->screenCenterInDocumentSpace() : TavPoint::zero();
}

// ---- Editing states -----------------------------------------------------------------------------

void TavGuidelines::startEditing(EditingState state)
{
    m_editingState = state;
    // This is what the undo step of endEditing goes back to. Starting again during an edit
    // replaces it with the guides of that moment. While an editing state is set, dynamic guides
    // also take part in snapping whatever the active tool answers.
    m_undoSnapshot = dictionaryValue();
}

void TavGuidelines::endEditing()
{
    // Back to the guides from before the edit without a step, then forward to the edited ones as
    // one step whose undo restores the former.
    const QVariantMap edited = dictionaryValue();
    if (m_undoSnapshot) updateFromDictionaryUndo(*m_undoSnapshot, false);
    updateFromDictionaryUndo(edited, true);
    // Cleared after the step is made, because undoTitle reads the state. The swap has rebuilt the
    // guide objects, so pointers taken during the edit are stale from here on.
    m_editingState = kNotEditing;
    m_undoSnapshot.reset();
}

void TavGuidelines::cancelLayouting()
{
    if (m_undoSnapshot) updateFromDictionaryUndo(*m_undoSnapshot, false);
    endEditing();
}

void TavGuidelines::cancelEditing()
{
    // The guides stay as they are now and no step is made; only the state and the snapshot go.
    m_editingState = kNotEditing;
    m_undoSnapshot.reset();
}

// ---- Grid ---------------------------------------------------------------------------------------

qint64 TavGuidelines::GridAxis::lastLine() const
{
    // Lines are numbered through the cells as cell x subdivisions + subdivision, starting with 0
    // at the image edge. A negative limit has no lines, which callers see as -1.
    if (limit < 0) return -1;
    const qint64 lastBase = (limit / spacing) * spacing;
    // Subdivision j of the last cell lies on the image while j x spacing <= rest x subdivisions.
    const qint64 lastSubdivision = std::min(subdivisions - 1, (limit - lastBase) * subdivisions / spacing);
    // With limit 250, spacing 100 and 4 subdivisions, the last cell starts at 200, 50 x 4 / 100 =
    // 2 of its subdivisions fit, and the last line is 2 x 4 + 2 = 10, lying at 250.
    return (limit / spacing) * subdivisions + lastSubdivision;
}

double TavGuidelines::GridAxis::location(qint64 line) const
{
    return double((line / subdivisions) * spacing) + double((line % subdivisions) * spacing) / double(subdivisions);
}

// Copies the grid settings and the image size into both axes, so a later change to either has no
// effect on the grid until this runs again. Without an image the axes stay as they were.
void TavGuidelines::configureGrid()
{
    const auto image = m_image.lock();
    if (!image) return;
    const auto properties = image->properties();
    const qint64 spacing = properties->integerForKey(QStringLiteral("gridSpacing"));
    const qint64 subdivisions = properties->integerForKey(QStringLiteral("gridSubdivisions"));
    const TavSize size = image->size();
    for (GridAxis* axis : {&m_verticalGrid, &m_horizontalGrid}) {
        // Falling back for values of zero or less keeps the divisions by spacing and subdivisions
        // in GridAxis valid.
        axis->spacing = spacing > 0 ? spacing : kDefaultGridSpacing;
        axis->subdivisions = subdivisions > 0 ? subdivisions : kDefaultGridSubdivisions;
    }
    // Limits are whole pixels, cut and not rounded: a width of 1000.7 gives 1000.
    m_verticalGrid.limit = qint64(size.width);
    m_horizontalGrid.limit = qint64(size.height);
    // Zero is not the zoom of a usable canvas, so the next updateGridVisibility with an active
    // canvas works out the steps anew for the new spacing.
    m_gridVisibilityScale = 0;
}

void TavGuidelines::reconfigureGrid()
{
    configureGrid();
    TavCanvasRequests::fullRefreshSynchronously();
}

TavGuidelines::GuidelinePtr TavGuidelines::nearestGridGuideline(int direction, double value) const
{
    const bool vertical = direction == TavGuideline::kVertical;
    const GridAxis& axis = vertical ? m_verticalGrid : m_horizontalGrid;
    const qint64 last = axis.lastLine();
    if (last < 0 || !std::isfinite(value)) return nullptr;
    // Lines ascend with their number: the nearest is next to the line at or below the value.
    const double estimate = std::floor(value * double(axis.subdivisions) / double(axis.spacing));
    // Clamped while still a double, because casting a value beyond the range of qint64 is
    // undefined. A value outside the image thus ends up at the first or last line.
    const qint64 below = qint64(std::clamp(estimate, 0.0, double(last)));
    qint64 nearest = -1;
    double nearestDistance = kSearchStart;
    // The neighbours on both sides are tried, so an estimate that floating point put one line off
    // still finds the nearest. On a tie the lower line stays: 112.5 between 100 and 125 gives 100.
    for (qint64 line = std::max<qint64>(0, below - 1); line <= std::min(last, below + 2); ++line) {
        const double distance = std::abs(axis.location(line) - value);
        if (distance < nearestDistance) {
            nearest = line;
            nearestDistance = distance;
        }
    }
    if (nearest < 0) return nullptr;
    const bool mainLine = nearest % axis.subdivisions == 0;
    auto guideline = std::make_shared<TavGuideline>();
    guideline->setDirection(direction);
    guideline->setVisible(true);
    guideline->setSubdivision(!mainLine);
    // Has to come before setLocation, which rounds while snapping is on: a subdivision line at
    // 12.5 would become 13. Main lines lie at multiples of a whole spacing, so rounding does not
    // move them.
    guideline->setSnapToPixels(mainLine);
    guideline->setLocation(axis.location(nearest));
    // A line runs across the other axis: a vertical line is as long as the image is high, and that
    // is the limit of the horizontal grid.
    const double across = double(vertical ? m_horizontalGrid.limit : m_verticalGrid.limit);
    guideline->setLineStart0(0);
    guideline->setLineStart(0);
    guideline->setLineEnd0(across);
    guideline->setLineEnd(across);
    return guideline;
}


TavSize TavGuidelines::imageSize() const
{
    const auto image = m_image.lock();
    return image ? image->size() : TavSize();
}

float TavGuidelines::propertyFloat(const QString& key) const
{
    const auto image = m_image.lock();
    // Without an image the answer is 0, as in the integer form below; a points count of 0 then
    // yields no perspective lines.
    return image ? image->properties()->floatForKey(key) : 0;
}

qint32 TavGuidelines::propertyInteger(const QString& key) const
{
    const auto image = m_image.lock();
    return image ? image->properties()->integerForKey(key) : 0;
}

// Works out which grid lines are far enough apart to show at the current zoom and stores the steps
// in both axes. The vertical axis serves for the sums because configureGrid gives both the same
// spacing and subdivisions. With spacing 100, 4 subdivisions and zoom 0.1, a cell is 10 wide and
// the gap 2.5, so each second subdivision line is shown, 5 apart, along with each main line.
void TavGuidelines::updateGridVisibility()
{
    const auto screen = TavImageGuidesScreen::active();
    const double scale = screen ? zoomOf(screen->canvasTransform()) : 0;
    // The steps depend only on the zoom once the grid is configured, so panning leaves them alone.
    if (scale == m_gridVisibilityScale) return;
    m_gridVisibilityScale = scale;
    const qint64 subdivisions = m_verticalGrid.subdivisions;
    const double cell = double(m_verticalGrid.spacing) * scale;
    const double subdivisionGap = cell / double(subdivisions);
    // A step equal to the subdivision count means that no line is drawn between main lines; it
    // stands when no smaller divisor is wide enough.
    qint64 subdivisionStep = subdivisions;
    // Only divisors of the subdivision count are accepted, so the lines kept are evenly spaced
    // from one main line to the next: with 6 subdivisions the steps can be 1, 2, 3 or 6.
    for (qint64 i = 1; i <= subdivisions; ++i)
        if (subdivisions % i == 0 && double(i) * subdivisionGap >= kGridThinningDistance) {
            subdivisionStep = i;
            break;
        }
    // Steps are powers of two, so zooming out drops lines from those already shown and adds none
    // in new places. For a cell 2 wide, one and two cells give 2 and 4, and four cells give 8, so
    // each fourth main line is shown. The largest step stands when no power is wide enough, as at
    // zoom 0.
    qint64 mainStep = qint64(1) << kLargestMainStepPower;
    for (qint64 power = 0; power <= kLargestMainStepPower; ++power)
        if (double(qint64(1) << power) * cell >= kGridThinningDistance) {
            mainStep = qint64(1) << power;
            break;
        }
    for (GridAxis* axis : {&m_verticalGrid, &m_horizontalGrid}) {
        axis->mainStep = mainStep;
        axis->subdivisionStep = subdivisionStep;
    }
}

// Adds the quads of this axis's lines that lie between from and to and on the image; across is the
// length of the lines. It goes cell by cell, each cell holding its main line and the subdivisions
// after it. The steps come from updateGridVisibility, so that has to run for the current zoom
// before the quads are asked for.
void TavGuidelines::GridAxis::appendShownQuads(QList<Guideline>& quads, int direction, double from, double to, double across) const
{
    if (limit < 0 || to < 0 || from > double(limit)) return;
    const qint64 firstCell = qint64(std::max(0.0, std::floor(from / double(spacing))));
    // The range is cut to the image on both sides, so a view reaching far past the image adds no
    // empty cells to the loop.
    const qint64 lastCell = std::min(limit / spacing, qint64(std::floor(to / double(spacing))));
    // Without subdivision lines only every main step's cell shows anything.
    const bool subdivisionsShown = subdivisionStep < subdivisions;
    const qint64 cellStep = subdivisionsShown ? 1 : mainStep;
    const auto append = [&](double location, bool subdivision) {
        // The first cell may begin before the visible range, and the last one may reach past the
        // image or the view, so each line is checked by itself.
        if (location < from || location > to || location > double(limit)) return;
        if (const auto quad = TavGuideline::screenPointsForLocation(location, direction, 0, 0, across, across))
            quads.append({*quad, true, false, subdivision});
    };
    // Rounds the first cell up to a multiple of the step: first cell 5 and step 4 give (5 + 3) / 4
    // x 4 = 8. Counting from cell 0 and not from the edge of the view keeps the same lines shown
    // while the canvas is panned.
    for (qint64 cell = (firstCell + cellStep - 1) / cellStep * cellStep; cell <= lastCell; cell += cellStep) {
        if (cell % mainStep == 0) append(location(cell * subdivisions), false);
        if (subdivisionsShown)
            for (qint64 j = subdivisionStep; j < subdivisions; j += subdivisionStep) append(location(cell * subdivisions + j), true);
    }
}

QList<TavImageGuidesDrawing::Guideline> TavGuidelines::gridGuidelineQuads() const
{
    QList<Guideline> quads;
    if (!TavImageGuidesScreen::active()) return quads;
    const TavRect visible = TavDocumentControllerInterface::currentActiveDocumentVisibleRect();
    // Each axis gets the visible range in its own direction and the other axis's limit as the
    // length of its lines.
    m_verticalGrid.appendShownQuads(quads, TavGuideline::kVertical, visible.minX(), visible.maxX(), double(m_horizontalGrid.limit));
    m_horizontalGrid.appendShownQuads(quads, TavGuideline::kHorizontal, visible.minY(), visible.maxY(), double(m_verticalGrid.limit));
    return quads;
}

// ---- Pixel grid ---------------------------------------------------------------------------------

bool TavGuidelines::shouldDisplayPixelGrid() const
{
    const auto screen = TavImageGuidesScreen::active();
    // From zoom 5 on a document pixel is at least five view units wide, leaving room between the
    // lines. Without an active canvas the answer is no.
    return screen && zoomOf(screen->canvasTransform()) >= kPixelGridZoom;
}

QList<std::array<TavPoint, 4>> TavGuidelines::pixelGridArrayOfPoints() const
{
    const auto screen = TavImageGuidesScreen::active();
    if (!screen) return {};
    // The quads are in view space and so hold for one canvas transform; a pan or a zoom changes it
    // and leads to a rebuild. An empty list does not count as cached and is built again.
    if (m_pixelGridTransform == screen->canvasTransform() && !m_pixelGrid.isEmpty()) return m_pixelGrid;
    m_pixelGridTransform = screen->canvasTransform();
    m_pixelGrid.clear();
    const TavRect visible = TavDocumentControllerInterface::currentActiveDocumentVisibleRect();
    const double width = double(m_verticalGrid.limit);
    const double height = double(m_horizontalGrid.limit);
    // Lines sit at whole document coordinates, and the bounds are cut toward zero: a visible range
    // of 10.4 to 13.2 gives lines at 10, 11, 12 and 13.
    for (auto x = qint64(visible.minX()); x <= qint64(visible.maxX()); ++x)
        if (const auto quad = TavGuideline::screenPointsForLocation(double(x), TavGuideline::kVertical, 0, 0, height, height)) m_pixelGrid.append(*quad);
    for (auto y = qint64(visible.minY()); y <= qint64(visible.maxY()); ++y)
        if (const auto quad = TavGuideline::screenPointsForLocation(double(y), TavGuideline::kHorizontal, 0, 0, width, width)) m_pixelGrid.append(*quad);
    return m_pixelGrid;
}

// ---- Perspective grid ---------------------------------------------------------------------------

void TavGuidelines::invalidatePerspectivePoints()
{
    // The cached lines are compared by canvas transform alone, so a change to the points, the
    // angle or the densities goes unnoticed until they are dropped here.
    m_perspectiveLines.reset();
    m_perspectiveRenderingNeeded = true;
}

TavPoint TavGuidelines::perspectivePoint(int index) const
{
    const TavSize size = imageSize();
    // Indexes run from 1 to 3, and others are clamped into that range. On a 2000 x 1000 image the
    // fractions 0.25 and 0.5 give (500, 500); fractions below 0 or above 1 put the point outside
    // the image.
    const auto& [x, y] = kPointKeys[size_t(std::clamp(index, 1, 3) - 1)];
    return {size.width * double(propertyFloat(x)), size.height * double(propertyFloat(y))};
}

QList<TavImageGuidesDrawing::PerspectiveLine> TavGuidelines::perspectiveGridArrayOfPoints() const
{
    const auto screen = TavImageGuidesScreen::active();
    if (!screen) return {};
    // Unlike the pixel grid, an empty list counts as cached when it is present, so a document
    // without perspective lines is not worked out again on each call.
    if (m_perspectiveTransform == screen->canvasTransform() && m_perspectiveLines) return *m_perspectiveLines;
    m_perspectiveTransform = screen->canvasTransform();
    QList<PerspectiveLine> lines;
    const auto density = [this](int index) { return int(propertyInteger(kDensityKeys[size_t(index - 1)])); };
    const TavPoint p1 = perspectivePoint(1);
    const qint32 count = propertyInteger(kPointsCountKey);
    switch (count) {
    case 1: {
        const float angle = propertyFloat(kAngleKey);
        // One vanishing point gets an evenly spaced fan through it and two sets of parallel lines
        // around it. With no second point to serve, the second density sets the number of parallel
        // lines, whose colours are 2 and 3.
        addPerspectivePointsAtPointLinearHorizonAngleDensityColor(lines, p1, true, angle, density(1), 1);
        addPerspectiveRectPointsAtPointHorizonAngleDensityColor(lines, p1, angle, density(2), 2);
        break;
    }
    case 2:
    case 3: {
        // The fans of points 1 and 2 are turned with the horizon that joins them. The third point
        // gets an even fan with no turn of its own.
        const float angle = horizonAngle();
        addPerspectivePointsAtPointLinearHorizonAngleDensityColor(lines, p1, false, angle, density(1), 1);
        addPerspectivePointsAtPointLinearHorizonAngleDensityColor(lines, perspectivePoint(2), false, angle, density(2), 2);
        if (count == 3) addPerspectivePointsAtPointLinearHorizonAngleDensityColor(lines, perspectivePoint(3), true, 0, density(3), 3);
        break;
    }
    default: break;
    }
    m_perspectiveLines = lines;
    return lines;
}

// Adds the lines through one vanishing point. Inside the image the fan covers a half-turn, which
// is enough because a line runs both ways from the point. Outside, it covers the angle under which
// the image is seen, so lines are not spent on directions that miss it; density 1 then gives a
// count of 13 and the 12 lines for i = 1 to 12.
void TavGuidelines::addPerspectivePointsAtPointLinearHorizonAngleDensityColor(QList<PerspectiveLine>& lines, const TavPoint& point, bool linear,
                                                                           float horizonAngle, int density, int color) const
{
    const TavSize size = imageSize();
    const bool inside = point.x >= 0 && point.y >= 0 && point.x < size.width && point.y < size.height;
    float lo = 0;
    float hi = kPi;
    int count = linear ? 12 * density + 1 : 24 * density;
    if (!inside) {
        const auto seen = linearAnglesForPoint(point);
        lo = seen[0];
        hi = seen[1];
        count = 12 * density + 1;
    }
    // A density of zero or less ends here without lines.
    if (count < 2) return;
    // Starting at 1 leaves out the line at lo. In an even half-turn that is the same line as the
    // one at hi, which would otherwise be drawn twice.
    for (int i = 1; i < count; ++i) {
        double angle = 0;
        if (linear || !inside) {
            // Outside the image lo and hi are directions of the lines themselves, while the line
            // maker expects the direction of the normal, so a quarter turn is added.
            angle = double(lo) + double(float(i) / float(count - 1)) * double(hi - lo) + (inside ? double(horizonAngle) : kHalfPi);
        } else {
            // t runs evenly between -1 and 1, and the arctangent crowds the lines toward the
            // horizon. With density 1 the count is 24: i = 12 gives t = 0, the line square to the
            // horizon; i = 13 already turns about 42.5 degrees from it and i = 14 about 63.
            const double t = 2.0 * i / count - 1;
            const double sign = t > 0 ? 1 : (t < 0 ? -1 : 0);
            angle = double(horizonAngle) + sign * std::atan(10 * std::abs(t)) / kFanDivisor * kHalfPi;
        }
        if (auto line = TavGuideline::screenPointsForPointAngleImageSizeSubdivisionColor(point, angle, size, true, color)) lines.append(*line);
    }
}

// Adds lines parallel to the horizon and lines square to it, in pairs on both sides of the point.
// Density 1 makes 6 pairs of each. No line passes through the point itself, as the offsets start
// above zero.
void TavGuidelines::addPerspectiveRectPointsAtPointHorizonAngleDensityColor(QList<PerspectiveLine>& lines, const TavPoint& point, float horizonAngle,
                                                                         int density, int color) const
{
    const TavSize size = imageSize();
    const float across = float(double(horizonAngle) + kHalfPi);
    const int count = 6 * density + 1;
    const float longest = float(std::max(size.width, size.height));
    const auto append = [&](double offset, float angle, int lineColor) {
        // The point is shifted along the same angle that is passed on as the line's normal, so the
        // line stands square to the shift. Shifting along the horizon therefore gives the lines
        // that cross it.
        const TavPoint through(point.x + offset * std::cos(double(angle)), point.y + offset * std::sin(double(angle)));
        if (auto line = TavGuideline::screenPointsForPointAngleImageSizeSubdivisionColor(through, double(angle), size, true, lineColor))
            lines.append(*line);
    };
    for (int k = 1; k <= 6 * density; ++k) {
        // Squaring the fraction makes the gaps grow with distance. For density 1 and a longest
        // side of 4900, the fractions 1/7, 2/7 and 6/7 give offsets of 100, 400 and 3600.
        const float fraction = float(k) / float(count);
        const double offset = double(float(fraction * fraction * longest));
        append(offset, horizonAngle, color);
        append(-offset, horizonAngle, color);
        append(offset, across, color + 1);
        append(-offset, across, color + 1);
    }
}

// Gives the two directions, from corner to point, that bound the image as seen from a point
// outside it. The first may be the larger one; the fan then simply runs the other way round.
std::array<float, 2> TavGuidelines::linearAnglesForPoint(const TavPoint& point) const
{
    const TavSize size = imageSize();
    const double W = size.width;
    const double H = size.height;
    const TavPoint TL(0, 0), TR(W, 0), BL(0, H), BR(W, H);
    const int column = point.x <= 0 ? 0 : (point.x <= W ? 1 : 2);
    const int row = point.y <= 0 ? 0 : (point.y <= H ? 1 : 2);
    // Per region, the two corners that bound the view of the image; the middle cell is the image.
    const std::array<std::array<std::pair<TavPoint, TavPoint>, 3>, 3> corners{{
        {{{BL, TR}, {TL, TR}, {TL, BR}}},
        {{{TL, BL}, {TL, BR}, {TR, BR}}},
        {{{TL, BR}, {BL, BR}, {BL, TR}}},
    }};
    // A point at (300, 50) beside a 200 x 100 image is in column 2 and row 1, so TR and BR bound
    // its view, at about 26.6 and -26.6 degrees.
    const auto [first, second] = corners[size_t(row)][size_t(column)];
    const auto angleFrom = [&point](const TavPoint& corner) { return float(std::atan2(point.y - corner.y, point.x - corner.x)); };
    // For a point at (-100, 50) beside a 100 x 100 image, TL gives about 153.4 degrees and BL
    // about -153.4. Over a full turn BL becomes 206.6, so the fan spans about 53 degrees and not
    // the 307 that lead away from the image.
    std::array<float, 2> angles{angleFrom(first), angleFrom(second)};
    // Left of the image the two directions straddle the half-turn: measured over a full turn
    // from 0 they bound the view without wrapping.
    if (column == 0 && row == 1)
        for (float& angle : angles) angle = float(TavAngleIntoZeroTwoPi(double(angle)));
    return angles;
}

// ---- Horizon ------------------------------------------------------------------------------------

namespace {
TavPoint inBackingPixels(const TavImageGuidesScreen& screen, const TavPoint& point)
{
    // The same steps as for the pixel points of a PerspectiveLine, so horizon and lines share one
    // pixel space.
    const TavPoint gl = screen.convertPointFromDocumentSpaceToOpenGL(point);
    return {gl.x * screen.scaleFactor(), gl.y * screen.scaleFactor()};
}
}  // namespace

TavPoint TavGuidelines::perspectiveHorizonP1InPixels() const
{
    const auto screen = TavImageGuidesScreen::active();
    return screen ? inBackingPixels(*screen, perspectivePoint(1)) : TavPoint();
}

TavPoint TavGuidelines::perspectiveHorizonP2InPixels() const
{
    const auto screen = TavImageGuidesScreen::active();
    if (!screen) return {};
    if (propertyInteger(kPointsCountKey) != 1) return inBackingPixels(*screen, perspectivePoint(2));
    const double angle = double(propertyFloat(kAngleKey));
    const TavPoint p1 = perspectivePoint(1);
    // With one vanishing point the horizon's direction comes from persAngle. The second point is
    // placed one document unit along it and matters for the direction only.
    return inBackingPixels(*screen, {p1.x + std::cos(angle), p1.y + std::sin(angle)});
}

std::optional<std::pair<TavPoint, TavPoint>> TavGuidelines::perspectiveHorizonPointsInPixels() const
{
    const auto screen = TavImageGuidesScreen::active();
    if (!screen) return std::nullopt;
    const TavPoint h1 = perspectivePoint(1);
    TavPoint h2 = perspectivePoint(2);
    if (propertyInteger(kPointsCountKey) == 1) {
        const double angle = double(propertyFloat(kAngleKey));
        h2 = TavPoint(h1.x + std::cos(angle), h1.y + std::sin(angle));
    }
    const TavSize size = imageSize();
    const double W = size.width;
    const double H = size.height;
    // The segment turned below starts out vertical, hence the quarter turn. With h1 to the right
    // of h2 at the same height, atan2 gives 0, along is pi / 2 and the segment ends up level.
    const double along = double(float(std::atan2(h1.y - h2.y, h1.x - h2.x) + kHalfPi));
    const double reach = 1.5 * std::max({std::abs(h1.x), std::abs(h1.y), std::abs(W - h1.x), std::abs(H - h1.y)}) + 1.5 * std::max(W, H);
    const auto ends = TavClipSegmentToRect(TavPointRotatedAbout({h1.x, h1.y - reach}, h1, along), TavPointRotatedAbout({h1.x, h1.y + reach}, h1, along),
                                           TavRect(0, 0, W, H));
    // A horizon that passes beside the image has no visible part.
    if (!ends) return std::nullopt;
    const QList<TavPoint> onScreen = screen->convertRectPointsFromDocumentSpace({ends->first, ends->second});
    if (onScreen.size() != 2) return std::nullopt;
    return std::pair(onScreen[0], onScreen[1]);
}

float TavGuidelines::perspectiveHorizonMaxDistInPixels() const
{
    // Takes the largest horizontal or vertical distance of points 1 and 2 from the image's edges,
    // in document units, and answers 0.3 of it. On a 1000 x 500 image with points at (250, 250)
    // and (1500, 250) the farthest is 1500 and the answer 450. No canvas is needed and the zoom
    // plays no part.
    const TavSize size = imageSize();
    float farthest = 0;
    for (const TavPoint& p : {perspectivePoint(1), perspectivePoint(2)})
        farthest = std::max({farthest, float(std::abs(p.x)), float(std::abs(p.x - size.width)), float(std::abs(p.y)), float(std::abs(p.y - size.height))});
    return 0.3f * farthest;
}

float TavGuidelines::perspectiveHorizonOpacity() const { return propertyFloat(QStringLiteral("persOpacity")); }

// ---- Perspective assist -------------------------------------------------------------------------

float TavGuidelines::horizonAngle() const
{
    if (propertyInteger(kPointsCountKey) == 1) return propertyFloat(kAngleKey);
    const TavPoint v1 = perspectivePoint(1);
    const TavPoint v2 = perspectivePoint(2);
    // The direction from point 2 to point 1, so exchanging the points turns it by a half-turn.
    // Points that coincide give 0.
    return float(std::atan2(v1.y - v2.y, v1.x - v2.x));
}

// Chooses the vanishing point or horizon direction that the line from p1 to p2 follows most
// closely, by how far p2 lies from the line through p1 and each candidate. For p1 (0, 0) and p2
// (10, 1), a candidate at (100, 0) is 1 away and one at (0, 100) is 10 away, so the first is
// chosen. Holding Control turns the assist off.
std::optional<TavPoint> TavGuidelines::perspectivePointValueForP1AndP2(const TavPoint& p1, const TavPoint& p2) const
{
    if (TavModifierFlags::currentFlags() & TavModifierFlags::kControl) return std::nullopt;
    const int count = propertyInteger(kPointsCountKey);
    const bool horizonAssist = propertyInteger(QStringLiteral("persHorizonAssist")) != 0;
    const float along = horizonAngle();
    const float across = float(double(along) + kHalfPi);
    // Five slots are enough: three points with one horizon direction, or at most two points with
    // two directions.
    std::array<TavPoint, 5> candidates;
    size_t candidateCount = 0;
    for (int index = 1; index <= std::clamp(count, 0, 3); ++index) candidates[candidateCount++] = perspectivePoint(index);
    if (horizonAssist && count >= 1 && count <= 3) {
        // A direction is turned into a point one unit from p1, so it can be measured like a
        // vanishing point. The point returned may be one of these and then stands for a direction
        // only. With three points the direction across the horizon is left out.
        candidates[candidateCount++] = TavPoint(p1.x + std::cos(double(along)), p1.y + std::sin(double(along)));
        if (count < 3) candidates[candidateCount++] = TavPoint(p1.x + std::cos(double(across)), p1.y + std::sin(double(across)));
    }
    TavPoint chosen;
    float nearest = std::numeric_limits<float>::max();
    for (size_t i = 0; i < candidateCount; ++i) {
        const TavPoint& candidate = candidates[i];
        TavPoint foot = p1;
        const TavPoint direction = minus(candidate, p1);
        const double lengthSquared = direction.x * direction.x + direction.y * direction.y;
        if (lengthSquared != 0) {
            const TavPoint offset = minus(p2, p1);
            const double t = (direction.x * offset.x + direction.y * offset.y) / lengthSquared;
            // t is not limited, so drawing away from a vanishing point follows its line as well as
            // drawing toward it.
            foot = TavPoint(p1.x + t * direction.x, p1.y + t * direction.y);
        }
        const float dx = float(p2.x - foot.x);
        const float dy = float(p2.y - foot.y);
        const float distance = std::sqrt(dx * dx + dy * dy);
        // Only a strictly smaller distance replaces the choice, so on a tie an earlier candidate
        // stays and vanishing points come before horizon directions.
        if (distance < nearest) {
            nearest = distance;
            chosen = candidate;
        }
    }
    return chosen;
}

// ---- Nearest guides -----------------------------------------------------------------------------

bool TavGuidelines::dynamicTypeTakesPart(int type) const
{
    const auto image = m_image.lock();
    if (!image) return false;
    switch (type) {
    case TavGuideline::kImageBounds: return image->helpers().snapToImageBounds();
    case TavGuideline::kImageCenter: return image->helpers().snapToImageCenter();
    case TavGuideline::kLayerBounds: return image->helpers().snapToLayerBounds();
    case TavGuideline::kLayerCenter: return image->helpers().snapToLayerCenter();
    default: return false;
    }
}

// Finds the nearest guide of one direction, with no limit on distance beyond the search start;
// callers apply their own radius. With dynamic false it looks at static guides alone and ignores
// Control and the snapping settings, as picking a guide needs. With dynamic true it searches what
// the settings allow for snapping.
TavGuidelines::GuidelinePtr TavGuidelines::nearestGuidelineAtLocationDynamic(int direction, double value, bool dynamic) const
{
    NearestWalk nearest;
    const auto always = [](const TavGuideline&) { return true; };
    if (!dynamic) {
        nearest.walk(m_staticGuidelines, direction, value, always);
        return nearest.guideline;
    }
    // The guides snapped to, in the order that breaks ties: dynamic, static, grid.
    const auto image = m_image.lock();
    // Holding Control turns snapping off for as long as the key is down.
    if (!image || (TavModifierFlags::currentFlags() & TavModifierFlags::kControl)) return nullptr;
    const auto tool = TavImageActiveTool::activeTool();
    if ((tool && tool->snapToDynamicGuides()) || m_editingState != kNotEditing) {
        // Whether a type takes part is asked once per type, not once per guide.
        bool takesPart[5] = {};
        for (int type = TavGuideline::kImageBounds; type <= TavGuideline::kLayerCenter; ++type) takesPart[type] = dynamicTypeTakesPart(type);
        nearest.walk(m_dynamicGuidelines, direction, value, [&takesPart](const TavGuideline& guideline) {
            const int type = guideline.dynamicGuidelineType();
            // The range test comes before the lookup and keeps a type outside the four dynamic
            // ones from indexing past the array.
            return type >= TavGuideline::kImageBounds && type <= TavGuideline::kLayerCenter && takesPart[type];
        });
    }
    if (image->helpers().snapToGuidelines()) nearest.walk(m_staticGuidelines, direction, value, always);
    // The grid contributes a single candidate, already its nearest line, so it is offered directly
    // and not walked.
    if (image->helpers().snapToGrid())
        if (const auto grid = nearestGridGuideline(direction, value)) nearest.offer(grid, std::abs(grid->location() - value));
    return nearest.guideline;
}

TavGuidelines::GuidelinePtr TavGuidelines::nearestHorizontalGuidelineAtLocationDynamic(double y, bool dynamic) const
{
    return nearestGuidelineAtLocationDynamic(TavGuideline::kHorizontal, y, dynamic);
}

TavGuidelines::GuidelinePtr TavGuidelines::nearestVerticalGuidelineAtLocationDynamic(double x, bool dynamic) const
{
    return nearestGuidelineAtLocationDynamic(TavGuideline::kVertical, x, dynamic);
}

double TavGuidelines::documentRadius(double screenRadius)
{
    const auto screen = TavImageGuidesScreen::active();
    // Without an active canvas the radius is 0, and the strict comparison used for snapping then
    // lets no guide through.
    return screen ? screen->convertSizeToDocumentSpace(TavSize(screenRadius, screenRadius)).width : 0;
}

// Gives at most one horizontal guide followed by at most one vertical guide. None means that there
// was no guide to consider; an empty list means that guides were found but lie outside the radius.
// The comparison is strict, so a guide exactly at the radius is not near.
std::optional<QList<TavGuidelines::GuidelinePtr>> TavGuidelines::nearestGuidelinesAtLocationInScreenRadius(const TavPoint& location,
                                                                                                          double radius) const
{
    const double r = documentRadius(radius);
    const auto horizontal = nearestHorizontalGuidelineAtLocationDynamic(location.y, true);
    const auto vertical = nearestVerticalGuidelineAtLocationDynamic(location.x, true);
    if (!horizontal && !vertical) return std::nullopt;
    QList<GuidelinePtr> near;
    if (horizontal && std::abs(horizontal->location() - location.y) < r) near.append(horizontal);
    if (vertical && std::abs(vertical->location() - location.x) < r) near.append(vertical);
    return near;
}

// Picks the static guide under a point, and none while guides are hidden. When a horizontal and a
// vertical guide are equally near, the vertical one wins. Here a guide exactly at the radius still
// counts.
TavGuidelines::GuidelinePtr TavGuidelines::nearestVisibleStaticGuidelineAtLocationInRadius(const TavPoint& location, double radius) const
{
    const auto image = m_image.lock();
    if (!image || !image->helpers().drawGuidelines()) return nullptr;
    const double r = documentRadius(radius);
    const auto horizontal = nearestHorizontalGuidelineAtLocationDynamic(location.y, false);
    const auto vertical = nearestVerticalGuidelineAtLocationDynamic(location.x, false);
    const double dH = horizontal ? std::abs(horizontal->location() - location.y) : kSearchStart;
    const double dV = vertical ? std::abs(vertical->location() - location.x) : kSearchStart;
    // With no guide in either direction both distances are kSearchStart, the vertical pointer is
    // chosen and, being null, gives null below.
    const auto& picked = dH < dV ? horizontal : vertical;
    return picked && r >= std::min(dH, dV) ? picked : nullptr;
}

// ---- Snapping -----------------------------------------------------------------------------------

TavPoint TavGuidelines::snappedLocation(const TavPoint& location) const
{
    // The axes snap independently: when only a vertical guide at 50 is near (48, 203), the result
    // is (50, 203). With a guide near on both axes the point goes to their crossing.
    TavPoint snapped = location;
    for (const auto& guideline : nearestGuidelinesAtLocationInScreenRadius(location, kSnappingRadius).value_or(QList<GuidelinePtr>{})) {
        if (guideline->isHorizontal()) {
            snapped.y = guideline->location();
        } else {
            snapped.x = guideline->location();
        }
    }
    return snapped;
}

TavPoint TavGuidelines::snappingDistance(const TavPoint& location) const
{
    // An axis keeps this largest value when no guide is near in its direction, so one axis can
    // hold a real distance while the other has none.
    TavPoint distance(kNoDistance, kNoDistance);
    for (const auto& guideline : nearestGuidelinesAtLocationInScreenRadius(location, kSnappingRadius).value_or(QList<GuidelinePtr>{})) {
        if (guideline->isHorizontal()) {
            distance.y = std::abs(location.y - guideline->location());
        } else {
            distance.x = std::abs(location.x - guideline->location());
        }
    }
    return distance;
}

// Crosses the guide with the endless line through p1 and p2, so the result may lie outside the
// stretch between them. For p1 (0, 0), p2 (10, 5) and a horizontal guide at 20, d is -5 and t is
// 4, which gives (40, 20).
std::optional<TavPoint> TavGuidelines::intersectionOfGuidelineAndSnappingLineP1AndSnappingLineP2(const TavGuideline& guideline, const TavPoint& p1,
                                                                                                  const TavPoint& p2)
{
    const double at = guideline.location();
    const TavPoint q1 = guideline.isHorizontal() ? TavPoint(0, at) : TavPoint(at, 0);
    const TavPoint q2 = guideline.isHorizontal() ? TavPoint(1, at) : TavPoint(at, 1);
    const double d = (p2.x - p1.x) * (q2.y - q1.y) - (p2.y - p1.y) * (q2.x - q1.x);
    // Zero when the line runs parallel to the guide, and also when p1 and p2 are the same point.
    if (d == 0) return std::nullopt;
    const double t = ((p1.y - q1.y) * (q2.x - q1.x) - (p1.x - q1.x) * (q2.y - q1.y)) / d;
    return TavPoint(p1.x + t * (p2.x - p1.x), p1.y + t * (p2.y - p1.y));
}

// Finds where the line through p1 and p2 meets a guide near the location, together with the
// crossing's distance on the screen. The location is first dropped onto the line, since the result
// has to stay on it; the guides are then sought around that foot.
std::optional<std::pair<TavPoint, float>> TavGuidelines::nearestSnappingLineIntersection(const TavPoint& location, const TavPoint& p1,
                                                                                        const TavPoint& p2) const
{
    // The foot of the point on the line through p1 and p2.
    const TavPoint along = minus(p2, p1);
    const double lengthSquared = along.x * along.x + along.y * along.y;
    TavPoint foot = p1;
    if (lengthSquared != 0) {
        const TavPoint offset = minus(location, p1);
        const double t = (along.x * offset.x + along.y * offset.y) / lengthSquared;
        foot = TavPoint(p1.x + t * along.x, p1.y + t * along.y);
    }
    const auto near = nearestGuidelinesAtLocationInScreenRadius(foot, kSnappingRadius);
    const auto screen = TavImageGuidesScreen::active();
    if (!near || !screen) return std::nullopt;
    // Distances are compared on the screen because the snapping radius is a screen length,
    // whatever the zoom.
    const TavPoint footOnScreen = screen->convertPointFromDocumentSpace(foot);
    std::optional<std::pair<TavPoint, float>> nearest;
    float nearestDistance = std::numeric_limits<float>::max();
    for (const auto& guideline : *near) {
        const auto crossing = intersectionOfGuidelineAndSnappingLineP1AndSnappingLineP2(*guideline, p1, p2);
        if (!crossing) continue;
        const TavPoint onScreen = screen->convertPointFromDocumentSpace(*crossing);
        const float dx = float(onScreen.x - footOnScreen.x);
        const float dy = float(onScreen.y - footOnScreen.y);
        // A guide can be near the foot and still cross the line far away when the two are almost
        // parallel, so the distance is measured to the crossing and handed back with it.
        const float distance = std::sqrt(dx * dx + dy * dy);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = std::pair(*crossing, distance);
        }
    }
    return nearest;
}

TavPoint TavGuidelines::snappedLocationUsingSnappingLineP1AndSnappingLineP2(const TavPoint& location, const TavPoint& p1, const TavPoint& p2) const
{
    const auto nearest = nearestSnappingLineIntersection(location, p1, p2);
    // When no crossing is near enough, the location comes back as it was and is not moved onto the
    // line.
    return nearest && nearest->second <= kSnappingRadius ? nearest->first : location;
}

TavPoint TavGuidelines::snappingDistanceUsingSnappingLineP1AndSnappingLineP2(const TavPoint& location, const TavPoint& p1, const TavPoint& p2) const
{
    const auto nearest = nearestSnappingLineIntersection(location, p1, p2);
    if (!nearest) return kNoSnappingDistance;
    // Both parts are measured to the same crossing, so they belong together, unlike those of
    // snappingDistance, where each axis has its own guide.
    return {std::abs(location.x - nearest->first.x), std::abs(location.y - nearest->first.y)};
}

// ---- Dynamic guides -----------------------------------------------------------------------------

void TavGuidelines::configureDynamicBeforeMovingMergersOtherMergers(const QList<std::shared_ptr<TavMerger>>& moving,
                                                                    const QList<std::shared_ptr<TavMerger>>& others)
{
    // Each move starts from an empty list. The guides added below are hidden until a rectangle
    // meets them.
    m_dynamicGuidelines.clear();
    const auto image = m_image.lock();
    const TavSize size = image ? image->size() : TavSize();
    const auto W = qint64(size.width);
    const auto H = qint64(size.height);
    // Centres are rounded down to whole pixels, so an image 1001 wide has its centre guide at 500.
    // The layer centres below are rounded the same way.
    const auto hw = qint64(std::floor(size.width / 2));
    const auto hh = qint64(std::floor(size.height / 2));
    constexpr int kV = TavGuideline::kVertical;
    constexpr int kH = TavGuideline::kHorizontal;
    addDynGuideWithLocationDirectionStartEndType(0, kV, 0, double(H), TavGuideline::kImageBounds);
    addDynGuideWithLocationDirectionStartEndType(0, kH, 0, double(W), TavGuideline::kImageBounds);
    addDynGuideWithLocationDirectionStartEndType(double(W), kV, 0, double(H), TavGuideline::kImageBounds);
    addDynGuideWithLocationDirectionStartEndType(double(H), kH, 0, double(W), TavGuideline::kImageBounds);
    addDynGuideWithLocationDirectionStartEndType(double(hw), kV, 0, double(H), TavGuideline::kImageCenter);
    addDynGuideWithLocationDirectionStartEndType(double(hh), kH, 0, double(W), TavGuideline::kImageCenter);

    // The moving layers' own starting bounds are targets too, so a layer can snap back.
    QList<std::shared_ptr<TavMerger>> layers = moving;
    layers.append(others);
    for (const auto& layer : std::as_const(layers)) {
        const TavRect b = boundsOf(layer);
        const auto minX = qint64(b.minX());
        const auto maxX = qint64(b.maxX());
        const auto minY = qint64(b.minY());
        const auto maxY = qint64(b.maxY());
        const auto cx = qint64(std::floor(b.midX()));
        const auto cy = qint64(std::floor(b.midY()));
        // Lines on the image's own edges and centre lines are there already.
        if (minX != 0) addDynGuideWithLocationDirectionStartEndType(double(minX), kV, double(minY), double(maxY), TavGuideline::kLayerBounds);
        if (maxX != W) addDynGuideWithLocationDirectionStartEndType(double(maxX), kV, double(minY), double(maxY), TavGuideline::kLayerBounds);
        if (minY != 0) addDynGuideWithLocationDirectionStartEndType(double(minY), kH, double(minX), double(maxX), TavGuideline::kLayerBounds);
        if (maxY != H) addDynGuideWithLocationDirectionStartEndType(double(maxY), kH, double(minX), double(maxX), TavGuideline::kLayerBounds);
        // A centre guide starts with no length: both its ends are the layer's centre. When a moved
        // rectangle matches it, it is drawn between the two centres, for example from 100 to 300
        // when those are their heights.
        if (cx != hw) addDynGuideWithLocationDirectionStartEndType(double(cx), kV, double(cy), double(cy), TavGuideline::kLayerCenter);
        if (cy != hh) addDynGuideWithLocationDirectionStartEndType(double(cy), kH, double(cx), double(cx), TavGuideline::kLayerCenter);
    }

    if (moving.isEmpty()) return;
    TavRect movingBounds = TavRect::null();
    for (const auto& layer : moving) movingBounds = movingBounds.unionWith(boundsOf(layer));
    // Marks the guides that the layers already lie on, judging the moving layers as one rectangle.
    if (!movingBounds.isNull()) updateDynamicVisibilityForRectAddOnly(movingBounds, false);
}

void TavGuidelines::addDynGuideWithLocationDirectionStartEndType(double location, int direction, double start, double end, int type)
{
    setDynamicGuidesShown(true);
    auto guideline = std::make_shared<TavGuideline>();
    guideline->setDirection(direction);
    guideline->setLocation(location);
    // Both extents start out equal. Later updates change the current one and leave the original,
    // so the drawn line keeps reaching back to the object the guide was taken from.
    guideline->setLineStart0(start);
    guideline->setLineStart(start);
    guideline->setLineEnd0(end);
    guideline->setLineEnd(end);
    guideline->setDynamicGuidelineType(type);
    m_dynamicGuidelines.append(std::move(guideline));
}

// Shows the guides that the rectangle's edges or centre lie on and stretches them to reach it.
// With addOnly, guides already shown by another rectangle stay shown even if this one misses them;
// without it, those that don't match are hidden.
void TavGuidelines::updateDynamicVisibilityForRectAddOnly(const TavRect& rect, bool addOnly)
{
    // No rectangle meets nothing.
    if (!isFiniteRect(rect)) {
        if (!addOnly)
            for (const auto& guideline : std::as_const(m_dynamicGuidelines)) guideline->setVisible(false);
        return;
    }
    // Cut to whole pixels in the same way as the layer edges when the guides were made, so that
    // equal edges compare equal.
    const auto minX = qint64(rect.minX());
    const auto maxX = qint64(rect.maxX());
    const auto minY = qint64(rect.minY());
    const auto maxY = qint64(rect.maxY());
    const auto cxf = qint64(std::floor(rect.midX()));
    // A centre between two pixels matches both: a rectangle from 0 to 101 has its middle at 50.5
    // and meets guides at 50 and 51.
    const auto cxc = qint64(std::ceil(rect.midX()));
    const auto cyf = qint64(std::floor(rect.midY()));
    const auto cyc = qint64(std::ceil(rect.midY()));
    for (const auto& guideline : std::as_const(m_dynamicGuidelines)) {
        const auto at = qint64(guideline->location());
        const bool vertical = guideline->isVertical();
        const bool onEdge = vertical ? (at == minX || at == maxX) : (at == minY || at == maxY);
        const bool onCentre = vertical ? (at == cxf || at == cxc) : (at == cyf || at == cyc);
        const bool matches = onEdge || onCentre;
        if (!addOnly || matches) guideline->setVisible(matches);
        // An edge match decides the extent even when the centre matches too, so the guide spans
        // the whole side of the rectangle. A guide that matches neither keeps its former extent.
        if (onEdge) {
            guideline->setLineStart(double(vertical ? minY : minX));
            guideline->setLineEnd(double(vertical ? maxY : maxX));
        } else if (onCentre) {
            guideline->setLineStart(double(vertical ? cyf : cxc));
            guideline->setLineEnd(double(vertical ? cyf : cxc));
        }
    }
}

bool TavGuidelines::isAnyDynamicGuidelineVisible() const
{
    return std::any_of(m_dynamicGuidelines.begin(), m_dynamicGuidelines.end(), [](const GuidelinePtr& g) { return g->visible(); });
}

// Answers yes once more after the last guide has gone, which gives the caller a chance to redraw
// without it. Asked after states visible, hidden and hidden, it says yes, yes and no. Each call
// stores the current state, so an extra call in between uses up that last yes.
bool TavGuidelines::isOrWasAnyDynamicGuidelineVisible()
{
    const bool visible = isAnyDynamicGuidelineVisible();
    const bool answer = visible || m_wasVisible;
    m_wasVisible = visible;
    return answer;
}

// ---- Drawing ------------------------------------------------------------------------------------

QList<TavImageGuidesDrawing::Guideline> TavGuidelines::quadsOf(const QList<GuidelinePtr>& guidelines)
{
    QList<Guideline> quads;
    for (const auto& guideline : guidelines) {
        const auto points = guideline->screenPoints();
        if (!points) continue;
        // Hidden guides are included and carry their visible flag, so the list alone does not say
        // what is to be drawn.
        quads.append({*points, guideline->visible(), guideline->selected(), guideline->subdivision()});
    }
    return quads;
}
