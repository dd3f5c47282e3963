/*
 * Runs the installed painter on brush preview images and turns the active tool's smoothing rope
 * into thin quads for the canvas. The painter sits in one slot shared by all images, so it must be
 * installed before a preview is painted. The rope takes its own path: the setting and the tool
 * decide whether there is one, its ends and length decide its shape, and a positive radius adds
 * the circle.
 */
#include "engine/image/renders/TavImageRenders.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImageActiveTool.h"
#include "platform/TLSettings.h"
#include "util/TavSmoothingRope.h"

#include <cmath>
#include <numbers>

namespace {

TavImageRenders::BrushPreviewPainter& installedBrushPreviewPainter()
{
    static TavImageRenders::BrushPreviewPainter painter;
    return painter;
}

constexpr double kRopeBandWidth = 1.0;
constexpr int kRopeCircleBands = 30;
constexpr float kRopeTautTolerance = 0.01f;
constexpr float kRopeVerticalTolerance = 1.5f;

QList<TavPoint> ropeBand(TavPoint from, TavPoint to) { return TavQuadAroundSegment(from, to, kRopeBandWidth); }

// The rope between the ends: straight when taut, straight to half the slack when the ends are
// almost above each other, else the sagging parabola of its length.
QList<QList<TavPoint>> ropeBands(const TavImageActiveTool::SmoothingRope& rope)
{
    const TavPoint p0 = rope.p1, p1 = rope.p2;
    const float length = rope.length;
    const float distance = float(std::hypot(p1.x - p0.x, p1.y - p0.y));
    if (std::fabs(distance - length) < kRopeTautTolerance) return {ropeBand(p0, p1)};
    // A parabola over x cannot join two points that share an x, so nearly vertical ropes are
    // handled apart.
    if (std::fabs(float(p0.x - p1.x)) < kRopeVerticalTolerance) {
        const double top = std::max(p0.y, p1.y);
        const float rise = std::fabs(float(p1.y - p0.y));
        // The band runs from the larger y past the smaller one by half the slack. Ends at y 100
        // and 60 with length 60 give a rise of 40 and a slack of 20, so it reaches from 100 to 50.
        return {ropeBand(TavPoint(p0.x, top), TavPoint(p1.x, (top - rise) - (length - rise) * 0.5))};
    }
    const auto parabola = TavRopeParabola(false, p0, p1, length);
    if (!parabola) return {ropeBand(p0, p1)};
    const auto& [a, b, c] = *parabola;
    // A length of 140 gives 20 samples and so 19 bands. The minimum of 8 keeps short ropes curved
    // and the divisor below above zero.
    const int samples = int(std::max(length / 7.0f, 8.0f));
    QList<QList<TavPoint>> bands;
    TavPoint previous = p0;
    // Starts at 1 because p0 is already the first point; the last sample falls on the x of p1.
    for (int i = 1; i < samples; ++i) {
        const double x = p0.x + (double(i) / double(samples - 1)) * (p1.x - p0.x);
        const TavPoint next(x, a * x * x + b * x + c);
        bands.append(ropeBand(previous, next));
        previous = next;
    }
    return bands;
}

QList<QList<TavPoint>> circleBands(TavPoint centre, float radius)
{
    QList<QList<TavPoint>> bands;
    const auto pointAt = [&](int k) {
        const double angle = float(2.0 * std::numbers::pi * k / kRopeCircleBands);
        return TavPoint(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
    };
    // The last band ends at k = 30, a full turn, which closes the circle on its first point.
    for (int k = 0; k < kRopeCircleBands; ++k) bands.append(ropeBand(pointAt(k), pointAt(k + 1)));
    return bands;
}

}  // namespace

void TavImageRenders::setBrushPreviewPainter(BrushPreviewPainter painter) { installedBrushPreviewPainter() = std::move(painter); }

void TavImageRenders::paintBrushPreviewWithBrushAllowHardEdge(const std::shared_ptr<TavBrushPresetItem>& brush, bool allowHardEdge)
{
    const auto& painter = installedBrushPreviewPainter();
    // The preview test keeps the sample stroke out of ordinary documents.
    if (!m_image.preview() || !brush || !painter) return;
    painter(m_image, brush, allowHardEdge);
}

// A returned list holds at least one band, since each rope shape yields one or more; every reason
// to draw nothing gives no value instead.
std::optional<QList<QList<TavPoint>>> TavImageRenders::smoothingRopeArray()
{
    if (!TLSettings::boolForKey(TLSettingShowSmoothingRopeKey)) return std::nullopt;
    const auto tool = TavImageActiveTool::activeTool();
    if (!tool || (tool->smoothingMode() != 2 && tool->smoothingMode() != 3)) return std::nullopt;
    const auto rope = tool->smoothingRopeLengthAndPoints();
    if (!rope) return std::nullopt;
    QList<QList<TavPoint>> bands = ropeBands(*rope);
    if (rope->radius > 0) bands.append(circleBands(rope->p2, rope->radius));
    return bands;
}
