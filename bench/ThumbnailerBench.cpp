// The file manager's thumbnail of a zipped document, in process: the 1024 x 768 thumbnail picture
// found in a 10-MB archive, read into memory, decoded scaled to 256 x 192 and written as PNG.
// One thumbnail is one item.

#include "quicklook/TavloraLookGenerator.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <zip.h>

namespace {

// Antialiased strokes of many colours on white, as a painting's thumbnail looks.
QByteArray paintingThumbnailPNG()
{
    QImage picture(1024, 768, QImage::Format_ARGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(7);
    for (int stroke = 0; stroke < 150; ++stroke) {
        painter.setPen(QPen(QColor::fromRgb(random.generate()), 2 + random.bounded(30), Qt::SolidLine, Qt::RoundCap));
        QPainterPath path(QPointF(random.bounded(1024), random.bounded(768)));
        path.cubicTo(random.bounded(1024), random.bounded(768), random.bounded(1024), random.bounded(768), random.bounded(1024), random.bounded(768));
        painter.drawPath(path);
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return bytes;
}

void addEntry(zipFile zip, const char* name, const QByteArray& bytes)
{
    zip_fileinfo info {};
    zipOpenNewFileInZip64(zip, name, &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_DEFAULT_COMPRESSION, 0);
    zipWriteInFileInZip(zip, bytes.constData(), unsigned(bytes.size()));
    zipCloseFileInZip(zip);
}

// A document of about 10 MB: the layer files come first in the listing, the pictures last.
void writeDocument(const QString& path)
{
    zipFile zip = zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE);
    QRandomGenerator random(3);
    for (int layer = 0; layer < 10; ++layer) {
        QByteArray noise(1 << 20, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        addEntry(zip, QStringLiteral("Layers/%1.bmp.lz4").arg(layer).toUtf8().constData(), noise);
    }
    addEntry(zip, "Data/data.json", R"({"width": 4096, "height": 3072})");
    addEntry(zip, "QuickLook/Thumbnail.png", paintingThumbnailPNG());
    zipClose(zip, nullptr);
}

}  // namespace

static void BM_Thumbnailer_Zip1024To256(benchmark::State& state)
{
    QTemporaryDir folder;
    const QString archive = folder.filePath(QStringLiteral("Pic.tavlora.zip"));
    writeDocument(archive);
    const QString output = folder.filePath(QStringLiteral("thumbnail.png"));
    for (auto _ : state) {
        if (const std::optional<QString> error = GenerateThumbnailForURL(archive, 256, output)) {
            state.SkipWithError(error->toUtf8().constData());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["archive_MB"] = double(QFileInfo(archive).size()) / 1e6;
}
BENCHMARK(BM_Thumbnailer_Zip1024To256)->Unit(benchmark::kMillisecond);
