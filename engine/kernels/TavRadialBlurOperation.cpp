/*
 * Passes the centre and angle to the shader and works out the source an output rect needs by
 * turning that rect about the centre through the whole sweep. The angle counts to either side, so
 * the sweep spans twice its value.
 */
#include "engine/kernels/TavRadialBlurOperation.h"

#include "engine/gpu/TavOperationParameters.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/kernels/TavKernelGrowth.h"
#include "util/TavGeomUtilities.h"

#include <QTransform>

namespace {
const bool tavRadialBlurOperationRegistered = TavOperationRegistry::registerOperation<TavRadialBlurOperation>(QStringLiteral("TavRadialBlurOperation"));

const QString kRadialAngle = QStringLiteral("angle");
const QString kRadialCenter = QStringLiteral("blurCenter");
constexpr int kRadialRotationSteps = 100;
constexpr double kRadialMargin = 5;
}  // namespace

void TavRadialBlurOperation::init()
{
    initWithUniformsAndShader({"center", "angle"}, "TavRadialBlurOperation.glsl");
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
    // Dividing by steps − 1 includes both ends: k = 0 gives −sweep and k = 99 gives +sweep. A
    // sweep of 0.99 advances by 1.98 / 99 = 0.02 radians.
    for (int k = 0; k < kRadialRotationSteps; ++k) {
        QTransform aboutCentre;
        aboutCentre.translate(centre.x, centre.y);
        aboutCentre.rotateRadians(double(k) / (kRadialRotationSteps - 1) * 2 * sweep - sweep);
        // QTransform applies the last call first: points move so that the centre is the origin,
        // turn, then move back.
        aboutCentre.translate(-centre.x, -centre.y);
        reach = reach.unionWith(TavBoundingRectOfPoints(TavPointsApplyAffineTransform(corners, aboutCentre)));
    }
    // The margin leaves room for corners that bulge outward between two sampled angles.
    return TavKernelGrowth::outwardToWholeLevelPixels(reach.insetBy(-kRadialMargin, -kRadialMargin).integral(), level);
}

void TavRadialBlurOperation::setUniforms()
{
    TavStreakBlurOperation::setUniforms();
    const TavPoint centre = TavOperationParameters::pointValue(*this, kRadialCenter);
    setUniformPointForName(centre, QStringLiteral("center"));
    setUniformFloatForName(angle(), kRadialAngle);
}
