#pragma once
// Storages with known pixels in the formats the dab passes use, read-backs as floats, one pass
// of an operation over a whole output, and the base of the pass fixtures.

#include "DabReference.h"
#include "tests/support/StorageJar.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavHalf.h"
#include "engine/storage/TavStorage2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace dabtest {

using Storage = std::shared_ptr<TavStorage2>;
using dabref::Rgba;
using PixelFunction = std::function<Rgba(int x, int y)>;

// Format 1 keeps the first channel; 5 is 8-bit RGBA, 6 half-float RGBA, 7 16-bit RGBA.
inline Storage makeStorage(StorageJar& jar, int width, int height, int format, const PixelFunction& pixel)
{
    Storage s = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(width, height), std::nullopt, format));
    EXPECT_TRUE(s->lockInRAMToWrite());
    for (int y = 0; y < height; ++y) {
        uint8_t* row = s->data8() + size_t(y) * size_t(s->bytesPerRow());
        for (int x = 0; x < width; ++x) {
            const Rgba p = pixel(x, y);
            if (format == 1) {
                row[x] = uint8_t(std::lround(dabref::clamp01(p[0]) * 255));
                continue;
            }
            for (size_t c = 0; c < 4; ++c) {
                if (format == 5) row[size_t(x) * 4 + c] = uint8_t(std::lround(dabref::clamp01(p[c]) * 255));
                else {
                    const uint16_t v = format == 6 ? TavHalf::fromFloat(p[c])
                                                   : uint16_t(std::lround(dabref::clamp01(p[c]) * 65535));
                    std::memcpy(row + (size_t(x) * 4 + c) * 2, &v, 2);
                }
            }
        }
    }
    s->unlock();
    return s;
}

inline Storage makeUniform(StorageJar& jar, int width, int height, int format, const Rgba& colour)
{
    return makeStorage(jar, width, height, format, [colour](int, int) { return colour; });
}

// Row-major pixels; one-component storages read into the first channel.
inline std::vector<Rgba> readPixels(TavStorage2& s)
{
    std::vector<Rgba> pixels;
    if (!s.lockInRAMToRead()) {
        ADD_FAILURE() << "cannot read storage";
        return pixels;
    }
    const int64_t format = s.format();
    for (int y = 0; y < s.height(); ++y) {
        const uint8_t* row = s.data8() + size_t(y) * size_t(s.bytesPerRow());
        for (int x = 0; x < s.width(); ++x) {
            Rgba p{};
            if (format == 1) p[0] = float(row[x]) / 255;
            else
                for (size_t c = 0; c < 4; ++c) {
                    if (format == 5) {
                        p[c] = float(row[size_t(x) * 4 + c]) / 255;
                        continue;
                    }
                    uint16_t v;
                    std::memcpy(&v, row + (size_t(x) * 4 + c) * 2, 2);
                    p[c] = format == 6 ? TavHalf::toFloat(v) : float(v) / 65535;
                }
            pixels.push_back(p);
        }
    }
    s.unlock();
    return pixels;
}

// One pass of the operation drawing over the whole output.
inline void runPass(TavOperation2& operation, const Storage& output)
{
    const TavRect whole(0, 0, output->width(), output->height());
    operation.setOutputStorage(output);
    operation.setInputRect(whole);
    operation.setOutputRect(whole);
    operation.process();
}

// Within one 8-bit step per channel (and finite).
inline void expectNear(const Rgba& actual, const Rgba& expected, const std::string& where, float tolerance = 1.01f / 255)
{
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_TRUE(std::isfinite(actual[c])) << where << " channel " << c;
        EXPECT_NEAR(actual[c], expected[c], tolerance) << where << " channel " << c;
    }
}

inline std::string describe(const Rgba& p)
{
    return "(" + std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
           std::to_string(p[3]) + ")";
}

// Stored 8-bit values, as a storage of format 5 returns them.
inline float quantized(float v) { return float(std::lround(dabref::clamp01(v) * 255)) / 255; }
inline Rgba quantized(const Rgba& p) { return {quantized(p[0]), quantized(p[1]), quantized(p[2]), quantized(p[3])}; }

// What every pass fixture needs: a registered operation by name with its parameters set, a jar
// for the storages a test makes, and no shader program left active for the next test.
template<class TestBase = ::testing::Test>
class PassTest : public TestBase {
protected:
    void TearDown() override { TavGPUContext::setActiveShaderProgram(nullptr); }

    static std::shared_ptr<TavOperation2> create(const char* name, const QVariantMap& parameters = {})
    {
        auto op = TavOperationRegistry::createOperationWithName(QLatin1String(name));
        for (auto it = parameters.begin(); it != parameters.end(); ++it) op->setParameterForName(it.value(), it.key());
        return op;
    }

    StorageJar jar;
};

}  // namespace dabtest
