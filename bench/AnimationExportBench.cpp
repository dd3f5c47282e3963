// The animation and frame export writers on frames of a painting-like gradient with a moving disc,
// in images per second: the GIF writer at 480 x 270 (a median-cut palette per image, nearest-colour
// mapping, FFmpeg's GIF encoder) and the animated PNG writer at 1920 x 1080 (Qt's PNG encoder per
// image, its image data rechunked), each finalized outside the timing; the animation export's
// movies at 1920 x 1080 with the export's encoder choices (H.264 in MPEG-4, ProRes 4444 with alpha
// in QuickTime), the encoder's flush and the file's completion timed with the frames; and the layer
// export's numbered PNG files of a document's 1920 x 1080 frames, from the frames' renders to the
// written files.

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavRootLayers.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/timelapse/TavAnimatedGIFWriter.h"
#include "model/timelapse/TavAnimatedPNGWriter.h"
#include "model/timelapse/TavMovieWriter.h"
#include "ui/dialogs/TLExportLayersViewController.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kAnimationExportFrames = 8;

std::vector<QImage> animationExportFrames(QSize size)
{
    std::vector<QImage> frames;
    for (int k = 0; k < kAnimationExportFrames; ++k) {
        QImage image(size, QImage::Format_RGBA8888);
        QPainter painter(&image);
        QLinearGradient sky(0, 0, size.width(), size.height());
        sky.setColorAt(0, QColor(40, 90, 160));
        sky.setColorAt(1, QColor(230, 180, 90));
        painter.fillRect(image.rect(), sky);
        painter.setBrush(QColor(200, 40, 40));
        const int side = size.height() / 3;
        painter.drawEllipse(k * (size.width() - side) / kAnimationExportFrames, size.height() / 3, side, side);
        frames.push_back(std::move(image));
    }
    return frames;
}

using ExportWriterFactory = std::function<std::unique_ptr<TavAnimatedImageWriter>(const QString& path, int count)>;

void runAnimationExport(benchmark::State& state, QSize size, const QString& name, const ExportWriterFactory& make)
{
    const std::vector<QImage> frames = animationExportFrames(size);
    QTemporaryDir folder;
    int64_t images = 0;
    while (state.KeepRunning()) {
        state.PauseTiming();
        auto writer = make(folder.filePath(name), kAnimationExportFrames);
        state.ResumeTiming();
        for (const QImage& frame : frames) writer->addImage(frame);
        state.PauseTiming();
        if (writer->finalize()) state.SkipWithError("the animation was not written");
        state.ResumeTiming();
        images += kAnimationExportFrames;
    }
    state.SetItemsProcessed(images);
}

}  // namespace

static void BM_AnimationExport_GIF_480(benchmark::State& state)
{
    runAnimationExport(state, QSize(480, 270), QStringLiteral("bench.gif"), [](const QString& path, int count) {
        return TavAnimatedGIFWriter::createWithPathImageCountFramesPerSecond(path, count, 15);
    });
}
BENCHMARK(BM_AnimationExport_GIF_480)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_AnimationExport_APNG_1080(benchmark::State& state)
{
    runAnimationExport(state, QSize(1920, 1080), QStringLiteral("bench.png"), [](const QString& path, int count) {
        return TavAnimatedPNGWriter::createWithPathImageCountFramesPerSecond(path, count, 15);
    });
}
BENCHMARK(BM_AnimationExport_APNG_1080)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

void runMovieExport(benchmark::State& state, TavMovieCodec codec, TavMovieContainer container, const QString& name)
{
    const std::vector<QImage> frames = animationExportFrames(QSize(1920, 1080));
    QTemporaryDir folder;
    TavMovieWriterSettings settings{codec, container, QSize(1920, 1080), 15, TavMovieEncoderOptions::forExport()};
    int64_t images = 0;
    while (state.KeepRunning()) {
        state.PauseTiming();
        std::optional<TavError> error;
        auto writer = TavMovieWriter::createWithPathSettings(folder.filePath(name), settings, &error);
        if (!writer) {
            state.SkipWithError(error ? error->message.toStdString().c_str() : "no movie writer");
            return;
        }
        state.ResumeTiming();
        for (int k = 0; k < kAnimationExportFrames; ++k) writer->appendImageAtFrameRepeated(frames[size_t(k)], k);
        if (writer->finish()) state.SkipWithError("the movie was not written");
        images += kAnimationExportFrames;
    }
    state.SetItemsProcessed(images);
}

}  // namespace

static void BM_AnimationExport_MP4_1080(benchmark::State& state)
{
    runMovieExport(state, TavMovieCodec::H264, TavMovieContainer::MPEG4, QStringLiteral("bench.mp4"));
}
BENCHMARK(BM_AnimationExport_MP4_1080)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_AnimationExport_ProRes4444_1080(benchmark::State& state)
{
    runMovieExport(state, TavMovieCodec::ProRes4444, TavMovieContainer::QuickTime, QStringLiteral("bench.mov"));
}
BENCHMARK(BM_AnimationExport_ProRes4444_1080)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialog's preparation of numbered PNG files: each frame rendered from the document, turned
// into a picture, encoded and written.
static void BM_ExportLayers_PNG_Frames_1080(benchmark::State& state)
{
    const auto documents = TLDocumentController::sharedDocumentController();
    auto image = TavImage3::createWithSize(TavSize(1920, 1080));
    for (const auto& merger : QList(image->rootLayers()->mergersArray())) image->rootLayers()->detachMerger(merger);
    for (const QImage& frame : animationExportFrames(QSize(1920, 1080))) image->layers().addLayerWithOSImageUndoTitle(frame, QStringLiteral("Frame"));
    const auto document = TLDocument::create();
    document->setImage(image);
    documents->addDocument(document);
    documents->setActiveDocument(document);
    QTemporaryDir folder;
    {
        TLExportLayersViewController dialog;
        dialog.setDocumentURL(folder.filePath(QStringLiteral("Bench.tavlora")));
        dialog.dialog();
        const QString target = dialog.createExportSubdirectory() + QStringLiteral("/Bench.png");
        int64_t files = 0;
        for (auto _ : state) {
            dialog.preparePNGsWithDestinationURLCompletion(target, [&state, &files](const QStringList& written, const std::optional<TavError>& error) {
                if (error || written.size() != kAnimationExportFrames) state.SkipWithError("the frames were not written");
                files += written.size();
            });
        }
        state.SetItemsProcessed(files);
    }
    documents->removeDocument(document);
    documents->setActiveDocument(nullptr);
}
BENCHMARK(BM_ExportLayers_PNG_Frames_1080)->Unit(benchmark::kMillisecond)->UseRealTime();
