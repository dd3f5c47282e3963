#pragma once
// The coverage of a dab's tip at the centres of a row of pixels, computed on the CPU as the tip
// library of the dab programs computes it: an 8-bit image tip stretched over the dab's rectangle
// and sampled at the nearest texel, or a round procedural tip. Gradation, noise, tilt, squeeze
// and filtered sampling between texels are left to the programs.

#include "engine/dabs/TavDabRow.h"

#include <cstdint>
#include <memory>
#include <vector>

class TavDabCoverage {
public:
    // The tip raster, rows of bytesPerRow bytes with the coverage in the first byte of a pixel.
    // The pixels are the caller's, and must outlive the coverage.
    struct ImageTip {
        const uint8_t* pixels = nullptr;
        int width = 0;
        int height = 0;
        int32_t bytesPerRow = 0;
        int32_t bytesPerPixel = 1;
        // The rectangle, in output pixels, the tip is stretched over.
        double x = 0, y = 0, w = 1, h = 1;
    };
    // The round procedural tip; its centre and the output's origin are in document pixels.
    struct RoundTip {
        float diameter = 0;
        float hardness = 1;
        float edgeSoftness = 0;
        float centerX = 0, centerY = 0;
        float originX = 0, originY = 0;
    };

    // A coverage of nothing until a tip is set.
    TavDabCoverage() = default;
    explicit TavDabCoverage(const RoundTip& tip) { setTip(tip); }

    // Makes this the coverage of another dab's tip, with soft edges. A coverage kept from dab to
    // dab keeps the memory of its columns, where a new one per dab would ask for it every time.
    void setTip(const ImageTip& tip);
    void setTip(const RoundTip& tip);

    // Coverage below the threshold becomes 0, the rest 1.
    void setHardEdgesThreshold(float threshold) { m_hardEdgesThreshold = threshold; m_hardEdges = true; }

    // The count output pixels from column x on that the following rows cover; an image tip finds
    // their texels here, once per dab. Call it before row(), which may then run on any thread.
    void setColumns(int x, int count);
    // The columns [first, end) outside which a row's coverage is 0.
    struct Span {
        int first = 0;
        int end = 0;
    };
    // The coverage of the columns' pixels in count output rows, y, y + step, …: each row is the
    // columns padded to whole blocks (TavDabRow::paddedCount()), the padding 0, and follows the
    // one before in coverage; spans[i] is the span row i may be above 0 in. One call for a dab's
    // rows keeps the tip's constants in registers from row to row.
    void rows(int y, int count, int step, float* coverage, Span* spans) const;

private:
    // The coverage of the columns from a row of an image tip's texels.
    Span imageRow(int texelRow, float* coverage) const;
    template <bool Sampled>
    void roundRows(int y, int count, int step, float* coverage, Span* spans) const;
    void setRoundColumns();
    // The round tip at a block of pixels, given their scaled squared distances from its centre.
    // Inlined into the rows' loop, where the tip's constants stay in registers from block to block.
    [[gnu::always_inline]] inline TavDabRow::Float4 roundAt(TavDabRow::Float4 d2) const;
    void findSampledRim();
    float finish(float value) const
    {
        if (m_hardEdges) return value < m_hardEdgesThreshold ? 0.0f : 1.0f;
        return value;
    }

    ImageTip m_image;
    bool m_isImage = false;
    int m_firstColumn = 0;
    int m_columnCount = 0;
    // An image tip's byte offset in a tip row of each column.
    std::vector<int32_t> m_texelOffsets;
    // Whether the columns read consecutive one-byte texels.
    bool m_texelsInOrder = false;
    RoundTip m_round;
    // The columns a round tip's rows may cover, the same for every row of the dab.
    Span m_roundSpan;
    // Per column, padded to whole blocks, the squared horizontal distance of its centres from the
    // tip's centre, scaled as the program scales it; infinite outside the span, so the distance
    // alone puts those pixels outside the tip.
    std::vector<float> m_columnDistances2;
    // The round tip's derived radii, as the program derives them per pixel.
    float m_radius = 0;
    float m_multiplier = 1;
    float m_fullRadius = 0;
    float m_fallOff = 0;
    float m_edgeRadius = -1;
    // Reciprocals of the rim's and the soft edge's widths: a rim pixel multiplies where a chain
    // of divisions would hold it up, the result differing by an ulp at most.
    float m_inverseFallOff = 0;
    float m_inverseEdgeWidth = 0;
    // The scaled squared distances below which a pixel is surely solid, above which surely
    // outside; the solid core's value.
    float m_solidLimit = 0;
    float m_outsideLimit = 0;
    float m_solidValue = 0;
    // The rim between the two limits sampled over the squared distance, shared by the dabs of a
    // size drawn one after another on a thread; null where the rim is computed per pixel.
    struct SampledRim;
    std::shared_ptr<const SampledRim> m_sampledRim;
    bool m_hardEdges = false;
    float m_hardEdgesThreshold = 1;
};
