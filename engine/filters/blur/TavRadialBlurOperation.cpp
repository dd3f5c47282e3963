/*
 * Blurs along arcs about a centre in document space. The source rect is found by turning the
 * requested rect about that centre; GPU runs receive centre and angle as uniforms, while CPU runs
 * copy them in prepareCPURows and build one Arc per path in processCPURow. An Arc carries its
 * rotation from call to call, so it serves a single pixel and depends on the order of its calls.
 */
#include "engine/filters/blur/TavRadialBlurOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "util/TavGeomUtilities.h"

#include <QTransform>

#include <cmath>

namespace {
const bool tavRadialBlurOperationRegistered = TavOperationRegistry::registerOperation<TavRadialBlurOperation>(QStringLiteral("TavRadialBlurOperation"));

const QString kRadialAngle = TavRadialBlurOperation::kAngle;
const QString kRadialCenter = TavStreakBlurOperation::kBlurCenter;
// Both ends are included: k = 0 turns by −angle and k = 99 by +angle. At 45° neighbouring turns
// lie 90 / 99, about 0.91°, apart, so a corner's true arc can bulge slightly beyond the sampled
// positions; the margin has to cover that.
constexpr int kRadialRotationSteps = 100;
constexpr double kRadialMargin = 5;
}  // namespace

void TavRadialBlurOperation::init()
{
    initWithUniformsAndShader({"center", kAngle.key}, "TavRadialBlurOperation.glsl");
}

float TavRadialBlurOperation::angle() const
{
    return TavOperationParameters::floatValue(*this, kRadialAngle, 0.0f);
}

TavRect TavRadialBlurOperation::sourceRectFromRectInLevel(const TavRect& rect, int level) const
{
    const TavPoint centre = TavOperationParameters::pointValue(*this, kRadialCenter);
    const QList<TavPoint> corners = TavQuadFromRect(rect);
    const double sweep = angle();
    TavRect reach = TavRect::null();
    for (int k = 0; k < kRadialRotationSteps; ++k) {
        QTransform aboutCentre;
        // QTransform applies the last call first: a point is moved by −centre, rotated, then moved
        // back. Swapping the two translations would turn the rect about another point.
        aboutCentre.translate(centre.x, centre.y);
        aboutCentre.rotateRadians(double(k) / (kRadialRotationSteps - 1) * 2 * sweep - sweep);
        aboutCentre.translate(-centre.x, -centre.y);
        reach = reach.unionWith(TavBoundingRectOfPoints(TavPointsApplyAffineTransform(corners, aboutCentre)));
    }
    return TavKernelGrowth::outwardToWholeLevelPixels(reach.insetBy(-kRadialMargin, -kRadialMargin).integral(), level);
}

void TavRadialBlurOperation::setUniforms()
{
    TavStreakBlurOperation::setUniforms();
    const TavPoint centre = TavOperationParameters::pointValue(*this, kRadialCenter);
    // The uniform's name differs from the parameter's key, so it must match the literal given in
    // init.
    setUniformPointForName(centre, QStringLiteral("center"));
    setUniformFloatForName(angle(), kRadialAngle);
}

bool TavRadialBlurOperation::prepareCPURows()
{
    m_centre = TavOperationParameters::pointValue(*this, kRadialCenter);
    m_angle = angle();
    return TavStreakBlurOperation::prepareCPURows();
}

namespace {
// The arc about the centre through a pixel, in document space: the samples at offset i turn the
// pixel's vector from the centre by ±i · angle / 2L. The calls come at offsets a constant step
// apart, so the turn grows by one rotation per call instead of a sine and cosine per sample.
class Arc {
public:
    // The reach is half the arc's length, at least 3. At distance 400 and angle 0.1 it is 20, with
    // 0.0025 radians per offset; at distance 10 it rises from 0.5 to 3. Offset reach() turns by
    // angle / 2 either way, so the minimum adds samples without widening the sweep.
    Arc(const TavStreakBlurRows::Sampler& sampler, double centreX, double centreY, double px, double py, float angle)
        : m_sampler(sampler), m_centreX(centreX), m_centreY(centreY), m_vx(px - centreX), m_vy(py - centreY),
          m_reach(std::max(float(std::hypot(m_vx, m_vy)) * angle / 2, 3.0f)), m_turnPerOffset(double(angle) / (2.0 * m_reach))
    {
    }

    float reach() const { return m_reach; }
    // Returns the sum of two samples, not their mean, hence the factor 2 at the centre.
    TavStreakBlurRows::Float4 pair(float i)
    {
        // At the centre every sample is the centre itself.
        if (m_vx == 0 && m_vy == 0) return 2 * m_sampler.bilinearAtDocument(float(m_centreX), float(m_centreY));
        if (m_calls == 0) {
            m_cos = std::cos(double(i) * m_turnPerOffset);
            m_sin = std::sin(double(i) * m_turnPerOffset);
        } else {
            if (m_calls == 1) {
                // The step is measured once, between the first two offsets, and reused; uneven
                // offsets would give wrong turns. Offsets 0.5, 1.5, 2.5 at 0.0025 per offset turn
                // by 0.00125, 0.00375 and 0.00625.
                const double step = (double(i) - m_firstOffset) * m_turnPerOffset;
                m_stepCos = std::cos(step);
                m_stepSin = std::sin(step);
            }
            // Kept aside because the sine's update still needs the old cosine.
            const double c = m_cos * m_stepCos - m_sin * m_stepSin;
            m_sin = m_sin * m_stepCos + m_cos * m_stepSin;
            m_cos = c;
        }
        if (m_calls++ == 0) m_firstOffset = double(i);
        // Side +1 turns by −i · angle / 2L, side −1 by +i · angle / 2L.
        const double ax = m_vx * m_cos, ay = m_vy * m_cos, bx = m_vx * m_sin, by = m_vy * m_sin;
        return m_sampler.bilinearAtDocument(float(m_centreX + ax + by), float(m_centreY + ay - bx)) +
               m_sampler.bilinearAtDocument(float(m_centreX + ax - by), float(m_centreY + ay + bx));
    }

private:
    const TavStreakBlurRows::Sampler& m_sampler;
    // Members initialise in declaration order: m_reach reads m_vx and m_vy, and m_turnPerOffset
    // reads m_reach, so these lines must keep their order.
    double m_centreX, m_centreY, m_vx, m_vy;
    float m_reach;
    double m_turnPerOffset;
    int m_calls = 0;
    double m_firstOffset = 0;
    double m_cos = 1, m_sin = 0, m_stepCos = 1, m_stepSin = 0;
};
}  // namespace

void TavRadialBlurOperation::processCPURow(const TavCPURowPass& pass, int y) const
{
    // Takes level positions to document space, where the centre lies.
    const float scale = grid().scale;
    averageAlongPaths(pass, y, [this, scale](float mx, float my, const TavStreakBlurRows::Sampler& sampler) {
        return Arc(sampler, m_centre.x, m_centre.y, double(mx) * scale, double(my) * scale, m_angle);
    });
}
