// TavImage3: applying the layer state of undo steps, the whole-document step of canvas-size
// commands and the bracket of image-wide commands.

#include "engine/image/TavDocumentProperties.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "platform/TavUndoManager.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavUndoManager.h"

#include <QScopedValueRollback>
#include <QSet>

namespace {
// Restores document state for undo and records new steps. updateFromUndoDetails puts back which
// layers are selected and which groups are open. fullUndoStart and fullUndoEnd bracket the replay
// of a whole-document change, each registering the other so that the same pair serves undo and
// redo. registerUndo and runUndoStep are the helpers through which image commands record their
// actions.
const QString kImageParametersDidChange = QStringLiteral("TavImageParametersDidChange");

QSet<QString> identifierSet(const QVariant& list)
{
    QSet<QString> set;
    for (const QVariant& identifier : list.toList()) set.insert(identifier.toString());
    return set;
}
}  // namespace

void TavImage3::updateFromUndoDetails(const std::optional<QVariantMap>& details)
{
    // Missing details count as an empty state: all layers are deselected and all groups closed.
    const QVariantMap state = details.value_or(QVariantMap());
    // Membership is asked of every node: hash sets keep that linear in the tree size.
    const QSet<QString> selected = identifierSet(state.value(QStringLiteral("selected")));
    const QSet<QString> expanded = identifierSet(state.value(QStringLiteral("expanded")));
    if (m_rootLayers) {
        // Each selection change would look for the single selected layer over the whole tree;
        // one look once all are made keeps the restore linear.
        const QScopedValueRollback deferActiveLayerUpdate(m_activeLayerUpdateDeferred, true);
        for (const auto& node : m_rootLayers->allDescendants()) {
            const QString identifier = node->identifier();
            const bool select = selected.contains(identifier);
            // Only nodes whose state differs are touched, so an unchanged selection triggers no
            // select or deselect calls.
            if (select != node->isSelected()) select ? node->select() : node->deselect();
            if (const auto group = std::dynamic_pointer_cast<TavLayersGroup>(node)) {
                const bool expand = expanded.contains(identifier);
                if (expand != group->isExpanded()) expand ? group->expand() : group->deexpand();
            }
        }
    }
    // Runs after the block above has ended, when the deferral flag is back to its old value, so
    // this single look takes effect.
    updateActiveLayer();
    updateLayersTreeView();
}

void TavImage3::fullUndoStart(const TavSize& size)
{
    const auto self = shared_from_this();
    m_fullUndoStep = std::make_unique<TavUndoStepGuard>(self, "TavImage3::fullUndoEnd");
    // The counterpart is registered first, because undo actions run in reverse order: what is
    // registered first closes the replay in the other direction. For a canvas going from 100x50 to
    // 50x100, undo starts with 100x50 and ends with 50x100; redo then starts with 50x100.
    m_undoManager->registerUndoWithTargetHandler(self, [size](const std::shared_ptr<TavImage3>& image) { image->fullUndoEnd(size); });
    startOperation();
    setSize(size);
    m_helpers->hideAndResetSymmetry();
}

// The size is not applied here. It is only handed to the fullUndoStart registered for the opposite
// direction, which sets it.
void TavImage3::fullUndoEnd(const TavSize& size)
{
    const auto self = shared_from_this();
    m_undoManager->registerUndoWithTargetHandler(self, [size](const std::shared_ptr<TavImage3>& image) { image->fullUndoStart(size); });
    if (m_fullUndoStep) m_fullUndoStep->finalizeWithTitleAuxData(QStringLiteral("Resize Image 2"));
    m_fullUndoStep.reset();
    endOperation();
    deleteDrawableIfExists();
    addDrawableIfActiveToolNeedsIt();
    TavCanvasRequests::scaleToFit();
    updateLayersTreeView();
    m_helpers->hideAndResetSymmetry();
}

void TavImage3::undoManagerDidFailChange(const TavNotification& notification)
{
    // Acts only between fullUndoStart and fullUndoEnd, and only for this document's own undo
    // manager. The step is dropped without a title and the operation is closed, since fullUndoEnd
    // may not be reached.
    if (!m_fullUndoStep || notification.object<TavUndoManager>() != m_undoManager) return;
    m_fullUndoStep.reset();
    endOperation();
}

void TavImage3::setSize(const TavSize& size)
{
    // Stored before the notification goes out, so observers and the grid rebuild read the new
    // size.
    m_size = size;
    TavNotificationCenter::defaultCenter()->postNotificationName(kImageParametersDidChange);
    if (const auto& guides = m_helpers->guides()) guides->reconfigureGrid();
}

void TavImage3::registerUndo(std::function<void(TavImage3&)> action)
{
    if (!m_undoManager) return;
    // The handler receives the image as an argument instead of capturing it, so the stored action
    // itself holds no reference to it.
    m_undoManager->registerUndoWithTargetHandler(shared_from_this(), [action = std::move(action)](const std::shared_ptr<TavImage3>& image) {
        action(*image);
    });
}

void TavImage3::runUndoStep(const QString& title, bool undoGrouping, const char* from, const std::function<void()>& body)
{
    // Without an undo manager the body still runs, only unrecorded. With one, the guard must exist
    // before the body so that it spans all changes, and the title is set after them.
    if (!m_undoManager) {
        body();
        return;
    }
    TavUndoStepGuard step(shared_from_this(), undoGrouping ? from : nullptr);
    body();
    step.finalizeWithTitleAuxData(title);
}

void TavImage3::refreshCanvasUnlessPreview() const
{
    if (!m_preview) TavCanvasRequests::refresh();
}

void TavImage3::startOperation()
{
    deleteDrawableIfExists();
    updateGraphIfNecessary();
    m_operating = true;
}

void TavImage3::endOperation()
{
    updateGraphIfNecessary();
    TavCanvasRequests::updateCanvasContent();
    m_operating = false;
}
