#pragma once
// A response or tone curve: maps an input 0..1 to an output 0..1 through its control points,
// sorted by x, with a smooth spline between them. It keeps 256 samples of itself for constant-time
// lookups (brush dynamics read it once per dab) and rebuilds them only after a change: of its
// points through its own operations, of any of its points (it listens to "TavPresetItemDidChange"),
// or of its own parameters.
//
// It also carries the editing rules of a curve editor: one active point, dragged with snapping to
// sixteenths (the "TLSettingCurveSnappingKey" setting) and kept 1/255 from its neighbours' x; an
// inner point dragged more than 0.5 outside the unit square is hidden (the samples leave it out)
// and deleted when released.
//
// Points read from files are sorted. Main thread only.

#include "engine/presets/TavPresetItem.h"
#include "engine/values/TavCurvePointPresetItem.h"
#include "engine/values/TavCurveSamples.h"
#include "platform/TavColor.h"

#include <QList>
#include <QVariantList>

#include <memory>
#include <optional>

class TavNotification;
class TavObserver;

class TavCurvePresetItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    using Point = std::shared_ptr<TavCurvePointPresetItem>;
    using Points = QList<Point>;
    static inline const QString kActivePointName = QStringLiteral("activePoint");
    static inline const QString kPointsKey = QStringLiteral("points");
    // The largest distance the picking operations answer.
    static constexpr double kFarthest = TavCurveSamples::kFarthest;

    ~TavCurvePresetItem() override;

    // Two points, or the points given, in the order given (not sorted).
    static std::shared_ptr<TavCurvePresetItem> createWithPoint1AndPoint2(TavPoint point1, TavPoint point2);
    static std::shared_ptr<TavCurvePresetItem> createWithPointsArray(const Points& points);
    // (0, 0) to (1, 1); (0, 1) to (1, 0); (0.1875, 1) to (0.3125, 0).
    static std::shared_ptr<TavCurvePresetItem> defaultCurve();
    static std::shared_ptr<TavCurvePresetItem> defaultCurveInverted();
    static std::shared_ptr<TavCurvePresetItem> defaultRealisticInversedTiltCurve();

    qint64 type() const override { return 1; }
    QVariantMap dictionaryValue() override;
    std::shared_ptr<TavPresetItem> copy() const override;
    void cleanup() override;
    // "Curve: " and the points.
    QString description() const override;

    // ---- Reading ----
    const TavCurveSamples::Samples& flatSamples();
    float valueAtLocation(float x);
    double minSampleValue();
    double maxSampleValue();
    // The curve never rises above the middle (128.5 / 255).
    bool isBottomPartOnly();
    // Exactly (0, 0) and (1, 1).
    bool isIdentityCurve() const;
    // The nearest point within kFarthest (the later of two equally near ones); null when none.
    Point nearestPointWithLocation(TavPoint location) const;
    double distanceFromLocation(TavPoint location);
    const Points& points() const { return m_points; }
    qsizetype indexOfPoint(const Point& point) const;
    Point pointNextToPoint(const Point& point) const;
    Point pointPrevToPoint(const Point& point) const;
    bool containsCurvePoint(const TavPresetItem* point) const;
    QVariantList JSONPoints();

    // ---- Editing; each change of the points reports "points" ----
    Point addPointAtLocation(TavPoint location);
    void deletePoint(const Point& point);
    void setLocationInPoint(TavPoint location, const Point& point);
    void updateWithPoints(const Points& points);
    void flipY();
    // Anything but an array of point dictionaries changes nothing.
    void updateWithJSONPoints(const QVariant& points);
    void sortPoints();
    static Points sortedPoints(const Points& points);
    // Without a report.
    void activatePoint(const Point& point) { m_activePoint = point; }
    void setActivePoint(const Point& point);
    const Point& activePoint() const { return m_activePoint; }
    const Point& hiddenPoint() const { return m_hiddenPoint; }
    void setHiddenPoint(const Point& point) { m_hiddenPoint = point; }
    void moveActivePointToLocation(TavPoint location);
    void endMovingActivePoint();
    bool canDeleteActivePoint() const;
    bool deleteActivePointIfPossible();
    bool deactivateActivePointIfPossible();
    // Drops the samples and their extremes.
    void invalidate();

    bool forceSnappingDisabled() const { return m_forceSnappingDisabled; }
    void setForceSnappingDisabled(bool disabled) { m_forceSnappingDisabled = disabled; }
    bool forceNotNilCurve() const { return m_forceNotNilCurve; }
    void setForceNotNilCurve(bool force) { m_forceNotNilCurve = force; }
    const TavColor& activeColor() const { return m_activeColor; }
    void setActiveColor(const TavColor& color) { m_activeColor = color; }
    const TavColor& inactiveColor() const { return m_inactiveColor; }
    void setInactiveColor(const TavColor& color) { m_inactiveColor = color; }

    void propertyChanged(const QString& key) override;
    void presetItemChanged(const TavNotification& notification);

protected:
    TavCurvePresetItem() = default;
    void commonInit() override;
    void buildProperties() override;
    void readDictionary(const QVariantMap& dictionary) override;

private:
    void pointsChanged();
    void replacePointsWithDictionaries(const QVariantList& dictionaries);
    void cacheExtremes();

    Points m_points;
    Point m_activePoint;
    Point m_hiddenPoint;
    std::optional<TavCurveSamples::Samples> m_flatSamples;
    std::shared_ptr<TavObserver> m_changeObserver;
    double m_minSampleValue = 1;
    double m_maxSampleValue = 0;
    bool m_extremesCached = false;
    bool m_forceSnappingDisabled = false;
    bool m_forceNotNilCurve = false;
    TavColor m_activeColor = TavColor::black();
    TavColor m_inactiveColor = TavColor::grey(0.5, 1);
};
