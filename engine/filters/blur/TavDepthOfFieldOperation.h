#pragma once
// The depth of field kernel: pixels inside a focus area stay sharp, pixels beyond it get a disc
// blur of the full "radius" and pixels in between a proportionally smaller disc. The focus area is
// a band through "center" turned by "angle" ("mode" 1: sharp within "innerDist1" above and
// "innerDist2" below the centre line, fully blurred beyond "outerDist1" and "outerDist2") or an
// ellipse (any other mode: sharp inside the inner ellipse, "ellipseInnerOuterRatio" of the outer
// one, whose semi-axes are "outerEllipseSize", fully blurred outside the outer one). Geometry is
// in document units, so the area is the same at every level; only the radius is scaled to it.
// "bokeh" (0 … 1) weighs bright samples up to 11 times a black one.
//
// Phases 1 and 2 pre-blur the source with a small separable gaussian (half width 8, or 3 with
// "highestQuality"); phase 3 reads large discs sparsely from the pre-blurred image and small ones
// densely from the unblurred source, input 2. RGBA 8-bit pixels have CPU rows of the same three
// passes.

#include "engine/gpu/TavCPURows.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/kernels/TavGaussCurveCache.h"

#include <vector>

// Where the blur reaches full strength, in document space.
struct TavDepthOfFieldFocus {
    static constexpr int kBandMode = 1;
    // Below this a semi-axis reads as it, so that no position divides by zero.
    static constexpr float kSmallestSemiAxis = 1e-6f;

    int mode = kBandMode;
    TavPoint center;
    float angle = 0;
    // Of the angle, taken once for all positions.
    float cosAngle = 1, sinAngle = 0;
    float innerDist1 = 0, outerDist1 = 0, innerDist2 = 0, outerDist2 = 0;
    TavSize ellipseSize;
    float ellipseInnerOuterRatio = 0;

    static TavDepthOfFieldFocus fromParameters(const TavOperation2& kernel);
    // The blur multiplier (0 sharp … 1 fully blurred) at a document position.
    float multiplierAt(TavPoint position) const;
};

// How a disc of a radius is read: from the pre-blurred image or the unblurred source, at the
// offsets −n, −n + step, … up to n on both axes, within maxOffset of the pixel.
struct TavDepthOfFieldSampling {
    bool preBlurred = false;
    int step = 1;
    int n = 0;
    float maxOffset = 0;

    static TavDepthOfFieldSampling forRadius(float rho, bool highestQuality);
    friend bool operator==(const TavDepthOfFieldSampling&, const TavDepthOfFieldSampling&) = default;
};

class TavDepthOfFieldOperation : public TavOperation2 {
public:
    // The depth of field filter's rows; its focus points (document positions from its handles)
    // are sent as the focus parameters below.
    static constexpr TavFilterParameter kMode = filterparameter::choice("mode", "Mode", 1, 2, 1, "depthOfFieldModesContainer", "Mode");
    static constexpr TavFilterParameter kBokeh = filterparameter::percent("bokeh", "Bokeh", 0, 1, 0, TavFilterValue::Float);
    static constexpr TavFilterParameter kParameters[]{
        kMode, filterparameter::pixels(TavKernelParameters::kRadius, "Radius", 1, 80, 20, 0, TavFilterValue::Float), kBokeh,
        filterparameter::edgeMode()};
    static inline const QString kFocusCenter = QStringLiteral("center");
    static inline const QString kFocusAngle = QStringLiteral("angle");
    static inline const QString kInnerDist1 = QStringLiteral("innerDist1");
    static inline const QString kOuterDist1 = QStringLiteral("outerDist1");
    static inline const QString kInnerDist2 = QStringLiteral("innerDist2");
    static inline const QString kOuterDist2 = QStringLiteral("outerDist2");
    static inline const QString kOuterEllipseSize = QStringLiteral("outerEllipseSize");
    static inline const QString kEllipseInnerOuterRatio = QStringLiteral("ellipseInnerOuterRatio");

    // A disc radius below this leaves the source pixel as it is.
    static constexpr float kSharpRadius = 0.01f;
    // The pre-blur's half width in level pixels.
    static int preBlurWidth(bool highestQuality) { return highestQuality ? 3 : 8; }
    // The weight of a sample of straight luminance lum (0 … 1) against a black one (lane by lane
    // for a vector of luminances).
    template <class Luminance>
    static Luminance bokehWeight(Luminance lum, float bokeh)
    {
        return 1.0f + lum * bokeh * 10.0f;
    }

    int processingPhases() const override { return 3; }
    bool needsOriginalStorageInAllPhases() const override { return true; }
    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override;
    // Grown on all four sides by ceil(2 × "radius") document pixels, at every level.
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    TavRect destRectFromRect(const TavRect& rect) const override;
    void processGPU() override;
    // The curve of the pre-blur, cached for the radius at the level of input 1.
    const std::shared_ptr<TavStorage2>& gaussCurveStorage();

    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override
    {
        return inputFormat == 5 && outputFormat == 5;
    }
    int cpuRowPasses() const override { return 3; }
    bool prepareCPURows() override;
    void processCPURow(const TavCPURowPass& pass, int y) const override;

protected:
    friend class TavOperation2;
    TavDepthOfFieldOperation() = default;
    void init() override;
    void setUniforms() override;

private:
    float levelRadius() const;
    bool highestQuality() const;
    void preBlurRow(const TavCPURowPass& pass, int y) const;
    void discRow(const TavCPURowPass& pass, int y) const;
    // The disc of the plan over target columns x0 … x1 − 1 of target row y.
    void discRun(const TavCPURowPass& pass, int y, int x0, int x1, const TavDepthOfFieldSampling& plan) const;

    // Float planes of an image placed as the output, one per channel, rows beyond them their
    // nearest: the pre-blur along columns reads the first pass's pixels premultiplied (red, green,
    // blue, alpha), the discs the pixels' premultiplied colour and alpha weighed by their bokeh
    // weight, and the weight (five planes; the last left unset without bokeh).
    class FloatPlanes {
    public:
        void placeLike(const TavCPUPixels& pixels, int channels);
        // Row y from the straight 8-bit pixels of its columns.
        void setPremultipliedRow(int y, const uint8_t* pixels);
        void setWeighedRow(int y, float bokeh, const uint8_t* pixels);
        const float* row(int channel, int y) const
        {
            const int clamped = y < 0 ? 0 : y >= m_height ? m_height - 1 : y;
            return m_values.data() + size_t(channel) * channelStride() + size_t(clamped) * size_t(m_width);
        }
        // Floats from a row of one channel to the same row of the next.
        size_t channelStride() const { return size_t(m_height) * size_t(m_width); }
        int width() const { return m_width; }
        int originX() const { return m_originX; }
        int originY() const { return m_originY; }

    private:
        float* mutableRow(int channel, int y) { return m_values.data() + (size_t(channel) * size_t(m_height) + size_t(y)) * size_t(m_width); }

        std::vector<float> m_values;
        int m_width = 0, m_height = 0, m_originX = 0, m_originY = 0;
    };
    static constexpr int kWeighedChannels = 5;

    TavGaussCurveCache m_curve;
    // What the rows read, set when they are prepared.
    TavDepthOfFieldFocus m_focus;
    std::vector<float> m_preBlurTaps;
    TavCPUPixels m_source;
    // Written by passes 1 and 2 row by row (each row by one worker), read by the next pass.
    mutable FloatPlanes m_rowBlurredPlanes;
    mutable FloatPlanes m_sourcePlanes;
    mutable FloatPlanes m_preBlurredPlanes;
    float m_levelRadius = 0;
    float m_levelScale = 1;
    float m_bokeh = 0;
    bool m_highestQuality = false;
};
