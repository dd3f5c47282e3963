/*
 * Lays out an attributed string and uses that layout to measure the text, draw it into the output
 * storage and find the character at a location. Layout works in points, so widths in document
 * pixels are divided by the pixels per point on the way in, and results are scaled and transformed
 * on the way out. processCPU() gathers the parameters and hands them to the render method, which
 * clears the output or draws. Measuring, drawing and hit testing share one cached layout, so even
 * the measuring calls can change the operation's state.
 */
#include "engine/text/TavRenderTextOperation.h"

#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"
#include "engine/text/TavLayoutManagerDelegate.h"
#include "engine/text/TavTextLayout.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The constant exists for its initialiser, which registers the operation under its name during
// static initialisation.
const bool tavRenderTextOperationRegistered =
    TavOperationRegistry::registerOperation<TavRenderTextOperation>(QStringLiteral("TavRenderTextOperation"));

// At 144 pixels per inch a point is 2 pixels, so a text width of 300 pixels is laid out 150 points
// wide. A width that is not a positive number becomes 0, which the measurements treat as no set
// width.
constexpr double kPointsPerInch = 72;

// Pixels per point; a resolution that is no positive number counts as 72 pixels per inch.
double pixelsPerPoint(float ppi) { return std::isfinite(ppi) && ppi > 0 ? double(ppi) / kPointsPerInch : 1; }

// The text width in points for a width in document pixels.
float widthInPoints(float tw, float ppi) { return std::isfinite(tw) && tw > 0 ? float(double(tw) / pixelsPerPoint(ppi)) : 0; }

// The result is the upright box around the mapped corners, so rotated text gets a box larger than
// the text itself.
TavRect boundingRectOfMappedRect(const TavRect& rect, const QTransform& transform)
{
    const QRectF mapped = transform.mapRect(QRectF(rect.minX(), rect.minY(), rect.width(), rect.height()));
    return TavRect(mapped.x(), mapped.y(), mapped.width(), mapped.height());
}

}  // namespace

TavRenderTextOperation::TavRenderTextOperation() = default;
TavRenderTextOperation::~TavRenderTextOperation() = default;

// Keeps one layout, for the last string and width. The returned reference is good only until a
// call with a different string or width, which replaces the layout.
const TavTextLayout& TavRenderTextOperation::layoutForStringTextWidth(const TavAttributedString& string, float w)
{
    // The string comparison can be long, so it comes last, after the pointer and the width.
    if (!m_layout || m_layoutWidth != w || m_layoutString != string) {
        m_layout = std::make_unique<TavTextLayout>(string, w, &TavLayoutManagerDelegate::sharedInstance());
        m_layoutString = string;
        m_layoutWidth = w;
    }
    return *m_layout;
}

// ---- Measurements in points ---------------------------------------------------------------------

TavRect TavRenderTextOperation::textualInPointsForStringTextWidth(const TavAttributedString& string, float w)
{
    if (string.length() == 0) return TavRect::zero();
    const TavRect used = layoutForStringTextWidth(string, w).usedRect();
    // The rectangle starts at 0, 0 and reaches the far corner of the used area, so an offset of
    // the lines counts as part of it: lines from 10 to 60 give a width of 60.
    return TavRect(0, 0, used.maxX(), used.maxY());
}

TavRect TavRenderTextOperation::renderingRectInPointsForStringTextWidth(const TavAttributedString& string, float w)
{
    if (string.length() == 0) return TavRect::zero();
    const TavRect rendering = layoutForStringTextWidth(string, w).renderingRect();
    return rendering.isNull() ? TavRect::zero() : rendering;
}

TavRect TavRenderTextOperation::frameForStringInPointsTextWidth(const TavAttributedString& string, float w)
{
    TavRect frame = textualInPointsForStringTextWidth(string, w);
    // With a set width the frame is as wide as the text box even if the lines are shorter: 60
    // points of text in a 100 point box give 100. The height still comes from the text.
    if (w > 0) frame.size.width = w;
    return frame;
}

// ---- Measurements in document pixels ------------------------------------------------------------

TavRect TavRenderTextOperation::rectInPixelsForStringPpiTransformTextWidth(const TavAttributedString& string, float ppi,
                                                                          const QTransform& transform, float tw)
{
    const double scale = pixelsPerPoint(ppi);
    const TavRect frame = frameForStringInPointsTextWidth(string, widthInPoints(tw, ppi));
    // Only the size is scaled, because the frame's origin is 0, 0.
    return boundingRectOfMappedRect(TavRect(frame.origin, TavSize(frame.width() * scale, frame.height() * scale)), transform);
}

TavRect TavRenderTextOperation::renderingRectInPixelsForStringPpiTransformTextWidth(const TavAttributedString& string, float ppi,
                                                                                   const QTransform& transform, float tw)
{
    return renderingRectInPixelsForStringPpiTransformPointWidth(string, ppi, transform, widthInPoints(tw, ppi));
}

TavRect TavRenderTextOperation::renderingRectInPixelsForStringPpiTransformPointWidth(const TavAttributedString& string, float ppi,
                                                                                    const QTransform& transform, float w)
{
    const double scale = pixelsPerPoint(ppi);
    const TavRect frame = renderingFrameForStringInPointsTextWidth(string, w);
    const TavRect inPixels(frame.minX() * scale, frame.minY() * scale, frame.width() * scale, frame.height() * scale);
    // The negative inset adds a pixel on each side, room for antialiased edges. The renderer skips
    // tiles outside this rectangle, so making it tighter could cut off the rim of glyphs.
    return boundingRectOfMappedRect(inPixels, transform).insetBy(-1, -1);
}

QTransform TavRenderTextOperation::contextTransformWithHeightWithPpiWithTransform(int height, float ppi, const QTransform& transform)
{
    const double scale = pixelsPerPoint(ppi);
    // Qt applies the leftmost factor first: points to pixels, then the document transform, then
    // the flip. At 144 pixels per inch, with no transform and a height of 100, the point 10, 20
    // becomes 20, 40 and then 20, 60.
    return QTransform::fromScale(scale, scale) * transform * QTransform(1, 0, 0, -1, 0, height);
}

// ---- Rendering ----------------------------------------------------------------------------------

float TavRenderTextOperation::floatParameter(const QString& name) const { return parameters().value(name).toFloat(); }

QTransform TavRenderTextOperation::transformParameter() const
{
    return QTransform(floatParameter(kTransformA), floatParameter(kTransformB), floatParameter(kTransformC), floatParameter(kTransformD),
                      floatParameter(kTransformTx), floatParameter(kTransformTy));
}

void TavRenderTextOperation::processCPU()
{
    const QVariant text = parameters().value(kAttributedString);
    const bool hidden = parameters().value(kHidden).toBool();
    // Points into the variant held by text, which must stay alive until rendering is done. Hidden
    // text or a value of another type gives null, and the renderer then clears the output.
    const TavAttributedString* string =
        !hidden && text.metaType() == QMetaType::fromType<TavAttributedString>() ? static_cast<const TavAttributedString*>(text.constData())
                                                                                   : nullptr;
    const float ppi = floatParameter(kPpi);
    const float w = string ? widthInPoints(floatParameter(kTextWidth), ppi) : 0;
    // The height only places the flipped rows and cancels out; a text taller than any buffer
    // keeps it within an int.
    const double height = string ? std::round(renderingFrameForStringInPointsTextWidth(*string, w).integral().height()) : 0;
    // Clamped while still a double, because converting a value outside the int range is undefined.
    const int bufferHeight = int(std::clamp(height, 0.0, double(std::numeric_limits<int>::max())));
    renderAttrStringWithBufferHeightAndTextWidthAndPpiAndTransform(string, bufferHeight, w, ppi, transformParameter());
}

void TavRenderTextOperation::renderAttrStringWithBufferHeightAndTextWidthAndPpiAndTransform(const TavAttributedString* string,
                                                                                            int bufferHeight, float w, float ppi,
                                                                                            const QTransform& transform)
{
    const StorageRef& output = outputStorage();
    if (!output) return;
    // A tile the text does not reach stays clear and plain: it needs no painter.
    const TavRect tile = output->rectInDocumentSpace();
    // A null tile rectangle skips the overlap test, and the text is drawn.
    if (!string || (!tile.isNull() && !renderingRectInPixelsForStringPpiTransformPointWidth(*string, ppi, transform, w).intersects(tile))) {
        output->clear();
        return;
    }
    // Asking the cache for another string or width before the drawing below runs would destroy
    // this layout.
    const TavTextLayout& layout = layoutForStringTextWidth(*string, w);
    // The context's rows count upwards; flipping about the same height gives the top-down rows
    // the painter draws, so the height cancels out.
    const QTransform toDocument =
        contextTransformWithHeightWithPpiWithTransform(bufferHeight, ppi, transform) * QTransform(1, 0, 0, -1, 0, bufferHeight);
    renderOSViewWithTransform(
        [&](QPainter& context) {
            context.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
            layout.draw(context);
        },
        toDocument);
}

// ---- Hit tests ----------------------------------------------------------------------------------

std::optional<TavPoint> TavRenderTextOperation::textPointForStringAtLocationWithPpiWithTransformTextWidth(
    const TavAttributedString& string, TavPoint location, float ppi, const QTransform& transform, float tw, TavRect& measured)
{
    // Filled in before the transform is checked, so the caller has the measurement even when no
    // point is returned.
    measured = textualInPointsForStringTextWidth(string, widthInPoints(tw, ppi));
    const int height = int(std::clamp(measured.height(), 0.0, double(std::numeric_limits<int>::max())));
    bool invertible = false;
    const QTransform inverse = contextTransformWithHeightWithPpiWithTransform(height, ppi, transform).inverted(&invertible);
    // A transform that flattens the text, such as a scale of 0, has no inverse, so no text point
    // belongs to the location.
    if (!invertible) return std::nullopt;
    // The location is flipped with the same height the inverse undoes, so the truncated height has
    // no effect on the result. Continuing the example of the context transform, 20, 40 is flipped
    // to 20, 60 and maps back to 10, 20.
    const QPointF point = inverse.map(QPointF(location.x, height - location.y));
    return TavPoint(point.x(), point.y());
}

qint64 TavRenderTextOperation::glyphIndexForStringAtLocationWithPpiWithTransformTextWidth(const TavAttributedString& string,
                                                                                         TavPoint location, float ppi,
                                                                                         const QTransform& transform, float tw)
{
    TavRect measured;
    const auto point = textPointForStringAtLocationWithPpiWithTransformTextWidth(string, location, ppi, transform, tw, measured);
    // Index 0 also stands for no result, for an empty string or a transform without inverse; a
    // caller that must tell the difference needs the touching test.
    if (!point || string.length() == 0) return 0;
    // Same string and width as in the measurement above, so the cached layout is reused.
    return layoutForStringTextWidth(string, widthInPoints(tw, ppi)).characterIndexForPoint(*point);
}

bool TavRenderTextOperation::isTouchingForStringAtLocationWithPpiWithTransformTextWidth(const TavAttributedString& string,
                                                                                       TavPoint location, float ppi,
                                                                                       const QTransform& transform, float tw)
{
    TavRect measured;
    const auto point = textPointForStringAtLocationWithPpiWithTransformTextWidth(string, location, ppi, transform, tw, measured);
    // Tests the extent of the text, not the width of the box: with text reaching 60 in a 100 point
    // box, a point at 80 does not touch. The gap beside a shorter line does count, as it lies
    // within the rectangle.
    return point && measured.containsPoint(*point);
}
