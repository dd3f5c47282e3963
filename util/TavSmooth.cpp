/*
 * Collects stroke samples and computes smoothed ones on demand, leaving the stored samples
 * untouched by smoothing. A query draws a trend line from the first to the last sample, averages
 * the neighbours' deviations from it with weights from the precomputed table, and adds the average
 * back to the line. Because the line depends on the last sample, appending or removing one can
 * change the answers for earlier indices too. The dull-end taper is different: it overwrites
 * stored pressures, so it belongs after the last sample and before the queries that should see it.
 */
#include "util/TavSmooth.h"

#include "platform/TavClock.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace {

// Row r: the centre and one side of (1 + x + x²)^r / 3^r, each row folded about its centre.
std::vector<double> coefficientTable(int count)
{
    std::vector<double> c(static_cast<size_t>(count * count), 0.0);
    const auto at = [&](int r, int k) -> double& { return c[static_cast<size_t>(r * count + k)]; };
    // Rounds to the nearest multiple of 2^−53, as the table has always been stored.
    const auto stored = [](double v) { return (v + -1.0) + 1.0; };
    for (int r = 0; r < count; ++r) {
        // Each weight is the mean of three neighbours in the row above. Row 1 is 1/3, 1/3; row 2
        // is 1/3, 2/9, 1/9, which adds up to 1 once the side weights are counted twice.
        for (int k = 0; k < r; ++k) {
            // The left neighbour of the centre lies on the side that is not stored; by symmetry it
            // equals offset 1.
            const int left = k == 0 ? 1 : k - 1;
            at(r, k) = stored((at(r - 1, left) + at(r - 1, k) + at(r - 1, k + 1)) / 3);
        }
        // The outermost weight has a single non-zero parent, hence 1/3^r. From r = 35 on it is too
        // small for the rounding above and is stored as 0.
        at(r, r) = stored(1 / std::pow(3.0, r));
    }
    return c;
}

TavSmooth::Sample operator-(const TavSmooth::Sample& a, const TavSmooth::Sample& b)
{
    return {a.x - b.x, a.y - b.y, a.pressure - b.pressure, a.velocity - b.velocity, 0};
}

TavSmooth::Sample along(const TavSmooth::Sample& first, const TavSmooth::Sample& step, double k)
{
    return {first.x + k * step.x, first.y + k * step.y, first.pressure + k * step.pressure, first.velocity + k * step.velocity, 0};
}

TavSmooth::Sample negated(const TavSmooth::Sample& s) { return {-s.x, -s.y, -s.pressure, -s.velocity, 0}; }

}  // namespace

TavSmooth::TavSmooth(int maxRadius)
    : m_maxRadius(maxRadius), m_coefsCount(maxRadius + 1), m_coefs(std::make_shared<const std::vector<double>>(coefficientTable(maxRadius + 1)))
{
    m_points.reserve(kBufferStep);
}

std::shared_ptr<TavSmooth> TavSmooth::createWithMaxRadius(int maxRadius)
{
    if (maxRadius < 0) throw std::invalid_argument("TavSmooth: negative radius");
    return std::make_shared<TavSmooth>(maxRadius);
}

std::shared_ptr<TavSmooth> TavSmooth::createWithSmooth(const TavSmooth& smooth)
{
    auto copy = std::make_shared<TavSmooth>(smooth);
    // Copying a vector need not carry over its spare capacity, so the room is reserved again.
    copy->m_points.reserve(static_cast<size_t>(smooth.m_pointsBufferSize));
    copy->m_circular = false;
    return copy;
}

std::shared_ptr<TavSmooth> TavSmooth::createWithMaxRadiusCgPoints(int maxRadius, const QList<TavPoint>& points)
{
    auto smooth = createWithMaxRadius(maxRadius);
    for (const TavPoint& p : points) smooth->appendSample({p.x, p.y, 0, 0, 0});
    return smooth;
}

void TavSmooth::appendSample(const Sample& sample)
{
    // The reported capacity grows in steps of 1000; the storage itself grows geometrically, so a
    // long stroke is not copied again every thousand samples.
    if (static_cast<int>(m_points.size()) == m_pointsBufferSize) m_pointsBufferSize += kBufferStep;
    m_points.push_back(sample);
}

void TavSmooth::addPoint(double x, double y, double pressure, double velocity)
{
    appendSample({x, y, pressure, velocity, TavClock::now()});
    // This runs whenever the buffer reaches two samples, so also after removals have brought it
    // back to one.
    if (m_points.size() == 2) m_points.front().velocity = velocity;
}

void TavSmooth::removeLastPoint()
{
    if (m_points.empty()) throw std::logic_error("TavSmooth: removeLastPoint on an empty smoother");
    m_points.pop_back();
}

double TavSmooth::averagePressureFromIndex(int index) const
{
    const int n = pointsCount();
    // Keeps the division below from dividing by zero; the index itself must not be negative.
    if (index >= n) return 0;
    double sum = 0;
    for (int k = index; k < n; ++k) sum += m_points[static_cast<size_t>(k)].pressure;
    return sum / (n - index);
}

void TavSmooth::makeDullEndTaperWithDelayMaxCount(double delay, int maxCount)
{
    const int n = pointsCount();
    if (n == 0) return;
    const double lastTime = m_points.back().time;
    // s moves back while the sample before it is recent enough. With 10 samples and maxCount 3 it
    // stops at 6 at the latest, so the ramp covers up to maxCount + 1 samples.
    int s = n - 1;
    while (s > 0 && lastTime - m_points[static_cast<size_t>(s - 1)].time <= delay && n - s <= maxCount) --s;
    // A single sample has nothing to ramp, and n - 1 - s would be a zero divisor.
    if (s == n - 1) return;
    // The mean has to be taken before the loop overwrites the pressures it is made of.
    const double mean = averagePressureFromIndex(s);
    const double start = m_points[static_cast<size_t>(s)].pressure;
    // Pressures 0.8, 0.4, 0 have the mean 0.4 and become 0.8, 0.6, 0.4. A second call would start
    // from these values and flatten the end further.
    for (int k = s; k < n; ++k) m_points[static_cast<size_t>(k)].pressure = start + double(k - s) / (n - 1 - s) * (mean - start);
}

TavSmooth::Sample TavSmooth::deviationInside(int index, const Sample& first, const Sample& step) const
{
    return m_points[static_cast<size_t>(index)] - along(first, step, index);
}

TavSmooth::Sample TavSmooth::deviationAt(int index, const Sample& first, const Sample& step) const
{
    const int n = pointsCount();
    if (m_circular) index = (index + n) % n;
    if (index >= 0 && index < n) return deviationInside(index, first, step);
    // Two reflections, one about each end, bring the deviations back after 2(n - 1) indices. This
    // needs at least two samples, which the smoothing query ensures before it gets here.
    const int period = 2 * (n - 1);
    if (index < 0) {
        // With 5 samples the period is 8: index -1 gives u = 3 and the negated deviation of sample
        // 1, while index -5 gives u = -1 and that of sample 3 unchanged, having been reflected
        // twice.
        const int u = index % period + (n - 1);
        const int mirrored = std::abs(u) - (n - 1);
        if (mirrored >= 0) return deviationInside(mirrored, first, step);
        const Sample d = deviationInside(-mirrored, first, step);
        return u >= 0 ? negated(d) : d;
    }
    // The same beyond the last sample: with 5 samples, index 5 gives t = -3 and the negated
    // deviation of sample 3, and index 9 gives t = 1 and that of sample 1 unchanged.
    const int t = (index - n) % period + (2 - n);
    const int mirrored = period - std::abs(t);
    if (mirrored < n) return deviationInside(mirrored, first, step);
    const Sample d = deviationInside(period - mirrored, first, step);
    return t <= 0 ? negated(d) : d;
}

TavSmooth::Sample TavSmooth::smoothPointAtIndexForRadiusForFactorDullEndIndex(int index, int radius, double factor, int dullEndIndex) const
{
    const int n = pointsCount();
    if (n == 0) return {};
    // One sample defines no trend line, and n - 1 would be a zero divisor below.
    if (n == 1) return m_points.front();
    // Callers ask for what the user set (a lasso's smoothing may exceed the table); the widest
    // kernel the table holds is the closest answer.
    radius = std::clamp(radius, 0, m_maxRadius);

    const Sample& first = m_points.front();
    const Sample step = along({}, m_points.back() - first, 1.0 / (n - 1));
    const double dullPressure = dullEndIndex >= 0 && dullEndIndex < n ? m_points[static_cast<size_t>(dullEndIndex)].pressure : 0;
    // A factor of 1 keeps the table's weights; 2 turns 1/3 and 1/9 into 5/9 and 17/81, which lie
    // closer together in proportion. The factor must be above 0, or the weights vanish and the
    // total is 0.
    const auto weight = [&](int j) { return 1 - std::pow(1 - coefficient(radius, j), factor); };

    const double w0 = weight(0);
    Sample sum = deviationAt(index, first, step);
    sum = {sum.x * w0, sum.y * w0, sum.pressure * w0, sum.velocity * w0, 0};
    double total = w0;
    for (int j = 1; j <= radius; ++j) {
        const double w = weight(j);
        const Sample left = deviationAt(index - j, first, step);
        Sample right = deviationAt(index + j, first, step);
        if (dullEndIndex >= 0 && index + j > dullEndIndex) right.pressure = dullPressure;
        sum.x += w * (left.x + right.x);
        sum.y += w * (left.y + right.y);
        sum.pressure += w * (left.pressure + right.pressure);
        sum.velocity += w * (left.velocity + right.velocity);
        // Flattened weights no longer add up to 1, so their sum is kept for the division.
        total += 2 * w;
    }
    const Sample base = along(first, step, index);
    Sample result{base.x + sum.x / total, base.y + sum.y / total, base.pressure + sum.pressure / total, base.velocity + sum.velocity / total, 0};
    result.pressure = std::clamp(static_cast<float>(result.pressure), 0.0f, 1.0f);
    return result;
}
