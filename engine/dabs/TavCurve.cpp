/*
 * Turns a handful of control points into float samples, then bytes, then a one-row storage. Work
 * is pulled by requests: storage() leads to updateStorage(), which calls lut(), which runs
 * calculate() and its segment plotting if a point has changed. The segment arithmetic divides by
 * differences in x, so it relies on the points lying in strictly increasing x.
 */
#include "engine/dabs/TavCurve.h"

#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavWriter.h"
#include "platform/TavException.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<TavCurve> TavCurve::create()
{
    // std::make_shared could not reach the private constructor.
    return std::shared_ptr<TavCurve>(new TavCurve());
}

TavCurve::TavCurve()
{
    reset();
}

TavCurve::~TavCurve()
{
    if (m_storage) m_storage->cleanup();
}

void TavCurve::reset()
{
    m_nPoints = 2;
    m_points[0] = TavPoint(0, 0);
    m_points[1] = TavPoint(1, 1);
    invalidateLUT();
}

bool TavCurve::isIdentityCurve() const
{
    return m_nPoints == 2 && m_points[0] == TavPoint(0, 0) && m_points[1] == TavPoint(1, 1);
}

int TavCurve::addPoint(TavPoint point)
{
    invalidateLUT();
    // Checked before the shift below, which writes one slot past the current last point.
    if (m_nPoints >= kMaxPoints) return -1;
    for (int i = 0; i + 1 < m_nPoints; ++i) {
        // Both comparisons are strict, so an x equal to an existing point's, or beyond either end
        // point, finds no pair and ends in -1.
        if (!(m_points[size_t(i)].x < point.x && point.x < m_points[size_t(i) + 1].x)) continue;
        std::copy_backward(m_points.begin() + i + 1, m_points.begin() + m_nPoints, m_points.begin() + m_nPoints + 1);
        m_points[size_t(i) + 1] = point;
        ++m_nPoints;
        return i + 1;
    }
    return -1;
}

void TavCurve::setPointAtIndex(TavPoint point, int index)
{
    const size_t i = size_t(index);
    const float low = index == 0 ? 0.0f : float(m_points[i - 1].x) + 0.01f;
    // With neighbours at 0.5 and 0.515, low is 0.51 and high 0.505; the outer min then wins and x
    // becomes 0.505, still between them.
    const float high = index == m_nPoints - 1 ? 1.0f : float(m_points[i + 1].x) - 0.01f;
    // Not std::clamp: a point squeezed between close neighbours may see high below low.
    const float x = std::min(std::max(float(point.x), low), high);
    const float y = std::min(std::max(float(point.y), 0.0f), 1.0f);
    m_points[i] = TavPoint(x, y);
    invalidateLUT();
}

void TavCurve::deletePointAtIndex(int index)
{
    std::copy(m_points.begin() + index + 1, m_points.begin() + m_nPoints, m_points.begin() + index);
    --m_nPoints;
    invalidateLUT();
}

const uint8_t* TavCurve::lut()
{
    updateLUTIfNecessary();
    return m_lut.data();
}

std::shared_ptr<TavStorage2> TavCurve::storage()
{
    updateStorageIfNecessary();
    return m_storage;
}

// Two flags, because lut() clears only its own: a later storage() must still see that its texels
// are old.
void TavCurve::invalidateLUT()
{
    m_lutIsInvalid = true;
    m_storageIsInvalid = true;
}

void TavCurve::updateLUTIfNecessary()
{
    if (!m_lutIsInvalid) return;
    calculateLUT();
    m_lutIsInvalid = false;
}

int TavCurve::sampleIndex(double x) const
{
    // Finite points only reach here; the index may still fall outside the samples.
    return int(std::round(float(x) * float(m_lutSize - 1)));
}

void TavCurve::setSample(int index, float value)
{
    if (index >= 0 && index < m_lutSize) m_samples[size_t(index)] = value;
}

void TavCurve::calculate()
{
    const int n = m_nPoints;
    const TavPoint& first = m_points[0];
    const TavPoint& last = m_points[size_t(n) - 1];
    for (int i = 0; i < sampleIndex(first.x); ++i) setSample(i, float(first.y));
    for (int i = std::max(sampleIndex(last.x), 0); i < m_lutSize; ++i) setSample(i, float(last.y));
    for (int k = 0; k < n; ++k) {
        // Segment lengths and starts are rounded separately, so a sample between segments can be
        // missed. With 11 samples, a segment from x 0.14 to 0.28 starts at 1 and writes one
        // sample, while its end lies at 3; sample 2 keeps the value painted here instead of one
        // from an earlier curve.
        const int i = sampleIndex(m_points[size_t(k)].x);
        const float y = float(m_points[size_t(k)].y);
        for (int j : {i - 1, i, i + 1}) setSample(j, y);
    }
    for (int s = 0; s + 1 < n; ++s)
        plotSegmentAtIndexP1P2P3P4(s + 1, m_points[size_t(std::max(s - 1, 0))], m_points[size_t(s)],
                                   m_points[size_t(s) + 1], m_points[size_t(std::min(s + 2, n - 1))]);
    // Written last, so each point's own sample holds its exact y whatever the segments wrote
    // there.
    for (int k = 0; k < n; ++k) setSample(sampleIndex(m_points[size_t(k)].x), float(m_points[size_t(k)].y));
}

void TavCurve::plotSegmentAtIndexP1P2P3P4(int /*segmentIndex*/, TavPoint p1, TavPoint p2, TavPoint p3, TavPoint p4)
{
    const bool firstSegment = p1 == p2;
    const bool lastSegment = p4 == p3;
    const float xa = float(p1.x), ya = float(p1.y);
    const float xs = float(p2.x), ys = float(p2.y);
    const float xe = float(p3.x), ye = float(p3.y);
    const float xb = float(p4.x), yb = float(p4.y);
    const float w = xe - xs;
    float c1, c2;
    // c1 and c2 are Bézier heights a third and two thirds along. An inner point takes the slope
    // between its two neighbours; an end point has none, so its control goes halfway to the other
    // one. For (0,0), (0.5,0.8), (1,1), the first segment gets c2 = 0.8 - 0.5 * 1 / 3 = 0.633 and
    // c1 = 0.317.
    if (firstSegment && lastSegment) {
        c1 = ys + (ye - ys) / 3.0f;
        c2 = ys + 2.0f * (ye - ys) / 3.0f;
    } else if (firstSegment) {
        c2 = ye - w * ((yb - ys) / (xb - xs)) / 3.0f;
        c1 = ys + (c2 - ys) / 2.0f;
    } else if (lastSegment) {
        c1 = ys + w * ((ye - ya) / (xe - xa)) / 3.0f;
        c2 = ye + (c1 - ye) / 2.0f;
    } else {
        c1 = ys + w * ((ye - ya) / (xe - xa)) / 3.0f;
        c2 = ye - w * ((yb - ys) / (xb - xs)) / 3.0f;
    }

    const float d = float(m_lutSize - 1);
    const int count = int(std::round(w * d));
    const int start = int(std::round(xs * d));
    for (int j = 0; j < count; ++j) {
        const float t = (float(j) / w) / d;
        const float u = 1.0f - t;
        const float v = u * u * u * ys + 3.0f * u * u * t * c1 + 3.0f * u * t * t * c2 + t * t * t * ye;
        // The cubic can overshoot even when its end points lie within 0..1.
        setSample(start + j, std::clamp(v, 0.0f, 1.0f));
    }
}

void TavCurve::calculateLUT()
{
    calculate();
    // Truncation after 255.999 maps 1.0 to 255; a factor of 256 would give 256, which wraps to 0
    // in a byte.
    for (int i = 0; i < m_lutSize; ++i) m_lut[size_t(i)] = uint8_t(int(m_samples[size_t(i)] * 255.999f));
}

void TavCurve::updateStorageIfNecessary()
{
    if (!m_storageIsInvalid) return;
    updateStorage();
    m_storageIsInvalid = false;
}

std::shared_ptr<TavStorage2> TavCurve::updateStorage()
{
    if (!m_storage) {
        m_storage = TavStorage2::createWithSizeColorFormat(TavSize(m_lutSize, 1), TavColor::clear(), 1);
        m_storage->setName(QStringLiteral("Curve LUT"));
    }
    // Throwing here leaves m_storageIsInvalid set, so the next storage() tries again.
    if (!m_storage->lockInRAMToWrite())
        throw TavException("Out of memory", "the curve's look-up storage could not be written");
    const uint8_t* table = lut();
    {
        // The inner scope destroys the writer before the storage is unlocked.
        TavWriter writer(*m_storage);
        const int count = std::min(m_lutSize, m_storage->width());
        for (int i = 0; i < count; ++i) writer.storeAlphaXY(table[i], i, 0);
    }
    m_storage->unlock();
    return m_storage;
}
