// Edit previews of a raster layer: the transform, filter and quick-adjustment attachments, shown
// after the drawable when the layer has one.

#include "engine/layers/TavLoadContentMerger.h"

#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavTransformable2.h"

#include <stdexcept>

namespace {

// A new attachment of the class for the layer, under its name.
TavMerger::Ptr makeAttachment(const TavContentMerger::AttachmentClass& attachmentClass, const TavMerger::ImagePtr& image,
                              const TavMerger::Ptr& layer, const QString& name)
{
    // The test covers an empty std::function, which would throw bad_function_call if called. An
    // empty class and a class that returns null therefore end in the same logic_error, and callers
    // can use the result without a null check.
    TavMerger::Ptr attachment = attachmentClass ? attachmentClass(image, layer) : nullptr;
    if (!attachment) throw std::logic_error("An edit preview class made no preview for " + name.toStdString());
    attachment->setName(name);
    return attachment;
}

}  // namespace

// Lists the attachments that exist, in fixed order: drawable, transform, filter, quick adjustment.
// A layer with a drawable and a filter gives two entries; a layer with none gives an empty list.
QList<TavMerger::Ptr> TavLoadContentMerger::attachments() const
{
    QList<Ptr> attached;
    // The Ptr(...) casts give the braced list one element type, since m_drawable and
    // m_transformable point to more derived classes.
    for (const Ptr& attachment : {Ptr(m_drawable), Ptr(m_transformable), m_filterable, m_quickAdjustment})
        if (attachment) attached.append(attachment);
    return attached;
}

// Tears down a preview and empties the caller's slot, which must not be null. The slot is emptied
// before the graph update, so attachments() no longer lists the preview by then.
void TavLoadContentMerger::detachAttachment(Ptr& slot)
{
    slot->disconnectNodes();
    slot->cleanup();
    slot.reset();
    if (const auto owner = image()) owner->updateGraph();
}

// ---- Transform --------------------------------------------------------------------------------

void TavLoadContentMerger::startTransformingWithClass(const AttachmentClass& transformableClass)
{
    TavContentMerger::startTransformingWithClass(transformableClass);
    const Ptr attachment = makeAttachment(transformableClass, image(), self(), QStringLiteral("Transformable"));
    // The cast gives null for an attachment of another class, and the exception below then tells
    // the caller.
    m_transformable = std::dynamic_pointer_cast<TavTransformable2>(attachment);
    if (!m_transformable) throw std::logic_error("A transform preview must be a transformable");
    if (const auto owner = image()) owner->invalidateGraph();
}

void TavLoadContentMerger::endTransforming()
{
    TavContentMerger::endTransforming();
    if (!m_transformable) return;
    // detachAttachment takes a Ptr by reference and m_transformable has a derived type, so the
    // preview moves through a local slot. The member is reset first to keep attachments() from
    // returning it during the teardown.
    Ptr slot = m_transformable;
    m_transformable.reset();
    detachAttachment(slot);
    // The untransformed pixels are drawn again at every level.
    if (const auto node = contentNode()) node->dirtyAll();
}

void TavLoadContentMerger::applyTransforming()
{
    TavContentMerger::applyTransforming();
    // The preview stays attached after applying; endTransforming removes it.
    if (m_transformable) m_transformable->applyTransforming();
}

void TavLoadContentMerger::setPerspectiveTransform(const TavPerspectiveTransform& transform)
{
    // A dynamic cast of a null pointer is null too, so the call does nothing when no transform
    // runs or when its preview is not a perspective one.
    if (const auto perspective = std::dynamic_pointer_cast<TavPerspectiveTrans>(m_transformable))
        perspective->setPerspectiveTransform(transform);
}

void TavLoadContentMerger::setBezierSurfaceFullContentBounds(const TavBezierSurface& surface, const TavRect& fullContentBounds)
{
    if (const auto perspective = std::dynamic_pointer_cast<TavPerspectiveTrans>(m_transformable)) {
        perspective->setBezierSurface(surface);
        perspective->setFullContentBounds(fullContentBounds);
    }
}

// ---- Filter -----------------------------------------------------------------------------------

void TavLoadContentMerger::startFilteringWithClass(const AttachmentClass& filterClass)
{
    // Checked before makeAttachment, so that a repeated start doesn't build a second preview only
    // to drop it.
    if (m_filtering) return;
    startFilteringWithFilter(makeAttachment(filterClass, image(), self(), QStringLiteral("Filterable")));
}

void TavLoadContentMerger::startFilteringWithFilter(const Ptr& filter)
{
    // A null filter leaves m_filtering false, so a later start can still succeed.
    if (m_filtering || !filter) return;
    m_filtering = true;
    m_filterable = filter;
    // Set here as well because a ready-made filter can come in directly, without passing through
    // makeAttachment.
    m_filterable->setName(QStringLiteral("Filterable"));
    invalidateParameters();
    if (const auto owner = image()) owner->invalidateGraph();
}

void TavLoadContentMerger::endFiltering()
{
    if (!m_filtering) return;
    m_filtering = false;
    // m_filterable is itself a Ptr, so it goes in directly and comes back null.
    if (m_filterable) detachAttachment(m_filterable);
}

// ---- Quick adjustment -------------------------------------------------------------------------

void TavLoadContentMerger::startQuickAdjustmentWithClass(const AttachmentClass& adjustmentClass)
{
    if (m_quickAdjusting) return;
    m_quickAdjustment = makeAttachment(adjustmentClass, image(), self(), QStringLiteral("Quick Adjustment"));
    // Set only after makeAttachment returns: if that throws, the flag stays false and the
    // adjustment can be started again.
    m_quickAdjusting = true;
    invalidateParameters();
    if (const auto owner = image()) owner->invalidateGraph();
}

void TavLoadContentMerger::endQuickAdjustment()
{
    if (!m_quickAdjusting) return;
    m_quickAdjusting = false;
    if (m_quickAdjustment) detachAttachment(m_quickAdjustment);
}
