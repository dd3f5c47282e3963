#pragma once
// Slider curvature: maps slider positions to values piecewise linearly, so that the small values
// of a wide range get most of a slider's travel (the first half of a brush-size slider covers
// the smallest 2.5 % of the range). Positions are expressed in the property's own range.
//
// The table is a list of segments ordered by slider position whose ranges touch; a missing table
// is the identity. Both mappings are the identity too while the setting
// TLSettingNonLinearSliderskKey is off. When a mapping is asked with other bounds than the table
// was built for, the table is rebuilt for them first. Main thread only.

#include <QtGlobal>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class TavCurvature {
public:
    using Range = std::array<float, 2>;  // [low, high]
    struct Segment {
        Range sliderRange;
        Range valueRange;
        friend bool operator==(const Segment&, const Segment&) = default;
    };
    using Table = std::vector<Segment>;

    // Kinds of mapping; other numbers have no table.
    enum Type : qint64 { None = 0, BrushSize = 1, BlurRadius = 3, Spacing = 4, PercentSize = 5 };

    // A curvature of the type for values between minValue and maxValue.
    static std::shared_ptr<TavCurvature> createWithTypeWithMinWithMax(qint64 type, double minValue, double maxValue);
    virtual ~TavCurvature() = default;

    // Drops the old table, stores the bounds and builds the table of the type.
    void createCurvatureWithTypeWithMinWithMax(qint64 type, double minValue, double maxValue);

    qint64 curvatureType() const { return m_curvatureType; }
    void setCurvatureType(qint64 type) { m_curvatureType = type; }
    double minValue() const { return m_minValue; }
    double maxValue() const { return m_maxValue; }
    const std::optional<Table>& curvArray() const { return m_curvArray; }
    void setCurvArray(std::optional<Table> table) { m_curvArray = std::move(table); }

    // Slider position -> value; a position outside the table passes through unchanged.
    virtual double getCurvatureValueForValueWithMinWithMax(double position, double minValue, double maxValue);
    // Value -> slider position; a value outside the table gives the smaller of it and the maximum.
    virtual double getValueForCurvatureValueWithMinWithMax(double value, double minValue, double maxValue);

    // Within one segment: the position of a value, and the value at a position.
    static float getValueWithRangeWithCurvatureValue(const Segment& segment, double value);
    static float getValueWithCurvatureRangeWithValue(const Segment& segment, double position);
    static float getMinFromRange(const Range& range) { return range[0]; }
    static float getMaxFromRange(const Range& range) { return range[1]; }

    // Table builders over the stored bounds.
    std::optional<Table> linearCurvature() const;
    std::optional<Table> brushSizeCurvature() const;
    std::optional<Table> blurRadiusCurvature() const;
    std::optional<Table> spacingCurvature() const;
    std::optional<Table> percentSizeCurvature() const;
    std::optional<Table> effectSizeCurvature() const;

protected:
    TavCurvature() = default;

private:
    // Whether the mappings act: a table exists and the setting is on. Rebuilds for other bounds.
    bool prepareForBounds(double minValue, double maxValue);

    double m_minValue = 0;
    double m_maxValue = 0;
    qint64 m_curvatureType = None;
    std::optional<Table> m_curvArray;
};
