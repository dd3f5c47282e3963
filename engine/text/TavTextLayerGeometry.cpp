// How a text layer follows moves, transforms, image resizes and colour-profile conversions: the
// transform changes and the text is rendered afresh, except while moving, when the rendered tiles
// shift by whole pixels.

#include "engine/text/TavTextLayer.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/storage/ColorProfileUtils.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"
#include "util/TavPerspectiveTransform.h"

#include <cmath>

namespace {

// The transform with another translation.
QTransform withTranslation(const QTransform& matrix, double tx, double ty)
{
    return QTransform(matrix.m11(), matrix.m12(), matrix.m21(), matrix.m22(), tx, ty);
}

// A committed transform squashed to (almost) a line has no size to fold into the fonts.
constexpr double kSmallestFoldedScale = 1e-6;

}  // namespace

void TavTextLayer::setOrigin(TavPoint point)
{
    setTransform(withTranslation(transform(), point.x, point.y));
    if (!contentBuffer()) return;
    // The rendered tiles follow by whole pixels: moving renders nothing.
    TavContentMerger::setOrigin(contentBoundsInDocumentSpace().origin);
    invalidateParameters();
}

void TavTextLayer::offsetBy(TavPoint offset)
{
    setTransform(withTranslation(transform(), transform().dx() + offset.x, transform().dy() + offset.y));
    generateTextLayerBuffer();
    m_textNode->dirtyAll();
    changed();
}

void TavTextLayer::resetTransform()
{
    addFullUndo();
    const TavRect bounds = contentBoundsInDocumentSpace();
    const TavRect untransformed = contentBoundsInDocumentSpaceWithoutTransform();
    if (bounds.isNull() || untransformed.isNull()) return;
    // The untransformed text is centred where the transformed text was: its box is offset from
    // the translation by the ink's own offset, which the centring takes into account.
    setTransform(QTransform::fromTranslate(std::round(bounds.midX() - untransformed.midX()), std::round(bounds.midY() - untransformed.midY())));
    regenerateAndRefresh();
}

void TavTextLayer::startTransformingWithClass(const AttachmentClass& transformableClass)
{
    TavContentMerger::startTransformingWithClass(transformableClass);
    m_transformBeforeTransform = transform();
    m_transformApplied = false;
    updateContentBuffer();
}

void TavTextLayer::setPerspectiveTransform(const TavPerspectiveTransform& perspective)
{
    const QTransform affine = TavAffineTransformFromPerspectiveTransform(perspective);
    setTransform(transformDirect() ? affine : m_transformBeforeTransform * affine);
    m_textNode->dirtyAll();
    invalidateParameters();
    TavCanvasRequests::refresh();
}

void TavTextLayer::applyTransforming()
{
    const QTransform current = transform();
    const double angle = std::atan2(current.m12(), current.m11());
    const QTransform unrotated = current * QTransform().rotateRadians(-angle);
    const double scale = std::hypot(unrotated.m12(), unrotated.m22());
    if (!std::isfinite(scale) || scale < kSmallestFoldedScale) {
        // The box was squashed to a line: as after a cancel, the transform from the start stays.
        TavBreadcrumbs::leave(QStringLiteral("Text layer %1: transform of scale %2 refused").arg(name()).arg(scale));
        return;
    }
    // The width first: a property edit may merge with the step below it, which must not take
    // the text and transform registered here along.
    setTextWidthValue(float(textWidth() * scale));
    addFullUndo();
    m_transformApplied = true;
    setTransform(withTranslation(current * QTransform::fromScale(1 / scale, 1 / scale), current.dx(), current.dy()));
    if (m_string) m_string = m_string->stringWithScale(float(scale));
    TavContentMerger::applyTransforming();
}

void TavTextLayer::endTransforming()
{
    setTransformDirect(false);
    TavContentMerger::endTransforming();
    if (!m_transformApplied) setTransform(m_transformBeforeTransform);
    invalidateParameters();
    generateTextLayerBuffer();
    TavCanvasRequests::refresh();
}

void TavTextLayer::transformInterpolation(const TavPerspectiveTransform& perspective, int)
{
    setTransform(transform() * TavAffineTransformFromPerspectiveTransform(perspective));
    invalidateParameters();
    generateTextLayerBuffer();
    m_textNode->dirtyAll();
    changed();
}

void TavTextLayer::resizeWithScaleResolution(TavPoint scale, int newResolution)
{
    m_forcedResolution = newResolution;
    const auto owner = image();
    const int old = owner && owner->properties() ? owner->properties()->integerForKey(QStringLiteral("resolution")) : 0;
    const float ratio = old > 0 ? float(newResolution) / float(old) : 1;
    const float fontFactor = float(scale.y / double(ratio));
    const float stretch = float(scale.x / scale.y);
    setTextWidthValue(textWidth() * fontFactor);
    const QTransform& current = transform();
    const QTransform moved = current * QTransform::fromScale(scale.x, scale.y);
    setTransform(withTranslation(current * QTransform::fromScale(stretch, 1), moved.dx(), moved.dy()));
    if (m_string) m_string = m_string->stringWithScale(fontFactor);
    invalidateParameters();
    generateTextLayerBuffer();
    m_textNode->dirtyAll();
    changed();
    m_forcedResolution = 0;
    invalidateParameters();
}

void TavTextLayer::applyMatchColorProfileWithNameTransformLut(const QString& name, TavStorage2&)
{
    if (!m_string) return;
    const auto owner = image();
    const QByteArray current = ColorProfileUtils::profileDataForProfileWithName(owner ? owner->colorProfile() : QString());
    const QByteArray target = ColorProfileUtils::profileDataForProfileWithName(name);
    const QByteArray srgb = ColorProfileUtils::profileDataForProfileWithName(ColorProfileUtils::srgbProfileName());
    const TavAttributedString converted =
        m_string->stringWithAssignedColorProfileTo(current).stringWithMatchedColorProfileTo(target).stringWithAssignedColorProfileTo(srgb);
    setStringAndTransform(converted, transform());
}

void TavTextLayer::addFullUndo()
{
    const auto owner = image();
    const auto manager = owner ? owner->undoManager() : nullptr;
    if (manager) {
        const QTransform kept = isTransforming() ? m_transformBeforeTransform : transform();
        manager->registerUndoWithTargetHandler(std::static_pointer_cast<TavTextLayer>(self()),
                                               [string = m_string, kept](const std::shared_ptr<TavTextLayer>& layer) {
                                                   layer->setStringAndTransform(string, kept);
                                               });
    }
    addEffectsValuesFullUndo();
}
