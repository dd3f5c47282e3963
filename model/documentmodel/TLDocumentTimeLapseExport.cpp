// Playing and exporting the document's time-lapse: the stills around the saved segments, the
// merge behind a progress sheet, and handing the movie on.

#include "model/documentmodel/TLDocument.h"

#include "model/documents/TLVideoFileOperation.h"
#include "model/documents/TLVideoManager.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavRequests.h"

namespace {

constexpr double kMergeProgressInterval = 0.1;
// Past this the bar is shown full and the timer stops.
constexpr float kMergeProgressNearlyDone = 0.99f;

// The fraction runs from 0 to 1 and travels as a float; listeners get 1 when the merge ends,
// however it ended.
void postMergeProgress(float fraction)
{
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TLProgressUpdate, QVariant(fraction)));
}

}  // namespace

// Prepares the document, merges its segments with end credits and opens the movie. The path that
// prepareForExport reports is not used. If the document is gone by then, nothing more happens, and
// no sheet is left up because the merge step is what shows it.
void TLDocument::playVideoWithSpeed(float speed)
{
    std::weak_ptr<TLDocument> weak = weak_from_this();
    prepareForExport([weak, speed](const QString&) {
        const auto document = weak.lock();
        if (!document) return;
        document->prepareForMergingWithSpeedIncludeEndCreditsCompleteBlock(speed, true, [weak](const QString& movie) {
            // Idle again first, whatever came back: recording and autosave wait for it.
            if (const auto played = weak.lock()) played->m_videoProcessingInProgress = false;
            // An empty path means that no movie was made, so nothing is opened.
            if (!movie.isEmpty()) TLDocumentHost::shared().openInDefaultApplication(movie);
        });
    });
}

void TLDocument::exportVideoWithSpeedIncludeEndCredits(float speed, bool includeEndCredits)
{
    std::weak_ptr<TLDocument> weak = weak_from_this();
    prepareForExport([weak, speed, includeEndCredits](const QString&) {
        const auto document = weak.lock();
        if (!document) return;
        document->prepareForMergingWithSpeedIncludeEndCreditsCompleteBlock(speed, includeEndCredits, [weak](const QString& movie) {
            // The merge sets this flag and does not clear it, so each caller that starts a merge
            // must do so in its completion, even when the movie is empty.
            if (const auto exported = weak.lock()) exported->m_videoProcessingInProgress = false;
            if (!movie.isEmpty()) TLDocumentHost::shared().exportVideo(movie);
        });
    });
}

// Runs one after the other: finish the running segment, record and finish the opening still,
// record and finish the closing still, merge. Each step starts in the previous one's completion,
// since a document writes one segment at a time. A document that goes away between steps ends the
// chain with an empty path.
void TLDocument::prepareForMergingWithSpeedIncludeEndCreditsCompleteBlock(float speed, bool includeEndCredits, std::function<void(const QString& movieURL)> completion)
{
    TLDocumentHost::shared().showProgressBarAlertWithTitleDesc(QString(), TavLocalization::tr("Alerts", "Preparing Video..."));
    // Every way out takes the sheet down once and reports once.
    const auto finish = [completion = std::move(completion)](const QString& movie) {
        TLDocumentHost::shared().hideProgressAlert();
        if (completion) completion(movie);
    };
    std::weak_ptr<TLDocument> weak = weak_from_this();
    // A segment still being written is completed before the writer makes way for the stills.
    finishVideoWithCompletion([weak, speed, includeEndCredits, finish] {
        const auto document = weak.lock();
        if (!document) return finish(QString());
        const QString docId = document->m_runtimeIdentifier;
        TLVideoFileOperation::copyVideoToTemporaryBeforeMergeWithDocId(docId);
        // The opening still is the first frame of the first segment. Without such a frame nothing
        // is started, the next finish completes at once and the chain goes on without an opening.
        document->createVideoWithImageEnding(TLVideoManager::imageFrameFromFirstVideoWithDocId(docId), false);
        document->finishVideoWithCompletion([weak, speed, includeEndCredits, finish, docId] {
            const auto opened = weak.lock();
            if (!opened) return finish(QString());
            // Read only now, after the opening segment is finished. The closing still is rendered
            // at this size, and the same size is passed on to the merge.
            const TavSize finalSize = TLVideoManager::sizeForLastVideoWithDocId(docId);
            const QImage closing = opened->createVideoImageWithSize(finalSize);
            opened->createVideoWithImageEnding(closing, true);
            opened->finishVideoWithCompletion([weak, speed, includeEndCredits, finish, closing, finalSize] {
                const auto closed = weak.lock();
                if (!closed) return finish(QString());
                closed->mergeVideoWithClosingImage(closing, finalSize, speed, includeEndCredits, finish);
            });
        });
    });
}

// Tries the merge, and on an error repairs the segments and merges once more. The completion is
// called without a check, so it must not be empty, and it runs once with whatever path came out.
// The busy flag is set here and left for the completion to clear.
void TLDocument::mergeVideoWithClosingImage(const QImage& closing, TavSize finalSize, float speed, bool includeEndCredits,
                                            std::function<void(const QString& movieURL)> completion)
{
    m_videoProcessingInProgress = true;
    startMergeProgressTimer();
    const QString docId = m_runtimeIdentifier;
    std::weak_ptr<TLDocument> weak = weak_from_this();
    // Progress ends before the completion runs, so listeners get the final 1 while the sheet is
    // still up.
    const auto ended = [weak, completion](const QString& movie) {
        if (const auto document = weak.lock()) document->endMergeProgress();
        completion(movie);
    };
    TLVideoManager::mergeVideoFilesWithURLWithImageFinalSizeSpeedIncludeEndCreditsDocIdWithCompletion(
        QString(), closing, finalSize, speed, includeEndCredits, docId,
        [weak, closing, speed, includeEndCredits, docId, ended](const QString& movie, const std::optional<TavError>& error) {
            // The first merge decides only when it succeeds. The second one's error is not looked
            // at: its path is reported as it is, and callers act on whether it is empty.
            if (!error) return ended(movie);
            // Answered once: the repaired segments are merged, and that outcome stands.
            const TavSize repairedSize(closing.width(), closing.height());
            // Started again because a tick may have ended the timer: once the first merge stops
            // exporting, updateMergeProgress takes that as the end.
            if (const auto document = weak.lock()) document->startMergeProgressTimer();
            TLVideoManager::fixVideoFilesWithURLFinalSizeDocIdWithCompletion(
                QString(), repairedSize, docId, [closing, repairedSize, speed, includeEndCredits, docId, ended](const QString&, const std::optional<TavError>&) {
                    TLVideoManager::mergeVideoFilesWithURLWithImageFinalSizeSpeedIncludeEndCreditsDocIdWithCompletion(
                        QString(), closing, repairedSize, speed, includeEndCredits, docId,
                        [ended](const QString& repaired, const std::optional<TavError>&) { ended(repaired); });
                });
        });
}

// Starts a segment made of one still, either the opening or the closing one. A null image leaves
// the current manager untouched. Otherwise the manager is replaced without being finished, so the
// caller must have finished the previous segment first.
void TLDocument::createVideoWithImageEnding(const QImage& image, bool ending)
{
    if (image.isNull()) return;
    const QVariantMap settings = TLVideoManager::videoSettingsWithCodecWithWidthAndHeightSizeLimit(videoCodecTypeJPEG(), image.width(), image.height(), true);
    m_videoManager = ending ? TLVideoManager::createWithSettingsMergeDocId(settings, true, m_runtimeIdentifier)
                            : TLVideoManager::createFirstFrameWithSettingsMergeDocId(settings, true, m_runtimeIdentifier);
    // The segment has to be started with the still before the beginning or ending is built from
    // it.
    m_videoManager->startVideoWithImageImageColorSpace(image, QColorSpace(QColorSpace::SRgb));
    if (ending)
        m_videoManager->createEndingMovieColorSpace(image, QColorSpace(QColorSpace::SRgb));
    else
        m_videoManager->createBeginMovieColorSpace(image, QColorSpace(QColorSpace::SRgb));
}

void TLDocument::startMergeProgressTimer()
{
    // The old timer is stopped first; otherwise two repeating timers would post progress side by
    // side after the restart for a repair.
    if (m_exportProgressBarTimer) m_exportProgressBarTimer->invalidate();
    std::weak_ptr<TLDocument> weak = weak_from_this();
    m_exportProgressBarTimer = TavTimerService::shared().scheduleTimer(kMergeProgressInterval, true, [weak] {
        if (const auto document = weak.lock()) document->updateMergeProgress();
    });
}

// The handle is kept after the merge ends, so having one is not enough: the timer must also still
// be valid.
bool TLDocument::hasExportProgressBarTimer() const
{
    return m_exportProgressBarTimer && m_exportProgressBarTimer->isValid();
}

void TLDocument::updateMergeProgress()
{
    const bool exporting = TLVideoManager::isExporting();
    const float fraction = exporting ? TLVideoManager::progress() : 0;
    // A fraction of 0.5 is posted as it is. At 0.995, or when no export is running, the timer
    // stops and 1 is posted instead.
    if (fraction > kMergeProgressNearlyDone || !exporting) return endMergeProgress();
    postMergeProgress(fraction);
}

// One merge can come here twice, from a tick that sees it nearly done and again from its
// completion. The second call finds the timer already stopped and just posts 1 again.
void TLDocument::endMergeProgress()
{
    // Only invalidated: this may run inside the timer's own tick.
    if (m_exportProgressBarTimer) m_exportProgressBarTimer->invalidate();
    postMergeProgress(1);
}
