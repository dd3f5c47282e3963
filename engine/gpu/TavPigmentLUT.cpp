#include "engine/gpu/TavPigmentLUT.h"

#include "engine/storage/TavHalf.h"
#include "engine/storage/TavStorage2.h"
#include "platform/TavException.h"
#include "platform/TavParallel.h"

#include <QFile>
#include <QImage>

#include <algorithm>
#include <cstring>
#include <future>
#include <mutex>
#include <optional>
#include <vector>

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

// The cubic form of four concentrations, not clamped. Visible here so that the table's fill loop
// and the CPU mix inline it.
inline std::array<float, 3> polynomialColorOfFour(float a, float b, float c, float d)
{
    const float monomials[20] = {a * a * a, b * b * b, c * c * c, d * d * d, a * a * b, a * a * c, a * a * d,
                                 a * b * b, a * c * c, a * d * d, b * b * c, b * b * d, b * c * c, b * d * d,
                                 c * c * d, c * d * d, a * b * c, a * b * d, a * c * d, b * c * d};
    // Three running sums in registers: one array summed in memory made every addition wait for
    // the store of the previous one. Each channel still sums its monomials in the same order.
    double red = 0.0, green = 0.0, blue = 0.0;
    for (int m = 0; m < 20; ++m) {
        const double monomial = monomials[m];
        red += monomial * kCoefficients[m][0];
        green += monomial * kCoefficients[m][1];
        blue += monomial * kCoefficients[m][2];
    }
    return {float(red), float(green), float(blue)};
}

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
    return polynomialColorOfFour(a, b, c, d);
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

// The table's texels, rows of kTableWidth RGBA halves.
using TableTexels = std::vector<uint16_t>;
constexpr size_t kTableStride = size_t(TavPigmentLUT::kTableWidth) * 4;

// 8-bit RGBA rows into the top-left corner of half-float RGBA rows: (R, G, B) / 255, alpha 1.
void writeForwardHalves(const uint8_t* sourceRows, size_t sourceStride, int width, int height, uint16_t* destRows,
                        size_t destStride)
{
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = sourceRows + size_t(y) * sourceStride;
        uint16_t* out = destRows + size_t(y) * destStride;
        for (int x = 0; x < width; ++x) {
            for (int channel = 0; channel < 3; ++channel)
                out[4 * x + channel] = TavHalf::fromFloat(float(in[4 * x + channel]) / 255.0f);
            out[4 * x + 3] = TavHalf::kOne;
        }
    }
}

// The reverse table into the bottom half of table-sized half-float RGBA rows.
void writeReverseTable(uint16_t* texels, size_t stride)
{
    // One index per tile row: tile i (the C step), row j (the B step); the row runs over A.
    TavParallel::apply(size_t(TavPigmentLUT::kReverseSteps) * TavPigmentLUT::kReverseSteps, [=](size_t index) {
        const int i = int(index / TavPigmentLUT::kReverseSteps);
        const int j = int(index % TavPigmentLUT::kReverseSteps);
        const float c = float(i) / kLastReverseStep;
        const float b = float(j) / kLastReverseStep;
        const size_t y = size_t(TavPigmentLUT::kTableHeight / 2 + (i / TavPigmentLUT::kReverseTilesPerRow) * TavPigmentLUT::kReverseSteps + j);
        const size_t x = size_t((i % TavPigmentLUT::kReverseTilesPerRow) * TavPigmentLUT::kReverseSteps);
        uint16_t* out = texels + y * stride + 4 * x;
        for (int k = 0; k < TavPigmentLUT::kReverseSteps; ++k) {
            const auto rgb = polynomialColor(float(k) / kLastReverseStep, b, c);
            for (int channel = 0; channel < 3; ++channel) out[4 * k + channel] = TavHalf::fromFloat(rgb[channel]);
            out[4 * k + 3] = TavHalf::kOne;
        }
    });
}

// Any thread: touches no storage and no GL.
TableTexels computeTableTexels()
{
    const QImage forward = TavPigmentLUT::pigmentLUTImage();
    TableTexels texels(kTableStride * size_t(TavPigmentLUT::kTableHeight), 0);
    writeForwardHalves(forward.constBits(), size_t(forward.bytesPerLine()), forward.width(), forward.height(), texels.data(),
                       kTableStride);
    writeReverseTable(texels.data(), kTableStride);
    return texels;
}

// The pixels computed on a worker, while they are under way or not taken yet.
std::future<TableTexels>& texelsInBackground()
{
    static std::future<TableTexels> texels;
    return texels;
}

std::shared_ptr<TavStorage2> buildTable()
{
    // Computed by a worker either way, started here when nobody prepared it. A worker that
    // failed rethrows here, and the next request starts another.
    TavPigmentLUT::prepareInBackground();
    const TableTexels texels = texelsInBackground().get();
    auto table = TavStorage2::createWithSizeColorFormat(
        TavSize(TavPigmentLUT::kTableWidth, TavPigmentLUT::kTableHeight), std::nullopt, TavPigmentLUT::kTableFormat);
    table->allocRAM();
    if (!table->data8()) {
        table->cleanup();
        throw TavException("Out of memory", "no memory for the pigment table");
    }
    for (int y = 0; y < TavPigmentLUT::kTableHeight; ++y)
        std::memcpy(table->data8() + size_t(y) * size_t(table->bytesPerRow()), texels.data() + size_t(y) * kTableStride,
                    kTableStride * sizeof(uint16_t));
    table->markNotPlain();
    table->moveToVRAM();
    return table;
}

// The forward table's bytes, rows of kForwardSize RGBA pixels without padding.
std::vector<uint8_t> decodeForwardBytes()
{
    const QImage image = TavPigmentLUT::pigmentLUTImage();
    if (image.width() != TavPigmentLUT::kForwardSize || image.height() != TavPigmentLUT::kForwardSize)
        throw TavException("Invalid resource", "the pigment table image is not 512 x 512");
    const size_t rowBytes = size_t(TavPigmentLUT::kForwardSize) * 4;
    std::vector<uint8_t> bytes(rowBytes * size_t(TavPigmentLUT::kForwardSize));
    for (int y = 0; y < TavPigmentLUT::kForwardSize; ++y)
        std::memcpy(bytes.data() + size_t(y) * rowBytes, image.constScanLine(y), rowBytes);
    return bytes;
}

// Concentrations (c0, c1, c2) of the grid colour of red, green and blue levels 0..63.
inline std::array<float, 3> forwardTexel(const uint8_t* bytes, int red, int green, int blue)
{
    const int x = (blue % TavPigmentLUT::kForwardTilesPerRow) * TavPigmentLUT::kForwardLevels + red;
    const int y = (blue / TavPigmentLUT::kForwardTilesPerRow) * TavPigmentLUT::kForwardLevels + green;
    const uint8_t* pixel = bytes + size_t(y) * size_t(TavPigmentLUT::kForwardSize) * 4 + size_t(x) * 4;
    return {float(pixel[0]) / 255.0f, float(pixel[1]) / 255.0f, float(pixel[2]) / 255.0f};
}

inline std::array<float, 3> lerp3(const std::array<float, 3>& a, const std::array<float, 3>& b, float fraction)
{
    return {a[0] + (b[0] - a[0]) * fraction, a[1] + (b[1] - a[1]) * fraction, a[2] + (b[2] - a[2]) * fraction};
}

// A level pair and the fraction between them for one input.
struct LevelStep {
    int lower;
    int upper;
    float fraction;
};

inline LevelStep levelStep(float value)
{
    constexpr int kTop = TavPigmentLUT::kForwardLevels - 1;
    // NaN reads as 0, like any input below the range.
    const float scaled = (value > 0.0f ? std::min(value, 1.0f) : 0.0f) * float(kTop);
    const int lower = int(scaled);
    return {lower, std::min(lower, kTop - 1) + 1, scaled - float(lower)};
}

bool& tableBuilt()
{
    static bool built = false;
    return built;
}

}  // namespace

std::shared_ptr<TavStorage2> TavPigmentLUT::pigmentLUTStorage()
{
    // A failed build throws out of the initialisation, so the next request tries again. Never
    // released: the table's texture must not be freed after the GL context is gone at exit.
    static const auto* const table = new std::shared_ptr<TavStorage2>(buildTable());
    tableBuilt() = true;
    return *table;
}

void TavPigmentLUT::prepareInBackground()
{
    std::future<TableTexels>& background = texelsInBackground();
    if (tableBuilt() || background.valid()) return;
    background = std::async(std::launch::async, computeTableTexels);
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
    writeForwardHalves(source.data8(), size_t(source.bytesPerRow()), source.width(), source.height(),
                       reinterpret_cast<uint16_t*>(dest.data8()), size_t(dest.bytesPerRow()) / sizeof(uint16_t));
}

void TavPigmentLUT::generateRevLUT(TavStorage2& storage)
{
    requireRAMPixels(storage, kTableFormat, kTableWidth, kTableHeight,
                     "generateRevLUT needs a 1728 x 3456 half-float RGBA storage in RAM");
    writeReverseTable(reinterpret_cast<uint16_t*>(storage.data8()), size_t(storage.bytesPerRow()) / sizeof(uint16_t));
}

std::array<float, 3> TavPigmentLUT::mixedColorForConcentrations(float a, float b, float c)
{
    return polynomialColor(a, b, c);
}

const std::vector<uint8_t>& TavPigmentLUT::forwardTableBytes()
{
    // Kept for the process: decoded on first use, outside the storage budget.
    static std::once_flag decoded;
    static std::vector<uint8_t> bytes;
    std::call_once(decoded, [] { bytes = decodeForwardBytes(); });
    return bytes;
}

std::array<float, 3> TavPigmentLUT::pigmentMixLookup(float red, float green, float blue)
{
    const uint8_t* bytes = forwardTableBytes().data();
    const LevelStep r = levelStep(red);
    const LevelStep g = levelStep(green);
    const LevelStep b = levelStep(blue);
    // Red first, then green, then blue.
    const auto plane = [&](int blueLevel) {
        const auto row = [&](int greenLevel) {
            return lerp3(forwardTexel(bytes, r.lower, greenLevel, blueLevel), forwardTexel(bytes, r.upper, greenLevel, blueLevel),
                         r.fraction);
        };
        return lerp3(row(g.lower), row(g.upper), g.fraction);
    };
    return lerp3(plane(b.lower), plane(b.upper), b.fraction);
}

std::array<float, 3> TavPigmentLUT::pigmentMixPolynomial(float c0, float c1, float c2, float c3)
{
    return polynomialColorOfFour(c0, c1, c2, c3);
}

TavPigmentLUT::Pigments TavPigmentLUT::pigmentsOfColor(const std::array<float, 3>& color)
{
    // Each colour keeps what the pigments cannot reach of it as a residual, so the ends of a mix
    // come back exactly and the mixture in between follows the pigments.
    const auto c = pigmentMixLookup(color[0], color[1], color[2]);
    const float c3 = 1.0f - c[0] - c[1] - c[2];
    const auto modelled = pigmentMixPolynomial(c[0], c[1], c[2], c3);
    return {{c[0], c[1], c[2], c3}, {color[0] - modelled[0], color[1] - modelled[1], color[2] - modelled[2]}};
}

std::array<float, 3> TavPigmentLUT::mixPigments(const Pigments& a, const Pigments& b, float weight)
{
    std::array<float, 4> c;
    for (size_t i = 0; i < 4; ++i) c[i] = a.concentrations[i] + (b.concentrations[i] - a.concentrations[i]) * weight;
    const auto mixed = pigmentMixPolynomial(c[0], c[1], c[2], c[3]);
    std::array<float, 3> result;
    for (size_t i = 0; i < 3; ++i) {
        const float value = mixed[i] + a.residual[i] + (b.residual[i] - a.residual[i]) * weight;
        result[i] = value > 0.0f ? std::min(value, 1.0f) : 0.0f;
    }
    return result;
}

QString TavPigmentLUT::pigmentFunctionsSource()
{
    static const QString source = QString::fromUtf8(resourceBytes(kFunctionsPath));
    return source;
}
