/*
 * Aligns or evenly spaces the selected layers and groups, and moves layers by a drag offset, with
 * both ending in the same undoable change of origins. alignWithMode measures the entries in
 * document space against a common frame and turns the result into a list of new origins;
 * changeMergersOriginsWithDeltaDuplicate builds such a list from a drag.
 * changeMergersOriginsWithArray applies the list and registers the way back as offsets. Its undo
 * handler calls it again, so redo takes the same path, and repeated drags of the same layers are
 * merged into one step.
 */
#include "engine/image/layers/TavImageLayers.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavContentMerger.h"
#include "engine/layers/TavGroupMerger.h"
#include "engine/layers/TavSelectable.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"

#include <algorithm>
#include <cmath>

namespace {
// The undo step's auxiliary key of a move: which layers it moved, to collapse a run of moves.
const QString kUndoOriginDetails = QStringLiteral("undoOriginDetails");
// Modes 0 to 2 of alignWithMode align along x and 3 to 5 along y, to the near edge, the centre and
// the far edge. These two spread the entries instead.
constexpr int kDistributeSpacingX = 6;
constexpr int kDistributeSpacingY = 7;

bool hasAlignableBounds(const TavImageLayers::MergerPtr& merger)
{
    return std::dynamic_pointer_cast<TavContentMerger>(merger) || std::dynamic_pointer_cast<TavGroupMerger>(merger);
}

// The content layers a move of the entry moves: the layer itself, or every content layer of the group.
QList<std::shared_ptr<TavContentMerger>> movedContentLayers(const TavImageLayers::MergerPtr& merger)
{
    // A group is measured as one box, but what moves is its content layers, at whatever depth they
    // lie.
    if (const auto content = std::dynamic_pointer_cast<TavContentMerger>(merger)) return {content};
    QList<std::shared_ptr<TavContentMerger>> layers;
    if (const auto group = std::dynamic_pointer_cast<TavGroupMerger>(merger)) {
        for (const auto& descendant : group->allDescendants()) {
            if (const auto content = std::dynamic_pointer_cast<TavContentMerger>(descendant)) layers.append(content);
        }
    }
    return layers;
}
}  // namespace

bool TavImageLayers::hasSelection() const
{
    return m_image.selectable() && m_image.selectable()->isAnythingSelected();
}

bool TavImageLayers::canAlign() const
{
    const qsizetype count = selectedGroupsAndMovableLayersOutsideTheseGroups().size();
    // A selection is a frame of its own, so one entry is enough to align to it. Without one the
    // frame is made of the entries themselves, and a single entry would be aligned to itself.
    return hasSelection() ? count >= 1 : count >= 2;
}

TavRect TavImageLayers::alignBounds() const
{
    if (hasSelection()) return m_image.selectable()->contentBoundsInDocumentSpace();
    // Starts from the null rectangle, which remains if no entry has usable bounds; alignWithMode
    // stops on it.
    TavRect bounds = TavRect::null();
    for (const auto& merger : selectedGroupsAndMovableLayersOutsideTheseGroups()) {
        if (hasAlignableBounds(merger)) bounds = bounds.unionWith(merger->contentBoundsInDocumentSpace());
    }
    return bounds;
}

TavSize TavImageLayers::alignSizeSum() const
{
    qint32 width = 0;
    qint32 height = 0;
    for (const auto& merger : selectedGroupsAndMovableLayersOutsideTheseGroups()) {
        if (!hasAlignableBounds(merger)) continue;
        const TavRect bounds = merger->contentBoundsInDocumentSpace();
        // Sizes are rounded up one by one before adding: widths of 10.2 and 20.5 count as 11 and
        // 21, together 32.
        width += qint32(std::ceil(bounds.size.width));
        height += qint32(std::ceil(bounds.size.height));
    }
    return TavSize(width, height);
}

void TavImageLayers::alignWithMode(int mode)
{
    if (!canAlign()) return;
    const TavRect bounds = alignBounds();
    if (bounds.isNull()) return;
    MergerList entries = selectedGroupsAndMovableLayersOutsideTheseGroups();
    const bool distributing = mode == kDistributeSpacingX || mode == kDistributeSpacingY;
    const bool alongX = mode != kDistributeSpacingY;
    // New origins are gathered here and applied together at the end, so measurements are taken
    // before anything has moved, and an unknown mode returns with nothing changed.
    QList<OriginChange> changes;
    if (!distributing || entries.size() >= 2) {
        if (distributing) {
            const auto leadingEdge = [alongX](const MergerPtr& merger) {
                const TavRect r = merger->contentBoundsInDocumentSpace();
                return float(alongX ? r.minX() : r.minY());
            };
            // Spacing follows the position in the picture and not the order in the layer tree;
            // entries with equal edges keep their tree order.
            std::stable_sort(entries.begin(), entries.end(), [&](const MergerPtr& a, const MergerPtr& b) {
                return hasAlignableBounds(a) && hasAlignableBounds(b) && leadingEdge(a) < leadingEdge(b);
            });
        }
        const TavSize sums = alignSizeSum();
        // The free space is shared between neighbours: in a frame 300 wide, widths of 50, 50 and
        // 100 leave 100, so the gap is 50 and the entries start at 0, 100 and 200. Entries wider
        // than the frame give a negative gap and overlap. With one entry the divisor is 0, but the
        // gap is then not used, since distributing needs two.
        const double gap = alongX ? (bounds.size.width - sums.width) / double(entries.size() - 1)
                                  : (bounds.size.height - sums.height) / double(entries.size() - 1);
        float advance = 0;
        for (const auto& entry : entries) {
            if (!hasAlignableBounds(entry)) continue;
            const TavRect r = entry->contentBoundsInDocumentSpace();
            double dx = 0;
            double dy = 0;
            switch (mode) {
            case 0: dx = bounds.minX() - r.minX(); break;
            case 1: dx = bounds.midX() - r.midX(); break;
            case 2: dx = bounds.maxX() - r.maxX(); break;
            case 3: dy = bounds.minY() - r.minY(); break;
            case 4: dy = bounds.midY() - r.midY(); break;
            case 5: dy = bounds.maxY() - r.maxY(); break;
            case kDistributeSpacingX:
                // The position is rounded to a whole pixel while advance keeps its fraction, so
                // rounding errors do not add up along the row.
                dx = std::round(bounds.minX() + advance) - r.minX();
                advance = float(r.size.width + gap + advance);
                break;
            case kDistributeSpacingY:
                dy = std::round(bounds.minY() + advance) - r.minY();
                advance = float(r.size.height + gap + advance);
                break;
            default: return;
            }
            for (const auto& layer : movedContentLayers(entry)) {
                const TavPoint origin = layer->origin();
                // The same shift goes to each content layer of a group, which keeps their
                // arrangement.
                changes.append({layer, TavPoint(origin.x + dx, origin.y + dy)});
            }
        }
    }
    changeMergersOriginsWithArray(changes);
    TavCanvasRequests::layerModified();
}

void TavImageLayers::changeMergersOriginsWithArray(const QList<OriginChange>& changes, bool allowUndoRemove)
{
    // A change list that moves nothing leaves no step behind.
    if (changes.isEmpty()) return;
    // Taking back the previous move of a run: hand its origins (from before that move) over and
    // move nothing.
    if (m_image.undoManager() && m_image.isRemovingUndo()) {
        m_image.m_undoObject = QVariant::fromValue(changes);
        return;
    }
    QList<OriginChange> before;
    QString details;
    for (const OriginChange& change : changes) {
        // Origins are read before setOrigin below, because the undo offsets are worked out from
        // them.
        before.append({change.merger, change.merger->origin()});
        details += change.merger->identifier();
    }
    const bool registering = m_image.undoManager() && m_image.undoManager()->isUndoRegistrationEnabled();
    const bool replaying = m_image.undoManager() && (m_image.undoManager()->isUndoing() || m_image.undoManager()->isRedoing());
    // The prefix keeps a drag from matching the details of a move that may not be merged, such as
    // an alignment of the same layers.
    if (allowUndoRemove) details = QStringLiteral("changeMergersOriginsWithArray %1").arg(details);
    if (registering && allowUndoRemove && !replaying) {
        // The same layers moved again (the next drag). The previous step is taken back before
        // this move, so its origins are those of the layers' buffers as they stand now.
        const QVariant handedOver = m_image.takeBackPreviousStepOfRun(kUndoOriginDetails, details);
        if (handedOver.metaType() == QMetaType::fromType<QList<OriginChange>>()) {
            const auto origins = handedOver.value<QList<OriginChange>>();
            // Replaces the starting origins with those from before the run: after drags from 0 to
            // 10 and from 10 to 25, the one remaining step leads from 25 back to 0. The lists are
            // paired by index, so one of another length is not used.
            if (origins.size() == before.size()) before = origins;
        }
    }
    for (const OriginChange& change : changes) {
        change.merger->setOrigin(change.origin);
        change.merger->changed();
    }
    m_image.invalidateGraph();
    if (replaying) {
        if (m_image.selectable()) m_image.selectable()->updateMarchingAnts();
        TavCanvasRequests::updateCanvasContent();
    }
    if (!registering) return;
    // A run of drags that ends where it began (a drag taken back) leaves no step behind.
    const bool movesNothing = std::equal(changes.begin(), changes.end(), before.begin(),
                                         [](const OriginChange& change, const OriginChange& old) { return change.origin == old.origin; });
    // A replay registers its opposite even if nothing moved, so undo and redo stay in step.
    if (movesNothing && !replaying) return;
    // The step keeps offsets, turned into origins when it runs: a layer's buffer trimmed to its
    // content in between has another origin for the same place.
    QList<OriginChange> offsets;
    for (qsizetype i = 0; i < changes.size(); ++i)
        offsets.append({changes[i].merger, TavPoint(before[i].origin.x - changes[i].origin.x, before[i].origin.y - changes[i].origin.y)});
    TavUndoStepGuard step(m_image.shared_from_this(), "TavImageLayers::changeMergersOriginsWithArray");
    // The handler runs this method again, which registers the reverse offsets for redo. It holds
    // the layers, so they outlive their removal from the tree.
    m_image.undoManager()->registerUndoWithTargetHandler(m_image.shared_from_this(), [offsets, allowUndoRemove](const std::shared_ptr<TavImage3>& image) {
        QList<OriginChange> origins;
        for (const OriginChange& offset : offsets) {
            const TavPoint now = offset.merger->origin();
            origins.append({offset.merger, TavPoint(now.x + offset.origin.x, now.y + offset.origin.y)});
        }
        image->layers().changeMergersOriginsWithArray(origins, allowUndoRemove);
    });
    // The title counts moved content layers, so moving one group of three layers reads "Move
    // Layers".
    step.finalizeWithTitleAuxData(TavLocalization::tr("Tools", changes.size() == 1 ? "Move Layer" : "Move Layers"),
                                  QVariantMap{{kUndoOriginDetails, details}});
}

void TavImageLayers::changeMergersOriginsWithDeltaDuplicate(TavPoint delta, bool duplicate)
{
    if (duplicate) {
        // The copies are made in the step of their own, not in the move's.
        const bool groupsByEvent = m_image.undoManager() && m_image.undoManager()->groupsByEvent();
        if (m_image.undoManager()) m_image.undoManager()->setGroupsByEvent(false);
        duplicateSelectedLayers();
        if (m_image.undoManager()) m_image.undoManager()->setGroupsByEvent(groupsByEvent);
    }
    QList<OriginChange> changes;
    for (const auto& merger : layersToMove()) {
        const auto layer = std::dynamic_pointer_cast<TavContentMerger>(merger);
        if (!layer) continue;
        // A fresh copy begins its move here, before its starting origin is asked for on the next
        // line.
        if (duplicate) layer->startMoving();
        // The delta is measured from where the move began and not from the present origin: a layer
        // that started at 40 with a delta of 15 ends at 55, wherever the drag has shown it
        // meanwhile.
        const TavPoint origin = layer->initialOriginBeforeMoving();
        changes.append({layer, TavPoint(origin.x + delta.x, origin.y + delta.y)});
    }
    changeMergersOriginsWithArray(changes, true);
}
