/*
 * Makes guides, reads and writes their saved form, and computes the quads that draw guides and
 * perspective lines. Both quad methods work in document space and convert through the active
 * TavImageGuidesScreen at the end, so a result holds only for the canvas transform it was made
 * with.
 */
#include "engine/features/TavGuideline.h"

#include "engine/features/TavClipSegmentToRect.h"
#include "engine/image/TavImageGuides.h"
#include "platform/TavBreadcrumbs.h"

#include <algorithm>
#include <cmath>

#include "util/TavGeomUtilities.h"

namespace {
const QString kDirectionKey = QStringLiteral("direction");
const QString kLocationKey = QStringLiteral("location");
}  // namespace

std::shared_ptr<TavGuideline> TavGuideline::createWithDirectionLocation(int direction, double location)
{
    auto guideline = std::make_shared<TavGuideline>();
    guideline->m_direction = direction;
    guideline->m_visible = true;
    // Goes through setLocation, and snapping is on by default, so 10.5 becomes 11.
    guideline->setLocation(location);
    return guideline;
}

std::shared_ptr<TavGuideline> TavGuideline::createWithDictionary(const QVariantMap& dictionary)
{
    bool directionIsNumber = false;
    bool locationIsNumber = false;
    const int direction = dictionary.value(kDirectionKey).toInt(&directionIsNumber);
    const double location = dictionary.value(kLocationKey).toDouble(&locationIsNumber);
    // A missing key converts to 0 with its flag false, so the flags are tested and not just the
    // values.
    if (!directionIsNumber || (direction != kHorizontal && direction != kVertical) || !locationIsNumber || !std::isfinite(location)) {
        TavBreadcrumbs::leave(QStringLiteral("Guideline entry skipped: direction %1 location %2")
                                  .arg(dictionary.value(kDirectionKey).toString(), dictionary.value(kLocationKey).toString()));
        return nullptr;
    }
    auto guideline = std::make_shared<TavGuideline>();
    guideline->m_direction = direction;
    // Written directly, because setLocation would round a stored 12.5 to 13.
    guideline->m_location = location;
    guideline->m_visible = true;
    return guideline;
}

QVariantMap TavGuideline::dictionaryValue() const { return {{kDirectionKey, m_direction}, {kLocationKey, m_location}}; }

QString TavGuideline::description() const
{
    return QString::asprintf("Guideline dir: %d loc: %f sel: %d", m_direction, m_location, int(m_selected));
}

void TavGuideline::setLocation(double location) { m_location = m_snapToPixels ? std::round(location) : location; }

std::optional<TavGuideline::Quad> TavGuideline::screenPoints() const
{
    return screenPointsForLocation(m_location, m_direction, m_lineStart, m_lineStart0, m_lineEnd, m_lineEnd0);
}

std::optional<TavGuideline::Quad> TavGuideline::screenPointsForLocation(double location, int direction, double lStart, double lStart0, double lEnd,
                                                                        double lEnd0)
{
    const auto screen = TavImageGuidesScreen::active();
    if (!screen) return std::nullopt;
    // One backing pixel across: the half width goes through single precision as the canvas's
    // own line widths do, so that quads land on the same pixels.
    const float backingPixel = float(1.0 / screen->scaleFactor());
    // With a scale factor of 2 a backing pixel is 0.5 view points; on a canvas showing 4 view
    // points per document unit that is 0.125 units, so h is 0.0625.
    const double h = double(float(screen->convertSizeToDocumentSpace(TavSize(backingPixel, backingPixel)).width)) * 0.5;
    const TavRect bounds = screen->biggerCanvasRectInDocumentSpace();
    const bool vertical = direction == kVertical;
    // The two extents are joined and cut to the canvas: 100 to 200 at the start and 300 to 400 now
    // give 100 to 400. A guide whose extent was not set keeps the huge default ends and so runs
    // across the whole canvas.
    const double start = std::max(vertical ? bounds.minY() : bounds.minX(), std::min(lStart, lStart0));
    const double end = std::min(std::max(lEnd, lEnd0), vertical ? bounds.maxY() : bounds.maxX());
    // The corners go round the quad in order; swapping two of them would make its edges cross.
    const QList<TavPoint> corners = vertical ? QList<TavPoint>{{location - h, end}, {location + h, end}, {location + h, start}, {location - h, start}}
                                             : QList<TavPoint>{{start, location - h}, {end, location - h}, {end, location + h}, {start, location + h}};
    const QList<TavPoint> converted = screen->convertRectPointsFromDocumentSpace(corners);
    if (converted.size() != 4) return std::nullopt;
    return Quad{converted[0], converted[1], converted[2], converted[3]};
}

std::optional<TavImageGuidesDrawing::PerspectiveLine> TavGuideline::screenPointsForPointAngleImageSizeSubdivisionColor(const TavPoint& point,
                                                                                                                     double angle,
                                                                                                                     const TavSize& imageSize,
                                                                                                                     bool subdivision, int color)
{
    const auto screen = TavImageGuidesScreen::active();
    if (!screen) return std::nullopt;
    const TavPoint onScreen = screen->convertPointFromDocumentSpace(point);
    const TavPoint anchor = screen->convertPointToDocumentSpace({std::round(onScreen.x), std::round(onScreen.y)});
    const float width = float(screen->scaleFactor() * (subdivision ? 1.0 : 0.25));
    const double halfWidth = double(float(screen->convertSizeToDocumentSpace(TavSize(2 * width, 2 * width)).width)) / 2;
    const double W = imageSize.width;
    const double H = imageSize.height;
    // Long enough to cross the image from any anchor.
    const double reach = 1.5 * std::max({std::abs(anchor.x), std::abs(anchor.y), std::abs(W - anchor.x), std::abs(H - anchor.y)}) + 1.5 * std::max(W, H);
    const auto turned = [&](double x, double y) { return TavPointRotatedAbout({x, y}, anchor, angle); };
    const TavRect image(0, 0, W, H);
    // The two long edges are clipped separately, so the quad's ends follow the image border when
    // the line is slanted. If either edge misses the image there is no line.
    const auto left = TavClipSegmentToRect(turned(anchor.x - halfWidth, anchor.y - reach), turned(anchor.x - halfWidth, anchor.y + reach), image);
    const auto right = TavClipSegmentToRect(turned(anchor.x + halfWidth, anchor.y - reach), turned(anchor.x + halfWidth, anchor.y + reach), image);
    if (!left || !right) return std::nullopt;
    // The right edge is taken backwards to keep the corners going round the quad.
    const QList<TavPoint> quad = screen->convertRectPointsFromDocumentSpace({left->first, left->second, right->second, right->first});
    if (quad.size() != 4) return std::nullopt;
    const auto inPixels = [&](const TavPoint& p) {
        const TavPoint gl = screen->convertPointFromDocumentSpaceToOpenGL(p);
        return TavPoint(gl.x * screen->scaleFactor(), gl.y * screen->scaleFactor());
    };
    // The second pixel point lies one document unit from the anchor along the line, so the pair
    // gives the line's direction in backing pixels.
    return TavImageGuidesDrawing::PerspectiveLine{
        {quad[0], quad[1], quad[2], quad[3]}, inPixels(anchor), inPixels(turned(anchor.x, anchor.y - 1)), width, subdivision, color};
}
