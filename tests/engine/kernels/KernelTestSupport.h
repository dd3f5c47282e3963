#pragma once
// Storages painted from a function, kernels run directly over whole storages, and the graph
// fixtures of the graph-processor tests.

#include "tests/engine/graph/GraphTestSupport.h"
#include "tests/support/StorageJar.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavOperationRegistry.h"
#include "engine/storage/TavStorage2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace kerneltest {

using graphtest::Pixel;
using Storage = std::shared_ptr<TavStorage2>;
using Kernel = std::shared_ptr<TavOperation2>;

inline Kernel kernelNamed(const char* name)
{
    return TavOperationRegistry::createRequiredOperationWithName(QLatin1String(name));
}

// A width × height RGBA storage of the level, placed at the document origin, painted from
// pixel(x, y) in level pixels.
inline Storage paintedStorage(StorageJar& jar, int width, int height, const std::function<Pixel(int, int)>& pixel, int level = 1)
{
    Storage s = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(width, height), TavColor::clear(), 5));
    s->setLevel(level);
    const double scale = std::ldexp(1.0, std::max(level - 1, 0));
    s->setRectInDocumentSpace(TavRect(0, 0, width * scale, height * scale));
    s->setUntrimmedRectInDocumentSpace(TavRect(0, 0, width * scale, height * scale));
    EXPECT_TRUE(s->lockInRAMToWrite());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            std::memcpy(s->data8() + size_t(y) * size_t(s->bytesPerRow()) + size_t(x) * 4, pixel(x, y).data(), 4);
    s->unlock();
    return s;
}

// Runs one phase of the kernel directly from input into a new storage of the same place.
inline Storage runPhase(StorageJar& jar, TavOperation2& kernel, const Storage& input, int phase)
{
    Storage output = jar.keep(TavStorage2::createWithSizeColorFormat(input->size(), TavColor::clear(), 5));
    output->setLevel(input->level());
    output->setRectInDocumentSpace(input->rectInDocumentSpace());
    output->setUntrimmedRectInDocumentSpace(input->untrimmedRectInDocumentSpace());
    kernel.setParameterForName(phase, QStringLiteral("phase"));
    kernel.setInputStorage1(input);
    kernel.setOutputStorage(output);
    kernel.setInputRect(TavRect(0, 0, input->width(), input->height()));
    kernel.setOutputRect(TavRect(0, 0, input->width(), input->height()));
    kernel.process();
    kernel.setInputStorage1(nullptr);
    kernel.setOutputStorage(nullptr);
    return output;
}

// Runs all the kernel's phases directly over the whole storage, each phase reading the one
// before, as callers that drive a kernel themselves do.
inline Storage runDirectly(StorageJar& jar, TavOperation2& kernel, const Storage& source)
{
    Storage result = source;
    for (int phase = 1; phase <= kernel.processingPhases(); ++phase) result = runPhase(jar, kernel, result, phase);
    return result;
}

// The pixels of a storage, row after row, 4 bytes each.
class Bytes {
public:
    explicit Bytes(TavStorage2& s) : m_width(s.width()), m_bytes(graphtest::readBack(s)) {}
    Pixel at(int x, int y) const { return graphtest::at(m_bytes, m_width, x, y); }
    int alpha(int x, int y) const { return at(x, y)[3]; }
    const std::vector<uint8_t>& all() const { return m_bytes; }

private:
    int m_width;
    std::vector<uint8_t> m_bytes;
};

// A layer's leaf node, only its tiles of the level painted, from pixel(x, y) in level pixels, and
// a node running the kernel over it; tiles are fetched through the graph processor.
class KernelGraph {
public:
    KernelGraph(const TavRect& layer, const std::function<Pixel(int, int)>& pixel, const Kernel& kernel, int level = 1)
        : m_leaf(m_graph.keep(graphtest::makeLeaf(layer, pixel, level, level)))
        , m_node(m_graph.keep(graphtest::makeBufferedNode(layer, kernel, {m_leaf}, level)))
    {
    }
    Storage tile(TavPoint location, int level = 1)
    {
        return m_processor->getCleanStorageWithNodeAtLocationInLevel(m_node, location, level);
    }
    // The painted source of the level as one storage, for running the kernel directly.
    Storage wholeSource(StorageJar& jar, int level, const std::function<Pixel(int, int)>& pixel) const
    {
        const TavRect pixels = TavMipmapBuffer::rectInPixelsForRectInLevel(m_leaf->mipmapBuffer()->rectInDocumentSpace(), level);
        return paintedStorage(jar, int(pixels.width()), int(pixels.height()), pixel, level);
    }

private:
    graphtest::Graph m_graph;
    std::shared_ptr<TavGraphProcessor> m_processor = TavGraphProcessor::create();
    graphtest::Node m_leaf;
    graphtest::Node m_node;
};

inline Pixel opaque(uint8_t r, uint8_t g, uint8_t b) { return {r, g, b, 255}; }

// Expects each of the pixels, off the grid of that spacing, to be the bilinear mix of the four
// grid pixels around it, as the fast blurs' preview interpolates.
inline void expectMixedFromGrid(const Bytes& out, int spacing, std::initializer_list<std::pair<int, int>> pixels)
{
    for (const auto& [x, y] : pixels) {
        const int x0 = x / spacing * spacing, y0 = y / spacing * spacing;
        const double fx = double(x - x0) / spacing, fy = double(y - y0) / spacing;
        for (size_t c = 0; c < 4; ++c) {
            const auto v = [&](int px, int py) { return double(out.at(px, py)[c]); };
            const double top = v(x0, y0) + fx * (v(x0 + spacing, y0) - v(x0, y0));
            const double bottom = v(x0, y0 + spacing) + fx * (v(x0 + spacing, y0 + spacing) - v(x0, y0 + spacing));
            EXPECT_NEAR(out.at(x, y)[c], top + fy * (bottom - top), 1) << x << "," << y << " channel " << c;
        }
    }
}

// A picture like a photograph: smooth gradients, edges and fine texture, fully opaque.
inline Pixel photoPixel(int x, int y)
{
    const double s = std::sin(x * 0.05) * std::cos(y * 0.031);
    const bool edge = (x / 37 + y / 53) % 2 == 0;
    const auto channel = [](double v) { return uint8_t(std::clamp(v, 0.0, 255.0)); };
    return {channel(128 + 100 * s + (edge ? 20 : -20)), channel((x * 3 + y) % 256), channel(((x * 7) ^ (y * 5)) % 256), 255};
}

// Gives the choice between CPU rows and GL passes back to the device when a test ends.
struct RowsPreference {
    explicit RowsPreference(bool preferred) { TavOperation2::setCPURowsPreferred(preferred); }
    ~RowsPreference() { TavOperation2::setCPURowsPreferred(std::nullopt); }
};

// Colour and coverage that vary at every scale over a photograph-like picture: the straight
// colour of a translucent pixel matters as much as its alpha.
inline Pixel translucentPhotoPixel(int x, int y)
{
    Pixel p = photoPixel(x, y);
    p[3] = uint8_t((x * 5 + y * 3) % 256 > 60 ? 255 - (x ^ y) % 200 : (x + y) % 7);
    return p;
}

// Every tile of a 2 x 2 tile layer of the level drawn once by the kernel's GL passes and once by
// its CPU rows (a new kernel from makeKernel each time), expected alike: alpha within one level,
// and each colour within one level as stored or as it shows premultiplied, since the straight
// colour of a nearly transparent pixel is the ratio of two small sums. A kernel whose last pass
// amplifies the levels of an earlier one is held to that many levels instead.
inline void expectRowsDrawTheGLPixels(const std::function<Kernel()>& makeKernel, int level, int levels = 1,
                                      const std::function<Pixel(int, int)>& picture = translucentPhotoPixel)
{
    const int side = 1024 << (level - 1);
    std::vector<std::vector<uint8_t>> drawn;
    for (const bool rows : {false, true}) {
        const RowsPreference preference(rows);
        KernelGraph graph(TavRect(0, 0, side, side), picture, makeKernel(), level);
        std::vector<uint8_t> all;
        for (const TavPoint location : {TavPoint(0, 0), TavPoint(1, 0), TavPoint(0, 1), TavPoint(1, 1)}) {
            const Storage tile = graph.tile(location, level);
            ASSERT_TRUE(tile);
            const Bytes out(*tile);
            all.insert(all.end(), out.all().begin(), out.all().end());
        }
        drawn.push_back(std::move(all));
    }
    const std::vector<uint8_t>&gl = drawn[0], &cpu = drawn[1];
    ASSERT_EQ(gl.size(), cpu.size());
    size_t unlike = 0, first = 0;
    for (size_t i = 0; i < gl.size(); ++i) {
        const size_t alpha = i / 4 * 4 + 3;
        const bool stored = std::abs(int(gl[i]) - int(cpu[i])) <= levels;
        const bool shown = i != alpha && std::abs(int(gl[i]) * gl[alpha] - int(cpu[i]) * cpu[alpha]) <= 255 * levels;
        if (stored || shown) continue;
        if (unlike++ == 0) first = i;
    }
    EXPECT_EQ(unlike, 0u) << "first at byte " << first << " (pixel " << first / 4 << "): GL " << int(gl[first]) << ", rows " << int(cpu[first]);
}

}  // namespace kerneltest
