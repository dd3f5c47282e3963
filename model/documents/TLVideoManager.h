#pragma once
// Time-lapse movies: the writer of one movie segment, the frame-size rule, and the class side that
// carries a document's segments into its package ("Videos": "video.mov", "video 2.mov", … in
// recording order) and out of it into the working folders.
//
// A writer is made, started, fed and finished on the main thread; converting and encoding run on
// its worker thread ("mediaInputQueue"), which takes at most 8 frames ahead of the encoder. A
// frame that finds no room after 15 waits of 0.02 s is dropped. Finishing drains the frames,
// completes the file and calls the completion on the main thread.

#include "model/timelapse/TLVideoComposition.h"
#include "model/timelapse/TavMovieWriter.h"
#include "platform/TavError.h"
#include "platform/TavGeometry.h"

#include <QColorSpace>
#include <QDate>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class TavMovieExporter;

class TLVideoManager {
public:
    // Codec identifiers of the writer settings.
    static inline const QString videoCodecTypeH264 = QStringLiteral("avc1");
    static inline const QString videoCodecTypeHEVC = QStringLiteral("hvc1");
    static inline const QString videoCodecTypeJPEG = QStringLiteral("jpeg");
    // Animation exports that keep transparency: no encoder here writes HEVC with alpha, so they
    // are ProRes 4444 with its alpha plane.
    static inline const QString videoCodecTypeProRes4444 = QStringLiteral("ap4h");
    // Keys of the writer settings: a segment's settings hold exactly these three.
    static inline const QString kVideoCodecKey = QStringLiteral("VideoCodec");
    static inline const QString kVideoWidthKey = QStringLiteral("VideoWidth");
    static inline const QString kVideoHeightKey = QStringLiteral("VideoHeight");

    // Durations of the opening and closing stills and of the end credits, in seconds.
    static constexpr float kBeginMovieDuration = 2.0f;
    static constexpr float kEndingMovieDuration = 3.0f;
    static constexpr float kEndCreditsDuration = 1.0f;
    // Frames the worker may hold ahead of the encoder, and the waits for room.
    static constexpr int kQueuedFrameLimit = 8;
    static constexpr int kReadyPolls = 15;
    static constexpr double kReadyPollInterval = 0.02;

    // A movie frame lasts value/timescale seconds.
    struct FrameTime {
        int value = 1;
        int timescale = 30;
    };
    using FinishCompletion = std::function<void(const QString& fileURL)>;
    // The merged or repaired movie, or nothing; an error when its export failed.
    using MergeCompletion = std::function<void(const QString& movieURL, const std::optional<TavError>& error)>;

    // --- Writers --------------------------------------------------------------------------------
    // A new unique "video.mov" in the document's "mergeVideo" folder (merge) or "newVideo" folder.
    static std::shared_ptr<TLVideoManager> createWithSettingsMergeDocId(const QVariantMap& settings, bool merge, const QString& docId);
    // The same named "first".
    static std::shared_ptr<TLVideoManager> createFirstFrameWithSettingsMergeDocId(const QVariantMap& settings, bool merge, const QString& docId);
    // "first.mp4" in an MPEG-4 container, else "first.mov" in a QuickTime one.
    static std::shared_ptr<TLVideoManager> createFirstFrameWithSettingsFileTypeMergeDocId(const QVariantMap& settings, TavMovieContainer fileType,
                                                                                          bool merge, const QString& docId);
    static std::shared_ptr<TLVideoManager> createFirstFrameWithSettingsFileTypeFileURL(const QVariantMap& settings, TavMovieContainer fileType,
                                                                                       const QString& fileURL);
    // The writer of an animation export: the full size (no recording limit), in the document's
    // "mergeVideo" folder, named after the active document's file ("Untitled" without one), one
    // frame every 1 / "TLSettingsAnimationEditorFPS" seconds, encoded for quality on every core.
    static std::shared_ptr<TLVideoManager> setupVideoManegerWithCodecFileTypeSizeDocId(const QString& codec, TavMovieContainer fileType,
                                                                                       TavSize size, const QString& docId);
    // An animation frame: fitted into 480 × 480 for the web; otherwise a picture wider or taller
    // than 4096 is fitted into 2048 × 2048. Never enlarged.
    static QImage scaleImageAccordingToAnimationResolutionRequirementsWebResolution(const QImage& image, bool webResolution);
    // Waits for the worker to finish what it was asked; a writer dropped unfinished leaves its
    // file incomplete.
    ~TLVideoManager();
    TLVideoManager(const TLVideoManager&) = delete;
    TLVideoManager& operator=(const TLVideoManager&) = delete;

    // Frame 0 at time zero, when the worker has room.
    void startVideoWithImageImageColorSpace(const QImage& image, const QColorSpace& colorSpace);
    // The next frame at frameCounter × frameTime; dropped when the worker has no room in time.
    void addImageToVideoImageColorSpace(const QImage& image, const QColorSpace& colorSpace);
    // The same for an export, whose encoder may take longer for a frame than a recording waits:
    // it waits for room as long as the movie can be written, and drops no frame.
    void addImageToVideoWaitingForRoomImageColorSpace(const QImage& image, const QColorSpace& colorSpace);
    // The image repeated until the movie has timescale × seconds frames.
    void createVideoWithImageColorSpaceDuration(const QImage& image, const QColorSpace& colorSpace, double seconds);
    void createBeginMovieColorSpace(const QImage& image, const QColorSpace& colorSpace);
    void createEndingMovieColorSpace(const QImage& image, const QColorSpace& colorSpace);
    // Whether the worker has room for a frame, asking up to 15 times 0.02 s apart. A writer whose
    // file could not be made never has room.
    bool waitForReadyWriterInput();
    // Completes the movie on the worker; the completion runs on the main thread with the file, or
    // with nothing when the movie could not be completed (then the broken file is removed). A
    // writer whose file could not be made calls it with nothing at once.
    void finishVideoWithCompletion(FinishCompletion completion);

    int frameCounter() const { return m_frameCounter; }
    const QVariantMap& videoSettings() const { return m_videoSettings; }
    const QString& fileURL() const { return m_fileURL; }
    FrameTime frameTime() const { return m_frameTime; }
    // Applies to frames appended afterwards.
    void setFrameTime(FrameTime frameTime);
    // The settings' width and height (never the coded size of an odd side).
    TavSize videoSize() const;
    // Whether the movie file was created.
    bool canWrite() const { return m_canWrite; }
    // Tests hold the worker still to fill its queue.
    void setWorkerHeldForTesting(bool held);

    // --- Frame sizes and settings ---------------------------------------------------------------------
    // 3840 × 2160 with the recording quality setting 1, else 1920 × 1080.
    static TavSize maxVideoSize();
    static bool videoSizeIsMinSize(TavSize size);
    // Rounded up to a multiple of 16, and at least 160.
    static int valueDivisibleBy16(int value);
    // The frame size of a picture of that size: fitted into maxVideoSize, never enlarged; the width
    // a multiple of 16 before the centred rectangle is made integral; short pictures' heights too.
    static TavSize videoSizeForSize(TavSize size);
    static QVariantMap videoSettingsWithCodecWithWidthAndHeightSizeLimit(const QString& codec, double width, double height, bool sizeLimit);
    static TavSize videoRenderSize(TavSize size);

    // --- Folders and the package --------------------------------------------------------------------
    // The folder's entries, hidden ones skipped, in segment order; empty when there is none.
    static QStringList videosFromURL(const QString& folder);
    // Names without a digit first, then by name with runs of digits compared by value:
    // first.mov, video.mov, video 2.mov, video 10.mov.
    static QStringList sortedVideosByName(const QStringList& paths);
    // Whether the document has a saved or a new segment.
    static bool videoRecordedWithDocId(const QString& docId);
    // The movies, in name order, into an empty "FromDocument" under their own names.
    static void prepareDocumentDirectoryForVideoFiles(const QStringList& movies, const QString& docId);

    // "Videos" in the package: every saved segment, then every new one (each new one then moves
    // into the saved segments, where the next save finds it even when its copy failed). The
    // result names the segments that could not be copied; the save itself never fails for them.
    static QStringList writeToURLOriginalContentsURLDocId(const QString& package, const QString& base, const QString& docId);
    // The warning a save shows once for segments missing from the package, none for no segment;
    // it leaves a breadcrumb too.
    static std::optional<TavError> warningForSegmentsNotSaved(const QStringList& segments);

    // --- Merging, repair and frame grabs (TLVideoManagerMerge.cpp) -------------------------------------
    // Joins the "mergeVideo" folder's movies in name order (the first the opening still, the last
    // the closing still, the segments between sped up by the speed) into one QuickTime movie of
    // the final size, "Tavlora_<day>_<month>_<year>.mov" made unique in that folder, with the
    // overlays of applyVideoEffectsToComposition when end credits are asked for. Earlier merged
    // movies go first. Fewer than two files, none usable or a final size without area: no movie
    // and no error. A movie that cannot be used is skipped with a breadcrumb. A completed export
    // removes the segment copies and stills. One merge or repair runs at a time in the process:
    // another one asked for meanwhile fails at once. The completion runs on the main thread.
    static void mergeVideoFilesWithURLWithImageFinalSizeSpeedIncludeEndCreditsDocIdWithCompletion(const QString& url, const QImage& image, TavSize finalSize,
                                                                                                   float speed, bool includeEndCredits,
                                                                                                   const QString& docId, MergeCompletion completion);
    // The repair after a failed merge: every movie of the "mergeVideo" folder re-encoded at the
    // final size as "fixed_<name>.mov" in its place; a movie that cannot be repaired is dropped.
    // The completion (main thread) gets nothing either way.
    static void fixVideoFilesWithURLFinalSizeDocIdWithCompletion(const QString& url, TavSize finalSize, const QString& docId, MergeCompletion completion);
    static void fixVideoWithURLsFinalSizeDocIdWithCompletion(QStringList files, TavSize finalSize, const QString& docId, std::function<void()> completion);
    // One movie re-encoded; the source is removed whatever happens.
    static void fixVideoWithURLFinalSizeDocIdWithCompletion(const QString& file, TavSize finalSize, const QString& docId, MergeCompletion completion);
    // The running merge's or repair's exporter, or none.
    static const std::shared_ptr<TavMovieExporter>& exportSession();
    // 0 … 1: a repair fills the first half and the merge after it the second.
    static float progress();
    static bool isExporting();
    // The first frame of the first usable saved segment; the last frame of the last one.
    static QImage imageFrameFromFirstVideoWithDocId(const QString& docId);
    static QImage imageFrameFromLastVideoWithDocId(const QString& docId);
    // The frame size of the last usable saved segment; zero without one.
    static TavSize sizeForLastVideoWithDocId(const QString& docId);
    // The saved segments one after the other at their own speed, fitted into the last one's size;
    // nothing without a usable segment. The completion is called once, at once.
    static void compositionVideoFromFilesWithDocIdCompletion(const QString& docId, std::function<void(std::optional<TLVideoComposition>)> completion);
    // The finished picture over the opening of the movie, fading out as the recording starts, and
    // with a render size above 200 × 200 the title card at its end ("app" "Tavlora", "device"
    // "Linux", "date" and today's date) after the video fades to black. Nothing without a picture.
    static void applyVideoEffectsToCompositionDurationImageSize(TLVideoComposition& composition, double duration, const QImage& image, TavSize size);
    // The date as the title card writes it: "March 7, 2025".
    static QString creditsTextForDate(const QDate& date);

    // --- Estimates ------------------------------------------------------------------------------------
    // Seconds of all usable saved segments, read anew each time.
    static double durationVideosWithDocId(const QString& docId);
    // The merged movie's length as text; none when the speed leaves no recorded second.
    static std::optional<QString> totalDurationStringForVideosWithSpeedEndCreditsDocId(float speed, bool endCredits, const QString& docId);
    static std::optional<QString> totalDurationStringForVideosWithSpeedDocId(float speed, const QString& docId);
    // "1:02:05", "1:35", "42 s".
    static QString stringFromDuration(unsigned long seconds);

private:
    struct Worker;
    TLVideoManager(const QVariantMap& settings, TavMovieContainer container, const QString& fileURL, const TavMovieEncoderOptions& options);
    static std::shared_ptr<TLVideoManager> createInFolder(const QVariantMap& settings, TavMovieContainer container, const QString& folder,
                                                          const QString& name, const TavMovieEncoderOptions& options = {});
    // Hands the image to the worker as `count` frames from frameCounter on.
    void enqueue(const QImage& image, const QColorSpace& colorSpace, int count);

    QVariantMap m_videoSettings;
    QString m_fileURL;
    FrameTime m_frameTime;
    int m_frameCounter = 0;
    // The movie file was created and its encoder is ready.
    bool m_canWrite = false;
    std::unique_ptr<Worker> m_worker;
};
