#pragma once
// Half-float storages with known pixels, one-pass runs of blend operations, and read-backs.

#include "tests/support/StorageJar.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavHalf.h"
#include "engine/storage/TavStorage2.h"

#include <QVariantMap>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace blendtest {

using Pixel = std::array<float, 4>;

inline constexpr Pixel kRed = {1, 0, 0, 1};
inline constexpr Pixel kBlue = {0, 0, 1, 1};
using Storage = std::shared_ptr<TavStorage2>;
constexpr int kRGBAHalf = 6;
constexpr float kTolerance = 1.0f / 255.0f;

inline const uint16_t* rowOf(const TavStorage2& s, int y)
{
    return reinterpret_cast<const uint16_t*>(s.data8() + size_t(y) * size_t(s.bytesPerRow()));
}

// A half-float RGBA storage whose pixel (x, y) is pixel(x, y).
inline Storage makeStorage(int width, int height, const std::function<Pixel(int, int)>& pixel)
{
    Storage s = TavStorage2::createWithSizeColorFormat(TavSize(width, height), std::nullopt, kRGBAHalf);
    EXPECT_TRUE(s->lockInRAMToWrite());
    for (int y = 0; y < height; ++y) {
        auto* row = const_cast<uint16_t*>(rowOf(*s, y));
        for (int x = 0; x < width; ++x)
            for (size_t c = 0; c < 4; ++c) row[size_t(x) * 4 + c] = TavHalf::fromFloat(pixel(x, y)[c]);
    }
    s->unlock();
    return s;
}

inline Storage makePixel(const Pixel& pixel)
{
    return makeStorage(1, 1, [&](int, int) { return pixel; });
}

// A storage known to be one colour; a clear one is empty.
inline Storage makePlain(const TavColor& color)
{
    return TavStorage2::createWithSizeColorFormat(TavSize(4, 4), color, kRGBAHalf);
}

// Every pixel, row by row.
inline std::vector<Pixel> readPixels(TavStorage2& s)
{
    std::vector<Pixel> pixels;
    if (!s.lockInRAMToRead()) {
        ADD_FAILURE() << "cannot read the storage";
        return pixels;
    }
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            Pixel p;
            for (size_t c = 0; c < 4; ++c) p[c] = TavHalf::toFloat(rowOf(s, y)[size_t(x) * 4 + c]);
            pixels.push_back(p);
        }
    s.unlock();
    return pixels;
}

// One pass of the operation with its parameters over inputs of one size; the output's pixels.
inline std::vector<Pixel> runPass(TavOperation2& op, const Storage& input1, const Storage& input2,
                                  const QVariantMap& parameters = {})
{
    const Storage& sized = input1 ? input1 : input2;
    const TavRect whole(0, 0, sized->width(), sized->height());
    Storage output = TavStorage2::createWithSizeColorFormat(sized->size(), std::nullopt, kRGBAHalf);
    for (auto it = parameters.begin(); it != parameters.end(); ++it) op.setParameterForName(it.value(), it.key());
    op.setInputStorage1(input1);
    op.setInputStorage2(input2);
    op.setOutputStorage(output);
    op.setInputRect(whole);
    op.setOutputRect(whole);
    op.process();
    std::vector<Pixel> pixels = readPixels(*output);
    op.setInputStorage1(nullptr);
    op.setInputStorage2(nullptr);
    op.setOutputStorage(nullptr);
    output->cleanup();
    return pixels;
}

inline void expectNear(const Pixel& actual, const Pixel& expected, const char* what, int channels = 4)
{
    for (size_t c = 0; c < size_t(channels); ++c)
        EXPECT_NEAR(actual[c], expected[c], kTolerance) << what << ", channel " << c;
}


// How many of the draws came up, given their probability: passes when the count lies within six
// standard deviations of the binomial mean.
inline void expectBinomial(int hits, int draws, double probability, const char* what)
{
    const double mean = draws * probability;
    const double bound = 6.0 * std::sqrt(draws * probability * (1.0 - probability));
    EXPECT_NEAR(double(hits), mean, bound) << what;
}

}  // namespace blendtest
