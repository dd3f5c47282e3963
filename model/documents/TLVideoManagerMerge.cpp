// Joining a document's time-lapse movies into one, the repair pass after a failed join, the frames
// and sizes the join's preparation takes from the saved segments, and the length estimates.

#include "model/documents/TLVideoManager.h"

#include "model/documents/TLVideoDirectory.h"
#include "model/documents/TLVideoFileOperation.h"
#include "model/timelapse/TavMovieExporter.h"
#include "model/timelapse/TavMovieReader.h"
#include "platform/TavBreadcrumbs.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// One merge or repair at a time in the process; main thread only.
std::shared_ptr<TavMovieExporter> g_mergeExportSession;
// -1 without a repair; 0 … 0.5 while movies are repaired; 2 once the merge after it runs.
constexpr float kNoRepair = -1;
// Lies outside 0 … 0.5 on purpose: isExporting stops counting the repair as running once it reads
// this value, so the merge that follows is let through.
constexpr float kRepairFinished = 2;
constexpr float kRepairShare = 0.5f;
float g_repairProgress = kNoRepair;
// How many movies the repair started with. The list handed from step to step shrinks, so the share
// already done can't be worked out from the list alone.
int32_t g_repairTotal = 0;

// Keeps the scale finite when a source side is zero and the division in fittedEntry gives
// infinity.
constexpr double kMaximumFitScale = 999999;
// Credits are drawn only on frames larger than this on both sides.
constexpr double kCreditsMinimumSide = 200;
// The opening still lasts 2 s, so a fade of this length runs from 1.4 s to 2.0 s and is over
// exactly when the recording starts.
constexpr double kPictureFadeDuration = 0.6;
constexpr double kCreditsFadeDuration = 0.5;
// Font sizes for a frame as large as maxVideoSize; smaller frames scale them down. The box padding
// below is added unscaled.
constexpr double kLabelFontSize = 40;
constexpr double kValueFontSize = 64;
constexpr int kTextBoxPadding = 10;

// Queued even when called on the main thread: the work runs after control returns to the event
// loop, not inside this call. The state in this namespace has no lock and relies on exporter
// callbacks coming through here.
void onMainThread(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

QString savedSegmentsFolder(const QString& docId)
{
    return TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
}

// What a movie holds when it may be used; a movie that may not is skipped with a breadcrumb.
std::optional<TavMovieInfo> usableMovie(const QString& file)
{
    std::optional<TavError> error;
    // The reader is opened for its checks and its info alone and closed on return, so a caller
    // that wants frames has to open the file again.
    const auto reader = TavMovieReader::createValidatedWithPath(file, &error);
    if (!reader) {
        TavBreadcrumbs::leave(QStringLiteral("Time-lapse movie skipped: ") + (error ? error->message : file));
        return std::nullopt;
    }
    return reader->info();
}

// The movie fitted into the final size (scaled to touch its sides, centred), from the insertion
// time on for the target duration, playing the source's first sourceDuration seconds.
TLVideoComposition::Entry fittedEntry(const QString& file, QSize natural, TavSize finalSize, double insertion, double target, double source)
{
    const double width = natural.width(), height = natural.height();
    // Compares aspect ratios to find the side that touches first. A 1000 × 500 movie in 1920 ×
    // 1080 has ratio 2 against 1.78, so the width decides: scale 1.92, drawn 1920 × 960, moved by
    // (0, 60). A taller shape takes the height instead. Small movies are enlarged too.
    const double fit = width / height > finalSize.width / finalSize.height ? finalSize.width / width : finalSize.height / height;
    const double scale = std::min(fit, kMaximumFitScale);
    TLVideoComposition::Entry entry;
    entry.file = file;
    entry.insertionTime = insertion;
    entry.targetDuration = target;
    entry.sourceDuration = source;
    entry.scale = scale;
    entry.translation = QPointF((finalSize.width - width * scale) / 2, (finalSize.height - height * scale) / 2);
    return entry;
}

bool hasArea(TavSize size)
{
    return size.width > 0 && size.height > 0;
}

QSize renderSizeOf(TavSize size)
{
    // Rounds to the nearest pixel, so 1079.6 becomes 1080 where a plain cast would give 1079.
    return QSize(int(std::lround(size.width)), int(std::lround(size.height)));
}

// Makes the exporter the current one and starts it; `ended` runs on the main thread once the
// exporter has been put away again.
std::optional<TavError> startExport(TLVideoComposition composition, const QString& output, std::function<void(const TavMovieExporter&)> ended)
{
    std::optional<TavError> error;
    auto exporter = TavMovieExporter::createWithCompositionOutputURL(std::move(composition), output, &error);
    // On this path `ended` isn't called; the caller gets the error back and must run its own
    // completion, or nobody hears of the end.
    if (!exporter) return error;
    // Set before the export starts, so isExporting and progress can see the exporter from its
    // beginning.
    g_mergeExportSession = exporter;
    exporter->exportAsynchronouslyWithCompletionHandler([exporter, ended = std::move(ended)] {
        onMainThread([exporter, ended] {
            // Cleared before `ended` runs, because `ended` may start the next export at once, as
            // the repair does for its next movie. The comparison keeps a late callback from
            // clearing an exporter that has since taken its place.
            if (g_mergeExportSession == exporter) g_mergeExportSession.reset();
            ended(*exporter);
        });
    });
    return std::nullopt;
}

TavError mergeBusyError()
{
    return TavError{TavError::kCocoaDomain, 512, QStringLiteral("A time-lapse movie is being made already")};
}

}  // namespace

// ---- Merge ------------------------------------------------------------------------------------

void TLVideoManager::mergeVideoFilesWithURLWithImageFinalSizeSpeedIncludeEndCreditsDocIdWithCompletion(const QString&, const QImage& image, TavSize finalSize,
                                                                                                        float speed, bool includeEndCredits,
                                                                                                        const QString& docId, MergeCompletion completion)
{
    // Calling an empty std::function throws, so a missing completion becomes one that does nothing
    // and the paths below need no check.
    if (!completion) completion = [](const QString&, const std::optional<TavError>&) {};
    // Checked before anything is removed: the running merge's movie is a merged movie too.
    if (isExporting()) {
        // Calls the completion directly and not through `ended`, which would reset
        // g_repairProgress and make a repair still in progress look finished.
        completion(QString(), mergeBusyError());
        return;
    }
    // Whichever way the merge ends, a repair before it is over.
    const auto ended = [completion](const QString& movie, const std::optional<TavError>& error) {
        g_repairProgress = kNoRepair;
        completion(movie, error);
    };
    // Must come before the folder is listed, or an earlier merged movie would be joined into the
    // new one as if it were a segment.
    TLVideoFileOperation::removeVideoMergeFilesWithDocId(docId);
    const QString folder = TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId);
    const QStringList files = videosFromURL(folder);
    if (files.size() < 2) {
        ended(QString(), std::nullopt);
        return;
    }
    TLVideoComposition composition;
    composition.renderSize = renderSizeOf(finalSize);
    int largestFrameRate = 0;
    double insertion = 0;
    QSize lastNaturalSize;
    // The speed is a divisor below; zero or a negative value counts as normal speed.
    if (speed <= 0) speed = 1;
    // The same size limit as in applyVideoEffectsToCompositionDurationImageSize. The two must
    // agree: otherwise the last movie gains a second with no title card in it, or the card has no
    // time of its own.
    const bool credits = finalSize.width > kCreditsMinimumSide && finalSize.height > kCreditsMinimumSide && includeEndCredits;
    // The index counts files, not usable movies. If the opening still is skipped, the first
    // segment keeps index 1 and is still sped up.
    for (qsizetype index = 0; index < files.size(); ++index) {
        const std::optional<TavMovieInfo> movie = usableMovie(files[index]);
        if (!movie) continue;
        // Kept for the breadcrumb about a final size without area.
        lastNaturalSize = movie->size;
        largestFrameRate = std::max(largestFrameRate, int(std::lround(movie->frameRate)));
        // Target durations are computed in the movie's own time scale, as whole ticks.
        const int64_t duration = movie->durationValue;
        // The first file keeps this value, its full length. For a later one at speed 4, 6000 ticks
        // with 600 ticks a second (10 s) become 1500 ticks, or 2.5 s.
        int64_t target = duration;
        // With credits the last movie isn't sped up but made kEndCreditsDuration longer, which
        // gives the title card its second at the end.
        if (index == files.size() - 1 && credits)
            target = duration + int64_t(std::lround(kEndCreditsDuration * movie->timescale));
        else if (index > 0)
            target = int64_t(float(duration) * (1.0f / speed));
        // The cast cuts off fractions, so a very short movie can vanish: 3 ticks at speed 4 give
        // 0.75, hence 0. Such a movie is left out, and the insertion time stays where it was.
        if (duration <= 0 || target <= 0) continue;
        const double targetSeconds = double(target) / movie->timescale;
        // Above speed 1 the whole source is squeezed into the shorter target, which is what speeds
        // it up. Otherwise source and target lengths are equal and the movie plays at its own
        // rate.
        const double sourceSeconds = speed > 1 ? double(duration) / movie->timescale : targetSeconds;
        composition.entries.push_back(fittedEntry(files[index], movie->size, finalSize, insertion, targetSeconds, sourceSeconds));
        // Advances by the target length, not the source length, so the next movie starts right
        // where this one ends.
        insertion += targetSeconds;
    }
    if (composition.entries.empty()) {
        ended(QString(), std::nullopt);
        return;
    }
    if (!hasArea(finalSize)) {
        TavBreadcrumbs::leave(QStringLiteral("Wrong renderSize B: %1, %2 videoSize %3, %4 finalSize %5, %6")
                                  .arg(composition.renderSize.width())
                                  .arg(composition.renderSize.height())
                                  .arg(lastNaturalSize.width())
                                  .arg(lastNaturalSize.height())
                                  .arg(finalSize.width)
                                  .arg(finalSize.height));
        ended(QString(), std::nullopt);
        return;
    }
    // The joined movie runs at the highest rate found among its movies; the floor of 1 covers
    // rates that round to zero.
    composition.framesPerSecond = std::max(1, largestFrameRate);
    // Comes after the loop because the credits are timed back from the end, so the total duration
    // must be final.
    if (includeEndCredits) applyVideoEffectsToCompositionDurationImageSize(composition, composition.duration(), image, finalSize);
    const QDate today = QDate::currentDate();
    const QString name = QStringLiteral("%1_%2_%3_%4.mov").arg(TLVideoFileOperation::kMergedMovieWord).arg(today.day()).arg(today.month()).arg(today.year());
    const QString output = folder + QLatin1Char('/') + TLVideoFileOperation::uniqueFileNameInFolder(folder, name);
    // `composition` is moved away here and must not be used below.
    const auto failure = startExport(std::move(composition), output, [docId, completion](const TavMovieExporter& exporter) {
        // Cleared before the completion, so that a completion asking for progress or starting
        // another job no longer finds the old repair.
        g_repairProgress = kNoRepair;
        if (exporter.status() == TavMovieExporter::Status::Completed) {
            // Done on success alone. After a failure the segment copies and stills stay in the
            // folder, where fixVideoFilesWithURLFinalSizeDocIdWithCompletion needs them.
            TLVideoFileOperation::removeVideoTemporaryFilesWithDocId(docId);
            completion(exporter.outputURL(), std::nullopt);
            return;
        }
        // A failed export left no file: there is no movie to hand on.
        completion(QString(), exporter.error());
    });
    // The export never started, so its handler won't run; this is the one call of the completion
    // on this path.
    if (failure) ended(QString(), failure);
}

// ---- Repair -----------------------------------------------------------------------------------

void TLVideoManager::fixVideoFilesWithURLFinalSizeDocIdWithCompletion(const QString&, TavSize finalSize, const QString& docId, MergeCompletion completion)
{
    if (!completion) completion = [](const QString&, const std::optional<TavError>&) {};
    if (isExporting()) {
        completion(QString(), mergeBusyError());
        return;
    }
    // Merged movies are results, not sources: they go before the listing so that no time is spent
    // re-encoding them.
    TLVideoFileOperation::removeVideoMergeFilesWithDocId(docId);
    const QStringList files = videosFromURL(TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId));
    if (files.isEmpty()) {
        completion(QString(), std::nullopt);
        return;
    }
    // Set before the first step, which already divides by it.
    g_repairTotal = int32_t(files.size());
    fixVideoWithURLsFinalSizeDocIdWithCompletion(files, finalSize, docId, [completion] {
        // Set before the completion, so a merge started from inside it passes the isExporting
        // check and its progress carries on from one half.
        g_repairProgress = kRepairFinished;
        completion(QString(), std::nullopt);
    });
}

// Repairs the first file and calls itself with the rest from that file's completion, so the movies
// are handled one after another and one exporter exists at a time. The result of a single repair
// is ignored: a failed movie doesn't stop the others. A movie rejected without an export completes
// at once, and the next step then runs nested in this one.
void TLVideoManager::fixVideoWithURLsFinalSizeDocIdWithCompletion(QStringList files, TavSize finalSize, const QString& docId, std::function<void()> completion)
{
    if (files.isEmpty()) {
        if (completion) completion();
        return;
    }
    // The share of movies already done, scaled to one half. With four movies the steps start at 0,
    // 0.125, 0.25 and 0.375. The floor of 1 avoids dividing by zero when this is called without
    // fixVideoFilesWithURLFinalSizeDocIdWithCompletion having set the total.
    g_repairProgress = kRepairShare - float(files.size()) / float(std::max(1, g_repairTotal)) * kRepairShare;
    const QString file = files.takeFirst();
    fixVideoWithURLFinalSizeDocIdWithCompletion(file, finalSize, docId, [files, finalSize, docId, completion](const QString&, const std::optional<TavError>&) {
        fixVideoWithURLsFinalSizeDocIdWithCompletion(files, finalSize, docId, completion);
    });
}

void TLVideoManager::fixVideoWithURLFinalSizeDocIdWithCompletion(const QString& file, TavSize finalSize, const QString& docId, MergeCompletion completion)
{
    if (!completion) completion = [](const QString&, const std::optional<TavError>&) {};
    const std::optional<TavMovieInfo> movie = usableMovie(file);
    if (!movie || movie->durationValue <= 0 || !hasArea(finalSize)) {
        // A movie that can't be repaired is removed, so the next merge won't meet it again.
        QFile::remove(file);
        completion(QString(), std::nullopt);
        return;
    }
    TLVideoComposition composition;
    composition.renderSize = renderSizeOf(finalSize);
    composition.framesPerSecond = std::max(1, int(std::lround(movie->frameRate)));
    // Starts at zero with equal source and target lengths: the repair changes size and encoding
    // but not speed. Speeding up is left to the merge.
    composition.entries.push_back(fittedEntry(file, movie->size, finalSize, 0, movie->duration, movie->duration));
    const QString folder = TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId);
    const QString name = QStringLiteral("fixed_%1.mov").arg(QFileInfo(file).completeBaseName());
    const QString output = folder + QLatin1Char('/') + TLVideoFileOperation::uniqueFileNameInFolder(folder, name);
    const auto failure = startExport(std::move(composition), output, [file, completion](const TavMovieExporter& exporter) {
        // The source goes once the export has ended, whatever its result. Left beside its "fixed_"
        // copy, it would put the same recording into the next merge twice.
        QFile::remove(file);
        const bool completed = exporter.status() == TavMovieExporter::Status::Completed;
        completion(completed ? exporter.outputURL() : QString(), exporter.error());
    });
    if (failure) {
        // No handler runs when the export couldn't start, so the source is removed and the
        // completion called here.
        QFile::remove(file);
        completion(QString(), failure);
    }
}

// ---- Shared state -----------------------------------------------------------------------------

const std::shared_ptr<TavMovieExporter>& TLVideoManager::exportSession()
{
    // The reference shows the current state and turns empty when the export ends; a caller that
    // needs the exporter for longer must copy the pointer.
    return g_mergeExportSession;
}

float TLVideoManager::progress()
{
    const float exporter = g_mergeExportSession ? g_mergeExportSession->progress() : 0;
    // No repair came before, so the exporter's own progress covers the whole range.
    if (g_repairProgress < 0) return exporter;
    // An exact comparison is fine because the value is assigned from this same constant. A merge
    // at 0.4 after a repair reports 0.5 + 0.5 × 0.4 = 0.7.
    if (g_repairProgress == kRepairFinished) return kRepairShare + kRepairShare * exporter;
    // During a repair the value moves in steps, one per movie; the running exporter's progress
    // isn't added.
    return g_repairProgress;
}

bool TLVideoManager::isExporting()
{
    // Between two movies of a repair there is briefly no exporter. Counting the repair itself
    // keeps another merge from slipping into that gap.
    const bool repairing = g_repairProgress >= 0 && g_repairProgress < kRepairFinished;
    return repairing || (g_mergeExportSession && g_mergeExportSession->status() == TavMovieExporter::Status::Exporting);
}

// ---- Frame grabs and sizes --------------------------------------------------------------------

QImage TLVideoManager::imageFrameFromFirstVideoWithDocId(const QString& docId)
{
    for (const QString& segment : videosFromURL(savedSegmentsFolder(docId))) {
        const auto reader = TavMovieReader::createValidatedWithPath(segment);
        if (!reader) continue;
        // A segment that opens but yields no frame is passed over, and the next one is tried.
        if (auto frame = reader->nextFrame()) return frame->image;
    }
    return {};
}

QImage TLVideoManager::imageFrameFromLastVideoWithDocId(const QString& docId)
{
    const QStringList segments = videosFromURL(savedSegmentsFolder(docId));
    // Goes backwards, so an earlier segment stands in when the last one can't be opened or holds
    // no frame.
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        const auto reader = TavMovieReader::createValidatedWithPath(*segment);
        if (!reader) continue;
        // Finds the last frame by decoding the segment from its start and keeping the newest
        // picture, so the time taken grows with the segment's length.
        QImage last;
        while (auto frame = reader->nextFrame()) last = std::move(frame->image);
        if (!last.isNull()) return last;
    }
    return {};
}

TavSize TLVideoManager::sizeForLastVideoWithDocId(const QString& docId)
{
    const QStringList segments = videosFromURL(savedSegmentsFolder(docId));
    for (auto segment = segments.rbegin(); segment != segments.rend(); ++segment) {
        if (const auto movie = usableMovie(*segment)) return TavSize(movie->size.width(), movie->size.height());
    }
    return TavSize(0, 0);
}

void TLVideoManager::compositionVideoFromFilesWithDocIdCompletion(const QString& docId, std::function<void(std::optional<TLVideoComposition>)> completion)
{
    TLVideoFileOperation::removeVideoMergeFilesWithDocId(docId);
    // The last usable segment sets the frame; segments of another shape are centred in it with
    // free borders.
    const TavSize finalSize = sizeForLastVideoWithDocId(docId);
    TLVideoComposition composition;
    composition.renderSize = renderSizeOf(finalSize);
    int largestFrameRate = 0;
    double insertion = 0;
    for (const QString& segment : videosFromURL(savedSegmentsFolder(docId))) {
        const std::optional<TavMovieInfo> movie = usableMovie(segment);
        if (!movie) continue;
        largestFrameRate = std::max(largestFrameRate, int(std::lround(movie->frameRate)));
        // Source and target lengths are the same here, so nothing is sped up, unlike in the merge.
        composition.entries.push_back(fittedEntry(segment, movie->size, finalSize, insertion, movie->duration, movie->duration));
        insertion += movie->duration;
    }
    composition.framesPerSecond = std::max(1, largestFrameRate);
    // Without a usable segment the size is zero as well, and there is nothing to compose.
    if (composition.entries.empty() || !hasArea(finalSize)) {
        completion(std::nullopt);
        return;
    }
    completion(std::move(composition));
}

// ---- Overlays ---------------------------------------------------------------------------------

void TLVideoManager::applyVideoEffectsToCompositionDurationImageSize(TLVideoComposition& composition, double duration, const QImage& image, TavSize size)
{
    if (image.isNull()) return;
    TLVideoComposition::AnimationTool tool;
    tool.picture = image;
    // Opaque until 1.4 s, then fading to clear at 2.0 s.
    tool.pictureOpacity = {1, 0, kBeginMovieDuration - kPictureFadeDuration, kPictureFadeDuration};
    const double width = size.width, height = size.height;
    if (width > kCreditsMinimumSide && height > kCreditsMinimumSide) {
        const TavSize maximum = maxVideoSize();
        // The smaller ratio wins, so the text fits both ways. A 960 × 540 frame against a maximum
        // of 1920 × 1080 gives 0.5: labels of 20, values of 32.
        const double k = std::min(width / maximum.width, height / maximum.height);
        const float small = float(kLabelFontSize * k), big = float(kValueFontSize * k);
        const int valueHeight = kTextBoxPadding + int(big), labelHeight = kTextBoxPadding + int(small);
        // With values of 32 the value box is 42 high and the lift is 32, so the label's box starts
        // 10 inside the value's box: the padding is shared between the two.
        const int lift = valueHeight - kTextBoxPadding;
        const auto pair = [&](const QString& label, const QString& value, double y) {
            tool.credits.push_back({label, QRectF(0, y + lift, width, labelHeight), small});
            tool.credits.push_back({value, QRectF(0, y, width, valueHeight), big});
        };
        pair(QStringLiteral("app"), QStringLiteral("Tavlora"), height - height / 3);
        pair(QStringLiteral("device"), QStringLiteral("Linux"), height / 2);
        pair(QStringLiteral("date"), creditsTextForDate(QDate::currentDate()), height / 3);
        tool.drawsCredits = true;
        // For a movie of 20 s the video fades out from 18.5 to 19.0 and the credits fade in from
        // 19.0 to 19.5, then stay to the end. The video is gone before the text appears.
        tool.creditsOpacity = {0, 1, duration - kEndCreditsDuration, kCreditsFadeDuration};
        tool.videoOpacity = {1, 0, duration - (kEndCreditsDuration + kCreditsFadeDuration), kCreditsFadeDuration};
    }
    // Replaces the whole tool, so anything set on it before is lost.
    composition.animationTool = std::move(tool);
}

QString TLVideoManager::creditsTextForDate(const QDate& date)
{
    // The locale is fixed, so the card reads the same English date whatever language the system
    // uses.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(date, QStringLiteral("MMMM d, yyyy"));
}

// ---- Estimates --------------------------------------------------------------------------------

double TLVideoManager::durationVideosWithDocId(const QString& docId)
{
    double seconds = 0;
    // These are recorded lengths, before any speed is applied. Every call opens each segment,
    // which costs time when there are many.
    for (const QString& segment : videosFromURL(savedSegmentsFolder(docId))) {
        if (const auto movie = usableMovie(segment)) seconds += movie->duration;
    }
    return seconds;
}

std::optional<QString> TLVideoManager::totalDurationStringForVideosWithSpeedEndCreditsDocId(float speed, bool endCredits, const QString& docId)
{
    const double recorded = durationVideosWithDocId(docId);
    // 90 s at speed 4 give 22.5, rounded to 23; with 2 s of opening, 3 s of closing and 1 s of
    // credits the text is "29 s".
    const long spedUp = std::lround(recorded / speed);
    // 3 s at speed 8 round to 0 and give no text. At speed 1 or below an empty recording still
    // gets one, made of the stills and credits alone.
    if (spedUp == 0 && speed > 1) return std::nullopt;
    const long total = spedUp + long(kBeginMovieDuration) + long(kEndingMovieDuration) + (endCredits ? long(kEndCreditsDuration) : 0);
    return stringFromDuration((unsigned long)std::max(0L, total));
}

std::optional<QString> TLVideoManager::totalDurationStringForVideosWithSpeedDocId(float speed, const QString& docId)
{
    return totalDurationStringForVideosWithSpeedEndCreditsDocId(speed, true, docId);
}

QString TLVideoManager::stringFromDuration(unsigned long seconds)
{
    const unsigned long hours = seconds / 3600, minutes = (seconds % 3600) / 60, rest = seconds % 60;
    if (hours > 0) return QString::asprintf("%lu:%02lu:%02lu", hours, minutes, rest);
    // Hours are zero here, so this asks for at least one full minute: 60 gives "1:00", 59 gives
    // "59 s".
    if (seconds % 3600 >= 60) return QString::asprintf("%lu:%02lu", minutes, rest);
    return QString::asprintf("%lu s", rest);
}
