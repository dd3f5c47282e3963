#include "engine/filters/blur/TavDepthOfFieldOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/storage/TavStorage2.h"

#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace {
const bool tavDepthOfFieldOperationRegistered =
    TavOperationRegistry::registerOperation<TavDepthOfFieldOperation>(QStringLiteral("TavDepthOfFieldOperation"));

const QString kMode = TavDepthOfFieldOperation::kMode;
const QString kBokeh = TavDepthOfFieldOperation::kBokeh;
const QString kHighestQuality = QLatin1String(TavKernelParameters::kHighestQuality);
const QString kCenter = TavDepthOfFieldOperation::kFocusCenter;
const QString kAngle = TavDepthOfFieldOperation::kFocusAngle;
const QString kOuterEllipseSize = TavDepthOfFieldOperation::kOuterEllipseSize;
const QString kEllipseInnerOuterRatio = TavDepthOfFieldOperation::kEllipseInnerOuterRatio;

TavSize sizeParameter(const TavOperation2& kernel, const QString& name)
{
    const QVariant value = kernel.parameters().value(name);
    if (value.metaType() == QMetaType::fromType<TavSize>()) return value.value<TavSize>();
    if (value.metaType() == QMetaType::fromType<QSizeF>()) return TavSize::fromQSizeF(value.toSizeF());
    return TavSize::zero();
}

// The ramp of one side of the band: sharp up to inner, full at outer; a ramp narrower than a
// hundredth of a pixel is a hard edge at outer.
float bandMultiplier(float d, float inner, float outer)
{
    if (d > outer) return 1;
    if (d > inner && outer - inner > 0.01f) return (d - inner) / (outer - inner);
    return 0;
}

// A straight 8-bit pixel of the pixels at level position (x, y), nearest border pixel beyond them.
const uint8_t* clampedPixel(const TavCPUPixels& pixels, int x, int y)
{
    const int column = std::clamp(x - pixels.originX, 0, pixels.width - 1);
    const int row = std::clamp(y - pixels.originY, 0, pixels.height - 1);
    return pixels.row(row) + size_t(column) * 4;
}

// The straight 8-bit pixels of level columns x … x + count − 1 of level row y side by side: in the
// pixels' own row where it holds all of them, else the nearest pixels copied into scratch.
const uint8_t* pixelsOfSpan(const TavCPUPixels& pixels, int x, int y, int count, std::vector<uint8_t>& scratch)
{
    const int column = x - pixels.originX, row = y - pixels.originY;
    if (column >= 0 && column + count <= pixels.width && row >= 0 && row < pixels.height) return pixels.row(row) + size_t(column) * 4;
    // The row's first pixel repeated left of it, its own pixels, its last pixel repeated right of it.
    scratch.resize(size_t(count) * 4);
    const int before = std::clamp(-column, 0, count), inside = std::clamp(pixels.width - std::max(column, 0), 0, count - before);
    for (int k = 0; k < before; ++k) std::memcpy(scratch.data() + size_t(k) * 4, clampedPixel(pixels, x, y), 4);
    std::memcpy(scratch.data() + size_t(before) * 4, clampedPixel(pixels, x + before, y), size_t(inside) * 4);
    for (int k = before + inside; k < count; ++k) std::memcpy(scratch.data() + size_t(k) * 4, clampedPixel(pixels, x + k, y), 4);
    return scratch.data();
}

using PlaneLanes = TavPixelWords::Floats;
constexpr int kVectorLanes = TavPixelWords::kLanes;

// count rounded up to whole vectors.
int paddedToVectors(int count) { return (count + kVectorLanes - 1) / kVectorLanes * kVectorLanes; }

[[gnu::always_inline]] inline PlaneLanes loadPlaneLanes(const float* p)
{
    PlaneLanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
// The first lanes of v at p: a whole vector's store where lanes is a constant of the vector's lanes.
template <class Count = std::integral_constant<int, kVectorLanes>>
[[gnu::always_inline]] inline void storePlaneLanes(float* p, PlaneLanes v, Count lanes = {})
{
    std::memcpy(p, &v, size_t(int(lanes)) * sizeof(float));
}

// One float or a vector of them, as Sum is.
template <class Sum>
[[gnu::always_inline]] inline Sum loadAs(const float* p)
{
    if constexpr (std::is_same_v<Sum, float>) return *p;
    else return loadPlaneLanes(p);
}
template <class Sum>
[[gnu::always_inline]] inline void storeAs(float* p, Sum v)
{
    std::memcpy(p, &v, sizeof v);
}

// The channels of straight 8-bit pixels, 0 … 1, a vector of pixels at a time.
struct PixelChannels {
    PlaneLanes r, g, b, a;
};

// Calls body(x, channels, lanes) for the count pixels at pixels, a vector of them at a time, the
// last one padded with clear pixels: lanes of them are the pixels' (a compile-time count for the
// whole vectors).
template <class Body>
void forPixelVectors(const uint8_t* pixels, int count, Body&& body)
{
    const auto channelsOf = [](TavPixelWords::Words w) {
        return PixelChannels{TavPixelWords::toFloat(w & 0xffu), TavPixelWords::toFloat(w >> 8 & 0xffu), TavPixelWords::toFloat(w >> 16 & 0xffu),
                             TavPixelWords::toFloat(w >> 24)};
    };
    int x = 0;
    for (; x + kVectorLanes <= count; x += kVectorLanes) body(x, channelsOf(TavPixelWords::load(pixels + size_t(x) * 4)), std::integral_constant<int, kVectorLanes>{});
    if (x < count) {
        TavPixelWords::Words w{};
        std::memcpy(&w, pixels + size_t(x) * 4, size_t(count - x) * 4);
        body(x, channelsOf(w), count - x);
    }
}

// Premultiplied red, green and blue and the alpha of the pixels into the four planes.
void premultipliedFloats(const uint8_t* pixels, int count, float* const planes[4])
{
    forPixelVectors(pixels, count, [&](int x, const PixelChannels& p, auto lanes) {
        storePlaneLanes(planes[0] + x, p.a * p.r, lanes);
        storePlaneLanes(planes[1] + x, p.a * p.g, lanes);
        storePlaneLanes(planes[2] + x, p.a * p.b, lanes);
        storePlaneLanes(planes[3] + x, p.a, lanes);
    });
}

// Straight 8-bit pixels from sums of premultiplied colour and alpha over vectors of pixels (each
// array padded to whole vectors), the alpha divided by weightAt(k) for pixels k … k + lanes − 1.
template <class WeightAt>
void writeStraightPixels(const float* r, const float* g, const float* b, const float* alphaSum, int count, WeightAt&& weightAt, uint8_t* out)
{
    for (int k = 0; k < count; k += kVectorLanes) {
        const PlaneLanes alpha = loadPlaneLanes(alphaSum + k);
        // Without alpha there is no colour to recover.
        const auto covered = alpha > 0.0f;
        const PlaneLanes divisor = covered ? alpha : PlaneLanes{} + 1.0f;
        const auto straight = [&](const float* sum) { return TavPixelWords::fromFloat(covered ? loadPlaneLanes(sum + k) / divisor : PlaneLanes{}); };
        // A lane of no weight (beyond the pixels, or one the caller sets apart) divides by 1.
        const PlaneLanes weights = weightAt(k);
        const PlaneLanes opacity = alpha / (weights > 0.0f ? weights : PlaneLanes{} + 1.0f);
        const TavPixelWords::Words pixels = straight(r) | straight(g) << 8 | straight(b) << 16 | TavPixelWords::fromFloat(opacity) << 24;
        std::memcpy(out + size_t(k) * 4, &pixels, size_t(std::min(kVectorLanes, count - k)) * 4);
    }
}
}  // namespace

// ---- Focus and sampling -----------------------------------------------------------------------

TavDepthOfFieldFocus TavDepthOfFieldFocus::fromParameters(const TavOperation2& kernel)
{
    TavDepthOfFieldFocus focus;
    focus.mode = TavOperationParameters::intValue(kernel, kMode);
    focus.center = TavOperationParameters::pointValue(kernel, kCenter);
    focus.angle = TavOperationParameters::floatValue(kernel, kAngle, 0.0f);
    focus.cosAngle = std::cos(focus.angle);
    focus.sinAngle = std::sin(focus.angle);
    focus.innerDist1 = TavOperationParameters::floatValue(kernel, TavDepthOfFieldOperation::kInnerDist1, 0.0f);
    focus.outerDist1 = TavOperationParameters::floatValue(kernel, TavDepthOfFieldOperation::kOuterDist1, 0.0f);
    focus.innerDist2 = TavOperationParameters::floatValue(kernel, TavDepthOfFieldOperation::kInnerDist2, 0.0f);
    focus.outerDist2 = TavOperationParameters::floatValue(kernel, TavDepthOfFieldOperation::kOuterDist2, 0.0f);
    focus.ellipseSize = sizeParameter(kernel, kOuterEllipseSize);
    focus.ellipseInnerOuterRatio = TavOperationParameters::floatValue(kernel, kEllipseInnerOuterRatio, 0.0f);
    return focus;
}

float TavDepthOfFieldFocus::multiplierAt(TavPoint position) const
{
    // The position turned about the centre by −angle, relative to the centre.
    const float c = cosAngle, s = sinAngle;
    const float dx = float(position.x - center.x), dy = float(position.y - center.y);
    const float ox = c * dx + s * dy;
    const float oy = c * dy - s * dx;
    if (mode == kBandMode) return oy > 0 ? bandMultiplier(oy, innerDist2, outerDist2) : bandMultiplier(-oy, innerDist1, outerDist1);
    const float ex = ox / std::max(float(ellipseSize.width), kSmallestSemiAxis);
    const float ey = oy / std::max(float(ellipseSize.height), kSmallestSemiAxis);
    const float e = std::sqrt(ex * ex + ey * ey);
    const float ratio = ellipseInnerOuterRatio;
    if (e > 1) return 1;
    if (e > ratio && ratio < 1) return (e - ratio) / (1 - ratio);
    return 0;
}

TavDepthOfFieldSampling TavDepthOfFieldSampling::forRadius(float rho, bool highestQuality)
{
    TavDepthOfFieldSampling plan;
    if (highestQuality) {
        plan.preBlurred = rho > 6;
        plan.step = plan.preBlurred ? 2 : 1;
    } else {
        const int width = TavDepthOfFieldOperation::preBlurWidth(false);
        plan.preBlurred = rho >= float(width);
        plan.step = 2 * (plan.preBlurred ? std::max(1, int(std::ceil(rho / float(width) / 2))) : 1);
    }
    plan.n = int(std::floor(rho + 1));
    plan.maxOffset = rho + 1;
    return plan;
}

// ---- Operation --------------------------------------------------------------------------------

void TavDepthOfFieldOperation::init()
{
    addTextureUniforms();
    const QString names[]{kMode, QLatin1String(TavKernelParameters::kRadius), kBokeh, QStringLiteral("curveLength"), QStringLiteral("curveSum"),
                          kHighestQuality, kCenter, kAngle, kInnerDist1, kInnerDist2, kOuterDist1, kOuterDist2, QStringLiteral("ellipseSize"),
                          kEllipseInnerOuterRatio};
    for (const QString& name : names) addUniform(name);
    setGPUProgramWithFragmentShader(TavShaderResource::text("TavDepthOfFieldOperation.glsl"));
}

int TavDepthOfFieldOperation::edgeMode() const { return TavKernelParameters::edgeMode(*this); }

bool TavDepthOfFieldOperation::highestQuality() const { return TavOperationParameters::boolValue(*this, kHighestQuality); }

float TavDepthOfFieldOperation::levelRadius() const
{
    return float(valueForMipmapLevel(TavKernelParameters::radius(*this), mipmapLevelOfInputStorage()));
}

TavRect TavDepthOfFieldOperation::sourceRectFromRectInLevel(const TavRect& rect, int /*level*/) const
{
    return TavKernelGrowth::grownBy(rect, std::ceil(2.0f * TavKernelParameters::radius(*this)));
}

TavRect TavDepthOfFieldOperation::processingRectFromRectInLevel(const TavRect& rect, int level) const
{
    return sourceRectFromRectInLevel(rect, level);
}

TavRect TavDepthOfFieldOperation::destRectFromRect(const TavRect& rect) const { return sourceRectFromRectInLevel(rect, 1); }

const std::shared_ptr<TavStorage2>& TavDepthOfFieldOperation::gaussCurveStorage() { return m_curve.curveForRadius(levelRadius()); }

void TavDepthOfFieldOperation::processGPU()
{
    m_curve.attachForRadius(*this, levelRadius());
    TavOperation2::processGPU();
}

void TavDepthOfFieldOperation::setUniforms()
{
    TavOperation2::setUniforms();
    setTextureUniforms();
    const TavDepthOfFieldFocus focus = TavDepthOfFieldFocus::fromParameters(*this);
    setUniformIntForName(focus.mode, kMode);
    setUniformFloatForName(levelRadius(), QLatin1String(TavKernelParameters::kRadius));
    setUniformFloatForName(TavOperationParameters::floatValue(*this, kBokeh, 0.0f), kBokeh);
    TavGaussCurveCache::setCurveUniforms(*this);
    setUniformIntForName(highestQuality() ? 1 : 0, kHighestQuality);
    setUniformPointForName(focus.center, kCenter);
    setUniformFloatForName(focus.angle, kAngle);
    if (focus.mode == TavDepthOfFieldFocus::kBandMode) {
        setUniformFloatForName(focus.innerDist1, kInnerDist1);
        setUniformFloatForName(focus.innerDist2, kInnerDist2);
        setUniformFloatForName(focus.outerDist1, kOuterDist1);
        setUniformFloatForName(focus.outerDist2, kOuterDist2);
    } else {
        setUniformSizeForName(focus.ellipseSize, QStringLiteral("ellipseSize"));
        setUniformFloatForName(focus.ellipseInnerOuterRatio, kEllipseInnerOuterRatio);
    }
}

// ---- CPU rows ---------------------------------------------------------------------------------

void TavDepthOfFieldOperation::FloatPlanes::placeLike(const TavCPUPixels& pixels, int channels)
{
    m_width = pixels.width;
    m_height = pixels.height;
    m_originX = pixels.originX;
    m_originY = pixels.originY;
    // Room for a whole vector read from the end of the last row.
    m_values.resize(size_t(channels) * size_t(m_width) * size_t(m_height) + size_t(kVectorLanes));
}

void TavDepthOfFieldOperation::FloatPlanes::setPremultipliedRow(int y, const uint8_t* pixels)
{
    float* const planes[4] = {mutableRow(0, y), mutableRow(1, y), mutableRow(2, y), mutableRow(3, y)};
    premultipliedFloats(pixels, m_width, planes);
}

void TavDepthOfFieldOperation::FloatPlanes::setWeighedRow(int y, float bokeh, const uint8_t* pixels)
{
    forPixelVectors(pixels, m_width, [&](int x, const PixelChannels& p, auto lanes) {
        const PlaneLanes weight = bokehWeight(0.299f * p.r + 0.587f * p.g + 0.114f * p.b, bokeh);
        const PlaneLanes wa = weight * p.a;
        storePlaneLanes(mutableRow(0, y) + x, wa * p.r, lanes);
        storePlaneLanes(mutableRow(1, y) + x, wa * p.g, lanes);
        storePlaneLanes(mutableRow(2, y) + x, wa * p.b, lanes);
        storePlaneLanes(mutableRow(3, y) + x, wa, lanes);
        // Without bokeh every weight is 1, which the discs know without reading it.
        if (bokeh != 0) storePlaneLanes(mutableRow(4, y) + x, weight, lanes);
    });
}

bool TavDepthOfFieldOperation::prepareCPURows()
{
    const std::shared_ptr<TavStorage2> input = inputStorage1();
    if (!input || input->format() != 5) return false;
    m_focus = TavDepthOfFieldFocus::fromParameters(*this);
    m_levelRadius = levelRadius();
    m_levelScale = float(1.0 / valueForMipmapLevel(1.0, mipmapLevelOfInputStorage()));
    m_bokeh = TavOperationParameters::floatValue(*this, kBokeh, 0.0f);
    m_highestQuality = highestQuality();
    const std::vector<float>& taps = m_curve.tapsForRadius(m_levelRadius);
    if (taps.empty()) return false;
    // Tap i of the pre-blur weighs the curve at i / R1, its nearest texel (i · N / R1 rounded
    // half up, in whole numbers so that no rounding picks the neighbour), the last one beyond.
    const int width = preBlurWidth(m_highestQuality);
    const int texels = int(taps.size());
    m_preBlurTaps.resize(size_t(width) + 1);
    for (int i = 0; i <= width; ++i) m_preBlurTaps[size_t(i)] = taps[size_t(std::min((2 * i * texels + width) / (2 * width), texels - 1))];
    m_source = TavCPUPixels::of(*input);
    if (!outputStorage()) return false;
    const TavCPUPixels output = TavCPUPixels::of(*outputStorage());
    m_rowBlurredPlanes.placeLike(output, 4);
    m_sourcePlanes.placeLike(output, kWeighedChannels);
    m_preBlurredPlanes.placeLike(output, kWeighedChannels);
    return true;
}

void TavDepthOfFieldOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    if (pass.pass < 3) preBlurRow(pass, y);
    else discRow(pass, y);
}

void TavDepthOfFieldOperation::preBlurRow(const TavCPURowPass& pass, int y) const
{
    const int width = int(m_preBlurTaps.size()) - 1;
    const bool alongRow = pass.pass == 1;
    const int gy = pass.target.originY + y;
    const int columns = pass.target.width;
    std::vector<uint8_t> scratch;
    // Along a row the taps read the source's row premultiplied, width pixels beyond either end
    // (and a vector's room beyond that), along columns the first pass's rows above and below.
    const int span = columns + 2 * width + kVectorLanes;
    std::vector<float> row(alongRow ? size_t(span) * 4 : 0);
    if (alongRow) {
        float* const planes[4] = {row.data(), row.data() + span, row.data() + 2 * span, row.data() + 3 * span};
        premultipliedFloats(pixelsOfSpan(pass.source, pass.target.originX - width, gy, columns + 2 * width, scratch), columns + 2 * width, planes);
    }
    const auto taps = [&](int c, int i) { return alongRow ? row.data() + size_t(c) * size_t(span) + width + i : m_rowBlurredPlanes.row(c, y + i); };
    float weights = 0;
    for (int i = -width; i <= width; ++i) weights += m_preBlurTaps[size_t(std::abs(i))];
    // Over the area, the centre's tap and then the mirrored pairs, a vector of pixels at a time.
    const int count = pass.area.width, padded = paddedToVectors(count);
    std::vector<float> sums(size_t(padded) * 4);
    for (int c = 0; c < 4; ++c) {
        const float* centre = taps(c, 0) + pass.area.x;
        std::vector<std::pair<const float*, const float*>> pairs;
        for (int i = 1; i <= width; ++i) pairs.emplace_back(taps(c, -i) + pass.area.x, taps(c, i) + pass.area.x);
        for (int k = 0; k < count; k += kVectorLanes) {
            PlaneLanes sum = m_preBlurTaps[0] * loadPlaneLanes(centre + k);
            for (int i = 1; i <= width; ++i) {
                const auto& [before, after] = pairs[size_t(i - 1)];
                sum += m_preBlurTaps[size_t(i)] * (loadPlaneLanes(before + k) + loadPlaneLanes(after + k));
            }
            storePlaneLanes(sums.data() + size_t(c) * size_t(padded) + k, sum / weights);
        }
    }
    const float* red = sums.data();
    writeStraightPixels(red, red + padded, red + 2 * padded, red + 3 * padded, count, [](int) { return PlaneLanes{} + 1.0f; },
                        pass.target.row(y) + size_t(pass.area.x) * 4);
    // What the next pass reads: the row as it was written, and for the discs the source under it.
    const uint8_t* done = pass.target.row(y);
    if (alongRow) {
        m_rowBlurredPlanes.setPremultipliedRow(y, done);
        m_sourcePlanes.setWeighedRow(y, m_bokeh, pixelsOfSpan(m_source, pass.target.originX, gy, columns, scratch));
    } else {
        m_preBlurredPlanes.setWeighedRow(y, m_bokeh, done);
    }
}

void TavDepthOfFieldOperation::discRow(const TavCPURowPass& pass, int y) const
{
    const int gy = pass.target.originY + y;
    const double documentY = (gy + 0.5) * m_levelScale;
    const auto radiusAt = [&](int x) {
        return m_levelRadius * m_focus.multiplierAt(TavPoint((pass.target.originX + x + 0.5) * m_levelScale, documentY));
    };
    int x = pass.area.x;
    float rho = x < pass.area.right() ? radiusAt(x) : 0;
    while (x < pass.area.right()) {
        // A run of pixels with one disc: all of a band's row while it is not turned.
        int end = x + 1;
        float next = 0;
        while (end < pass.area.right() && (next = radiusAt(end)) == rho) ++end;
        if (rho < kSharpRadius) {
            for (int k = x; k < end; ++k)
                std::copy_n(clampedPixel(m_source, pass.target.originX + k, gy), 4, pass.target.row(y) + size_t(k) * 4);
        } else {
            discRun(pass, y, x, end, TavDepthOfFieldSampling::forRadius(rho, m_highestQuality));
        }
        x = end;
        rho = next;
    }
}

namespace {
// The samples of a disc plan, lattice row by lattice row: in each row the columns that weigh
// fully, first, first + step, … (a run, as the distance grows with the column's), and the rim's
// lighter samples beside them.
struct DiscSamples {
    struct Span {
        int j = 0, first = 0, count = 0;
        int last(int step) const { return first + (count - 1) * step; }
    };
    struct RimSample {
        int i = 0, j = 0;
        float weight = 0;
    };
    std::vector<Span> spans;
    std::vector<RimSample> rim;
    int step = 1;
    float weightSum = 0;
    // The smallest and largest column offset of any sample.
    int left = 0, right = 0;

    explicit DiscSamples(const TavDepthOfFieldSampling& plan) : step(plan.step), left(plan.n), right(-plan.n)
    {
        for (int j = -plan.n; j <= plan.n; j += plan.step) {
            Span span{j, 0, 0};
            for (int i = -plan.n; i <= plan.n; i += plan.step) {
                const float delta = std::sqrt(float(i * i + j * j));
                if (delta > plan.maxOffset) continue;
                left = std::min(left, i);
                right = std::max(right, i);
                if (delta > plan.maxOffset - 1) {
                    // A soft rim one pixel wide.
                    rim.push_back({i, j, 1 - (delta - plan.maxOffset + 1)});
                    weightSum += rim.back().weight;
                } else {
                    if (span.count++ == 0) span.first = i;
                    weightSum += 1;
                }
            }
            if (span.count > 0) spans.push_back(span);
        }
    }
};

// Sums of the samples of Channels planes for the pixels k = 0 … count − 1 of a run: sample (i, j)
// of pixel k at column column0 + k + i of row rowOf(j) of the first plane, each next plane
// planeStride floats on, its sums sumsStride floats after the last one's.
template <int Channels, class RowOf>
void discSums(const DiscSamples& disc, RowOf&& rowOf, size_t planeStride, int column0, int width, int count, float* sums, size_t sumsStride)
{
    // Pixels whose samples all lie within the row.
    const int inner0 = std::clamp(-disc.left - column0, 0, count);
    const int inner1 = std::clamp(width - disc.right - column0, inner0, count);
    const int step = disc.step;
    const auto clampedSums = [&](int k) {
        for (int c = 0; c < Channels; ++c) {
            float sum = 0;
            const auto at = [&](int j, int i) { return rowOf(j)[size_t(c) * planeStride + size_t(std::clamp(column0 + k + i, 0, width - 1))]; };
            for (const DiscSamples::Span& span : disc.spans)
                for (int t = 0; t < span.count; ++t) sum += at(span.j, span.first + t * step);
            for (const DiscSamples::RimSample& sample : disc.rim) sum += sample.weight * at(sample.j, sample.i);
            sums[size_t(c) * sumsStride + size_t(k)] = sum;
        }
    };
    for (int k = 0; k < inner0; ++k) clampedSums(k);
    for (int k = inner1; k < count; ++k) clampedSums(k);
    if (inner0 == inner1) return;

    // The full runs of the first pixels of each step, summed sample by sample: a vector of pixels
    // at a time, and one by one where less than a vector is left.
    const int running0 = std::min(inner0 + paddedToVectors(step), inner1);
    const auto fullSums = [&](int k, auto zero) {
        using Sum = decltype(zero);
        Sum sum[Channels] = {};
        for (const DiscSamples::Span& span : disc.spans) {
            const float* row = rowOf(span.j) + column0 + k + span.first;
            for (int t = 0; t < span.count; ++t)
                #pragma GCC unroll 8
                for (int c = 0; c < Channels; ++c) sum[c] += loadAs<Sum>(row + size_t(c) * planeStride + size_t(t * step));
        }
        #pragma GCC unroll 8
        for (int c = 0; c < Channels; ++c) storeAs(sums + size_t(c) * sumsStride + size_t(k), sum[c]);
    };
    int k = inner0;
    for (; k + kVectorLanes <= running0; k += kVectorLanes) fullSums(k, PlaneLanes{});
    for (; k < running0; ++k) fullSums(k, 0.0f);

    // A row's full run moves one step with every step of the pixel: each sum is the one a step
    // before it, less the column that run leaves and plus the one it enters.
    struct Edge {
        const float* entering;
        const float* leaving;
    };
    std::vector<Edge> edges;
    edges.reserve(disc.spans.size());
    for (const DiscSamples::Span& span : disc.spans) {
        const float* row = rowOf(span.j) + column0;
        edges.push_back({row + span.last(step), row + span.first - step});
    }
    const auto changes = [&](int k, auto zero) {
        using Sum = decltype(zero);
        Sum change[Channels] = {};
        for (const Edge& edge : edges)
            #pragma GCC unroll 8
            for (int c = 0; c < Channels; ++c)
                change[c] += loadAs<Sum>(edge.entering + size_t(c) * planeStride + size_t(k)) - loadAs<Sum>(edge.leaving + size_t(c) * planeStride + size_t(k));
        #pragma GCC unroll 8
        for (int c = 0; c < Channels; ++c) storeAs(sums + size_t(c) * sumsStride + size_t(k), change[c]);
    };
    for (k = running0; k + kVectorLanes <= inner1; k += kVectorLanes) changes(k, PlaneLanes{});
    for (; k < inner1; ++k) changes(k, 0.0f);
    // The channels side by side, so that their chains of additions overlap.
    for (k = running0; k < inner1; ++k)
        #pragma GCC unroll 8
        for (int c = 0; c < Channels; ++c) sums[size_t(c) * sumsStride + size_t(k)] += sums[size_t(c) * sumsStride + size_t(k - step)];

    std::vector<const float*> rimRows;
    rimRows.reserve(disc.rim.size());
    for (const DiscSamples::RimSample& sample : disc.rim) rimRows.push_back(rowOf(sample.j) + column0 + sample.i);
    const auto rimSums = [&](int k, auto zero) {
        using Sum = decltype(zero);
        Sum sum[Channels];
        #pragma GCC unroll 8
        for (int c = 0; c < Channels; ++c) sum[c] = loadAs<Sum>(sums + size_t(c) * sumsStride + size_t(k));
        for (size_t r = 0; r < rimRows.size(); ++r) {
            const float weight = disc.rim[r].weight;
            #pragma GCC unroll 8
            for (int c = 0; c < Channels; ++c) sum[c] += weight * loadAs<Sum>(rimRows[r] + size_t(c) * planeStride + size_t(k));
        }
        #pragma GCC unroll 8
        for (int c = 0; c < Channels; ++c) storeAs(sums + size_t(c) * sumsStride + size_t(k), sum[c]);
    };
    for (k = inner0; k + kVectorLanes <= inner1; k += kVectorLanes) rimSums(k, PlaneLanes{});
    for (; k < inner1; ++k) rimSums(k, 0.0f);
}
}  // namespace

void TavDepthOfFieldOperation::discRun(const TavCPURowPass& pass, int y, int x0, int x1, const TavDepthOfFieldSampling& plan) const
{
    const FloatPlanes& image = plan.preBlurred ? m_preBlurredPlanes : m_sourcePlanes;
    const DiscSamples disc(plan);
    const int gy = pass.target.originY + y;
    const int planeY = gy - image.originY();
    const int column0 = pass.target.originX + x0 - image.originX();
    const int count = x1 - x0;
    // Without bokeh every sample weighs 1 in the weight plane.
    const bool weighed = m_bokeh != 0;
    const int channels = weighed ? kWeighedChannels : kWeighedChannels - 1;
    const int padded = paddedToVectors(count);
    std::vector<float> sums(size_t(channels) * size_t(padded));
    const auto firstPlaneRow = [&](int j) { return image.row(0, planeY + j); };
    if (weighed)
        discSums<kWeighedChannels>(disc, firstPlaneRow, image.channelStride(), column0, image.width(), count, sums.data(), size_t(padded));
    else
        discSums<kWeighedChannels - 1>(disc, firstPlaneRow, image.channelStride(), column0, image.width(), count, sums.data(), size_t(padded));
    const float* red = sums.data();
    const float* weightSums = red + 4 * padded;
    uint8_t* out = pass.target.row(y) + size_t(x0) * 4;
    writeStraightPixels(red, red + padded, red + 2 * padded, red + 3 * padded, count,
                        [&](int k) { return weighed ? loadPlaneLanes(weightSums + k) : PlaneLanes{} + disc.weightSum; }, out);
    // A disc of no weight keeps the source pixel.
    for (int k = 0; k < count; ++k)
        if (!((weighed ? weightSums[k] : disc.weightSum) > 0)) std::copy_n(clampedPixel(m_source, pass.target.originX + x0 + k, gy), 4, out + size_t(k) * 4);
}
