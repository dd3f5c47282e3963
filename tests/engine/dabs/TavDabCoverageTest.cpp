#include "engine/dabs/TavDabCoverage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

// The coverage of every row of a round tip's box, row after row, by the given coverage aimed at
// the tip (with a hard edge at the threshold, where one is given) or by a new one.
std::vector<float> coverageOf(const TavDabCoverage::RoundTip& tip, TavDabCoverage* kept = nullptr, float hardEdges = 0)
{
    const int box = int(std::ceil(tip.diameter * 1.2f)) + 4;
    const int first = int(std::floor(tip.centerX)) - box / 2;
    TavDabCoverage fresh;
    TavDabCoverage& coverage = kept ? *kept : fresh;
    coverage.setTip(tip);
    if (hardEdges > 0) coverage.setHardEdgesThreshold(hardEdges);
    coverage.setColumns(first, box);
    const int padded = TavDabRow::paddedCount(box), rowCount = box / 2 * 2;
    std::vector<float> paddedRows(size_t(rowCount) * size_t(padded));
    std::vector<TavDabCoverage::Span> spans(static_cast<size_t>(rowCount));
    coverage.rows(int(std::floor(tip.centerY)) - box / 2, rowCount, 1, paddedRows.data(), spans.data());
    std::vector<float> rows;
    for (int y = 0; y < rowCount; ++y) {
        const auto row = paddedRows.begin() + y * padded;
        EXPECT_TRUE(std::all_of(row + box, row + padded, [](float v) { return v == 0; }));
        rows.insert(rows.end(), row, row + box);
    }
    return rows;
}

}  // namespace

// A stroke's later dabs of one size read the tip's rim from samples taken on its second dab; what
// they cover stays within a small fraction of an 8-bit step of the rim computed per pixel.
TEST(DabCoverageTest, LaterDabsOfASizeCoverAsTheFirst)
{
    const struct {
        float diameter, hardness, edgeSoftness;
    } tips[] = {{3, 0.9f, 1}, {8, 0.9f, 1}, {13.5f, 0.9f, 0}, {32, 0.9f, 1}, {32, 0.5f, 1}, {60, 0.8f, 0}};
    const float centres[][2] = {{20, 20}, {20.25f, 19.5f}, {37.8f, 41.1f}, {100.5f, 3.3f}};
    float largest = 0;
    for (const auto& t : tips)
        for (const auto& centre : centres) {
            TavDabCoverage::RoundTip tip;
            tip.diameter = t.diameter;
            tip.hardness = t.hardness;
            tip.edgeSoftness = t.edgeSoftness;
            tip.centerX = centre[0];
            tip.centerY = centre[1];
            // Another size first, so the tip's first dab computes every pixel.
            TavDabCoverage::RoundTip other = tip;
            other.diameter += 1;
            coverageOf(other);
            const std::vector<float> first = coverageOf(tip);
            const std::vector<float> later = coverageOf(tip);
            ASSERT_EQ(first.size(), later.size());
            for (size_t i = 0; i < first.size(); ++i) {
                const float difference = std::abs(first[i] - later[i]);
                largest = std::max(largest, difference);
                ASSERT_LE(difference, 0.1f / 255) << "diameter " << t.diameter << " hardness " << t.hardness << " pixel " << i;
            }
        }
    // The later dabs did read the samples.
    EXPECT_GT(largest, 0.0f);
}

// A coverage aimed at one dab after another covers each as a new coverage does, whatever the
// dab before it was: hard-edged, far larger, of no size, or an image tip.
TEST(DabCoverageTest, ACoverageKeptFromDabToDabCoversAsANewOne)
{
    const struct {
        float diameter, hardness, edgeSoftness, centerX, centerY, hardEdges;
    } dabs[] = {{60, 0.8f, 0, 40.3f, 41.7f, 0.1f}, {8, 0.9f, 1, 20.25f, 19.5f, 0},  {8, 0.9f, 1, 21.5f, 19.75f, 0},
                {0, 0.9f, 1, 20, 20, 0},               {3, 0.5f, 1, 10.6f, 12.2f, 0}, {32, 0.9f, 1, 100.5f, 3.3f, 0.1f},
                {13.5f, 0.9f, 0, 37.8f, 41.1f, 0}};
    TavDabCoverage kept;
    // An image tip first leaves the kept coverage reading texels.
    const uint8_t texels[4] = {0, 255, 128, 64};
    TavDabCoverage::ImageTip image;
    image.pixels = texels;
    image.width = image.height = 2;
    image.w = image.h = 2;
    image.bytesPerRow = 2;
    kept.setTip(image);
    kept.setColumns(0, 2);
    float row[TavDabRow::kBlock] = {};
    TavDabCoverage::Span span;
    kept.rows(0, 1, 1, row, &span);
    ASSERT_EQ(row[1], 1.0f);
    for (const auto& d : dabs) {
        TavDabCoverage::RoundTip tip;
        tip.diameter = d.diameter;
        tip.hardness = d.hardness;
        tip.edgeSoftness = d.edgeSoftness;
        tip.centerX = d.centerX;
        tip.centerY = d.centerY;
        const std::vector<float> fromKept = coverageOf(tip, &kept, d.hardEdges);
        // The kept coverage read the samples of a size seen twice; a new one computes the rim.
        const std::vector<float> fromNew = coverageOf(tip, nullptr, d.hardEdges);
        ASSERT_EQ(fromKept.size(), fromNew.size());
        for (size_t i = 0; i < fromKept.size(); ++i)
            ASSERT_NEAR(fromKept[i], fromNew[i], 0.1f / 255) << "diameter " << d.diameter << " pixel " << i;
    }
}
