/*
 * Builds piecewise linear tables and reads them in either direction to turn slider positions into
 * values and back. The type and bounds choose a table when the object is created, and both public
 * mappings go through prepareForBounds, which may replace that table before they search it. They
 * therefore change shared state although they look like plain lookups.
 */
#include "engine/properties/TavCurvature.h"

#include "platform/TLSettings.h"

#include <algorithm>
#include <cmath>

namespace {

TavCurvature::Segment segment(double sliderLow, double sliderHigh, double valueLow, double valueHigh)
{
    return {{float(sliderLow), float(sliderHigh)}, {float(valueLow), float(valueHigh)}};
}

bool contains(const TavCurvature::Range& range, double x) { return range[0] <= x && x <= range[1]; }

// The point at the same fraction of `to` as x is of `from`; a range without width maps to its start.
float interpolate(const TavCurvature::Range& from, const TavCurvature::Range& to, double x)
{
    const double width = double(from[1]) - double(from[0]);
    // Without this, a segment whose ends coincide would divide by zero.
    if (width == 0) return to[0];
    return float(double(to[0]) + std::fabs(x - double(from[0])) / width * (double(to[1]) - double(to[0])));
}

}  // namespace

std::shared_ptr<TavCurvature> TavCurvature::createWithTypeWithMinWithMax(qint64 type, double minValue, double maxValue)
{
    std::shared_ptr<TavCurvature> curvature(new TavCurvature);
    curvature->createCurvatureWithTypeWithMinWithMax(type, minValue, maxValue);
    return curvature;
}

void TavCurvature::createCurvatureWithTypeWithMinWithMax(qint64 type, double minValue, double maxValue)
{
    // The reset comes first so that a type without a case ends with no table, which the mappings
    // treat as the identity.
    m_curvArray.reset();
    m_curvatureType = type;
    m_minValue = minValue;
    m_maxValue = maxValue;
    switch (type) {
    case BrushSize: m_curvArray = brushSizeCurvature(); break;
    case BlurRadius: m_curvArray = blurRadiusCurvature(); break;
    case Spacing: m_curvArray = spacingCurvature(); break;
    case PercentSize: m_curvArray = percentSizeCurvature(); break;
    default: break;
    }
}

std::optional<TavCurvature::Table> TavCurvature::linearCurvature() const
{
    return Table{segment(m_minValue, m_maxValue, m_minValue, m_maxValue)};
}

std::optional<TavCurvature::Table> TavCurvature::brushSizeCurvature() const
{
    const double m = m_minValue;
    const double M = m_maxValue;
    // Small ranges stay linear, and this segment starts at 0 whatever the stored minimum is.
    if (M <= 20) return Table{segment(0, M, 0, M)};
    if (M <= 50) return Table{segment(m, M / 2, m, 10), segment(M / 2, M, 10, M)};
    if (M <= 200) return Table{segment(m, M / 2, m, 20), segment(M / 2, M, 20, M)};
    // With bounds 0 and 1000 the knees are 25 and 100. Position 600 lies 0.4 of the way from 500
    // to 750, so it gives 25 + 0.4 * 75 = 55.
    const double knee1 = double(0.025f) * M;
    const double knee2 = double(0.1f) * M;
    const double threeQuarters = double(0.75f) * M;
    return Table{segment(m, M / 2, m, knee1), segment(M / 2, threeQuarters, knee1, knee2), segment(threeQuarters, M, knee2, M)};
}

std::optional<TavCurvature::Table> TavCurvature::blurRadiusCurvature() const
{
    const double m = m_minValue;
    const double M = m_maxValue;
    // For a maximum of 400, positions 100 and 300 give 10 and 100, and the last quarter covers 100
    // to 400.
    return Table{segment(m, M / 4, m, 10), segment(M / 4, 3 * M / 4, 10, 100), segment(3 * M / 4, M, 100, M)};
}

std::optional<TavCurvature::Table> TavCurvature::spacingCurvature() const
{
    const double m = m_minValue;
    const double M = m_maxValue;
    const double third = double(0.33f) * M;
    const double twoThirds = double(0.66f) * M;
    return Table{segment(m, third, m, double(0.3f)), segment(third, twoThirds, double(0.3f), 2), segment(twoThirds, M, 2, M)};
}

std::optional<TavCurvature::Table> TavCurvature::percentSizeCurvature() const
{
    const double m = m_minValue;
    // The upper end is fixed at 1 and ignores the stored maximum; position 0.75 gives 0.2 + 0.5 *
    // 0.8 = 0.6.
    return Table{segment(m, 0.5, m, double(0.2f)), segment(0.5, 1, double(0.2f), 1)};
}

std::optional<TavCurvature::Table> TavCurvature::effectSizeCurvature() const { return std::nullopt; }

float TavCurvature::getValueWithRangeWithCurvatureValue(const Segment& segment, double value)
{
    // Swapping the two ranges inverts the mapping: in the brush example, 55 leads back to position
    // 600.
    return interpolate(segment.valueRange, segment.sliderRange, value);
}

float TavCurvature::getValueWithCurvatureRangeWithValue(const Segment& segment, double position)
{
    return interpolate(segment.sliderRange, segment.valueRange, position);
}

bool TavCurvature::prepareForBounds(double minValue, double maxValue)
{
    // The setting is read on every call, so switching it takes effect at the next mapping without
    // a rebuild.
    if (!m_curvArray || !TLSettings::boolForKey(TLSettingNonLinearSliderskKey)) return false;
    if (minValue != m_minValue || maxValue != m_maxValue) createCurvatureWithTypeWithMinWithMax(m_curvatureType, minValue, maxValue);
    // Checked again because a rebuild by type drops a table given through setCurvArray, and the
    // type may have none of its own.
    return m_curvArray.has_value();
}

double TavCurvature::getCurvatureValueForValueWithMinWithMax(double position, double minValue, double maxValue)
{
    if (!prepareForBounds(minValue, maxValue)) return position;
    // Both ends of a range are inclusive, so a knee belongs to two segments; the first one wins,
    // and both give the same value there.
    for (const Segment& s : *m_curvArray)
        if (contains(s.sliderRange, position)) return getValueWithCurvatureRangeWithValue(s, position);
    return position;
}

double TavCurvature::getValueForCurvatureValueWithMinWithMax(double value, double minValue, double maxValue)
{
    if (!prepareForBounds(minValue, maxValue)) return value;
    for (const Segment& s : *m_curvArray)
        if (contains(s.valueRange, value)) return getValueWithRangeWithCurvatureValue(s, value);
    // Only the upper side is limited: with a maximum of 100, 150 gives 100, while a value below
    // the table is returned as it is.
    return std::min(value, maxValue);
}
