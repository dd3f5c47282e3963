// A dab's output geometry: which tip raster to draw, where, how large, turned and flipped how,
// and the values for drawing a round tip analytically.

#include "engine/brushes/TavPaintStroke.h"
#include "engine/brushes/TavStamp.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavParallel.h"
#include "util/TavGeomUtilities.h"

#include <QTransform>

#include <cmath>
#include <utility>

namespace {

// Into [−π, π). Most dabs are not turned: zero needs no division, and comes out as +0 either way.
float wrapAngleFloat(float angle)
{
    // Halves the work for larger angles to one remainder: 3π/2 becomes 5π/2, then π/2, then −π/2.
    if (angle == 0) return 0;
    float wrapped = std::fmod(angle + float(M_PI), float(2 * M_PI));
    // fmod keeps the sign of its dividend, so a sum below zero needs one more turn to land in [0,
    // 2π) before π is taken off again.
    if (wrapped < 0) wrapped += float(2 * M_PI);
    return wrapped - float(M_PI);
}

QTransform aboutPoint(TavPoint p, const QTransform& transform)
{
    // QTransform products apply from left to right: p moves to the origin, the transform acts
    // there, and p moves back, so p itself stays where it was under a turn or a scale.
    return QTransform::fromTranslate(-p.x, -p.y) * transform * QTransform::fromTranslate(p.x, p.y);
}

QTransform rotation(double angle) { return QTransform().rotateRadians(angle); }

// The fraction is cut off first, so a size of 5.7 counts as 5 and is odd.
bool isOdd(double size) { return int(size) % 2 != 0; }

// Pixel centres for odd flags, the nearest pixel corner (halves away from zero) otherwise.
double rounded(double v, bool toCenter) { return toCenter ? std::floor(v) + 0.5 : std::round(v); }

} // namespace

TavPoint TavPaintStroke::roundedLocationFromLocationRoundToPixelCenterXRoundToPixelCenterY(TavPoint location, bool centerX, bool centerY)
{
    return {rounded(location.x, centerX), rounded(location.y, centerY)};
}

void TavPaintStroke::prepareStorages()
{
    // The storages returned here are dropped; prepareOutput() asks for them again, possibly from
    // several threads at once when there are many dabs.
    if (m_inputStamp) {
        m_inputStamp->storage();
        if (m_highQualityResize) m_inputStamp->addMipmapStoragesIfNecessary();
    }
    if (m_rotatingStamp) m_rotatingStamp->storage();
}

void TavPaintStroke::prepareOutputs(const std::vector<std::shared_ptr<TavPaintStroke>>& dabs)
{
    // Short lists run in order on the calling thread. Longer ones hand out one index per dab, and
    // each call writes its results into its own dab.
    if (dabs.size() <= kSerialPreparationLimit) {
        for (const auto& dab : dabs) dab->prepareOutput();
        return;
    }
    TavParallel::apply(dabs.size(), [&](size_t i) { dabs[i]->prepareOutput(); });
}

void TavPaintStroke::prepareOutput()
{
    // The flow below is multiplied in place, so a second run would apply it twice: 0.5 on 0.8
    // gives 0.4, then 0.2. Without a tip the flag stays unset, and a later call can still prepare
    // the dab.
    if (m_outputPrepared || !m_inputStamp) return;
    requireStrokeState();
    m_outputPrepared = true;
    const TavPaintStrokeState& shared = stroke();
    const TavPaintStrokeBrushCache& c = shared.brush;
    TavStamp& tip = *m_inputStamp;
    const TavPoint ds = m_dynamicScale;

    if (tip.angle() != 0 || m_useSymmetry || c.jitterStrokeAngle != 0) m_rotationPossible = true;
    const float tipAngle = wrapAngleFloat(m_dynamicAngle + tip.angle());
    const float angle = wrapAngleFloat(float(tipAngle + m_jitterAngle + shared.strokeValues.strokeJitterAngle));
    m_flow = m_dynamicFlow * m_flow;
    // Kept from before any lowering for a small tip, because a round tip takes this value back
    // further down.
    const float dynamicFlow = m_flow;

    bool smallest = false;
    m_outputStorage = m_highQualityResize ? tip.storageWithScaleIsSmallest(ds, &smallest) : tip.storage();
    m_rotatingStorage = m_rotatingStamp ? m_rotatingStamp->storage() : nullptr;

    const double scatterRadius = std::max(m_scatterSize.x, m_scatterSize.y);
    const double sx = m_dynamicScatter.x * ds.x, sy = m_dynamicScatter.y * ds.y;
    TavPoint scatterOffset;
    if (scatterRadius != 0 && (sx != 0 || sy != 0)) {
        const double cosine = std::cos(m_direction), sine = std::sin(m_direction);
        // The scatter is turned with the stroke. For a direction of π/2, a scatter of (0, 0.5) and
        // a radius of 20, the offset is (−10, 0), across the stroke.
        scatterOffset = {(sx * cosine - sy * sine) * scatterRadius, (sx * sine + sy * cosine) * scatterRadius};
    }

    if (c.auxStampEnabled && c.auxMode >= 2) {
        m_auxOffset = {m_initialMovement.x + m_auxDynamicScatter.x, m_initialMovement.y + m_auxDynamicScatter.y};
        m_auxScale = c.auxKeepSizeRatio ? float(ds.y * m_tiltScale.y) : 1.0f;
    }

    // The chosen level may already be reduced, so only the rest of the scale is left to apply: at
    // level scale 0.25 a dynamic scale of 0.2 leaves 0.8.
    const double mipmapScale = m_outputStorage->mipmapScale();
    TavPoint k{ds.x / mipmapScale, ds.y / mipmapScale};
    if (tip.lowerFlowFor1PxRadius() && smallest) {
        // A tip at its smallest level is not drawn smaller: its flow is lowered instead.
        for (double* axis : {&k.x, &k.y})
            if (*axis < 1) {
                // Each short axis lowers the flow by its own share, so 0.5 on both axes leaves a
                // quarter of the flow on a tip drawn at full level size.
                m_flow *= float(*axis);
                *axis = 1;
            }
    }

    TavPoint p{m_location.x + scatterOffset.x, m_location.y + scatterOffset.y};
    m_tiltOffset = {};
    const bool circle = tip.type() == TavStamp::Circle;
    if (m_hardEdges) {
        // An odd width centred on a pixel centre has its edges on pixel borders: 5 pixels around
        // 10.5 span 8 to 13, and 4 pixels around 10 span 8 to 12.
        const bool odd = isOdd(tip.diameter());
        p = circle ? roundedLocationFromLocationRoundToPixelCenterXRoundToPixelCenterY(p, odd, odd)
                   : roundedLocationFromLocationRoundToPixelCenterXRoundToPixelCenterY(p, isOdd(m_outputStorage->size().width),
                                                                                      isOdd(m_outputStorage->size().height));
    }

    const TavSize z{m_outputStorage->size().width * k.x, m_outputStorage->size().height * k.y};
    const bool needsRotation = angle != 0 || m_dynamicFlipX || m_dynamicFlipY || m_useSymmetry || c.mirror;
    m_rectSize = {z.width * m_tiltScale.x, z.height * m_tiltScale.y};
    // A turned dab gets its tilt from the transform below, so its rectangle is left untilted;
    // otherwise the tilt would count twice.
    const TavSize drawn = needsRotation ? z : m_rectSize;
    m_rect = TavRect({p.x - drawn.width / 2, p.y - drawn.height / 2}, drawn);
    m_drawCircleCenter = p;

    m_drawCircleAngle = angle;
    if (circle) {
        double d = tip.diameter() * m_tiltScale.y;
        if (tip.maxSize() > 0) d = std::min(double(tip.maxSize()) / tip.magnificationMipmapScale(), d);
        // The diameter carries the horizontal scale and the squeeze makes up the vertical one.
        // With d = 40 and a scale of (0.5, 0.25), q is 2, the diameter 20 and a squeeze of 1
        // becomes 0.5.
        const double q = ds.y == 0 ? 1.0 : ds.x / ds.y;
        m_drawCircleDiameter = float(q * d * ds.y);
        m_drawCircleHardness = tip.hardness();
        m_drawCircleEdgeSoftness = tip.edgeSoftness();
        m_drawCircleSqueeze = float(tip.squeeze() / q);
        m_drawCircleTiltScale = 1;
        m_drawCircleTiltAngle = 0;
        // The diameter already shrinks with the scale, so the flow must not be lowered for
        // smallness as well.
        m_flow = dynamicFlow;
    } else {
        // No round tip to draw analytically.
        m_drawCircleDiameter = -1;
    }

    m_rectAngle = angle;
    const double penRotation = c.mirror ? -m_azimuthRotation : m_azimuthRotation;
    m_gradationAngle = m_rotationPossible ? (m_stylus ? float(penRotation) : 62.831852f) : 0.0f;

    if (!needsRotation) {
        m_bound = m_rect;
        m_gradationCenter = {m_rect.midX(), m_rect.minY()};
        m_gradationLength = float(m_rect.height());
        m_aRectPointsUsed = false;
        return;
    }
    // The tip turns about its centre first. The tilt then scales along the pen's axes, by turning
    // them onto the coordinate axes, scaling and turning back.
    QTransform transform = aboutPoint(p, rotation(angle));
    if (m_tiltScale != TavPoint(1, 1))
        transform = transform * aboutPoint(p, rotation(-penRotation) * QTransform::fromScale(m_tiltScale.x, m_tiltScale.y) * rotation(penRotation));
    m_aRectPoints = TavQuadFromRectApplyingAffineTransform(m_rect, transform, &m_bound);
    m_aRectPointsUsed = true;
    // Swapping corners after the transform flips the tip along its own axes and leaves the bound
    // unchanged. Both flips together reverse the corner order, which is a half turn.
    if (m_dynamicFlipX) {
        std::swap(m_aRectPoints.p0, m_aRectPoints.p1);
        std::swap(m_aRectPoints.p2, m_aRectPoints.p3);
    }
    if (m_dynamicFlipY) {
        std::swap(m_aRectPoints.p0, m_aRectPoints.p2);
        std::swap(m_aRectPoints.p1, m_aRectPoints.p3);
    }
    m_gradationCenter = {};
    m_gradationLength = 1;
}
