// The document's time-lapse capture: when a frame may be taken, how it is sized, and when a
// segment starts, continues or ends.

#include "model/documentmodel/TLDocument.h"

#include "engine/image/renders/TavImageRenders.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documents/TLVideoFileOperation.h"
#include "model/documents/TLVideoManager.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "platform/TavClock.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

// The retry while the document is busy, and the pause before a segment of a new size starts.
constexpr double kMovieFrameRetryInterval = 0.1;
constexpr double kNewSegmentDelay = 0.2;
// Small pictures are rendered at the frame size at any scale.
constexpr double kUnlimitedScale = 999999.0;

}  // namespace

QString TLDocument::videoCodecTypeH264() { return TLVideoManager::videoCodecTypeH264; }
QString TLDocument::videoCodecTypeHEVC() { return TLVideoManager::videoCodecTypeHEVC; }
QString TLDocument::videoCodecTypeJPEG() { return TLVideoManager::videoCodecTypeJPEG; }

// H.264 although HEVC is available: HEVC costs several times as much per frame while the user
// paints, and segments are encoded again when they are merged.
QString TLDocument::videoCodecType() { return videoCodecTypeH264(); }

// Takes a frame now or schedules one retry, which comes back here and tests everything again. It
// therefore keeps polling while the user paints or a segment is being finished, and stops by
// itself once the image is gone or recording is turned off.
void TLDocument::createMovieFrameIfPossible()
{
    if (!m_image || !m_image->videoRecording()) return;
    const TavProcessingManager& processing = TavProcessingManager::sharedInstance();
    if (isIdle() && !m_videoProcessingInProgress && !TLDocumentController::sharedDocumentController()->applicationInactive() && !processing.hasControlGestureStarted() &&
        !processing.hasToolGestureStarted()) {
        createMovieFrame();
        return;
    }
    // Dropping the earlier retry first keeps a single timer pending, however many changes ask for
    // a frame while the document is busy.
    invalidateMovieFrameTimer();
    std::weak_ptr<TLDocument> weak = weak_from_this();
    m_movieFrameTimer = TavTimerService::shared().scheduleTimer(kMovieFrameRetryInterval, false, [weak] {
        if (const auto document = weak.lock()) document->movieFrameTimerAction();
    });
}

void TLDocument::createFirstMovieFrameIfPossible()
{
    // Does nothing once this document has a recorded video, so reopening or repeated calls add no
    // extra first frame.
    if (!TLVideoManager::videoRecordedWithDocId(m_runtimeIdentifier)) createMovieFrameIfPossible();
}

void TLDocument::movieFrameTimerAction()
{
    // The timer has fired: dropping its handle only forgets it.
    m_movieFrameTimer.reset();
    createMovieFrameIfPossible();
}

// The same handle serves the busy retry and the delayed start of a new segment, so this cancels
// whichever of the two is pending.
void TLDocument::invalidateMovieFrameTimer()
{
    if (!m_movieFrameTimer) return;
    m_movieFrameTimer->invalidate();
    m_movieFrameTimer.reset();
}

void TLDocument::createMovieFrame()
{
    // Tested again because the delayed start of a new segment calls this directly, without passing
    // through createMovieFrameIfPossible.
    if (!m_image || !m_image->videoRecording()) return;
    const QImage frame = createVideoImageWithMaxSize();
    if (frame.isNull()) return;
    if (m_videoManager) {
        // The frame's size goes through videoSizeForSize before it is compared, so frames of
        // different sizes that map to the same video size stay in one segment.
        if (m_videoManager->videoSize() == TLVideoManager::videoSizeForSize(TavSize(frame.width(), frame.height()))) {
            m_videoManager->addImageToVideoImageColorSpace(frame, imageColorSpace());
            return;
        }
        // The picture changed size: this segment ends, and the next frame starts one at the new size.
        std::weak_ptr<TLDocument> weak = weak_from_this();
        // The frame in hand is dropped: after the delay a new one is rendered at the size the
        // picture then has. If an earlier finish is still running, this completion comes at once,
        // and the delayed call tries again until the old manager is gone.
        finishVideoWithCompletion([weak] {
            const auto document = weak.lock();
            if (!document) return;
            document->invalidateMovieFrameTimer();
            document->m_movieFrameTimer = TavTimerService::shared().scheduleTimer(kNewSegmentDelay, false, [weak] {
                if (const auto later = weak.lock()) {
                    later->m_movieFrameTimer.reset();
                    later->createMovieFrame();
                }
            });
        });
        return;
    }
    const QVariantMap settings = TLVideoManager::videoSettingsWithCodecWithWidthAndHeightSizeLimit(videoCodecType(), frame.width(), frame.height(), true);
    m_videoManager = TLVideoManager::createWithSettingsMergeDocId(settings, false, m_runtimeIdentifier);
    // The frame that opens a segment is handed over here; later frames of the same video size are
    // added to this manager above.
    m_videoManager->startVideoWithImageImageColorSpace(frame, imageColorSpace());
}

// Chooses between two ways of rendering. A picture that counts as minimum size is drawn at exactly
// its video size, which may enlarge it; any other is requested from the renders with the maximum
// video size as the limit they work to.
QImage TLDocument::createVideoImageWithMaxSize()
{
    if (!m_image) return {};
    const TavSize picture = m_image->size();
    if (TLVideoManager::videoSizeIsMinSize(picture)) return createVideoImageWithSize(TLVideoManager::videoSizeForSize(picture));
    return m_image->renders().getUnscaledOSImageWithMinSize(TLVideoManager::maxVideoSize());
}

QImage TLDocument::createVideoImageWithSize(TavSize size)
{
    // A size of 0 or less gives a null image, which callers take as "no frame":
    // createVideoWithImageEnding, for one, then records nothing.
    if (!m_image || size.width <= 0 || size.height <= 0) return {};
    return m_image->renders().getOSImageWithExactSizeMaxScaleFill(size, kUnlimitedScale, true);
}

// Ends the current segment and lets go of its manager. The completion also runs, at once and
// inside this call, when there is no segment or another finish is under way, so callers can chain
// steps without first asking whether anything was being recorded.
void TLDocument::finishVideoWithCompletion(std::function<void()> completion)
{
    if (!m_videoManager || m_videoProcessingInProgress) {
        if (completion) completion();
        return;
    }
    // While this is set, createMovieFrameIfPossible only reschedules itself, so it adds no frame
    // to a segment that is being closed.
    m_videoProcessingInProgress = true;
    std::weak_ptr<TLDocument> weak = weak_from_this();
    // Held weakly so that the manager's own callback does not keep it alive.
    std::weak_ptr<TLVideoManager> finishing = m_videoManager;
    m_videoManager->finishVideoWithCompletion([weak, finishing, completion](const QString&) {
        if (const auto document = weak.lock()) {
            // Cleared before the completion runs, because the completion may start and finish
            // another segment; with the flag still set, that finish would return at once without
            // closing anything.
            document->m_videoProcessingInProgress = false;
            // Only the manager that was finished is dropped; a newer one put in its place
            // meanwhile stays.
            if (document->m_videoManager == finishing.lock()) document->m_videoManager.reset();
        }
        if (completion) completion();
    });
}

// Stops the pending frame and clears the busy flag, but leaves the video manager as it is: an open
// segment is neither finished nor dropped here.
void TLDocument::cleanupVideo()
{
    invalidateMovieFrameTimer();
    m_videoProcessingInProgress = false;
}

void TLDocument::showCleanAlertController()
{
    if (!TLVideoManager::videoRecordedWithDocId(m_runtimeIdentifier)) return;
    const auto text = [](const char* source) { return QCoreApplication::translate("MenuSettings", source); };
    QMessageBox alert(QMessageBox::Information, text("Tavlora"), text("Purge Video?"));
    alert.setInformativeText(text("Do you want to delete existing recorded video?\nThis cannot be undone."));
    QPushButton* purge = alert.addButton(text("Purge"), QMessageBox::AcceptRole);
    alert.addButton(text("Don't Purge"), QMessageBox::RejectRole);
    alert.setDefaultButton(purge);
    TLModalRunner::shared().runModal(alert);
    // Anything but a click on Purge, including closing the box, keeps the video. Purge is the
    // default button, so Enter deletes.
    if (alert.clickedButton() == purge) TLVideoFileOperation::purgeVideoTemporaryDirectoryWithDocId(m_runtimeIdentifier);
}
