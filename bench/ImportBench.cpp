// Importing pictures and PDF files: fitting a decoded picture larger than the engine takes to its
// limits, and a three-page A4 PDF rendered at 200 dpi into one layer per page.

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocumentImporter.h"
#include "model/documentmodel/TLPDFParser.h"
#include "engine/image/TavImage3.h"
#include "platform/TLSettings.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_Importer_Fit_20000x14000(benchmark::State& state)
{
    QImage picture(20000, 14000, QImage::Format_RGBA8888);
    for (int y = 0; y < picture.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) row[x] = (uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u)) | 0xff000000u;
    }
    for (auto _ : state) {
        std::optional<TavError> notice;
        const QImage fitted = TLDocumentImporter::processImageBeforeUseError(picture, &notice);
        benchmark::DoNotOptimize(fitted.constBits());
    }
    state.SetBytesProcessed(state.iterations() * int64_t(picture.sizeInBytes()));
}
BENCHMARK(BM_Importer_Fit_20000x14000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_PDFImport_A4_200dpi_3Pages(benchmark::State& state)
{
    constexpr int kPages = 3;
    // The resolution comes from the settings, as in the application.
    TLSettings::registerDefaults();
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("three.pdf"));
    {
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter(&writer);
        for (int page = 0; page < kPages; ++page) {
            if (page > 0) writer.newPage();
            for (int line = 0; line < 60; ++line) painter.drawText(QPointF(40, 40 + 12 * line), QStringLiteral("Line %1 of page %2").arg(line).arg(page));
            painter.fillRect(QRectF(300, 500, 200, 200), QColor(40, 120, 200));
        }
    }
    for (auto _ : state) {
        const auto image = TLPDFParser::parsePDFFromURL(path);
        // A file that renders no page would be timed as nothing.
        if (!image || image->layers().allLayers().size() != kPages + 1) {
            state.SkipWithError("the PDF gave no layer per page");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_PDFImport_A4_200dpi_3Pages)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
