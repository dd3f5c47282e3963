#pragma once
// Small graphs for the graph-processor tests: nodes with painted buffers, a probe operation that
// records what each pass saw, and a check that every pooled storage's aux-lock and RAM-lock
// counts are back where they were.

#include "engine/gpu/TavGraphProcessor.h"
#include "engine/gpu/TavOperation2.h"
#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavAuxStorage.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavTiledBuffer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace graphtest {

using Storage = std::shared_ptr<TavStorage2>;
using Node = std::shared_ptr<TavNode3>;
using Pixel = std::array<uint8_t, 4>;

// Aux-lock and RAM-lock counts of every aux storage alive, by identifier.
class PoolSnapshot {
public:
    PoolSnapshot()
    {
        auto probe = TavStorage2::createWithSizeColorFormat(TavSize(1, 1), std::nullopt, 5);
        const int64_t last = probe->identifier();
        probe->cleanup();
        std::vector<int64_t> ids;
        for (int64_t id = 1; id < last; ++id) ids.push_back(id);
        for (const auto& storage : TavStorageManager::sharedInstance().storagesByIdentifiers(ids))
            if (auto* aux = dynamic_cast<TavAuxStorage*>(storage.get()))
                m_counts[storage->identifier()] = {aux->auxlockCount(), aux->lockedCount()};
    }
    // Every storage seen before has its counts back; storages made since hold no aux lock.
    void expectBalancedAgainst(const PoolSnapshot& before) const
    {
        for (const auto& [id, counts] : m_counts) {
            const auto it = before.m_counts.find(id);
            const std::pair<int, int> expected = it == before.m_counts.end() ? std::pair<int, int>{0, counts.second} : it->second;
            EXPECT_EQ(counts, expected) << "aux storage " << id << " (aux locks, RAM locks)";
        }
    }

private:
    std::map<int64_t, std::pair<int, int>> m_counts;
};

// A probe operation: copies input 1 on the GPU (or on the CPU, row by row, from the part of
// input 1 that lies under the output), with rectangles, phases and mode chosen by the test,
// and a record of every pass.
class ProbeOperation : public TavOperation2 {
public:
    struct Pass {
        int phase;
        std::array<Storage, 4> inputs;
        Storage output;
        TavRect input2Rect;
    };

    static std::shared_ptr<ProbeOperation> make(std::optional<int> mode = std::nullopt)
    {
        auto op = createOperation<ProbeOperation>();
        op->mode = mode;
        return op;
    }

    std::optional<int> mode;
    // Grows the source rectangle by this many units on the left.
    double sourceGrowLeft = 0;
    double sourceGrow = 0;
    int phases = 1;
    bool needsOriginal = false;
    int edge = 1;
    bool allowCPU = false;
    // The CPU kernel writes input-1 column `sampleColumn` of each row here.
    int sampleColumn = 0;
    std::vector<Pixel> sampledColumn;
    std::vector<Pass> passes;
    std::function<void()> onProcess;

    int processingMode() const override { return mode ? *mode : TavOperation2::processingMode(); }
    TavRect sourceRectFromRectInLevel(const TavRect& rect, int) const override
    {
        if (rect.isNull()) return rect;
        return TavRect(rect.minX() - sourceGrowLeft - sourceGrow, rect.minY() - sourceGrow,
                       rect.width() + sourceGrowLeft + 2 * sourceGrow, rect.height() + 2 * sourceGrow);
    }
    int processingPhases() const override { return phases; }
    bool needsOriginalStorageInAllPhases() const override { return needsOriginal; }
    int edgeMode() const override { return edge; }
    bool allowCPUProcessing() const override { return allowCPU; }

    void process() override
    {
        Pass pass{parameters().value(QStringLiteral("phase"), 0).toInt(),
                  {inputStorage1(), inputStorage2(), inputStorage3(), inputStorage4()},
                  outputStorage(),
                  inputStorage2() ? inputStorage2()->rectInDocumentSpace() : TavRect::null()};
        passes.push_back(pass);
        if (onProcess) onProcess();
        TavOperation2::process();
    }

    void processCPU() override
    {
        const Storage in = inputStorage1();
        const Storage out = outputStorage();
        ASSERT_TRUE(in && in->data8() && out && out->data8());
        // The output's origin within the input region, in pixels.
        const int dx = int(out->rectInDocumentSpace().minX() - in->rectInDocumentSpace().minX());
        const int dy = int(out->rectInDocumentSpace().minY() - in->rectInDocumentSpace().minY());
        sampledColumn.clear();
        for (int y = 0; y < in->height(); ++y) {
            Pixel p;
            std::memcpy(p.data(), in->data8() + size_t(y) * size_t(in->bytesPerRow()) + size_t(sampleColumn) * 4, 4);
            sampledColumn.push_back(p);
        }
        for (int y = 0; y < out->height() && y + dy < in->height(); ++y)
            std::memcpy(out->data8() + size_t(y) * size_t(out->bytesPerRow()),
                        in->data8() + size_t(y + dy) * size_t(in->bytesPerRow()) + size_t(dx) * 4,
                        size_t(std::min(out->width(), in->width() - dx)) * 4);
    }

protected:
    friend class TavOperation2;
    ProbeOperation() = default;
    void init() override { setGPUProgramWithFragmentShader(passthroughFragmentShader()); }
};

// Paints the tiles of one level of the buffer from pixel(x, y) in that level's pixels, clean.
inline void paintLevel(TavMipmapBuffer& buffer, int32_t level, const std::function<Pixel(int, int)>& pixel)
{
    for (const Storage& tile : buffer.bufferInLevel(level)->allStorages()) {
        const TavRect u = tile->untrimmedRectInPixels();
        EXPECT_TRUE(tile->lockInRAMToWrite());
        for (int y = 0; y < tile->height(); ++y)
            for (int x = 0; x < tile->width(); ++x)
                std::memcpy(tile->data8() + size_t(y) * size_t(tile->bytesPerRow()) + size_t(x) * 4,
                            pixel(int(u.minX()) + x, int(u.minY()) + y).data(), 4);
        tile->unlock();
        tile->setDirty(false);
    }
}

// A node with a buffer of levels 1 … levels over rect, RGBA 8-bit, the tiles of paintedLevel
// painted from pixel(x, y) in that level's coordinates (document coordinates at level 1) and
// clean; its operation loads its own tiles.
inline Node makeLeaf(const TavRect& rect, const std::function<Pixel(int, int)>& pixel, int32_t levels = 1,
                     int32_t paintedLevel = 1)
{
    Node node = TavNode3::createNode();
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(rect);
    buffer->prepareMipmapsFromLevelToLevel(1, levels);
    node->setMipmapBuffer(buffer);
    node->setOperation(ProbeOperation::make(TavOperation2::kModeLoadFromBuffer));
    paintLevel(*buffer, paintedLevel, pixel);
    return node;
}

// A node with an empty buffer over rect (levels first … last) running op on its children.
inline Node makeBufferedNode(const TavRect& rect, const std::shared_ptr<TavOperation2>& op, const std::vector<Node>& children,
                             int32_t lastLevel = 1)
{
    Node node = TavNode3::createNode();
    auto buffer = TavMipmapBuffer::createMipmapBuffer();
    buffer->setRectInDocumentSpace(rect);
    buffer->prepareMipmapsFromLevelToLevel(1, lastLevel);
    node->setMipmapBuffer(buffer);
    node->setOperation(op);
    for (const Node& child : children) child->connectToParentNode(node);
    return node;
}

// The pixels as a kernel reads them: a storage already in RAM (locked, or one of RAM only) as it
// is there.
inline std::vector<uint8_t> readBack(TavStorage2& s)
{
    std::vector<uint8_t> bytes;
    const TavStorageLock lock(s, TavStorageLock::Kind::Read);
    if (!lock.hasPixels()) return bytes;
    for (int y = 0; y < s.height(); ++y) {
        const uint8_t* row = s.data8() + size_t(y) * size_t(s.bytesPerRow());
        bytes.insert(bytes.end(), row, row + size_t(s.width()) * 4);
    }
    return bytes;
}

inline Pixel at(const std::vector<uint8_t>& bytes, int width, int x, int y)
{
    const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
}

inline void expectNear(const Pixel& actual, const Pixel& expected, const std::string& where, int tolerance = 1)
{
    for (size_t c = 0; c < 4; ++c)
        EXPECT_NEAR(int(actual[c]), int(expected[c]), tolerance) << where << " channel " << c;
}

// A colour code of the document position: opaque, distinct between neighbours.
inline Pixel positionPixel(int x, int y) { return {uint8_t(x), uint8_t(y), uint8_t((x / 256) * 16 + y / 256), 255}; }

// Every operation slot of the nodes is empty.
inline void expectSlotsEmpty(const std::vector<Node>& nodes)
{
    for (const Node& node : nodes) {
        const auto& op = *node->operation();
        EXPECT_FALSE(op.inputStorage1() || op.inputStorage2() || op.inputStorage3() || op.inputStorage4() ||
                     op.outputStorage())
            << node->description().toStdString();
    }
}

// Gives every node's buffer and operation up at the end of a test.
class Graph {
public:
    ~Graph()
    {
        for (const Node& node : m_nodes) {
            if (node->operation()) node->operation()->cleanupFullSizeStorages();
            if (node->hasMipmapBuffer()) node->mipmapBuffer()->cleanup();
            node->cleanup();
        }
    }
    Node keep(Node node)
    {
        m_nodes.push_back(node);
        return node;
    }

private:
    std::vector<Node> m_nodes;
};

}  // namespace graphtest
