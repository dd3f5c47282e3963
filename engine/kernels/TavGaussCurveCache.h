#pragma once
// A gaussian kernel's curve texture, kept for the level radius it was built for: asked for
// another radius it builds a new curve and cleans up the old one; it cleans up its curve when
// it is destroyed.

#include <memory>
#include <vector>

class TavOperation2;
class TavStorage2;

class TavGaussCurveCache {
public:
    TavGaussCurveCache() = default;
    ~TavGaussCurveCache();
    TavGaussCurveCache(const TavGaussCurveCache&) = delete;
    TavGaussCurveCache& operator=(const TavGaussCurveCache&) = delete;

    // The curve for radius (level pixels), built when the cached one is for another radius.
    const std::shared_ptr<TavStorage2>& curveForRadius(float radius);
    // The curve sum of the cached curve.
    float curveSum() const { return m_curveSum; }
    // The weights of the curve for radius, texel by texel, as the GL pass reads them (the centre
    // first), and the norm its pass divides by, 2 × curveSum + 1.
    const std::vector<float>& tapsForRadius(float radius);
    float norm() const { return 2.0f * m_curveSum + 1.0f; }
    // Makes the curve for radius the kernel's auxiliary input and records its length and sum as
    // the kernel's "curveLength" and "curveSum".
    void attachForRadius(TavOperation2& kernel, float radius);
    // Sends "curveLength" and "curveSum" to the kernel's program.
    static void setCurveUniforms(TavOperation2& kernel);

private:
    std::shared_ptr<TavStorage2> m_curve;
    float m_radius = 0;
    float m_curveSum = 0;
    std::vector<float> m_taps;
};
