/*
 * Records time-lapse and animation frames into movie files on a worker thread, and manages the
 * segments those recordings leave in a document's folders. The calling side numbers frames and
 * queues them; the worker converts their colour, hands them to the encoder and, after
 * finishVideoWithCompletion, closes the file and reports its path. One mutex guards the queue and
 * the flags, while encoding runs outside it. The frame rate has to be settled before the first
 * frame. Static methods work out frame sizes, order segments by name and carry them between the
 * working folders and the package.
 */
#include "model/documents/TLVideoManager.h"

#include "model/documents/TLVideoDirectory.h"
#include "model/documents/TLVideoFileOperation.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavImageAdditions.h"
#include "util/TavURLAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include <pthread.h>

namespace {

bool hasDigit(const QString& name)
{
    return std::any_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); });
}

// Names compared case-insensitively, with runs of digits compared by value.
int compareNatural(const QString& a, const QString& b)
{
    // Both indexes step past one character or one whole run of digits at a time. For "video 2.mov"
    // and "video 10.mov" the runs are "2" and "10"; the shorter run is the smaller number, so the
    // first name comes first.
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a[i].isDigit() && b[j].isDigit()) {
            const qsizetype si = i, sj = j;
            while (i < a.size() && a[i].isDigit()) ++i;
            while (j < b.size() && b[j].isDigit()) ++j;
            // Leading zeros go, except for a last lone digit, so that length can be compared
            // before digits: "007" and "7" are then equal. Comparing the runs as text avoids
            // overflow on long numbers.
            QStringView x = QStringView(a).mid(si, i - si), y = QStringView(b).mid(sj, j - sj);
            while (x.size() > 1 && x.front() == u'0') x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0') y = y.mid(1);
            if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
            if (const int c = x.compare(y); c != 0) return c;
            continue;
        }
        if (const int c = QString::compare(a.mid(i, 1), b.mid(j, 1), Qt::CaseInsensitive); c != 0) return c;
        ++i;
        ++j;
    }
    return int(a.size() - i > 0) - int(b.size() - j > 0);
}

TavMovieCodec codecForIdentifier(const QString& identifier)
{
    if (identifier == TLVideoManager::videoCodecTypeHEVC) return TavMovieCodec::HEVC;
    if (identifier == TLVideoManager::videoCodecTypeJPEG) return TavMovieCodec::PhotoJPEG;
    if (identifier == TLVideoManager::videoCodecTypeProRes4444) return TavMovieCodec::ProRes4444;
    return TavMovieCodec::H264;
}

QString extensionForContainer(TavMovieContainer container)
{
    return container == TavMovieContainer::MPEG4 ? QStringLiteral("mp4") : QStringLiteral("mov");
}

}  // namespace

// ---- Worker -----------------------------------------------------------------------------------

struct TLVideoManager::Worker {
    // One hand-over to the encoder: an image shown for count frames from firstFrame on, so a long
    // still takes a single place in the queue.
    struct Job {
        QImage image;
        QColorSpace colorSpace;
        int64_t firstFrame = 0;
        int count = 1;
    };

    TavMovieWriterSettings settings;
    QString fileURL;
    std::unique_ptr<TavMovieWriter> writer;
    // Guards the queue and the three flags. The worker uses the writer without it, which is why
    // the writer may be replaced only while no frame has been handed over.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Job> jobs;
    bool held = false;
    bool finishing = false;
    bool abandoned = false;
    FinishCompletion completion;
    std::thread thread;

    void run();
    size_t queued()
    {
        std::lock_guard lock(mutex);
        return jobs.size();
    }
};

void TLVideoManager::Worker::run()
{
    // Linux accepts at most 15 characters for a thread name, which this one just fills; a longer
    // name would be refused.
    pthread_setname_np(pthread_self(), "mediaInputQueue");
    std::optional<TavError> failure;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex);
            // The worker sleeps while the queue is held, or is empty with no finish requested.
            // Being abandoned wakes it in either case, so the destructor's join does not hang on a
            // held worker.
            wake.wait(lock, [this] { return abandoned || (!held && (!jobs.empty() || finishing)); });
            if (abandoned && !finishing) return;
            if (jobs.empty()) break;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        // After an error the remaining jobs are taken out and dropped, so that callers waiting for
        // room in the queue go on and finishing is still reached.
        if (failure) continue;
        // Frames are sRGB unless the caller names their colour space.
        const QColorSpace target = job.colorSpace.isValid() ? job.colorSpace : QColorSpace(QColorSpace::SRgb);
        // An image that names no colour space is taken to be in the target one already and keeps
        // its values.
        if (job.image.colorSpace().isValid() && job.image.colorSpace() != target) job.image.convertToColorSpace(target);
        failure = writer->appendImageAtFrameRepeated(job.image, job.firstFrame, job.count);
    }
    if (!failure) failure = writer->finish();
    writer.reset();
    if (failure) {
        TavBreadcrumbs::leave(QStringLiteral("Time-lapse movie not completed: ") + failure->message);
        QFile::remove(fileURL);
    }
    const QString finished = failure ? QString() : fileURL;
    // A queued call, so the completion runs later on the application object's thread and the
    // worker does not wait for it; a blocking call would deadlock with a destructor joining this
    // thread from there.
    QMetaObject::invokeMethod(QCoreApplication::instance(), [done = std::move(completion), finished] { done(finished); }, Qt::QueuedConnection);
}

// ---- Writers ----------------------------------------------------------------------------------

TLVideoManager::TLVideoManager(const QVariantMap& settings, TavMovieContainer container, const QString& fileURL, const TavMovieEncoderOptions& options)
    : m_videoSettings(settings), m_fileURL(fileURL)
{
    TavMovieWriterSettings writerSettings;
    writerSettings.options = options;
    writerSettings.codec = codecForIdentifier(settings.value(kVideoCodecKey).toString());
    writerSettings.container = container;
    writerSettings.size = QSize(settings.value(kVideoWidthKey).toInt(), settings.value(kVideoHeightKey).toInt());
    writerSettings.framesPerSecond = m_frameTime.timescale / m_frameTime.value;
    std::optional<TavError> error;
    std::unique_ptr<TavMovieWriter> writer = fileURL.isEmpty() ? nullptr : TavMovieWriter::createWithPathSettings(fileURL, writerSettings, &error);
    // An empty path or a failed writer leaves the manager without a worker instead of failing its
    // creation, so the create methods return an object either way.
    if (!writer) {
        if (error) TavBreadcrumbs::leave(QStringLiteral("Time-lapse movie not created: ") + error->message);
        return;
    }
    m_worker = std::make_unique<Worker>();
    m_worker->settings = writerSettings;
    m_worker->fileURL = fileURL;
    m_worker->writer = std::move(writer);
    // The thread starts once the fields it reads are set. It holds a bare pointer to the worker,
    // which stays valid because the destructor joins the thread before the worker is freed.
    m_worker->thread = std::thread([worker = m_worker.get()] { worker->run(); });
    m_canWrite = true;
}

TLVideoManager::~TLVideoManager()
{
    if (!m_worker) return;
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->abandoned = true;
    }
    m_worker->wake.notify_all();
    // If finishing was requested, this waits until the queued frames are written and the file is
    // closed; otherwise it waits at most for the job in hand. A std::thread destroyed unjoined
    // would end the program.
    m_worker->thread.join();
}

std::shared_ptr<TLVideoManager> TLVideoManager::createInFolder(const QVariantMap& settings, TavMovieContainer container, const QString& folder,
                                                               const QString& name, const TavMovieEncoderOptions& options)
{
    const QString file = folder.isEmpty() ? QString()
                                          : folder + QLatin1Char('/') +
                                                TLVideoFileOperation::uniqueFileNameInFolder(folder, name + QLatin1Char('.') + extensionForContainer(container));
    return std::shared_ptr<TLVideoManager>(new TLVideoManager(settings, container, file, options));
}

std::shared_ptr<TLVideoManager> TLVideoManager::createWithSettingsMergeDocId(const QVariantMap& settings, bool merge, const QString& docId)
{
    const QString folder = merge ? TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId)
                                 : TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId);
    // The name gives "video.mov", the same as a segment's, and what is recorded into "newVideo" is
    // later picked up as a segment by the save.
    return createInFolder(settings, TavMovieContainer::QuickTime, folder, QStringLiteral("video"));
}

std::shared_ptr<TLVideoManager> TLVideoManager::createFirstFrameWithSettingsMergeDocId(const QVariantMap& settings, bool merge, const QString& docId)
{
    return createFirstFrameWithSettingsFileTypeMergeDocId(settings, TavMovieContainer::QuickTime, merge, docId);
}

std::shared_ptr<TLVideoManager> TLVideoManager::createFirstFrameWithSettingsFileTypeMergeDocId(const QVariantMap& settings, TavMovieContainer fileType,
                                                                                               bool merge, const QString& docId)
{
    const QString folder = merge ? TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId)
                                 : TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId);
    return createInFolder(settings, fileType, folder, QStringLiteral("first"));
}

std::shared_ptr<TLVideoManager> TLVideoManager::createFirstFrameWithSettingsFileTypeFileURL(const QVariantMap& settings, TavMovieContainer fileType,
                                                                                           const QString& fileURL)
{
    return std::shared_ptr<TLVideoManager>(new TLVideoManager(settings, fileType, fileURL, {}));
}

std::shared_ptr<TLVideoManager> TLVideoManager::setupVideoManegerWithCodecFileTypeSizeDocId(const QString& codec, TavMovieContainer fileType,
                                                                                            TavSize size, const QString& docId)
{
    const QVariantMap settings = videoSettingsWithCodecWithWidthAndHeightSizeLimit(codec, size.width, size.height, false);
    const auto controller = TavDocumentControllerInterface::sharedDocumentController();
    const QString document = controller ? controller->activeDocumentFileURL() : QString();
    const QString name = document.isEmpty() ? QStringLiteral("Untitled") : urlexport::filename(QUrl::fromLocalFile(document));
    const auto writer = createInFolder(settings, fileType, TLVideoDirectory::mergeVideosDocumentTemporaryDirectoryWithDocId(docId), name,
                                       TavMovieEncoderOptions::forExport());
    // This remakes the encoder at the new rate, which works only before the first frame. The floor
    // of 1 covers a setting of 0, as setFrameTime ignores a timescale below 1.
    writer->setFrameTime(FrameTime{1, std::max(1, int(TLSettings::integerForKey(TLSettingsAnimationEditorFPS)))});
    return writer;
}

QImage TLVideoManager::scaleImageAccordingToAnimationResolutionRequirementsWebResolution(const QImage& image, bool webResolution)
{
    constexpr double kWebSide = 480;
    constexpr int kLargeSide = 4096;
    constexpr double kLargeFitSide = 2048;
    const bool large = image.width() > kLargeSide || image.height() > kLargeSide;
    // Web size wins over the large limit. Otherwise an image up to 4096 on both sides is returned
    // as it is, while one of 8192 by 4096 is fitted to 2048 by 1024.
    if (!webResolution && !large) return image;
    const double side = webResolution ? kWebSide : kLargeFitSide;
    // Without interpolation, so that hard pixel edges stay hard.
    return exif::imageScaledToFitToSizeAllowUpscaleInterpolation(TavBitmapImage(image), QSizeF(side, side), false, false, 1).bitmap();
}

void TLVideoManager::setFrameTime(FrameTime frameTime)
{
    if (frameTime.value < 1 || frameTime.timescale < 1) return;
    m_frameTime = frameTime;
    // The encoder counts in frames: before the first one it is made again at the new rate.
    if (!m_worker || m_frameCounter != 0) return;
    std::lock_guard lock(m_worker->mutex);
    // Whole-number division: a value of 2 with a timescale of 25 gives 12 frames a second, and a
    // result of 0 is raised to 1.
    m_worker->settings.framesPerSecond = std::max(1, frameTime.timescale / frameTime.value);
    // The old writer goes first, because both write to the same path.
    m_worker->writer.reset();
    m_worker->writer = TavMovieWriter::createWithPathSettings(m_fileURL, m_worker->settings);
    // Without a writer the worker would have nothing to write with: it stops at once.
    if (!m_worker->writer) m_worker->abandoned = true;
    m_canWrite = bool(m_worker->writer);
}

TavSize TLVideoManager::videoSize() const
{
    return TavSize(m_videoSettings.value(kVideoWidthKey).toInt(), m_videoSettings.value(kVideoHeightKey).toInt());
}

void TLVideoManager::setWorkerHeldForTesting(bool held)
{
    if (!m_worker) return;
    {
        std::lock_guard lock(m_worker->mutex);
        m_worker->held = held;
    }
    m_worker->wake.notify_all();
}

bool TLVideoManager::waitForReadyWriterInput()
{
    if (!canWrite()) return false;
    for (int poll = 0; poll < kReadyPolls; ++poll) {
        {
            std::lock_guard lock(m_worker->mutex);
            if (m_worker->finishing || m_worker->abandoned) return false;
            if (m_worker->jobs.size() < size_t(kQueuedFrameLimit)) return true;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kReadyPollInterval));
    }
    // The caller gives the frame up after kReadyPolls tries. Nothing was counted, so the next
    // frame takes its place and no gap is left.
    return false;
}

void TLVideoManager::enqueue(const QImage& image, const QColorSpace& colorSpace, int count)
{
    {
        std::lock_guard lock(m_worker->mutex);
        // firstFrame is the counter before this job, which then advances by the whole count: a
        // still of 60 frames at 0 puts the next frame at 60. The counter advances outside the
        // lock, so frames have to come from one thread at a time.
        m_worker->jobs.push_back(Worker::Job{image, colorSpace, m_frameCounter, count});
    }
    m_worker->wake.notify_all();
    m_frameCounter += count;
}

void TLVideoManager::startVideoWithImageImageColorSpace(const QImage& image, const QColorSpace& colorSpace)
{
    if (image.isNull() || m_frameCounter != 0 || !canWrite()) return;
    if (m_worker->queued() < size_t(kQueuedFrameLimit)) enqueue(image, colorSpace, 1);
}

void TLVideoManager::addImageToVideoImageColorSpace(const QImage& image, const QColorSpace& colorSpace)
{
    if (image.isNull() || !waitForReadyWriterInput()) return;
    enqueue(image, colorSpace, 1);
}

void TLVideoManager::addImageToVideoWaitingForRoomImageColorSpace(const QImage& image, const QColorSpace& colorSpace)
{
    if (image.isNull() || !canWrite()) return;
    // Unlike waitForReadyWriterInput this sets no limit on the waiting, so no frame is lost to a
    // slow encoder; only finishing or abandoning ends it early.
    for (;;) {
        {
            std::lock_guard lock(m_worker->mutex);
            if (m_worker->finishing || m_worker->abandoned) return;
            if (m_worker->jobs.size() < size_t(kQueuedFrameLimit)) break;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kReadyPollInterval));
    }
    enqueue(image, colorSpace, 1);
}

void TLVideoManager::createVideoWithImageColorSpaceDuration(const QImage& image, const QColorSpace& colorSpace, double seconds)
{
    // The seconds count from the start of the movie, not from this still. At 30 frames a second, 2
    // seconds gives 59 as the last frame; with 20 frames already added the still takes 40, and
    // with 60 or more it adds nothing.
    const int lastFrame = int(double(m_frameTime.timescale) / m_frameTime.value * seconds - 1);
    const int count = lastFrame + 1 - m_frameCounter;
    // One hand-over for the whole still: the worker encodes the image once where the codec allows.
    if (image.isNull() || count < 1 || !waitForReadyWriterInput()) return;
    enqueue(image, colorSpace, count);
}

void TLVideoManager::createBeginMovieColorSpace(const QImage& image, const QColorSpace& colorSpace)
{
    createVideoWithImageColorSpaceDuration(image, colorSpace, kBeginMovieDuration);
}

void TLVideoManager::createEndingMovieColorSpace(const QImage& image, const QColorSpace& colorSpace)
{
    createVideoWithImageColorSpaceDuration(image, colorSpace, kEndingMovieDuration);
}

void TLVideoManager::finishVideoWithCompletion(FinishCompletion completion)
{
    if (!completion) completion = [](const QString&) {};
    // No file will come, so the completion runs at once on the calling thread with an empty path.
    if (!canWrite()) {
        completion(QString());
        return;
    }
    {
        std::lock_guard lock(m_worker->mutex);
        // A second call returns without calling its own completion; the first one is kept.
        if (m_worker->finishing) return;
        m_worker->finishing = true;
        m_worker->held = false;
        m_worker->completion = std::move(completion);
    }
    m_worker->wake.notify_all();
}

// ---- Frame sizes and settings -------------------------------------------------------------------

TavSize TLVideoManager::maxVideoSize()
{
    return TLSettings::integerForKey(TLSettingVideoRecordingQualityKey) == 1 ? TavSize(3840, 2160) : TavSize(1920, 1080);
}

bool TLVideoManager::videoSizeIsMinSize(TavSize size)
{
    return size.width < 160 || size.height < 160;
}

int TLVideoManager::valueDivisibleBy16(int value)
{
    // Rounds up: 161 gives 176 and 1920 stays; 100 gives 112, which the next line raises to 160,
    // as it does 0 and negative values.
    const int rounded = (value + 15) / 16 * 16;
    return rounded <= 160 ? 160 : rounded;
}

TavSize TLVideoManager::videoSizeForSize(TavSize size)
{
    const QVariantMap settings = videoSettingsWithCodecWithWidthAndHeightSizeLimit(videoCodecTypeH264, size.width, size.height, true);
    return TavSize(settings.value(kVideoWidthKey).toInt(), settings.value(kVideoHeightKey).toInt());
}

QVariantMap TLVideoManager::videoSettingsWithCodecWithWidthAndHeightSizeLimit(const QString& codec, double width, double height, bool sizeLimit)
{
    TavRect fitted(0, 0, width, height);
    if (sizeLimit && width > 0 && height > 0) {
        const TavSize maximum = maxVideoSize();
        // The side that overshoots more sets the scale, and 1.0 keeps smaller pictures from
        // growing. Under a 1920 by 1080 maximum, 1000 by 2160 scales by 0.5 to 500 by 1080, and
        // the width then becomes 512.
        const double scale = std::min(1.0, width / height > maximum.width / maximum.height ? maximum.width / width : maximum.height / height);
        const TavSize scaled(width * scale, height * scale);
        fitted = TavRect((maximum.width - scaled.width) / 2, (maximum.height - scaled.height) / 2, scaled.width, scaled.height);
    }
    fitted.size.width = valueDivisibleBy16(int(fitted.size.width));
    const TavRect integral = fitted.integral();
    const int frameWidth = int(integral.size.width);
    // Only a requested height below 160 is rounded to 16 and raised to 160; otherwise the height
    // keeps its whole-number value, so 1080 stays and does not become 1088.
    const int frameHeight = height < 160 ? valueDivisibleBy16(int(integral.size.height)) : int(integral.size.height);
    return QVariantMap{{kVideoCodecKey, codec}, {kVideoWidthKey, frameWidth}, {kVideoHeightKey, frameHeight}};
}

TavSize TLVideoManager::videoRenderSize(TavSize size)
{
    const TavSize maximum = maxVideoSize();
    // One scale for both sides keeps the proportions before rounding; 1000 by 700 needs no scaling
    // and gives 1008 by 704. Unlike in the settings above, the height is always rounded here.
    const double scale = std::min({1.0, maximum.width / size.width, maximum.height / size.height});
    return TavSize(valueDivisibleBy16(int(std::ceil(size.width * scale))), valueDivisibleBy16(int(std::ceil(size.height * scale))));
}

// ---- Folders and the package --------------------------------------------------------------------

QStringList TLVideoManager::videosFromURL(const QString& folder)
{
    // QDir with an empty path means the current directory, whose files must not be taken for
    // movies.
    if (folder.isEmpty()) return {};
    QStringList paths;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) paths.append(folder + QLatin1Char('/') + name);
    return sortedVideosByName(paths);
}

QStringList TLVideoManager::sortedVideosByName(const QStringList& paths)
{
    QStringList sorted = paths;
    std::stable_sort(sorted.begin(), sorted.end(), [](const QString& x, const QString& y) {
        const QString a = QFileInfo(x).fileName(), b = QFileInfo(y).fileName();
        // Names without a digit come first, so "video.mov" leads "video 2.mov"; by character alone
        // the space would sort before the dot. The whole file name counts, including the 4 of
        // "mp4".
        if (hasDigit(a) != hasDigit(b)) return !hasDigit(a);
        return compareNatural(a, b) < 0;
    });
    return sorted;
}

bool TLVideoManager::videoRecordedWithDocId(const QString& docId)
{
    return !videosFromURL(TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId)).isEmpty() ||
           !videosFromURL(TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId)).isEmpty();
}

void TLVideoManager::prepareDocumentDirectoryForVideoFiles(const QStringList& movies, const QString& docId)
{
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    // Segments already in the folder win: a later call leaves them alone, so nothing is copied
    // twice.
    if (movies.isEmpty() || saved.isEmpty() || !videosFromURL(saved).isEmpty()) return;
    for (const QString& movie : sortedVideosByName(movies))
        TLVideoFileOperation::copyVideoFromURLToURL(movie, saved + QLatin1Char('/') + QFileInfo(movie).fileName());
}

QStringList TLVideoManager::writeToURLOriginalContentsURLDocId(const QString& package, const QString&, const QString& docId)
{
    // Merged movies go first, because "newVideo" is listed below and the movies left in it are
    // taken for segments.
    TLVideoFileOperation::removeVideoMergeFilesWithDocId(docId);
    const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(docId);
    const QStringList savedSegments = videosFromURL(saved);
    const QStringList newSegments = videosFromURL(TLVideoDirectory::newVideosDocumentTemporaryDirectoryWithDocId(docId));
    // If the folder cannot be made this is empty, each copy fails, and each segment is reported as
    // not saved.
    const QString videos = TLVideoDirectory::createVideosSubdirectory(package);
    QStringList notSaved;
    // Saved segments go before new ones, so the free names number them in order: after "video.mov"
    // and "video 2.mov", the first new segment becomes "video 3.mov".
    for (const QString& segment : savedSegments) {
        if (TLVideoFileOperation::copyVideoToURLOriginalContentsURL(videos, segment).isEmpty()) notSaved.append(segment);
    }
    for (const QString& segment : newSegments) {
        if (TLVideoFileOperation::copyVideoToURLOriginalContentsURL(videos, segment).isEmpty()) notSaved.append(segment);
        // The copy into the package comes first, since the move takes the source away. The move is
        // tried even after a failed copy, to keep the recording among the saved segments for the
        // next save.
        TLVideoFileOperation::moveVideoToURLOriginalContentsURL(saved, segment);
    }
    return notSaved;
}

std::optional<TavError> TLVideoManager::warningForSegmentsNotSaved(const QStringList& segments)
{
    if (segments.isEmpty()) return std::nullopt;
    QStringList names;
    for (const QString& segment : segments) names.append(QFileInfo(segment).fileName());
    TavBreadcrumbs::leave(QStringLiteral("Time-lapse segments not saved into the document: ") + names.join(QStringLiteral(", ")));
    TavError warning{TavError::kCocoaDomain, 512,
                     QCoreApplication::translate("Document", "Some of the recorded time-lapse video could not be saved into the document.")};
    warning.recoverySuggestion =
        QCoreApplication::translate("Document", "The recording is kept while the document stays open; save again to include it.");
    return warning;
}
