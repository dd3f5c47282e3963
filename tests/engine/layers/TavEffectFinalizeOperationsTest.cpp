// The passes that colour an effect: the colouring modes of the inner finalize pass, the outer
// one, and the pattern repeated over the picture.

#include "tests/engine/copyops/CopyOpsTestSupport.h"

#include "engine/gpu/TavEffectInnerFinalizeOperation.h"
#include "engine/gpu/TavEffectOuterFinalizeOperation.h"

#include <QFloat16>

#include <cmath>

using copyops::Pixel;
using copyops::Storage;

namespace {

const TavColor kColor(1, 128 / 255.0, 0, 1);
const TavColor kColor2(0, 0, 1, 1);

class FinalizeOperationsTest : public copyops::CopyOpsTest {
protected:
    // A pattern of 4 x 4 inner texels inside a wrapped border: inner texel (i, j) has red 50 (i + 1)
    // and green 50 (j + 1), except that `transparent` (when given) is fully transparent.
    Storage pattern(std::optional<std::pair<int, int>> transparent = std::nullopt)
    {
        std::vector<uint8_t> bytes(6 * 6 * 4);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x) {
                const int i = (x + 3) % 4, j = (y + 3) % 4;
                const bool clear = transparent && transparent->first == i && transparent->second == j;
                uint8_t* p = bytes.data() + (size_t(y) * 6 + size_t(x)) * 4;
                p[0] = clear ? 0 : uint8_t(50 * (i + 1));
                p[1] = clear ? 0 : uint8_t(50 * (j + 1));
                p[2] = 0;
                p[3] = clear ? 0 : 255;
            }
        return withBytes(6, 6, 5, bytes);
    }
    std::shared_ptr<TavEffectInnerFinalizeOperation> patternPass(const Storage& texture, float scale, TavRect tile)
    {
        auto op = TavOperation2::createOperation<TavEffectInnerFinalizeOperation>();
        op->setParameterForName(2, QStringLiteral("reversed"));
        op->setParameterForName(6, QStringLiteral("patternWidth"));
        op->setParameterForName(6, QStringLiteral("patternHeight"));
        op->setParameterForName(scale, QStringLiteral("patternScale"));
        op->setAuxStorage(texture);
        op->setAuxFiltering(GL_LINEAR);
        op->setOutputUntrimmedRect(tile);
        return op;
    }
};

TEST_F(FinalizeOperationsTest, InnerColouringModes)
{
    struct Row {
        const char* name;
        QVariant mode;
        Pixel input1, input2;
        bool withColors;
        Pixel expected;
    };
    const Row rows[] = {
        {"colour at the mask's alpha", 0, {9, 9, 9, 128}, {0, 0, 0, 255}, true, {255, 128, 0, 128}},
        {"colour outside the mask", 1, {9, 9, 9, 128}, {0, 0, 0, 255}, true, {255, 128, 0, 127}},
        {"solid colour without a pattern", 2, {9, 9, 9, 0}, {0, 0, 0, 0}, true, {255, 128, 0, 255}},
        {"whole colour where the band reaches", 3, {9, 9, 9, 64}, {0, 0, 0, 200}, true, {255, 128, 0, 255}},
        {"whole colour at a band's faint edge", 3, {9, 9, 9, 1}, {0, 0, 0, 20}, true, {255, 128, 0, 255}},
        {"the content's alpha beyond the band", 3, {9, 9, 9, 0}, {0, 0, 0, 200}, true, {255, 128, 0, 200}},
        {"shadow amount", 4, {100, 0, 0, 255}, {0, 0, 0, 255}, true, {0, 0, 255, 100}},
        {"highlight amount", 4, {0, 150, 0, 255}, {0, 0, 0, 255}, true, {255, 128, 0, 150}},
        {"shadow wins over highlight", 4, {100, 150, 0, 255}, {0, 0, 0, 255}, true, {0, 0, 255, 100}},
        {"neither amount", 4, {0, 0, 0, 255}, {0, 0, 0, 255}, true, {255, 128, 0, 0}},
        {"another mode reads as 0", 7, {9, 9, 9, 90}, {0, 0, 0, 255}, true, {255, 128, 0, 90}},
        {"no mode reads as 0", QVariant(), {9, 9, 9, 90}, {0, 0, 0, 255}, true, {255, 128, 0, 90}},
        {"no colour is black", 0, {9, 9, 9, 90}, {0, 0, 0, 255}, false, {0, 0, 0, 90}},
    };
    // One operation for all rows: what a row leaves out must not keep the previous row's value.
    auto op = TavOperation2::createOperation<TavEffectInnerFinalizeOperation>();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        op->parameters().clear();
        if (row.mode.isValid()) op->setParameterForName(row.mode, QStringLiteral("reversed"));
        if (row.withColors) {
            op->setParameterForName(QVariant::fromValue(kColor), QStringLiteral("inputColor"));
            op->setParameterForName(QVariant::fromValue(kColor2), QStringLiteral("inputColor2"));
        }
        const Pixel out = pixel(*run(*op, rgba(1, 1, row.input1), rgba(1, 1, row.input2), TavSize(1, 1)));
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], row.expected[i], 1) << "channel " << i;
    }
}

TEST_F(FinalizeOperationsTest, OuterColourTakesTheMasksAlpha)
{
    auto op = TavOperation2::createOperation<TavEffectOuterFinalizeOperation>();
    op->setParameterForName(QVariant::fromValue(kColor), QStringLiteral("inputColor"));
    const Pixel coloured = pixel(*run(*op, rgba(1, 1, {9, 200, 9, 70}), rgba(1, 1, {0, 0, 0, 255}), TavSize(1, 1)));
    EXPECT_EQ(coloured, (Pixel{255, 128, 0, 70}));
    op->parameters().clear();
    EXPECT_EQ(pixel(*run(*op, rgba(1, 1, {9, 200, 9, 70}), nullptr, TavSize(1, 1))), (Pixel{0, 0, 0, 70}));
}

TEST_F(FinalizeOperationsTest, PatternIsFixedToThePicture)
{
    const Storage texture = pattern();
    const Storage content = rgba(8, 8, {0, 0, 0, 255});

    // Scale 1: picture pixel (x, y) shows inner texel (x mod 4, y mod 4), from the picture's origin.
    auto one = patternPass(texture, 1, TavRect(0, 0, 8, 8));
    auto bytes = bytesOf(*run(*one, content, nullptr, TavSize(8, 8)));
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const Pixel p = optest::pixelAt(bytes, 8, x, y);
            ASSERT_EQ(p, (Pixel{uint8_t(50 * (x % 4 + 1)), uint8_t(50 * (y % 4 + 1)), 0, 255})) << x << "," << y;
        }
    // A tile further right continues the same repeat.
    auto moved = patternPass(texture, 1, TavRect(6, 0, 8, 8));
    bytes = bytesOf(*run(*moved, content, nullptr, TavSize(8, 8)));
    EXPECT_EQ(optest::pixelAt(bytes, 8, 0, 0)[0], 150);
    EXPECT_EQ(optest::pixelAt(bytes, 8, 3, 0)[0], 100);

    // Scale 2: pixel 0 samples the first inner texel, pixel 1 halfway between the first two.
    auto two = patternPass(texture, 2, TavRect(0, 0, 8, 8));
    bytes = bytesOf(*run(*two, content, nullptr, TavSize(8, 8)));
    EXPECT_NEAR(optest::pixelAt(bytes, 8, 0, 0)[0], 50, 1);
    EXPECT_NEAR(optest::pixelAt(bytes, 8, 1, 0)[0], 75, 1);
    EXPECT_NEAR(optest::pixelAt(bytes, 8, 2, 0)[0], 100, 1);
    EXPECT_NEAR(optest::pixelAt(bytes, 8, 0, 1)[1], 75, 1);

    // A grey pattern gives its grey, opaque.
    auto grey = patternPass(withBytes(6, 6, 1, std::vector<uint8_t>(36, 60)), 1, TavRect(0, 0, 2, 2));
    grey->setParameterForName(true, QStringLiteral("patternMono"));
    EXPECT_EQ(pixel(*run(*grey, rgba(2, 2, {0, 0, 0, 255}), nullptr, TavSize(2, 2))), (Pixel{60, 60, 60, 255}));
}

// A transparent pattern texel has no colour: it gives transparent black, never a NaN that later
// blends would spread.
TEST_F(FinalizeOperationsTest, TransparentPatternTexelGivesColourZero)
{
    auto op = patternPass(pattern(std::pair{1, 0}), 1, TavRect(0, 0, 4, 4));
    const Storage out = run(*op, rgba(4, 4, {0, 0, 0, 255}), nullptr, TavSize(4, 4), 6);
    ASSERT_TRUE(out->lockInRAMToRead());
    const auto* halves = reinterpret_cast<const qfloat16*>(out->data8());
    for (int i = 0; i < 16; ++i) EXPECT_FALSE(std::isnan(float(halves[i]))) << "component " << i;
    for (int c = 4; c < 8; ++c) EXPECT_EQ(float(halves[c]), 0.0f) << "component " << c;
    EXPECT_NEAR(float(halves[8]), 150 / 255.0f, 0.01f);
    out->unlock();
}

}  // namespace
