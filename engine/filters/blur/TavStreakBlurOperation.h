#pragma once
// What the motion, radial and zoom blurs share: each pixel becomes the average of premultiplied
// samples along a path through it, L samples' reach on either side (a fractional L fades the last
// pair by its fraction). "highestQuality" reads a sample every pixel of the path; without it (the
// live preview) the samples spread over the same length at most K pairs apart, K being the
// member's own. "edgeMode" says how the graph pads the gathered source. One phase: on the GL the
// member's fragment shader gives the reach and the samples, TavStreakBlur.glsl the average; the
// CPU rows (TavStreakBlurRows) do the same with the member's walker along each pixel's path.

#include "engine/gpu/TavOperation2.h"
#include "engine/kernels/TavFilterParameter.h"
#include "engine/filters/blur/TavStreakBlurRows.h"

#include <utility>

class TavStreakBlurOperation : public TavOperation2 {
public:
    // The centre of the zoom and radial blurs, a point in document pixels.
    static inline const QString kBlurCenter = QStringLiteral("blurCenter");
    // The streak angle of the motion and radial blurs, stored in radians and shown in degrees.
    static constexpr TavFilterParameter streakAngle(float minimum, float maximum, float defaultValue, float step)
    {
        TavFilterParameter row = filterparameter::angle("angle", "Angle", minimum, maximum, defaultValue, 2);
        row.step = step;
        return row;
    }

    bool needsOutputStorageDetails() const override { return true; }
    int edgeMode() const override;
    TavRect processingRectFromRectInLevel(const TavRect& rect, int level) const override;
    // A change spreads over the source rect of the changed rect.
    TavRect destRectFromRect(const TavRect& rect) const override;
    bool hasCPURowsForFormats(int64_t inputFormat, int64_t outputFormat) const override;
    // The level grid and the average of the run; a member reads its own parameters after.
    bool prepareCPURows() override;

protected:
    TavStreakBlurOperation() = default;
    // The texture uniforms, then the member's own in order ("highestQuality" last), and the
    // program of the member's shader followed by the shared average.
    void initWithUniformsAndShader(std::initializer_list<const char*> ownUniforms, const char* shaderFile);
    // The base and texture uniforms and "highestQuality"; the member sets the rest.
    void setUniforms() override;
    bool highestQuality() const;
    // K: the preview's most pairs, as the member's shader spaces them.
    virtual float previewPairs() const = 0;
    // Row y of the pass along the paths the walkers of walkerAt give (see TavStreakBlurRows).
    template <class WalkerAt>
    void averageAlongPaths(const TavCPURowPass& pass, int y, WalkerAt&& walkerAt) const
    {
        TavStreakBlurRows::averageAlongPaths(pass, y, m_grid, m_average, std::forward<WalkerAt>(walkerAt));
    }
    const TavStreakBlurRows::Grid& grid() const { return m_grid; }

private:
    TavStreakBlurRows::Grid m_grid;
    TavStreakBlurRows::Average m_average;
};
