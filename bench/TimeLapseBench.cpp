// Time-lapse recording: the main thread's part of a frame (the read-back of the display level that
// fits 1920 x 1080, handed to the writer's queue), the worker's part (conversion and encoding of a
// 1920 x 1080 painting-like frame on one thread, H.264 for segments and HEVC for comparison), and
// a 3.0-s Photo-JPEG still; and the merge of a recording: decoding its segments alone, and whole
// output frames at speed 4.

#include "engine/image/renders/TavImageRenders.h"
#include "model/documents/TLVideoManager.h"
#include "model/timelapse/TavMovieExporter.h"
#include "model/timelapse/TavMovieReader.h"
#include "model/timelapse/TavMovieWriter.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"

#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <condition_variable>
#include <mutex>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// A 1920 x 1080 painting of 150 antialiased strokes; every call adds two more, as an edit does.
class PaintingFrames {
public:
    PaintingFrames() : m_frame(1920, 1080, QImage::Format_RGBA8888_Premultiplied)
    {
        m_frame.fill(Qt::white);
        for (int k = 0; k < 150; ++k) stroke();
    }
    const QImage& next()
    {
        stroke();
        stroke();
        return m_frame;
    }

private:
    void stroke()
    {
        QPainter painter(&m_frame);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path(QPointF(m_random.bounded(1920), m_random.bounded(1080)));
        for (int k = 0; k < 3; ++k)
            path.cubicTo(m_random.bounded(1920), m_random.bounded(1080), m_random.bounded(1920), m_random.bounded(1080), m_random.bounded(1920),
                         m_random.bounded(1080));
        painter.setPen(QPen(QColor::fromHsv(m_random.bounded(360), 160, 200, 200), 4 + m_random.bounded(24), Qt::SolidLine, Qt::RoundCap));
        painter.drawPath(path);
    }
    QImage m_frame;
    QRandomGenerator m_random{7};
};

std::unique_ptr<TavMovieWriter> movieWriter(const QString& path, TavMovieCodec codec)
{
    return TavMovieWriter::createWithPathSettings(path, TavMovieWriterSettings{codec, TavMovieContainer::QuickTime, QSize(1920, 1080), 30, {}});
}

void BM_TimeLapse_CaptureFrame_4096(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4096, 3072});
    image->rootLayers()->attachMergerAtIndex(
        TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 4096, 3072), TavColor(0.8, 0.3, 0.2, 1), 5), 0);
    image->renders().cleanDisplayBuffer();
    QTemporaryDir folder;
    const auto writer = TLVideoManager::createFirstFrameWithSettingsFileTypeFileURL(
        TLVideoManager::videoSettingsWithCodecWithWidthAndHeightSizeLimit(TLVideoManager::videoCodecTypeH264, 4096, 3072, true), TavMovieContainer::QuickTime,
        folder.filePath(QStringLiteral("video.mov")));
    // The worker stands still: only the hand-over is measured, never the encoding.
    writer->setWorkerHeldForTesting(true);
    int64_t bytes = 0;
    for (auto _ : state) {
        const QImage frame = image->renders().getUnscaledOSImageWithMinSize(TLVideoManager::maxVideoSize());
        if (writer->frameCounter() == 0)
            writer->startVideoWithImageImageColorSpace(frame, QColorSpace(QColorSpace::SRgb));
        else if (writer->frameCounter() < TLVideoManager::kQueuedFrameLimit)
            writer->addImageToVideoImageColorSpace(frame, QColorSpace(QColorSpace::SRgb));
        benchmark::DoNotOptimize(frame.constBits());
        bytes += frame.sizeInBytes();
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TimeLapse_CaptureFrame_4096)->Unit(benchmark::kMillisecond);

// Whole segments, finished: an encoder holds frames back for its look-ahead, so frames appended
// without the finish that drains them would be timed before they are encoded. The figure to read
// is seconds per frame.
void appendFrames(benchmark::State& state, TavMovieCodec codec, int framesPerSegment)
{
    QTemporaryDir folder;
    PaintingFrames frames;
    std::vector<QImage> segment;
    for (int i = 0; i < framesPerSegment; ++i) segment.push_back(frames.next());
    for (auto _ : state) {
        const auto writer = movieWriter(folder.filePath(QStringLiteral("video.mov")), codec);
        if (!writer) {
            state.SkipWithError("no encoder");
            return;
        }
        for (int i = 0; i < framesPerSegment; ++i) writer->appendImageAtFrameRepeated(segment[size_t(i)], i);
        if (writer->finish()) {
            state.SkipWithError("the segment could not be finished");
            return;
        }
    }
    const double encoded = double(state.iterations()) * framesPerSegment;
    state.SetItemsProcessed(int64_t(encoded));
    state.counters["per_frame"] = benchmark::Counter(encoded, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_VideoWriter_Append_1080p_H264(benchmark::State& state) { appendFrames(state, TavMovieCodec::H264, 60); }
BENCHMARK(BM_VideoWriter_Append_1080p_H264)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_VideoWriter_Append_1080p_HEVC(benchmark::State& state) { appendFrames(state, TavMovieCodec::HEVC, 12); }
BENCHMARK(BM_VideoWriter_Append_1080p_HEVC)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_VideoWriter_Still_3s_1080p(benchmark::State& state)
{
    QTemporaryDir folder;
    PaintingFrames frames;
    const QImage& still = frames.next();
    for (auto _ : state) {
        const auto writer = movieWriter(folder.filePath(QStringLiteral("first.mov")), TavMovieCodec::PhotoJPEG);
        writer->appendImageAtFrameRepeated(still, 0, 90);
        writer->finish();
    }
    state.SetItemsProcessed(state.iterations() * 90);
}
BENCHMARK(BM_VideoWriter_Still_3s_1080p)->Unit(benchmark::kMillisecond);

// A recorded 1920 x 1080 segment of painting-like frames, written once per run.
constexpr int kMergeSegmentFrames = 120;

const QString& recordedSegment()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString file = folder.filePath(QStringLiteral("video.mov"));
        PaintingFrames frames;
        const auto writer = movieWriter(file, TavMovieCodec::H264);
        for (int i = 0; i < kMergeSegmentFrames; ++i) writer->appendImageAtFrameRepeated(frames.next(), i);
        writer->finish();
        return file;
    }();
    return path;
}

void BM_VideoMerge_Decode_1080p(benchmark::State& state)
{
    const QString segment = recordedSegment();
    int64_t decoded = 0;
    for (auto _ : state) {
        const auto reader = TavMovieReader::createValidatedWithPath(segment);
        if (!reader) {
            state.SkipWithError("the segment cannot be read");
            return;
        }
        while (auto frame = reader->nextFrame()) {
            benchmark::DoNotOptimize(frame->image.constBits());
            ++decoded;
        }
    }
    state.SetItemsProcessed(decoded);
    state.counters["per_frame"] = benchmark::Counter(double(decoded), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VideoMerge_Decode_1080p)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The segment sped up 4 times into 1 s of output at its own size, with the picture and credit
// overlays of a merge with end credits over every frame: per output frame, the four source frames
// decoded, the overlays drawn, the conversion and the encoding at the export's quality.
void BM_VideoMerge_1080p_Speed4_PerOutputFrame(benchmark::State& state)
{
    const QString segment = recordedSegment();
    QTemporaryDir folder;
    TLVideoComposition composition;
    composition.renderSize = QSize(1920, 1080);
    composition.framesPerSecond = 30;
    composition.entries.push_back({segment, 0, kMergeSegmentFrames / 30.0 / 4, kMergeSegmentFrames / 30.0, 1, QPointF()});
    PaintingFrames pictures;
    TLVideoManager::applyVideoEffectsToCompositionDurationImageSize(composition, composition.duration(), pictures.next(), TavSize(1920, 1080));
    // The whole movie under the fading picture and the title card.
    composition.animationTool->pictureOpacity = {0.5, 0.5, 0, 0};
    composition.animationTool->creditsOpacity = {0.5, 0.5, 0, 0};
    int64_t frames = 0;
    for (auto _ : state) {
        const auto exporter = TavMovieExporter::createWithCompositionOutputURL(composition, folder.filePath(QStringLiteral("merged.mov")));
        if (!exporter) {
            state.SkipWithError("no exporter");
            return;
        }
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        exporter->exportAsynchronouslyWithCompletionHandler([&] {
            std::lock_guard lock(mutex);
            done = true;
            ended.notify_all();
        });
        std::unique_lock lock(mutex);
        ended.wait(lock, [&] { return done; });
        if (exporter->status() != TavMovieExporter::Status::Completed) {
            state.SkipWithError("the merge failed");
            return;
        }
        frames += composition.frameCount();
    }
    state.SetItemsProcessed(frames);
    state.counters["per_frame"] = benchmark::Counter(double(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VideoMerge_1080p_Speed4_PerOutputFrame)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
