// The clipboard's picture for a new document or layer: PNG data of a 4096 x 4096 picture another
// program offered, from the system clipboard to a decoded image, the header's size check included.

#include "model/documentmodel/TLPasteboardController.h"

#include "PaintLikeBytes.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

constexpr int kPasteboardSide = 4096;

QByteArray paintLikePNG()
{
    QImage picture(kPasteboardSide, kPasteboardSide, QImage::Format_RGBA8888);
    const auto bytes = paintLikeBytes(size_t(picture.sizeInBytes()));
    std::memcpy(picture.bits(), bytes.data(), bytes.size());
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

void BM_Pasteboard_ImageFromPNG_4096(benchmark::State& state)
{
    const QByteArray png = paintLikePNG();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/png"), png);
    QGuiApplication::clipboard()->setMimeData(data);
    for (auto _ : state) {
        const QImage image = TLPasteboardController::sharedInstance().imageInPasteboard();
        if (image.width() != kPasteboardSide) {
            state.SkipWithError("the clipboard's picture was not decoded");
            break;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    QGuiApplication::clipboard()->clear();
    state.counters["png_bytes"] = double(png.size());
    state.SetBytesProcessed(state.iterations() * int64_t(kPasteboardSide) * kPasteboardSide * 4);
}
BENCHMARK(BM_Pasteboard_ImageFromPNG_4096)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
