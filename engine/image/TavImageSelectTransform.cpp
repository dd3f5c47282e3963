// Transforming the selection: the free transform tool's session on the selection mask, and the
// one-shot rotate and flip commands that run a whole session themselves.

#include "engine/image/TavImageSelect.h"
#include "engine/properties/TavUndoStepGuard.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavImageSelectTools.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavPerspectiveTrans.h"
#include "engine/layers/TavSelectable.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "platform/TavUndoManager.h"
#include "util/TavRequests.h"

#include <numbers>

namespace {
// Moves, turns and mirrors the selection mask through a session: startTransforming() opens it,
// setTransformablePerspectiveTransform() feeds it matrices, applyTransformingWithUndoTitle()
// writes the result into the mask as an undo step, and endTransforming() closes it. The one-shot
// commands go through runSpecialTransform(), which activates the free transform tool, performs one
// operation, applies it and returns to the previous tool. Two flags steer this: m_transforming
// marks an open session, and m_specialTransforming marks one that a one-shot command started
// itself and must therefore finish.
TavPerspectiveTransform identityTransform()
{
    TavPerspectiveTransform identity;
    identity.m00 = identity.m11 = identity.m22 = 1;
    return identity;
}

// The progress sheet's type: a spinning indicator.
constexpr qint64 kSpinningProgress = 1;
}  // namespace

void TavImageSelect::transform()
{
    if (const auto tools = TavImageSelectTools::installed()) tools->activateFreeTransformToolForSelection(true);
}

void TavImageSelect::startSpecialTransform()
{
    // A session is already open, so the command joins it: the cleared flag makes
    // endSpecialTransformWithUndoTitle() return without applying, and the user's session goes on.
    if (m_transforming) {
        m_specialTransforming = false;
        return;
    }
    m_specialTransforming = true;
    if (const auto tools = TavImageSelectTools::installed()) tools->activateFreeTransformToolForSelection(false);
}

void TavImageSelect::runSpecialTransform(const std::function<void(TavImageSelectTools&)>& operation, const QString& title)
{
    startSpecialTransform();
    const auto tools = TavImageSelectTools::installed();
    // Activation may not have taken place, for example with no library installed. The operation is
    // then skipped and the flag cleared, so that nothing is applied for a session that never
    // began.
    if (!tools || !tools->isFreeTransformToolActive()) {
        m_specialTransforming = false;
        return;
    }
    operation(*tools);
    endSpecialTransformWithUndoTitle(title);
}

void TavImageSelect::transformRotate90Right()
{
    // Positive angles turn clockwise: π/2 radians is 90° to the right, and the left turn passes
    // the same angle negated.
    runSpecialTransform([](TavImageSelectTools& tools) { tools.rotate(std::numbers::pi / 2); }, QStringLiteral("Rotate 90° Right"));
}

void TavImageSelect::transformRotate90Left()
{
    runSpecialTransform([](TavImageSelectTools& tools) { tools.rotate(-std::numbers::pi / 2); }, QStringLiteral("Rotate 90° Left"));
}

void TavImageSelect::transformRotate180()
{
    runSpecialTransform([](TavImageSelectTools& tools) { tools.rotate(std::numbers::pi); }, QStringLiteral("Rotate 180°"));
}

void TavImageSelect::transformFlipHorizontal()
{
    runSpecialTransform([](TavImageSelectTools& tools) { tools.flipHorizontal(); }, QStringLiteral("Flip Horizontal"));
}

void TavImageSelect::transformFlipVertical()
{
    runSpecialTransform([](TavImageSelectTools& tools) { tools.flipVertical(); }, QStringLiteral("Flip Vertical"));
}

void TavImageSelect::endSpecialTransformWithUndoTitle(const QString& title)
{
    // Inside a session the user started, the operation only moved that session's matrix.
    if (!m_specialTransforming) return;
    // Applied while the free transform tool is still active; only then does the previous tool come
    // back.
    applyTransformingWithUndoTitle(title);
    if (const auto tools = TavImageSelectTools::installed()) tools->setActiveToolToPrevious();
}

void TavImageSelect::startTransforming()
{
    const auto mask = selectable();
    if (!mask) return;
    m_transforming = true;
    // Each session starts from the identity, so a matrix left from the last session cannot leak
    // into this one.
    m_currentPerspectiveTransform = identityTransform();
    // The mask's size stays locked until endTransforming() releases it, so the two calls must be
    // paired.
    mask->setSizeLocked(true);
    mask->startTransformingWithClass([](const TavMerger::ImagePtr& image, const TavMerger::Ptr& merger) {
        return TavTransformable2::createWithImageMerger<TavPerspectiveTrans>(image, merger);
    });
}

void TavImageSelect::setTransformablePerspectiveTransform(const TavPerspectiveTransform& transform)
{
    m_currentPerspectiveTransform = transform;
    if (const auto mask = selectable()) mask->setPerspectiveTransform(transform);
    TavCanvasRequests::layerModified();
    // The outline is traced again only once the matrix has rested for a moment.
    const std::weak_ptr<TavImageSelect> weak = weak_from_this();
    // Each matrix change replaces the pending timer. Three changes in quick succession, each
    // within kAntsRetraceDelay of the last, give one retrace, counted from the third. The weak
    // pointer lets this object go away while a timer is waiting.
    m_transformAntsTimer = TavTimerService::shared().scheduleTimer(kAntsRetraceDelay, false, [weak] {
        if (const auto select = weak.lock()) select->updateMarchingAntsAction();
    });
}

void TavImageSelect::updateMarchingAntsAction()
{
    m_transformAntsTimer.reset();
    if (const auto mask = selectable()) mask->updateMarchingAnts();
}

void TavImageSelect::applyTransformingWithUndoTitle(const QString& title)
{
    const auto owner = image();
    const auto mask = selectable();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    // Checked before the undo step opens and before refreshing stops, so leaving here has nothing
    // to undo or restart.
    if (!mask || !undoManager) return;
    TavUndoStepGuard step(owner, "TavImageSelect::applyTransformingWithUndoTitle");
    auto& manager = TavProcessingManager::sharedInstance();
    // Refreshing is off while the mask is rewritten and must be started again below; a return
    // added between the two calls would leave it stopped.
    manager.stopRefreshing();
    // The mask before the transformed one is rendered into it.
    mask->addUndoWithTitle(title);
    // The preview takes over its latest parameters first, so that the last matrix set is the one
    // rendered into the mask.
    if (const auto& preview = mask->transformable()) preview->updateParametersIfNecessary();
    mask->applyTransforming();
    manager.startRefreshing();
    step.finalizeWithTitleAuxData(title);
}

void TavImageSelect::applyTransformingWithUndoTitleCompletion(const QString& title, const std::function<void()>& completion)
{
    const std::weak_ptr<TavImageSelect> weak = weak_from_this();
    // The work waits inside the progress callback and holds this object weakly. If it is gone by
    // then, the transform is skipped, but the sheet is still hidden and the completion still runs,
    // so callers cannot take completion as proof of a change.
    TavShowProgress(TavLocalization::tr("Localizable", "Processing..."), QString(), kSpinningProgress, false, [weak, title, completion] {
        if (const auto select = weak.lock()) select->applyTransformingWithUndoTitle(title);
        TavHideProgress();
        if (completion) completion();
    });
}

void TavImageSelect::endTransforming()
{
    const auto mask = selectable();
    // Cleared before the mask is checked: if it stayed set with the mask gone, later one-shot
    // commands would believe a session is open and never apply their result.
    m_transforming = false;
    if (!mask) return;
    mask->endTransforming();
    // The mask's matrix returns to the identity after the session has ended, so the old transform
    // does not stay on the mask; the size lock is released last.
    mask->setPerspectiveTransform(identityTransform());
    mask->setSizeLocked(false);
}
