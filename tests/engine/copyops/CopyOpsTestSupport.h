/*
 * Gives tests a fixture that builds input storages, runs an operation into an output and reads the
 * result back as bytes. Storages made here go through `jar.keep` before a test sees them. Pixels
 * are written and read between a lock and `unlock`, with rows packed on the test's side and spaced
 * by `bytesPerRow` in the storage.
 */
#pragma once
// Small storages with known pixels, one-pass runs of an operation, and byte read-backs.

#include "../operations/OperationTestSupport.h"

#include "engine/gpu/TavOperation2.h"
#include "engine/storage/TavStorage2.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace copyops {

using Storage = std::shared_ptr<TavStorage2>;
using Pixel = std::array<uint8_t, 4>;

class CopyOpsTest : public ::testing::Test {
protected:
    // A storage of any format whose bytes per pixel, row by row, are `bytes` (not plain).
    Storage withBytes(int width, int height, int format, const std::vector<uint8_t>& bytes)
    {
        // `bytes` must hold at least width * height * bytes per pixel, since the copy below does
        // not check its length.
        Storage s = jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(width, height), std::nullopt, format));
        EXPECT_TRUE(s->lockInRAMToWrite());
        const size_t rowBytes = size_t(width) * size_t(s->bytesPerPixel());
        // Row by row, because the two strides can differ: at 3 pixels of 4 bytes, row 1 is read
        // from offset 12 but written at `bytesPerRow`.
        for (int y = 0; y < height; ++y)
            std::memcpy(s->data8() + size_t(y) * size_t(s->bytesPerRow()), bytes.data() + size_t(y) * rowBytes,
                        rowBytes);
        s->unlock();
        return s;
    }
    Storage rgba(int width, int height, Pixel pixel)
    {
        return jar.keep(optest::makeRGBA8(width, height, [pixel](int, int) { return pixel; }));
    }
    Storage mono(int width, int height, uint8_t value)
    {
        // One byte per pixel is supplied, so this relies on format 1 having that size.
        return withBytes(width, height, 1, std::vector<uint8_t>(size_t(width) * size_t(height), value));
    }
    Storage empty(int width, int height, int format = 5)
    {
        return jar.keep(TavStorage2::createWithSizeColorFormat(TavSize(width, height), std::nullopt, format));
    }

    // One pass over the whole of a fresh output of the given size and format.
    Storage run(TavOperation2& op, const Storage& input1, const Storage& input2, TavSize size, int format = 5)
    {
        Storage output = empty(int(size.width), int(size.height), format);
        runInto(op, input1, input2, output);
        return output;
    }
    static void runInto(TavOperation2& op, const Storage& input1, const Storage& input2, const Storage& output)
    {
        op.setInputStorage1(input1);
        op.setInputStorage2(input2);
        op.setOutputStorage(output);
        // Both rects take the output's size, whatever the inputs measure: an 8x8 input with a 4x4
        // output still gets the input rect 0, 0, 4, 4.
        const TavRect whole(0, 0, output->width(), output->height());
        op.setInputRect(whole);
        op.setOutputRect(whole);
        op.process();
    }

    // All bytes of a storage, row by row without padding.
    static std::vector<uint8_t> bytesOf(TavStorage2& s)
    {
        std::vector<uint8_t> bytes;
        if (!s.lockInRAMToRead()) {
            // A fatal gtest assertion cannot be used in a function that returns a value, so the
            // failure is recorded and an empty vector returned.
            ADD_FAILURE() << "cannot read storage";
            return bytes;
        }
        const size_t rowBytes = size_t(s.width()) * size_t(s.bytesPerPixel());
        for (int y = 0; y < s.height(); ++y) {
            const uint8_t* row = s.data8() + size_t(y) * size_t(s.bytesPerRow());
            bytes.insert(bytes.end(), row, row + rowBytes);
        }
        s.unlock();
        return bytes;
    }
    // Copies the whole storage on each call; to check many pixels, call `bytesOf` once. Its packed
    // rows are why the width suffices to find a pixel.
    static Pixel pixel(TavStorage2& s, int x = 0, int y = 0) { return optest::pixelAt(bytesOf(s), s.width(), x, y); }

    StorageJar jar;
};

}  // namespace copyops
