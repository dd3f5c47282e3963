// The animated picture writers on frames of a painting-like gradient with a moving disc: images per
// second of the GIF writer at 480 x 270 (a median-cut palette per image, nearest-colour mapping,
// FFmpeg's GIF encoder) and of the animated PNG writer at 1920 x 1080 (Qt's PNG encoder per image,
// its image data rechunked). Each iteration is one image; the file is finalized outside the timing.

#include "model/timelapse/TavAnimatedGIFWriter.h"
#include "model/timelapse/TavAnimatedPNGWriter.h"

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
