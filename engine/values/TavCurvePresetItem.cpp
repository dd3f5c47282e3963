/*
 * Keeps a curve as a list of control points and answers lookups from samples that are built on
 * first use. Only flatSamples builds them; valueAtLocation, distanceFromLocation and the extremes
 * all read through it. Editing methods such as addPointAtLocation change the points and then call
 * pointsChanged, which drops the cached data before it reports. A drag needs an active point
 * first, then calls to moveActivePointToLocation, then endMovingActivePoint, with m_hiddenPoint
 * carrying a pending deletion between the last two.
 */
#include "engine/values/TavCurvePresetItem.h"

#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavNotification.h"

#include <algorithm>
#include <cmath>

TAV_REGISTER_PRESET_ITEM_CLASS(TavCurvePresetItem, false)

namespace {
// How far outside the unit square an inner point is dragged to be hidden.
constexpr double kHidingMargin = 0.5;
// Snapping rounds a coordinate to the nearest multiple of 1/16: 0.30 * 16 = 4.8 rounds to 5, which
// gives 0.3125.
constexpr double kSnapDivisions = 16;
constexpr double kNeighbourGap = 1.0 / 255;
// Half a sample step above 128/255, so a highest sample of 128/255 still counts as the bottom part
// and 129/255 does not.
constexpr double kMiddle = 128.5 / 255;

// Collects the locations in list order, leaving out one point by identity. A null left matches no
// real point, so every location is kept.
std::vector<TavPoint> locationsOf(const TavCurvePresetItem::Points& points, const TavCurvePresetItem::Point& left)
{
    std::vector<TavPoint> locations;
    locations.reserve(size_t(points.size()));
    for (const auto& point : points)
        if (point != left) locations.push_back(point->cgPoint());
    return locations;
}
}  // namespace

// The class name is spelled out because virtual dispatch no longer reaches derived overrides in a
// destructor. After an earlier cleanup the observer is already null and is skipped.
TavCurvePresetItem::~TavCurvePresetItem() { TavCurvePresetItem::cleanup(); }

// ---- Construction ----

std::shared_ptr<TavCurvePresetItem> TavCurvePresetItem::createWithPoint1AndPoint2(TavPoint point1, TavPoint point2)
{
    return createWithPointsArray({TavCurvePointPresetItem::createWithPoint(point1), TavCurvePointPresetItem::createWithPoint(point2)});
}

// Stores the points as given, with no sorting and no report. The sampler needs ascending x, so a
// caller with unordered points sorts them first.
std::shared_ptr<TavCurvePresetItem> TavCurvePresetItem::createWithPointsArray(const Points& points)
{
    auto curve = create<TavCurvePresetItem>();
    curve->m_points = points;
    return curve;
}

std::shared_ptr<TavCurvePresetItem> TavCurvePresetItem::defaultCurve() { return createWithPoint1AndPoint2({0, 0}, {1, 1}); }

std::shared_ptr<TavCurvePresetItem> TavCurvePresetItem::defaultCurveInverted() { return createWithPoint1AndPoint2({0, 1}, {1, 0}); }

std::shared_ptr<TavCurvePresetItem> TavCurvePresetItem::defaultRealisticInversedTiltCurve()
{
    return createWithPoint1AndPoint2({0.1875, 1}, {0.3125, 0});
}

void TavCurvePresetItem::commonInit()
{
    TavPresetItem::commonInit();
    m_points.clear();
    // shared_from_this needs an object already owned by a shared_ptr, so this set-up cannot move
    // into the constructor.
    m_changeObserver = TavObserver::observeNotificationTargetSelector(
        TavPresetItemDidChange, std::static_pointer_cast<TavCurvePresetItem>(shared_from_this()), &TavCurvePresetItem::presetItemChanged);
}

void TavCurvePresetItem::buildProperties()
{
    TavPresetItem::buildProperties();
    properties()->addObjectNamedNilAllowed(kActivePointName, true);
    registerObjectAccessors(
        kActivePointName, [this] { return std::static_pointer_cast<TavPropertyObject>(m_activePoint); },
        [this](const std::shared_ptr<TavPropertyObject>& object) {
            // An object of another type casts to null and so clears the active point.
            setActivePoint(std::dynamic_pointer_cast<TavCurvePointPresetItem>(object));
        });
}

void TavCurvePresetItem::cleanup()
{
    if (m_changeObserver) m_changeObserver->cleanup();
    m_changeObserver.reset();
    TavPresetItem::cleanup();
}

void TavCurvePresetItem::readDictionary(const QVariantMap& dictionary)
{
    TavPresetItem::readDictionary(dictionary);
    // Curves from brush and adjustment files may list their points in any order.
    replacePointsWithDictionaries(dictionary.value(kPointsKey).toList());
}

void TavCurvePresetItem::replacePointsWithDictionaries(const QVariantList& dictionaries)
{
    Points points;
    for (const QVariant& dictionary : dictionaries)
        if (auto point = TavPresetItem::createWithDictionary<TavCurvePointPresetItem>(dictionary.toMap())) points.append(point);
    // Replaces the list without dropping the samples or reporting; updateWithJSONPoints does both
    // afterwards through pointsChanged.
    m_points = sortedPoints(points);
}

QVariantMap TavCurvePresetItem::dictionaryValue()
{
    // Sorts the curve's own list, not a temporary one, which is why saving is not const and can
    // change point indexes.
    sortPoints();
    QVariantMap dictionary = TavPresetItem::dictionaryValue();
    QVariantList points;
    for (const auto& point : std::as_const(m_points)) points.append(point->dictionaryValue());
    dictionary.insert(kPointsKey, points);
    return dictionary;
}

QVariantList TavCurvePresetItem::JSONPoints() { return dictionaryValue().value(kPointsKey).toList(); }

std::shared_ptr<TavPresetItem> TavCurvePresetItem::copy() const
{
    auto curve = std::static_pointer_cast<TavCurvePresetItem>(TavPresetItem::copy());
    curve->m_activeColor = m_activeColor;
    curve->m_inactiveColor = m_inactiveColor;
    // Each point is cloned, so moving a point of the copy leaves the source's points where they
    // were.
    for (const auto& point : m_points) curve->m_points.append(std::static_pointer_cast<TavCurvePointPresetItem>(point->copy()));
    curve->m_forceSnappingDisabled = m_forceSnappingDisabled;
    return curve;
}

QString TavCurvePresetItem::description() const
{
    QStringList parts;
    for (const auto& point : m_points) parts.append(point->description());
    return QStringLiteral("Curve: ") + parts.join(QLatin1Char(' '));
}

// ---- Reading ----

const TavCurveSamples::Samples& TavCurvePresetItem::flatSamples()
{
    // Without its hidden point the curve is drawn as if that point were already deleted, although
    // it stays in m_points until the drag ends.
    if (!m_flatSamples) m_flatSamples = TavCurveSamples::samplesOfPoints(locationsOf(m_points, m_hiddenPoint));
    return *m_flatSamples;
}

float TavCurvePresetItem::valueAtLocation(float x) { return TavCurveSamples::valueAtLocation(flatSamples(), x); }

void TavCurvePresetItem::cacheExtremes()
{
    if (m_extremesCached) return;
    // The start values are the wrong way round on purpose: samples lie in 0..1, so the first one
    // replaces both. A flat curve at 0.25 ends with both at 0.25.
    m_minSampleValue = 1;
    m_maxSampleValue = 0;
    for (float sample : flatSamples()) {
        m_minSampleValue = std::min(m_minSampleValue, double(sample));
        m_maxSampleValue = std::max(m_maxSampleValue, double(sample));
    }
    m_extremesCached = true;
}

double TavCurvePresetItem::minSampleValue()
{
    cacheExtremes();
    return m_minSampleValue;
}

double TavCurvePresetItem::maxSampleValue()
{
    cacheExtremes();
    return m_maxSampleValue;
}

bool TavCurvePresetItem::isBottomPartOnly() { return maxSampleValue() <= kMiddle; }

bool TavCurvePresetItem::isIdentityCurve() const
{
    // The order counts too, and a third point on the diagonal makes this false even though the
    // shape stays a straight line.
    return m_points.size() == 2 && m_points.first()->cgPoint() == TavPoint(0, 0) && m_points.last()->cgPoint() == TavPoint(1, 1);
}

TavCurvePresetItem::Point TavCurvePresetItem::nearestPointWithLocation(TavPoint location) const
{
    Point nearest;
    float best = float(kFarthest);
    for (const auto& point : m_points) {
        const TavPoint p = point->cgPoint();
        const float dx = float(p.x) - float(location.x), dy = float(p.y) - float(location.y);
        const float distance = std::sqrt(dx * dx + dy * dy);
        // With points at (0, 0) and (1, 1), the location (0.5, 0.5) is equally far from both, and
        // <= lets the second one win.
        if (distance <= best) {
            best = distance;
            nearest = point;
        }
    }
    return nearest;
}

double TavCurvePresetItem::distanceFromLocation(TavPoint location)
{
    return TavCurveSamples::distanceFromLocation(flatSamples(), location);
}

// Points are compared by pointer, so two points at the same location stay distinct.
qsizetype TavCurvePresetItem::indexOfPoint(const Point& point) const { return point ? m_points.indexOf(point) : -1; }

TavCurvePresetItem::Point TavCurvePresetItem::pointNextToPoint(const Point& point) const
{
    const qsizetype index = indexOfPoint(point);
    // The test for index >= 0 matters: an unknown point has index -1, and -1 + 1 would wrongly
    // pick the first point.
    return index >= 0 && index + 1 < m_points.size() ? m_points[index + 1] : nullptr;
}

TavCurvePresetItem::Point TavCurvePresetItem::pointPrevToPoint(const Point& point) const
{
    const qsizetype index = indexOfPoint(point);
    return index > 0 ? m_points[index - 1] : nullptr;
}

bool TavCurvePresetItem::containsCurvePoint(const TavPresetItem* point) const
{
    return std::any_of(m_points.cbegin(), m_points.cend(), [point](const Point& p) { return p.get() == point; });
}

// ---- Editing ----

void TavCurvePresetItem::pointsChanged()
{
    // The cache goes first, so a listener that reads the curve during the report gets fresh
    // samples.
    invalidate();
    objectChanged(kPointsKey);
}

void TavCurvePresetItem::invalidate()
{
    m_flatSamples.reset();
    m_extremesCached = false;
}

TavCurvePresetItem::Point TavCurvePresetItem::addPointAtLocation(TavPoint location)
{
    Point point = TavCurvePointPresetItem::createWithPoint(location);
    m_points.append(point);
    // The sort is stable and the new point was appended last, so it lands after existing points
    // with the same x.
    sortPoints();
    pointsChanged();
    return point;
}

void TavCurvePresetItem::deletePoint(const Point& point)
{
    m_points.removeAll(point);
    pointsChanged();
}

// The point must not be null, and the list is not sorted again. Callers keep x between the
// neighbours, as moveActivePointToLocation does with its limits.
void TavCurvePresetItem::setLocationInPoint(TavPoint location, const Point& point)
{
    TavProperties& set = *point->properties();
    set.setFloatForKey(float(location.x), QStringLiteral("x"));
    set.setFloatForKey(float(location.y), QStringLiteral("y"));
    pointsChanged();
}

void TavCurvePresetItem::updateWithPoints(const Points& points)
{
    m_points = sortedPoints(points);
    pointsChanged();
}

void TavCurvePresetItem::flipY()
{
    sortPoints();
    Points flipped;
    for (const auto& point : std::as_const(m_points)) {
        const TavPoint p = point->cgPoint();
        // Only y is mirrored, so (0.25, 0.75) becomes (0.25, 0.25) and the order by x holds. These
        // are new point objects, so points held from before are no longer found by indexOfPoint.
        flipped.append(TavCurvePointPresetItem::createWithPoint({p.x, 1 - p.y}));
    }
    updateWithPoints(flipped);
}

void TavCurvePresetItem::updateWithJSONPoints(const QVariant& points)
{
    // An empty list passes this test and leaves the curve without points.
    if (points.typeId() != QMetaType::QVariantList) return;
    replacePointsWithDictionaries(points.toList());
    pointsChanged();
}

void TavCurvePresetItem::sortPoints() { m_points = sortedPoints(m_points); }

TavCurvePresetItem::Points TavCurvePresetItem::sortedPoints(const Points& points)
{
    Points sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Point& a, const Point& b) { return a->cgPoint().x < b->cgPoint().x; });
    return sorted;
}

void TavCurvePresetItem::setActivePoint(const Point& point)
{
    m_activePoint = point;
    objectChanged(kActivePointName);
}

bool TavCurvePresetItem::canDeleteActivePoint() const
{
    const qsizetype index = indexOfPoint(m_activePoint);
    // The first and last points stay, so a curve of two points allows no deletion. A null or
    // unknown active point has index -1 and is refused as well.
    return index > 0 && index < m_points.size() - 1;
}

void TavCurvePresetItem::moveActivePointToLocation(TavPoint location)
{
    if (!m_activePoint) return;
    const Point next = pointNextToPoint(m_activePoint);
    const Point previous = pointPrevToPoint(m_activePoint);
    const bool outside = location.x < -kHidingMargin || location.x > 1 + kHidingMargin || location.y < -kHidingMargin ||
                         location.y > 1 + kHidingMargin;
    // Decided from the raw location, before clamping: an inner point at y = 1.6 is hidden, at y =
    // 1.5 it is not. Dragging it back inside sets this to null, and the point returns to the
    // curve.
    m_hiddenPoint = canDeleteActivePoint() && outside ? m_activePoint : nullptr;
    double x = std::clamp(location.x, 0.0, 1.0);
    double y = std::clamp(location.y, 0.0, 1.0);
    if (TLSettings::boolForKey(TLSettingCurveSnappingKey) && !m_forceSnappingDisabled) {
        x = std::round(kSnapDivisions * x) / kSnapDivisions;
        y = std::round(kSnapDivisions * y) / kSnapDivisions;
    }
    // The lower limit wins when the two conflict.
    if (next) x = std::min(x, next->cgPoint().x - kNeighbourGap);
    // The neighbour limits come after snapping, so they can take x off the grid: a point snapped
    // to 0.5 beside a next point at 0.5 ends near 0.496.
    if (previous) x = std::max(x, previous->cgPoint().x + kNeighbourGap);
    setLocationInPoint({x, y}, m_activePoint);
}

void TavCurvePresetItem::endMovingActivePoint()
{
    if (!m_hiddenPoint) return;
    // Deletion works on m_activePoint, so that has to be cleared afterwards. It is cleared
    // directly, without a report for the active point.
    deleteActivePointIfPossible();
    m_hiddenPoint = nullptr;
    m_activePoint = nullptr;
}

bool TavCurvePresetItem::deleteActivePointIfPossible()
{
    if (!canDeleteActivePoint()) return false;
    deletePoint(m_activePoint);
    m_activePoint = nullptr;
    return true;
}

bool TavCurvePresetItem::deactivateActivePointIfPossible()
{
    if (!m_activePoint) return false;
    setActivePoint(nullptr);
    return true;
}

// ---- Changes ----

void TavCurvePresetItem::propertyChanged(const QString& key)
{
    invalidate();
    TavPresetItem::propertyChanged(key);
}

void TavCurvePresetItem::presetItemChanged(const TavNotification& notification)
{
    const auto item = notification.objectDictionary().value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    // Other items' changes arrive here too, so only a point held by this curve, matched by
    // identity, drops the samples.
    if (item && containsCurvePoint(item.get())) invalidate();
}
