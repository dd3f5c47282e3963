/*
 * Runs the copy, fill, conversion and clear operations over small storages and compares the bytes
 * read back with pixels worked out by hand. Most tests set named parameters on an operation, pass
 * storages to the fixture's run or runInto, and read the output with bytesOf or pixel. Checks of
 * the processing mode only set inputs and ask the operation what it would do, so inputs and
 * parameters have to be in place before the question. The mono-to-colour tests call process()
 * themselves, because that operation reports the CPU mode and works on storages the caller has
 * locked in RAM.
 */
#include "CopyOpsTestSupport.h"

#include "engine/gpu/TavClearOperation.h"
#include "engine/gpu/TavConvertOne8ToRGBAOperation.h"
#include "engine/gpu/TavConvertRGBAToOne8Operation.h"
#include "engine/gpu/TavCopyAndDemultiplyOperation.h"
#include "engine/gpu/TavCopyAndPremultiplyOperation.h"
#include "engine/gpu/TavCopyInput2Operation.h"
#include "engine/gpu/TavCopyOperation.h"
#include "engine/gpu/TavCopyPackOperation.h"
#include "engine/gpu/TavFillAndPackOperation.h"
#include "engine/gpu/TavFillOperation.h"
#include "engine/gpu/TavHardEdgeMonoOperation.h"
#include "engine/gpu/TavInvertMonoOperation.h"
#include "engine/gpu/TavLoadBufferOperation.h"
#include "engine/gpu/TavMakeOpaqueOperation.h"
#include "engine/gpu/TavMatchColorProfileOperation.h"
#include "engine/gpu/TavMonoToColorOperation.h"
#include "platform/TavColor.h"
#include "platform/TavException.h"

#include <QVariant>

using copyops::Pixel;
using copyops::Storage;

namespace {

class CopyFillOperationsTest : public copyops::CopyOpsTest {};

// Wraps the colour in a QVariant because parameters are passed by name as variants. Alpha is fixed
// at 1, so a test that wants translucency sets inputAlpha as well.
QVariant colorValue(double r, double g, double b)
{
    return QVariant::fromValue(TavColor(r, g, b, 1));
}

}  // namespace

TEST_F(CopyFillOperationsTest, PlainCopyIsByteExact)
{
    // The sides are unequal, so swapped rows and columns change the bytes. Products wrap at 256,
    // for instance x * y = 36 * 22 = 792 is stored as 24, and alpha varies apart from colour, so a
    // copy that multiplied or divided by alpha would not stay byte-exact.
    const Storage source = jar.keep(optest::makeRGBA8(37, 23, [](int x, int y) {
        return Pixel{uint8_t(x * 7), uint8_t(y * 11), uint8_t(x * y), uint8_t(x + 3 * y)};
    }));
    auto op = TavOperation2::createOperation<TavCopyOperation>();
    Storage out = run(*op, source, nullptr, source->size());
    EXPECT_EQ(bytesOf(*out), bytesOf(*source));
    EXPECT_FALSE(out->halfPacked());

    // An empty input lets some operations skip their pass, as the mono mask does; the copy must
    // not take that shortcut.
    const Storage plain = empty(8, 8);
    op->setInputStorage1(plain);
    EXPECT_EQ(op->processingMode(), TavOperation2::kModeGPU) << "a plain copy always runs";
}

TEST_F(CopyFillOperationsTest, PackingIntoTheStorageItselfScalesAlphaAndMarksItPacked)
{
    // The storage is input 1 and output of the same pass; the pass must read its old pixels.
    const Storage storage = jar.keep(optest::makeRGBA8(16, 16, [](int x, int y) {
        return Pixel{uint8_t(x * 16), uint8_t(y * 16), 77, 200};
    }));
    // Only alpha is scaled: 200 * 0.5 = 100, while blue stays 77. Colour is therefore not
    // premultiplied by the opacity.
    auto op = TavOperation2::createOperation<TavCopyPackOperation>();
    op->setParameterForName(0.5, QStringLiteral("inputAlpha"));
    runInto(*op, storage, nullptr, storage);
    EXPECT_TRUE(storage->halfPacked());
    const std::vector<uint8_t> bytes = bytesOf(*storage);
    // Red and green together give each pixel its own value, so a read from a wrong position shows
    // up in the comparison.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            optest::expectPixelNear(optest::pixelAt(bytes, 16, x, y), {x * 16, y * 16, 77, 100}, "packed in place");
}

TEST_F(CopyFillOperationsTest, CopyOfInput2)
{
    auto op = TavOperation2::createOperation<TavCopyInput2Operation>();
    const Storage bottom = rgba(2, 2, {200, 200, 200, 50});
    const Storage top = rgba(2, 2, {10, 20, 30, 255});
    // The mode depends on the inputs as well as on lockAlpha, so both storages are set before it
    // is asked for.
    op->setInputStorage1(bottom);
    op->setInputStorage2(top);
    EXPECT_EQ(op->processingMode(), TavOperation2::kModePassInput2) << "no pass without lockAlpha";

    op->setParameterForName(1, QStringLiteral("lockAlpha"));
    EXPECT_EQ(op->processingMode(), TavOperation2::kModeGPU);
    // With the lock on, colour comes from the top and alpha from the bottom: 10, 20, 30 from one
    // and 50 from the other.
    Storage out = run(*op, bottom, top, TavSize(2, 2));
    optest::expectPixelNear(pixel(*out), {10, 20, 30, 50}, "alpha locked to the bottom");

    // The lock is taken off again so that the packed flag alone explains the pass; the same inputs
    // gave kModePassInput2 before the top was marked packed.
    op->setParameterForName(0, QStringLiteral("lockAlpha"));
    top->setHalfPacked(true);
    EXPECT_EQ(op->processingMode(), TavOperation2::kModeGPU) << "a packed top is unpacked by a pass";
}

TEST_F(CopyFillOperationsTest, SinglePixelConversions)
{
    // One row of the table. Format 1 selects a one-component storage and a comparison of one byte;
    // the other rows use 5 and compare four channels. Rows may share an operation, so its
    // parameters must suit all of them.
    struct Case {
        const char* what;
        std::shared_ptr<TavOperation2> op;
        int inputFormat;
        Pixel input;  // a one-component input uses input[0]
        int outputFormat;
        Pixel expected;  // a one-component output compares expected[0]
    };
    // The fill ignores its input pixel: red at opacity 0.5 gives alpha 127.5, which is compared as
    // 128 within the tolerance.
    auto fill = TavOperation2::createOperation<TavFillOperation>();
    fill->setParameterForName(colorValue(1, 0, 0), QStringLiteral("inputColor"));
    fill->setParameterForName(0.5, QStringLiteral("inputAlpha"));
    // The colour is laid beneath the input and the result is opaque. For red at alpha 128, red is
    // 255 * 128 / 255 = 128 and the blue beneath contributes the remaining 127.
    auto opaque = TavOperation2::createOperation<TavMakeOpaqueOperation>();
    opaque->setParameterForName(colorValue(0, 0, 1), QStringLiteral("inputColor"));
    // This operation reads its colour under the name color, not inputColor. The mask becomes the
    // alpha and leaves the colour unscaled, so even mask 0 yields 255, 128, 0.
    auto toRGBA = TavOperation2::createOperation<TavConvertOne8ToRGBAOperation>();
    toRGBA->setParameterForName(colorValue(1, 0.5, 0), QStringLiteral("color"));

    // Premultiplying gives 128 * 128 / 255 = 64; dividing gives 64 * 255 / 128 = 127.5, compared
    // as 128. Dividing by alpha 0 has no answer, so that row expects zeros in all channels.
    // Inverting 200 gives 255 - 200 = 55. The hard-edge rows use 127 and 129, on either side of
    // 127.5, because eight bits cannot hold one half exactly.
    const Case cases[] = {
        {"fill", fill, 5, {1, 2, 3, 4}, 5, {255, 0, 0, 128}},
        {"make opaque of transparent", opaque, 5, {255, 0, 0, 0}, 5, {0, 0, 255, 255}},
        {"make opaque of half", opaque, 5, {255, 0, 0, 128}, 5, {128, 0, 127, 255}},
        {"make opaque of opaque", opaque, 5, {10, 20, 30, 255}, 5, {10, 20, 30, 255}},
        {"premultiply",
         TavOperation2::createOperation<TavCopyAndPremultiplyOperation>(),
         5,
         {255, 128, 0, 128},
         5,
         {128, 64, 0, 128}},
        {"demultiply",
         TavOperation2::createOperation<TavCopyAndDemultiplyOperation>(),
         5,
         {64, 32, 0, 128},
         5,
         {128, 64, 0, 128}},
        {"demultiply of transparent",
         TavOperation2::createOperation<TavCopyAndDemultiplyOperation>(),
         5,
         {64, 32, 0, 0},
         5,
         {0, 0, 0, 0}},
        {"one component to colour, mask 0", toRGBA, 1, {0}, 5, {255, 128, 0, 0}},
        {"one component to colour, mask 200", toRGBA, 1, {200}, 5, {255, 128, 0, 200}},
        {"alpha to one component",
         TavOperation2::createOperation<TavConvertRGBAToOne8Operation>(),
         5,
         {10, 20, 30, 77},
         1,
         {77}},
        {"invert", TavOperation2::createOperation<TavInvertMonoOperation>(), 1, {200}, 1, {55}},
        {"hard edge above half", TavOperation2::createOperation<TavHardEdgeMonoOperation>(), 1, {129}, 1, {255}},
        {"hard edge below half", TavOperation2::createOperation<TavHardEdgeMonoOperation>(), 1, {127}, 1, {0}},
        {"clear", TavOperation2::createOperation<TavClearOperation>(), 5, {10, 20, 30, 255}, 5, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Storage input = c.inputFormat == 1 ? mono(2, 2, c.input[0]) : rgba(2, 2, c.input);
        Storage out = run(*c.op, input, nullptr, TavSize(2, 2), c.outputFormat);
        if (c.outputFormat == 1) {
            // At one byte per pixel and two pixels per row, index 3 is pixel (1, 1), the same
            // pixel the other branch reads.
            EXPECT_NEAR(int(bytesOf(*out)[3]), int(c.expected[0]), 1) << c.what;
        } else {
            optest::expectPixelNear(pixel(*out, 1, 1), {c.expected[0], c.expected[1], c.expected[2], c.expected[3]},
                                    c.what);
        }
    }
}

TEST_F(CopyFillOperationsTest, HardEdgeOfExactlyOneHalfIsOff)
{
    // Half floats hold 0.5 exactly: 0x3800; the next value up is 0x3801.
    const std::vector<uint16_t> halves = {0x3800, 0x3801, 0x3400, 0x3c00};
    std::vector<uint8_t> bytes(halves.size() * 2);
    // Copies the bit patterns unchanged; a numeric conversion would lose the distinction between
    // 0x3800 and 0x3801.
    std::memcpy(bytes.data(), halves.data(), bytes.size());
    auto op = TavOperation2::createOperation<TavHardEdgeMonoOperation>();
    // Format 2 takes two bytes per pixel here, so the four halves fill a 4 x 1 storage.
    Storage out = run(*op, withBytes(4, 1, 2, bytes), nullptr, TavSize(4, 1), 2);
    std::vector<uint16_t> result(4);
    const std::vector<uint8_t> outBytes = bytesOf(*out);
    // An assertion that stops the test, since the copy below reads eight bytes whatever the size
    // is.
    ASSERT_EQ(outBytes.size(), 8u);
    std::memcpy(result.data(), outBytes.data(), 8);
    // 0x3c00 is 1.0 and 0x3400 is 0.25. One half gives 0 and the next value up gives 1, so the
    // comparison is strictly greater than.
    EXPECT_EQ(result, (std::vector<uint16_t>{0x0000, 0x3c00, 0x0000, 0x3c00}));
}

TEST_F(CopyFillOperationsTest, FillAndPackMarksTheOutputPacked)
{
    auto op = TavOperation2::createOperation<TavFillAndPackOperation>();
    op->setParameterForName(colorValue(0, 1, 0), QStringLiteral("inputColor"));
    op->setParameterForName(1.0, QStringLiteral("inputAlpha"));
    // A fill needs no input storage, so both inputs are null and the output size is given
    // outright.
    Storage out = run(*op, nullptr, nullptr, TavSize(3, 3));
    EXPECT_TRUE(out->halfPacked());
    optest::expectPixelNear(pixel(*out, 2, 2), {0, 255, 0, 255}, "packed fill");
}

TEST_F(CopyFillOperationsTest, ColourCubeOfIdentityKeepsColours)
{
    // 8 x 8 slices of 64 x 64: slice s holds blue s / 63, red and green by position.
    std::vector<uint8_t> cube(512 * 512 * 4);
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) {
            uint8_t* p = cube.data() + (size_t(y) * 512 + size_t(x)) * 4;
            // Slices run left to right, then down. Texel (130, 70) is in slice 8 + 2 = 10, so its
            // blue is 10 * 255 / 63, rounded to 40, and its red is entry 2, rounded to 8.
            const int slice = (y / 64) * 8 + x / 64;
            p[0] = uint8_t(std::lround((x % 64) * 255.0 / 63));
            p[1] = uint8_t(std::lround((y % 64) * 255.0 / 63));
            p[2] = uint8_t(std::lround(slice * 255.0 / 63));
            p[3] = 255;
        }
    auto op = TavOperation2::createOperation<TavMatchColorProfileOperation>();
    op->setAuxStorage(withBytes(512, 512, 5, cube));
    // Neighbouring entries are about 4 levels apart. Green 100 falls between entry 24 (97) and
    // entry 25 (101), and linear filtering blends the two.
    op->setAuxFiltering(GL_LINEAR);
    Storage out = run(*op, rgba(2, 2, {200, 100, 50, 180}), nullptr, TavSize(2, 2));
    const Pixel result = pixel(*out);
    for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(int(result[c]), int(Pixel{200, 100, 50, 180}[c]), 2) << c;
    // The cube holds alpha 255 throughout, so 180 can only come from the input.
    EXPECT_EQ(result[3], 180) << "alpha kept";
}

TEST_F(CopyFillOperationsTest, MonoToColorWritesColourBytesAndMaskAlpha)
{
    auto op = TavOperation2::createOperation<TavMonoToColorOperation>();
    // The colour's own alpha of 0.3 differs from the mask's 128, so the result shows which of the
    // two is written.
    op->setParameterForName(QVariant::fromValue(TavColor(1, 0.5, 0.2, 0.3)), QStringLiteral("inputColor"));
    EXPECT_EQ(op->processingMode(), TavOperation2::kModeCPU);

    const Storage mask = mono(5, 3, 128);
    for (int format : {5, 1}) {
        const Storage out = empty(5, 3, format);
        // process() works on RAM here, so the mask is locked for reading and the output for
        // writing before the call, and both stay locked while the bytes are examined.
        ASSERT_TRUE(mask->lockInRAMToRead());
        ASSERT_TRUE(out->lockInRAMToWrite());
        op->setInputStorage1(mask);
        op->setOutputStorage(out);
        op->process();
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x) {
                // Steps by bytesPerRow rather than by width times pixel size, since a row may be
                // longer than its pixels.
                const uint8_t* p =
                    out->data8() + size_t(y) * size_t(out->bytesPerRow()) + size_t(x) * size_t(out->bytesPerPixel());
                // The match is exact: 0.5 * 255 = 127.5 is cut to 127, not rounded up, and 0.2
                // gives 51. A one-component output receives the mask value and no colour.
                if (format == 5)
                    EXPECT_EQ((Pixel{p[0], p[1], p[2], p[3]}), (Pixel{255, 127, 51, 128}));
                else
                    EXPECT_EQ(p[0], 128);
            }
        out->unlock();
        mask->unlock();
    }
}

TEST_F(CopyFillOperationsTest, MonoToColorRefusesStoragesItCannotWalk)
{
    auto op = TavOperation2::createOperation<TavMonoToColorOperation>();
    const Storage mask = mono(4, 4, 9);
    const Storage out = empty(4, 4);
    op->setInputStorage1(mask);
    op->setOutputStorage(out);
    EXPECT_THROW(op->process(), TavException) << "not locked";

    const Storage small = empty(2, 2);
    // Both storages are locked from here on, so the size is the only thing left to refuse.
    ASSERT_TRUE(mask->lockInRAMToRead());
    ASSERT_TRUE(small->lockInRAMToWrite());
    op->setOutputStorage(small);
    EXPECT_THROW(op->process(), TavException) << "output smaller than the input";
    small->unlock();
    mask->unlock();

    // The output is back to the full 4 x 4 and locked, which leaves the four-component input as
    // the reason for the exception.
    const Storage colour = rgba(4, 4, {1, 2, 3, 4});
    ASSERT_TRUE(colour->lockInRAMToRead());
    ASSERT_TRUE(out->lockInRAMToWrite());
    op->setInputStorage1(colour);
    op->setOutputStorage(out);
    EXPECT_THROW(op->process(), TavException) << "an RGBA input";
    out->unlock();
    colour->unlock();
}

// The mode is reported without any input or parameter being set.
TEST_F(CopyFillOperationsTest, LoadPlaceholderAsksForTheNodesBuffer)
{
    auto op = TavOperation2::createOperation<TavLoadBufferOperation>();
    EXPECT_EQ(op->processingMode(), TavOperation2::kModeLoadFromBuffer);
}
