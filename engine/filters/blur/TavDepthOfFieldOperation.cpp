#include "engine/filters/blur/TavDepthOfFieldOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/gpu/TavShaderResource.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "engine/kernels/TavKernelParameters.h"
#include "engine/storage/TavStorage2.h"

#include <QSizeF>

#include <algorithm>
#include <array>
#include <cmath>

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

// Calls body(pixelAt) with what gives the pixel of level column x + k of level row y, for k from
// 0 to count − 1: the row itself where the pixels hold all of the span, else the nearest pixels.
template <class Body>
void withPixelsOfSpan(const TavCPUPixels& pixels, int x, int y, int count, Body&& body)
{
    const int column = x - pixels.originX, row = y - pixels.originY;
    if (column >= 0 && column + count <= pixels.width && row >= 0 && row < pixels.height) {
        const uint8_t* first = pixels.row(row) + size_t(column) * 4;
        body([first](int k) { return first + size_t(k) * 4; });
    } else {
        body([&pixels, x, y](int k) { return clampedPixel(pixels, x + k, y); });
    }
}

void writeStraight(uint8_t* out, float r, float g, float b, float alpha)
{
    // Sums of premultiplied colour: without alpha there is no colour to recover.
    const bool covered = alpha > 0;
    out[0] = TavUnorm8::fromFloat(covered ? r / alpha : 0);
    out[1] = TavUnorm8::fromFloat(covered ? g / alpha : 0);
    out[2] = TavUnorm8::fromFloat(covered ? b / alpha : 0);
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
    m_values.resize(size_t(channels) * size_t(m_width) * size_t(m_height));
}

template <class PixelAt>
void TavDepthOfFieldOperation::FloatPlanes::setPremultipliedRow(int y, PixelAt&& pixelAt)
{
    float* r = mutableRow(0, y);
    float* g = mutableRow(1, y);
    float* b = mutableRow(2, y);
    float* a = mutableRow(3, y);
    for (int x = 0; x < m_width; ++x) {
        const uint8_t* p = pixelAt(x);
        a[x] = TavUnorm8::toFloat(p[3]);
        r[x] = a[x] * TavUnorm8::toFloat(p[0]);
        g[x] = a[x] * TavUnorm8::toFloat(p[1]);
        b[x] = a[x] * TavUnorm8::toFloat(p[2]);
    }
}

template <class PixelAt>
void TavDepthOfFieldOperation::FloatPlanes::setWeighedRow(int y, float bokeh, PixelAt&& pixelAt)
{
    float* planes[kWeighedChannels];
    for (int c = 0; c < kWeighedChannels; ++c) planes[c] = mutableRow(c, y);
    for (int x = 0; x < m_width; ++x) {
        const uint8_t* p = pixelAt(x);
        const float r = TavUnorm8::toFloat(p[0]), g = TavUnorm8::toFloat(p[1]), b = TavUnorm8::toFloat(p[2]);
        const float weight = bokehWeight(0.299f * r + 0.587f * g + 0.114f * b, bokeh);
        const float wa = weight * TavUnorm8::toFloat(p[3]);
        planes[0][x] = wa * r;
        planes[1][x] = wa * g;
        planes[2][x] = wa * b;
        planes[3][x] = wa;
        planes[4][x] = weight;
    }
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
    // The premultiplied pixels the taps read: along a row the source's row and width pixels
    // beyond either end, along columns the first pass's rows above and below.
    std::array<std::vector<float>, 4> row;
    std::array<std::vector<float>, 4> sums;
    for (auto& sum : sums) sum.assign(size_t(columns), 0.0f);
    if (alongRow) {
        for (auto& channel : row) channel.resize(size_t(columns + 2 * width));
        withPixelsOfSpan(pass.source, pass.target.originX - width, gy, columns + 2 * width, [&](auto pixelAt) {
            for (int t = 0; t < columns + 2 * width; ++t) {
                const uint8_t* p = pixelAt(t);
                const float a = TavUnorm8::toFloat(p[3]);
                for (int c = 0; c < 3; ++c) row[size_t(c)][size_t(t)] = a * TavUnorm8::toFloat(p[c]);
                row[3][size_t(t)] = a;
            }
        });
    }
    float weights = 0;
    for (int i = -width; i <= width; ++i) {
        const float w = m_preBlurTaps[size_t(std::abs(i))];
        weights += w;
        for (size_t c = 0; c < 4; ++c) {
            const float* in = alongRow ? row[c].data() + width + i : m_rowBlurredPlanes.row(int(c), y + i);
            float* sum = sums[c].data();
            for (int x = 0; x < columns; ++x) sum[x] += w * in[x];
        }
    }
    uint8_t* out = pass.target.row(y) + size_t(pass.area.x) * 4;
    for (int x = pass.area.x; x < pass.area.right(); ++x, out += 4) {
        const float alpha = sums[3][size_t(x)] / weights;
        writeStraight(out, sums[0][size_t(x)] / weights, sums[1][size_t(x)] / weights, sums[2][size_t(x)] / weights, alpha);
        out[3] = TavUnorm8::fromFloat(alpha);
    }
    // What the next pass reads: the row as it was written, and for the discs the source under it.
    const uint8_t* done = pass.target.row(y);
    const auto writtenPixel = [done](int x) { return done + size_t(x) * 4; };
    if (alongRow) {
        m_rowBlurredPlanes.setPremultipliedRow(y, writtenPixel);
        withPixelsOfSpan(m_source, pass.target.originX, gy, columns, [&](auto pixelAt) { m_sourcePlanes.setWeighedRow(y, m_bokeh, pixelAt); });
    } else {
        m_preBlurredPlanes.setWeighedRow(y, m_bokeh, writtenPixel);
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

// Pixels of a disc run summed together: few enough that their sums stay in vector registers
// over all the offsets.
constexpr size_t kDiscBlock = 64;

void TavDepthOfFieldOperation::discRun(const TavCPURowPass& pass, int y, int x0, int x1, const TavDepthOfFieldSampling& plan) const
{
    const FloatPlanes& image = plan.preBlurred ? m_preBlurredPlanes : m_sourcePlanes;
    const int gy = pass.target.originY + y;
    const int planeY = gy - image.originY();
    TavCPURows::inVectorBlocks<kDiscBlock>(size_t(x1 - x0), [&](size_t first, auto count) {
        const int planeX = pass.target.originX + x0 + int(first) - image.originX();
        std::array<std::array<float, kDiscBlock>, kWeighedChannels> sums{};
        for (int j = -plan.n; j <= plan.n; j += plan.step) {
            const float* rows[kWeighedChannels];
            for (int c = 0; c < kWeighedChannels; ++c) rows[c] = image.row(c, planeY + j);
            for (int i = -plan.n; i <= plan.n; i += plan.step) {
                const float delta = std::sqrt(float(i * i + j * j));
                if (delta > plan.maxOffset) continue;
                // A soft rim one pixel wide.
                const float rim = delta > plan.maxOffset - 1 ? 1 - (delta - plan.maxOffset + 1) : 1;
                const int column = planeX + i;
                if (column >= 0 && column + int(count) <= image.width()) {
                    for (int c = 0; c < kWeighedChannels; ++c) {
                        const float* in = rows[c] + column;
                        float* sum = sums[size_t(c)].data();
                        for (size_t k = 0; k < count; ++k) sum[k] += rim * in[k];
                    }
                } else {
                    for (size_t k = 0; k < count; ++k) {
                        const int clamped = std::clamp(column + int(k), 0, image.width() - 1);
                        for (int c = 0; c < kWeighedChannels; ++c) sums[size_t(c)][k] += rim * rows[c][clamped];
                    }
                }
            }
        }
        uint8_t* out = pass.target.row(y) + size_t(x0 + int(first)) * 4;
        for (size_t k = 0; k < count; ++k, out += 4) {
            const float weights = sums[4][k];
            if (!(weights > 0)) {
                std::copy_n(clampedPixel(m_source, pass.target.originX + x0 + int(first + k), gy), 4, out);
                continue;
            }
            writeStraight(out, sums[0][k], sums[1][k], sums[2][k], sums[3][k]);
            out[3] = TavUnorm8::fromFloat(sums[3][k] / weights);
        }
    });
}
