// The liquify preview layer: its source copies, what it hands the liquify operation from the
// active liquify tool, and its commit through the CPU pass.

#include "tests/engine/sessions/SessionFixture.h"

#include "engine/gpu/TavGPUContext.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/layers/TavElastifyTrans.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavInputMapping.h"

#include <cstring>
#include <vector>

namespace {

// The layer's pixels of level 1 over the rect, row after row.
std::vector<uint8_t> pixelsOf(const std::shared_ptr<TavLoadContentMerger>& layer, const TavRect& rect)
{
    const auto storage = layer->contentNode()->mipmapBuffer()->bufferInLevel(1)->getRAMStorageWithRect(rect);
    std::vector<uint8_t> bytes;
    // A main-memory copy: its pixels are there without a lock.
    if (!storage || !storage->data8()) return bytes;
    for (int y = 0; y < storage->height(); ++y) {
        // Rows are stepped by bytesPerRow but copied by width, which drops any padding at their
        // ends. Results from storages with different strides can then be compared byte for byte.
        const uint8_t* row = storage->data8() + size_t(y) * size_t(storage->bytesPerRow());
        bytes.insert(bytes.end(), row, row + size_t(storage->width()) * 4);
    }
    // Given up only after the copying, since row points into its memory.
    storage->cleanup();
    return bytes;
}

// Runs against a small memory budget and gives the real one back afterwards.
struct ElastifyBudget {
    ElastifyBudget() : saved(TavStorageManager::sharedInstance().totalMemory()) {}
    // Restoring in the destructor also covers a failed ASSERT, which returns from the test at once
    // and would leave the small budget to the tests after it.
    ~ElastifyBudget() { TavStorageManager::sharedInstance().setTotalMemoryForTesting(saved); }
    // Leaves `room` bytes free above what is in use now.
    void leaveRoom(uint64_t room) const
    {
        auto& manager = TavStorageManager::sharedInstance();
        // The limit is relative to present use, so allocations made between this call and the code
        // under test eat into the room.
        manager.setTotalMemoryForTesting(manager.usedRAMMemory() + room);
    }
    uint64_t saved;
};

// Holds a texture limit for one scope. The limit is global to the GPU context, so it has to be
// reset even when an ASSERT leaves the test early.
struct TextureLimit {
    explicit TextureLimit(int size) { TavGPUContext::setMaxTextureSizeForTesting(size); }
    ~TextureLimit() { TavGPUContext::setMaxTextureSizeForTesting(0); }
};

}  // namespace

class ElastifyPreviewTest : public SessionTest {
protected:
    ElastifyPreviewTest()
    {
        // A checkerboard of 8-pixel squares, red on blue.
        paint(raster, TavRect(0, 0, 64, 64), TavColor(0, 0, 1, 1));
        // Starting at y % 2 shifts every other row by one square: row 0 paints squares 0, 2, 4 and
        // 6, row 1 paints 1, 3, 5 and 7.
        for (int y = 0; y < 8; ++y)
            for (int x = (y % 2); x < 8; x += 2) paint(raster, TavRect(x * 8, y * 8, 8, 8), TavColor(1, 0, 0, 1));
        endTurn();
    }
    // Null when the layer has no preview of this type, as when the liquify tool is not active on
    // it. operation() goes through this pointer, so it needs a live preview.
    std::shared_ptr<TavElastifyTrans> preview() const { return std::dynamic_pointer_cast<TavElastifyTrans>(raster->transformable()); }
    std::shared_ptr<TavOperation2> operation() const { return preview()->transformNode()->operation(); }
};

TEST_F(ElastifyPreviewTest, TheGPUSourceIsScaledToTheTextureLimitOrCopiedExactly)
{
    const TextureLimit limit(4096);
    const auto large = layer(QStringLiteral("Large"), nullptr, TavColor(0, 1, 0, 1), TavRect(0, 0, 6000, 3000));
    image->layers().activateMerger(large);
    container()->setActiveToolWithClass(TavElastifyTool::kClassName);
    const auto scaled = std::dynamic_pointer_cast<TavElastifyTrans>(large->transformable());
    ASSERT_TRUE(scaled);
    // The longer side is brought down to the limit and the other follows in proportion: 3000 *
    // 4096 / 6000 = 2048.
    EXPECT_EQ(scaled->sourceSize(), TavSize(4096, 2048));
    ASSERT_TRUE(scaled->sourceStorage());
    EXPECT_EQ(scaled->sourceStorage()->size(), TavSize(4096, 2048));
    // Leaves the liquify tool before the active layer changes, so that activating it again builds
    // the preview for the other layer.
    container()->setActiveTool(paintTool);

    image->layers().activateMerger(raster);
    container()->setActiveToolWithClass(TavElastifyTool::kClassName);
    ASSERT_TRUE(preview());
    EXPECT_EQ(preview()->sourceSize(), TavSize(64, 64));
    const auto& exact = preview()->sourceStorage();
    // data8() of this storage is read under a lock, which is released after the last row is
    // compared.
    ASSERT_TRUE(exact && exact->lockInRAMToRead());
    const std::vector<uint8_t> layerPixels = pixelsOf(raster, TavRect(0, 0, 64, 64));
    ASSERT_EQ(layerPixels.size(), 64u * 64 * 4);
    // Compared row by row because the source may have a longer stride than the 256 bytes of a
    // packed 64-pixel row.
    for (int y = 0; y < 64; ++y)
        ASSERT_EQ(std::memcmp(exact->data8() + size_t(y) * size_t(exact->bytesPerRow()), &layerPixels[size_t(y) * 64 * 4], 64 * 4), 0) << y;
    exact->unlock();
}

TEST_F(ElastifyPreviewTest, TheLiquifyToolsSettingsReachTheOperation)
{
    container()->setActiveToolWithClass(TavElastifyTool::kClassName);
    ASSERT_TRUE(preview());
    elastifyTool->properties()->setIntegerForKey(4, QStringLiteral("interpolation"));
    elastifyTool->properties()->setFloatForKey(0.5f, QStringLiteral("multiplier"));
    elastifyTool->properties()->setBoolForKey(true, QStringLiteral("clampedEdges"));
    // The update does nothing while the parameters count as valid, so they are invalidated to make
    // sure the new settings are read.
    preview()->invalidateParameters();
    preview()->updateParametersIfNecessary();
    const QVariantMap& p = operation()->parameters();
    EXPECT_EQ(operation()->className(), "TavElastifyOperation");
    EXPECT_FALSE(p.value("showOriginal").toBool());
    EXPECT_EQ(p.value("interpolation").toInt(), 4);
    EXPECT_DOUBLE_EQ(p.value("multiplier").toDouble(), 0.5);
    EXPECT_TRUE(p.value("clampedEdges").toBool());
    EXPECT_EQ(p.value("layerWidth").toInt(), 64);
    EXPECT_EQ(p.value("layerOriginX").toInt(), 0);
    EXPECT_EQ(p.value("elastifyBoundsSize").value<TavSize>(), TavSize(64, 64));
    EXPECT_EQ(p.value("elastifyBoundsOrigin").value<TavPoint>(), TavPoint(0, 0));
    // One vector per 4 x 4 pixels.
    EXPECT_EQ(p.value("vectorsSize").value<TavSize>(), TavSize(16, 16));
    EXPECT_DOUBLE_EQ(p.value("pixelsPerVector").toDouble(), 4);
    EXPECT_DOUBLE_EQ(p.value("storingMultiplier").toDouble(), 1.0 / 16);
    // Shared pointers are compared here: the operation works on the tool's own field, not on a
    // copy, so later dabs reach it without being handed over.
    EXPECT_EQ(operation()->auxStorage(), elastifyTool->vectorsStorage());
    EXPECT_EQ(operation()->auxStorage2(), preview()->sourceStorage());
    // Twice as tall as the 16-row grid, so code that needs the number of grid rows has to halve
    // the height.
    EXPECT_EQ(elastifyTool->vectorsStorage()->size(), TavSize(16, 32));

    elastifyTool->showOriginal();
    // No invalidateParameters() this time: showOriginal() must itself cause the refresh, or the
    // update would keep the old value.
    preview()->updateParametersIfNecessary();
    EXPECT_TRUE(operation()->parameters().value("showOriginal").toBool());

    // Under another tool a preview gets only the base's parameters.
    container()->setActiveTool(paintTool);
    // Built directly and not by activating a tool, so the test has to clean it up itself.
    const auto bare = TavTransformable2::createWithImageMerger<TavElastifyTrans>(image, raster);
    bare->updateOperationsParameters();
    EXPECT_TRUE(bare->transformNode()->operation()->parameters().contains("contentBounds"));
    EXPECT_FALSE(bare->transformNode()->operation()->parameters().contains("showOriginal"));
    EXPECT_FALSE(bare->transformNode()->operation()->auxStorage());
    bare->cleanup();
}

// The commit's main-memory copy of the whole layer makes room for itself before it is made, by
// swapping out the least recently used storages, so that the budget holds once it exists.
TEST_F(ElastifyPreviewTest, TheMainMemorySourceMakesRoomForItselfFirst)
{
    container()->setActiveToolWithClass(TavElastifyTool::kClassName);
    ASSERT_TRUE(preview());
    auto& manager = TavStorageManager::sharedInstance();
    // Painted pixels on the GPU, untouched since: there is something to swap out.
    const auto idle = TavStorage2::createWithSizeColorFormat(TavSize(128, 128), std::nullopt, 5);
    ASSERT_TRUE(idle->lockInRAMToWrite());
    std::memset(idle->data8(), 0x5a, size_t(idle->sizeInBytes()));
    idle->unlock();
    idle->moveToVRAM();
    // Read before the budget shrinks, because pixelsOf() makes a main-memory copy of its own.
    const std::vector<uint8_t> layerRow = pixelsOf(raster, TavRect(0, 4, 64, 1));
    const ElastifyBudget budget;
    // Room for 8192 of the 16384 bytes that the copy of 64 x 64 pixels takes, so it cannot fit
    // unless something else is given up.
    budget.leaveRoom(64 * 64 * 4 / 2);

    const auto& source = preview()->ramSourceStorage();
    ASSERT_TRUE(source && source->data8());
    EXPECT_LE(manager.usedRAMMemory(), manager.totalMemory());
    // The copy holds the layer's pixels all the same.
    EXPECT_EQ(std::memcmp(source->data8() + 4 * size_t(source->bytesPerRow()), layerRow.data(), 64 * 4), 0);
    idle->cleanup();
}

TEST_F(ElastifyPreviewTest, TheCommitRendersTheLiquifiedLayerAtFullQualityAsOneStep)
{
    const std::vector<uint8_t> before = pixelsOf(raster, TavRect(0, 0, 64, 64));
    container()->setActiveToolWithClass(TavElastifyTool::kClassName);
    ASSERT_TRUE(preview());
    // The commit has to give the node a new buffer instead of writing into this one, as the
    // inequality below checks.
    const auto oldBuffer = raster->contentNode()->mipmapBuffer();
    // Twirls about the middle of the canvas: the squares there turn, the corners stay.
    for (int i = 0; i < 20; ++i) elastifyTool->elastifyAtLocationStrengthSizeVectorMode(TavPoint(32, 32), 1, 8, TavPoint(), TavElastifyTool::kTwirlRight);
    // Both are fetched before the commit, so the operation can still be examined whatever the
    // commit does to the layer's preview.
    const auto commit = preview();
    const auto op = operation();
    commit->applyTransforming();
    EXPECT_FALSE(op->parameters().value("highestQuality").toBool());
    EXPECT_NE(raster->contentNode()->mipmapBuffer(), oldBuffer);
    EXPECT_EQ(raster->contentNode()->mipmapBuffer()->rectInDocumentSpace(), TavRect(0, 0, 64, 64));
    const std::vector<uint8_t> after = pixelsOf(raster, TavRect(0, 0, 64, 64));
    // The lambda below indexes both vectors with the same offset, so their sizes must agree first.
    ASSERT_EQ(after.size(), before.size());
    const auto pixelChanged = [&](int x, int y) { return std::memcmp(&after[size_t(y * 64 + x) * 4], &before[size_t(y * 64 + x) * 4], 4) != 0; };
    int changedInside = 0;
    // These are the 24 x 24 pixels around the middle. Turning a square of one colour changes
    // pixels only near its edges, so the test asks for just over 20 of the 576.
    for (int y = 20; y < 44; ++y)
        for (int x = 20; x < 44; ++x) changedInside += pixelChanged(x, y);
    EXPECT_GT(changedInside, 20);
    // These points lie at least 38 pixels from the centre of the twirl, out of its reach.
    for (const auto& [x, y] : {std::pair{2, 2}, {60, 3}, {5, 60}, {61, 61}}) EXPECT_FALSE(pixelChanged(x, y)) << x << "," << y;

    // Return applies the field as one step.
    const int steps = undoSteps();
    elastifyTool->keyDown(TavInputMapping::kKeyReturn);
    endTurn();
    EXPECT_EQ(undoSteps(), steps + 1);
    EXPECT_EQ(undoTitle(), "Elastify");
    EXPECT_EQ(activeTool(), paintTool);
}

TEST_F(ElastifyPreviewTest, AZeroFieldCommitsTheLayerUnchanged)
{
    // Taken once, outside the loop: each commit works on the result of the one before, so even a
    // small drift that adds up over the three rounds would show.
    const std::vector<uint8_t> before = pixelsOf(raster, TavRect(0, 0, 64, 64));
    for (const int interpolation : {1, 2, 4}) {
        container()->setActiveToolWithClass(TavElastifyTool::kClassName);
        elastifyTool->properties()->setIntegerForKey(interpolation, QStringLiteral("interpolation"));
        preview()->applyTransforming();
        EXPECT_EQ(pixelsOf(raster, TavRect(0, 0, 64, 64)), before) << interpolation;
        // Leaving the tool ends the session, so the next round starts with a new preview and an
        // empty field.
        container()->setActiveTool(paintTool);
    }
}
