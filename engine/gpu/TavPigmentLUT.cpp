#include "engine/gpu/TavPigmentLUT.h"

#include "engine/storage/TavHalf.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"
#include "platform/TavParallel.h"

#include <QFile>
#include <QImage>

#include <cstring>
#include <optional>

namespace {

const QString kForwardTablePath = QStringLiteral(":/resources/pigment/forward.png");
const QString kFunctionsPath = QStringLiteral(":/engine/gpu/shaders/PigmentFunctions.glsl");
constexpr int kRGBA8Format = 5;
constexpr float kLastReverseStep = float(TavPigmentLUT::kReverseSteps - 1);

// Coefficients (R, G, B) of the twenty cubic monomials of A, B, C, D, in the order the monomials
// are summed in polynomialColor. The four cubes are the pure pigments: A a blue,
// B a yellow, C a red, D white.
constexpr double kCoefficients[20][3] = {
    {0.05, 0.05, 0.3},                   // A^3
    {0.95, 0.7, 0.05},                   // B^3
    {0.7, 0.05, 0.05},                   // C^3
    {1.0, 1.0, 1.0},                     // D^3
    {-0.067452, 0.362949, 0.656256},     // A^2 B
    {0.257542, -0.014453, 0.69043},      // A^2 C
    {0.417723, 1.300812, 2.804559},      // A^2 D
    {-0.480894, 1.751293, 0.168136},     // A B^2
    {0.598162, -0.058287, 0.312461},     // A C^2
    {1.322547, 2.641328, 2.962484},      // A D^2
    {3.281965, 1.10534, -0.004977},      // B^2 C
    {2.925207, 2.395676, 0.551949},      // B^2 D
    {2.606941, 0.415941, -0.046703},     // B C^2
    {2.983398, 2.654332, 0.599945},      // B D^2
    {2.584887, 0.485539, 1.204555},      // C^2 D
    {2.978965, 0.441883, 2.303547},      // C D^2
    {0.275068, 0.016207, 0.844386},      // A B C
    {-0.024733, 3.48934, 0.418436},      // A B D
    {3.274096, -0.648053, 2.115598},     // A C D
    {6.297395, 3.814988, 2.86039},       // B C D
};

// Visible here so that the table's fill loop inlines it.
inline std::array<float, 3> polynomialColor(float a, float b, float c)
{
    float d = ((1.0f - a) - b) - c;
    if (d < 0.0f) {
        const float sum = a + b + c;
        a /= sum;
        b /= sum;
        c /= sum;
        d = 0.0f;
    }
    const float monomials[20] = {a * a * a, b * b * b, c * c * c, d * d * d, a * a * b, a * a * c, a * a * d,
                                 a * b * b, a * c * c, a * d * d, b * b * c, b * b * d, b * c * c, b * d * d,
                                 c * c * d, c * d * d, a * b * c, a * b * d, a * c * d, b * c * d};
    double sum[3] = {0.0, 0.0, 0.0};
    for (int m = 0; m < 20; ++m)
        for (int channel = 0; channel < 3; ++channel) sum[channel] += double(monomials[m]) * kCoefficients[m][channel];
    return {float(sum[0]), float(sum[1]), float(sum[2])};
}

QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TavException("Missing resource", "not built into the binary: " + path.toStdString());
    return file.readAll();
}

void requireRAMPixels(const TavStorage2& storage, int64_t format, int minWidth, int minHeight, const char* what)
{
    if (!storage.data8() || storage.format() != format || storage.width() < minWidth ||
        storage.height() < minHeight)
        throw TavException("Invalid storage", what);
}

// A main-memory 8-bit RGBA storage holding the image's pixels; nullptr when memory is out.
std::shared_ptr<TavStorage2> ramStorageWithImage(const QImage& image)
{
    auto storage = TavStorage2::createWithSizeColorFormat(TavSize(image.width(), image.height()), std::nullopt,
                                                          kRGBA8Format);
    storage->allocRAM();
    if (!storage->data8()) {
        storage->cleanup();
        return nullptr;
    }
    const size_t rowBytes = size_t(image.width()) * 4;
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(storage->data8() + size_t(y) * size_t(storage->bytesPerRow()), image.constScanLine(y), rowBytes);
    storage->markNotPlain();
    return storage;
}

std::shared_ptr<TavStorage2> buildTable()
{
    const auto forward = ramStorageWithImage(TavPigmentLUT::pigmentLUTImage());
    if (!forward) throw TavException("Out of memory", "no memory for the pigment table's forward image");
    auto table = TavStorage2::createWithSizeColorFormat(
        TavSize(TavPigmentLUT::kTableWidth, TavPigmentLUT::kTableHeight), std::nullopt, TavPigmentLUT::kTableFormat);
    table->allocRAM();
    if (!table->data8()) {
        forward->cleanup();
        table->cleanup();
        throw TavException("Out of memory", "no memory for the pigment table");
    }
    TavPigmentLUT::loadLUTDestStorage(*forward, *table);
    forward->cleanup();
    TavPigmentLUT::generateRevLUT(*table);
    table->markNotPlain();
    table->moveToVRAM();
    return table;
}

}  // namespace

std::shared_ptr<TavStorage2> TavPigmentLUT::pigmentLUTStorage()
{
    // A failed build throws out of the initialisation, so the next request tries again. Never
    // released: the table's texture must not be freed after the GL context is gone at exit.
    static const auto* const table = new std::shared_ptr<TavStorage2>(buildTable());
    return *table;
}

QImage TavPigmentLUT::pigmentLUTImage()
{
    QImage image;
    if (!image.loadFromData(loadHardCodedPigmentLUT(), "PNG"))
        throw TavException("Invalid resource", "the pigment table image does not decode");
    return image.convertToFormat(QImage::Format_RGBA8888);
}

QByteArray TavPigmentLUT::loadHardCodedPigmentLUT() { return resourceBytes(kForwardTablePath); }

void TavPigmentLUT::loadLUTDestStorage(const TavStorage2& source, TavStorage2& dest)
{
    requireRAMPixels(source, kRGBA8Format, 0, 0, "loadLUTDestStorage needs an 8-bit RGBA source in RAM");
    requireRAMPixels(dest, kTableFormat, source.width(), source.height(),
                     "loadLUTDestStorage needs a larger half-float RGBA destination in RAM");
    const size_t destStride = size_t(dest.bytesPerRow()) / sizeof(uint16_t);
    const auto* sourceRows = source.data8();
    auto* destRows = reinterpret_cast<uint16_t*>(dest.data8());
    for (int y = 0; y < source.height(); ++y) {
        const uint8_t* in = sourceRows + size_t(y) * size_t(source.bytesPerRow());
        uint16_t* out = destRows + size_t(y) * destStride;
        for (int x = 0; x < source.width(); ++x) {
            for (int channel = 0; channel < 3; ++channel)
                out[4 * x + channel] = TavHalf::fromFloat(float(in[4 * x + channel]) / 255.0f);
            out[4 * x + 3] = TavHalf::kOne;
        }
    }
}

void TavPigmentLUT::generateRevLUT(TavStorage2& storage)
{
    requireRAMPixels(storage, kTableFormat, kTableWidth, kTableHeight,
                     "generateRevLUT needs a 1728 x 3456 half-float RGBA storage in RAM");
    const size_t stride = size_t(storage.bytesPerRow()) / sizeof(uint16_t);
    auto* texels = reinterpret_cast<uint16_t*>(storage.data8());
    // One index per tile row: tile i (the C step), row j (the B step); the row runs over A.
    TavParallel::apply(size_t(kReverseSteps) * kReverseSteps, [=](size_t index) {
        const int i = int(index / kReverseSteps);
        const int j = int(index % kReverseSteps);
        const float c = float(i) / kLastReverseStep;
        const float b = float(j) / kLastReverseStep;
        const size_t y = size_t(kTableHeight / 2 + (i / kReverseTilesPerRow) * kReverseSteps + j);
        const size_t x = size_t((i % kReverseTilesPerRow) * kReverseSteps);
        uint16_t* out = texels + y * stride + 4 * x;
        for (int k = 0; k < kReverseSteps; ++k) {
            const auto rgb = polynomialColor(float(k) / kLastReverseStep, b, c);
            for (int channel = 0; channel < 3; ++channel) out[4 * k + channel] = TavHalf::fromFloat(rgb[channel]);
            out[4 * k + 3] = TavHalf::kOne;
        }
    });
}

std::array<float, 3> TavPigmentLUT::mixedColorForConcentrations(float a, float b, float c)
{
    return polynomialColor(a, b, c);
}

QString TavPigmentLUT::pigmentFunctionsSource()
{
    static const QString source = QString::fromUtf8(resourceBytes(kFunctionsPath));
    return source;
}
