#pragma once
// Colour kernels run directly over a row of pixels: the cases of a table, lookup storages in the
// layouts the kernels read, and float outputs for values beyond 8 bits.

#include "KernelTestSupport.h"

#include "engine/storage/TavHalf.h"

#include <QVariantMap>

#include <array>
#include <utility>
#include <vector>

namespace colorkerneltest {

using namespace kerneltest;

inline QVariant colour(double r, double g, double b) { return QVariant::fromValue(TavColor(r, g, b, 1)); }

// The parameters with more added (or replaced).
inline QVariantMap with(QVariantMap parameters, const QVariantMap& more)
{
    parameters.insert(more);
    return parameters;
}

// A kernel made by name with the parameters set.
inline Kernel kernelWith(const char* name, const QVariantMap& parameters)
{
    Kernel kernel = kernelNamed(name);
    for (auto it = parameters.begin(); it != parameters.end(); ++it) kernel->setParameterForName(it.value(), it.key());
    return kernel;
}

// The pixels as one row, run through the kernel into an 8-bit output.
inline std::vector<Pixel> runOverPixels(TavOperation2& kernel, const std::vector<Pixel>& pixels)
{
    StorageJar jar;
    const Storage row = paintedStorage(jar, int(pixels.size()), 1, [&pixels](int x, int) { return pixels[size_t(x)]; });
    const Bytes out(*runDirectly(jar, kernel, row));
    std::vector<Pixel> result;
    for (int x = 0; x < int(pixels.size()); ++x) result.push_back(out.at(x, 0));
    return result;
}

// The same into a half-float output: every channel as a float.
inline std::vector<std::array<float, 4>> runOverPixelsToFloats(TavOperation2& kernel, const std::vector<Pixel>& pixels)
{
    StorageJar jar;
    const int width = int(pixels.size());
    const Storage row = paintedStorage(jar, width, 1, [&pixels](int x, int) { return pixels[size_t(x)]; });
    const Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(row->size(), TavColor::clear(), 6));
    output->setRectInDocumentSpace(row->rectInDocumentSpace());
    output->setUntrimmedRectInDocumentSpace(row->untrimmedRectInDocumentSpace());
    kernel.setInputStorage1(row);
    kernel.setOutputStorage(output);
    kernel.setInputRect(TavRect(0, 0, width, 1));
    kernel.setOutputRect(TavRect(0, 0, width, 1));
    kernel.process();
    kernel.setInputStorage1(nullptr);
    kernel.setOutputStorage(nullptr);
    std::vector<std::array<float, 4>> result(pixels.size());
    EXPECT_TRUE(output->lockInRAMToRead());
    for (int x = 0; x < width; ++x)
        for (int c = 0; c < 4; ++c) {
            uint16_t half;
            std::memcpy(&half, output->data8() + size_t(x) * 8 + size_t(c) * 2, sizeof half);
            result[size_t(x)][size_t(c)] = TavHalf::toFloat(half);
        }
    output->unlock();
    return result;
}

// A storage of the format whose bytes come from byte(x, y, component).
inline Storage storageOfBytes(StorageJar& jar, int width, int height, int format,
                              const std::function<uint8_t(int, int, int)>& byte)
{
    Storage s = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(width, height), TavColor::clear(), format));
    EXPECT_TRUE(s->lockInRAMToWrite());
    const int components = s->componentsPerPixel();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < components; ++c)
                s->data8()[size_t(y) * size_t(s->bytesPerRow()) + size_t(x * components + c)] = byte(x, y, c);
    s->unlock();
    return s;
}

// The curves lookup: 256 × 5 one-channel, rows composite, red, green, blue, alpha.
inline Storage curveStorage(StorageJar& jar, const std::array<std::function<uint8_t(int)>, 5>& rows)
{
    return storageOfBytes(jar, 256, 5, 1, [&rows](int x, int y, int) { return rows[size_t(y)](x); });
}

inline uint8_t identityCurve(int k) { return uint8_t(k); }

// The gradient lookup: 2048 × 2 RGBA, column j the colour at j / 2047, a channel v held as
// high + low / 255 (both as fractions of 255): high in row 0, low in row 1.
inline Storage gradientStorage(StorageJar& jar, const std::function<std::array<double, 4>(double)>& colour)
{
    return storageOfBytes(jar, 2048, 2, 5, [&colour](int x, int y, int c) {
        const double steps = std::clamp(colour(x / 2047.0)[size_t(c)], 0.0, 1.0) * 255.0;
        const double high = std::floor(steps);
        return uint8_t(y == 0 ? high : std::lround((steps - high) * 255.0));
    });
}

inline void expectPixelsNear(const std::vector<Pixel>& actual, const std::vector<Pixel>& expected, int tolerance = 1)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        for (size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(actual[i][c], expected[i][c], tolerance) << "pixel " << i << " channel " << c;
}

}  // namespace colorkerneltest
