/*
 * Lets the user pick a source point and then paints strokes from a RAM render of the chosen
 * layers, copied into the active drawable's auxiliary drawable. A picking gesture moves the marker
 * and ends in loadSource; a painting gesture fixes the offset first and then runs the freehand
 * stroke of the base. The tool keeps the unshifted pixels in m_sourceStorage and the shift in
 * m_sourceOrigin, so the auxiliary drawable can be refilled without rendering again. Move and end
 * events test for picking before painting, so the order of those checks decides which path a
 * gesture takes.
 */
#include "engine/tools/TavCloneTool.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvas/TavEvent.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/tools/TavPaintingToolOptions.h"
#include "platform/TavLocalization.h"
#include "platform/TavModifierFlags.h"
#include "util/TavRequests.h"

#include <cmath>
#include <utility>

TAV_REGISTER_PRESET_ITEM_CLASS(TavCloneTool, false)

namespace {

// The numbers are compared with the integer held under "sample", so they must stay in step with
// that option's choices.
enum CloneSample : int { kCloneCurrentLayer = 1, kCloneAllLayers = 2, kCloneReference = 3, kCloneCurrentAndBelow = 4 };
constexpr qint64 kCloneProgressType = 1;

const QString kCloneSampleKey = QStringLiteral("sample");

std::shared_ptr<TavImage3> cloneImage() { return TavDocumentControllerInterface::currentActiveImage(); }

// A whole-canvas render of the layers the sample names.
std::shared_ptr<TavStorage2> renderCloneSample(TavImage3& image, int sample)
{
    // The current layer has no case of its own: it shares the default with unknown values, which
    // therefore clone from the current layer too.
    switch (sample) {
    case kCloneAllLayers: return image.renders().mergedRAMStorage(true);
    case kCloneReference: return image.renders().referenceRAMStorage();
    case kCloneCurrentAndBelow: return image.renders().currentAndBelowRAMStorage();
    default: return image.renders().mergedRAMStorage(false);
    }
}

}  // namespace

void TavCloneTool::buildProperties()
{
    TavFreehandTool::buildProperties();
    paintingToolOptions::addSample(*properties());
    paintingToolOptions::addSwitch(*properties(), QStringLiteral("aligned"), QStringLiteral("Aligned"), true);
}

// ---------------------------------------------------------------------------------------------
// The source

std::shared_ptr<TavAuxDrawable> TavCloneTool::auxDrawable() const
{
    // Looked up afresh on each call, since the active image and drawable can change between
    // strokes. Null without either of them, so callers test the result.
    const auto image = cloneImage();
    const auto drawable = image ? image->sessions().activeDrawable() : nullptr;
    return drawable ? drawable->auxDrawable() : nullptr;
}

TavPoint TavCloneTool::sourceOrigin() const
{
    const auto aux = auxDrawable();
    return aux ? aux->origin() : TavPoint();
}

void TavCloneTool::dropSourceStorage()
{
    // The storage is cleaned up before the reference goes, so a pointer taken earlier from
    // sourceStorage() must not be read after this.
    if (m_sourceStorage) m_sourceStorage->cleanup();
    m_sourceStorage.reset();
}

void TavCloneTool::reloadSource()
{
    // The old render is released before the new one is made, so the tool does not hold two
    // whole-canvas copies at once. Without an image the storage stays null and the load below does
    // nothing.
    dropSourceStorage();
    if (const auto image = cloneImage()) m_sourceStorage = renderCloneSample(*image, int(properties()->integerForKey(kCloneSampleKey)));
    loadSourceStorageToAuxDrawable();
}

void TavCloneTool::loadSource()
{
    // A newly picked source forgets the old offset. Clearing m_sourceOriginSet further down makes
    // the next stroke measure a new one, even with "aligned" on.
    m_sourceOrigin = TavPoint();
    dropSourceStorage();
    if (const auto image = cloneImage()) {
        m_sourceStorage = renderCloneSample(*image, int(properties()->integerForKey(kCloneSampleKey)));
        const auto drawable = image->sessions().activeDrawable();
        if (const auto layer = drawable ? drawable->merger() : nullptr) layer->updateSizeIfNecessary();
    }
    loadSourceStorageToAuxDrawable();
    m_sourceOriginSet = false;
    m_sourceRefillPending = false;
}

void TavCloneTool::loadSourceStorageToAuxDrawable()
{
    const auto aux = auxDrawable();
    const auto pixels = aux ? TavToolSourceMarker::fullResolutionPixelsOf(*aux) : nullptr;
    // Leaving here does not mark the content as loaded, so prepare() can try again later.
    if (!pixels || !m_sourceStorage) return;
    // The storage covers the canvas from (0, 0), so it is copied with the origin at zero; the
    // stroke's offset goes back on afterwards.
    aux->setOrigin(TavPoint());
    pixels->applyRAMStorageWithRect(*m_sourceStorage, TavRect(TavPoint(), m_sourceStorage->size()));
    aux->setOrigin(m_sourceOrigin);
    aux->setContentLoaded(true);
}

void TavCloneTool::setSourceOriginIfNecessaryForLocation(const TavPoint& location)
{
    // With "aligned" the offset of the first stroke stays. Otherwise it is measured again for each
    // stroke: a source at (100, 50) and a stroke starting at (340.4, 80.5) give (240, 31).
    if (m_sourceOriginSet && properties()->boolForKey(QStringLiteral("aligned"))) return;
    // Taken just once per picked source, because the marker travels with the stroke and a later
    // reading would give the place it had drifted to.
    if (!m_sourceOriginSet) m_sourceOrigin0 = m_marker.location();
    // std::round rounds halves away from zero.
    m_sourceOrigin = TavPoint(std::round(location.x - m_sourceOrigin0.x), std::round(location.y - m_sourceOrigin0.y));
    if (const auto aux = auxDrawable()) aux->setOrigin(m_sourceOrigin);
    m_sourceOriginSet = true;
}

void TavCloneTool::showSourceAlert() const
{
    TavShowAlert(TavLocalization::tr("Alerts", "Select Clone Source"),
                 TavModifierFlags::displayText(TavLocalization::tr("Alerts", "First you have to Long Click or ⌥-Click on the area you want to copy (clone) "
                                                                             "the pixels from. You can clone pixels from current layer, or from any other layer.")));
}

// ---------------------------------------------------------------------------------------------
// Events

void TavCloneTool::prepare()
{
    // The active drawable may have an auxiliary drawable that was not filled yet. reloadSource
    // fills it and keeps the offset, where loadSource would reset it.
    if (const auto aux = auxDrawable(); isSourceSelected() && aux && !aux->contentLoaded()) reloadSource();
    TavFreehandTool::prepare();
}

void TavCloneTool::deactivate()
{
    TavFreehandTool::deactivate();
    // Removing the marker takes the source choice with it, so the next use of the tool starts with
    // picking again.
    m_marker.remove(*this);
    dropSourceStorage();
}

void TavCloneTool::beginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (isSourceMode()) {
        m_marker.beginPicking(*this, TavToolSourceMarker::sampledLocationFromEvent(*event));
        return;
    }
    // Without a source the flag stays false: moves are then ignored and the end of the gesture
    // shows the alert.
    m_painting = isSourceSelected();
    if (!m_painting) return;
    // The commit of the previous stroke read the changed source; it is done by now.
    if (std::exchange(m_sourceRefillPending, false)) loadSourceStorageToAuxDrawable();
    // The offset must be on the auxiliary drawable before the base begins the stroke, or the first
    // dab would read from the previous place.
    setSourceOriginIfNecessaryForLocation(event->snappedLocation());
    TavFreehandTool::beginWithEvent(event);
}

void TavCloneTool::longTapBeginWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // Move and end ask isPicking() first, so from here on the gesture picks even if it began as a
    // stroke.
    m_marker.beginPicking(*this, TavToolSourceMarker::sampledLocationFromEvent(*event));
}

void TavCloneTool::moveWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_marker.isPicking()) {
        m_marker.continuePicking(TavToolSourceMarker::sampledLocationFromEvent(*event));
        return;
    }
    if (!m_painting) return;
    // The marker shows where the pixels come from.
    if (!isAddingLastSegment()) m_marker.placeAt(TavPoint(event->snappedLocation().x - sourceOrigin().x, event->snappedLocation().y - sourceOrigin().y));
    TavFreehandTool::moveWithEvent(event);
}

void TavCloneTool::endWithEvent(const std::shared_ptr<TavEvent>& event)
{
    if (m_marker.isPicking()) {
        m_marker.endPicking();
        // Rendering waits until the point is settled, so the whole canvas is not rendered for
        // every move of the marker.
        loadSource();
        return;
    }
    // The flag is cleared for the next gesture as it is read.
    if (!std::exchange(m_painting, false)) {
        showSourceAlert();
        return;
    }
    // The next stroke starts again at the picked point, so the marker returns there from where the
    // stroke left it.
    if (!properties()->boolForKey(QStringLiteral("aligned"))) m_marker.placeAt(m_sourceOrigin0);
    if (!showProcessingPopup()) {
        finishStrokeWithEvent(event);
        return;
    }
    // The work runs from a callback that may outlive the tool, so it holds the tool weakly and
    // does nothing once the tool is gone. The event is captured by shared pointer and stays alive
    // for it.
    const std::weak_ptr<TavCloneTool> weakSelf = std::static_pointer_cast<TavCloneTool>(shared_from_this());
    TavShowProgress(TavLocalization::tr("Localizable", "Processing..."), QString(), kCloneProgressType, false, [weakSelf, event] {
        if (const auto self = weakSelf.lock()) self->finishStrokeWithEvent(event);
    });
}

void TavCloneTool::finishStrokeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    TavFreehandTool::endWithEvent(event);
    // The commit runs after the next display and reads the source the drawable changed, so the
    // stored pixels go back in before the next stroke rather than now.
    m_sourceRefillPending = reloadSourceAfterBlit();
    // Runs on the direct path as well, where no progress was shown.
    TavHideProgress();
}

bool TavCloneTool::revokeWithEvent(const std::shared_ptr<TavEvent>& event)
{
    // The base was given no stroke in these cases, so there is nothing for it to take back.
    if (m_marker.isPicking() || !m_painting) return false;
    return TavFreehandTool::revokeWithEvent(event);
}

void TavCloneTool::mouseMovedWithEvent(const std::shared_ptr<TavEvent>& event)
{
    TavToolSourceMarker::updateCursorLabel(*this);
    TavFreehandTool::mouseMovedWithEvent(event);
}

void TavCloneTool::keyOptionFlagChanged()
{
    // The Option key switches between picking and painting without a mouse move, so label and
    // cursor are refreshed here.
    TavToolSourceMarker::updateCursorLabel(*this);
    if (const auto canvas = TavDocumentControllerInterface::currentActiveCanvas()) canvas->redrawCursor();
}

QString TavCloneTool::descriptionAttributedString() const
{
    return addAttributesToDescription(
        QStringLiteral("⌥ Click or Long Click to select %1 source.  [ to decrease brush size.  ] to increase brush size.  ⌃ to disable "
                       "snapping.")
            .arg(name()),
        {QStringLiteral("\\["), QStringLiteral("\\]"), QStringLiteral("⌃"), QStringLiteral("⌥"), QStringLiteral("Long Click"),
         QStringLiteral("Click")});
}

void TavCloneTool::propertyChanged(const QString& key)
{
    // Inactive, the change takes the base's usual path; active, the base is bypassed and just the
    // sample key causes a new render.
    if (!isActive()) {
        TavFreehandTool::propertyChanged(key);
        return;
    }
    if (key == kCloneSampleKey) reloadSource();
    postDidChange(0, key);
}
