/*
 * Moves a document's selection mask between its tiles and a flat byte vector. useImageOfSize comes
 * first, since the helpers depend on the mask and size it sets. Writing fills a one-channel RAM
 * storage, applies it to the tiles and refreshes the marching ants; reading fetches a RAM storage
 * and packs its rows.
 */
#pragma once
// A document of a given size whose selection mask the tests write behind the commands' back and
// read back as bytes, one per pixel.

#include "engine/image/TavImage3.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

class SelectionMaskTest : public ::testing::Test {
protected:
    void useImageOfSize(int width, int height)
    {
        image = TavImage3::createWithSize(TavSize(width, height));
        mask = image->selectable();
        this->width = width;
        this->height = height;
    }
    std::shared_ptr<TavTiledBuffer> tiles() const { return mask->getTiledBuffer(); }
    Bytes maskBytes() const
    {
        Bytes bytes(size_t(width * height));
        const auto storage = tiles()->getRAMStorageWithRect(TavRect(0, 0, width, height));
        // Copied row by row because the storage's stride is bytesPerRow(), while the vector is
        // packed: at width 100, pixel (3, 2) is byte 203.
        for (int y = 0; y < height; ++y)
            std::memcpy(bytes.data() + y * width, storage->data8() + qsizetype(y) * storage->bytesPerRow(), size_t(width));
        storage->cleanup();
        return bytes;
    }
    // Written behind the commands' back, as a loaded mask would be.
    void setMaskBytes(const Bytes& bytes)
    {
        const auto storage = TavStorage2::createWithSizeColorFormat(TavSize(width, height), TavColor::clear(), 1);
        storage->allocRAM();
        for (int y = 0; y < height; ++y)
            std::memcpy(storage->data8() + qsizetype(y) * storage->bytesPerRow(), bytes.data() + y * width, size_t(width));
        // The storage was created as one plain clear colour; bytes written through data8() make it
        // a picture, which the mark records before the tiles take it.
        storage->markNotPlain();
        tiles()->applyRAMStorageWithRect(*storage, TavRect(0, 0, width, height));
        storage->cleanup();
        // The tiles changed without a selection command, so the outline is brought up to date by
        // hand.
        mask->updateMarchingAnts();
    }
    void fillMask(uint8_t value) { setMaskBytes(Bytes(size_t(width * height), value)); }
    uint8_t at(const Bytes& bytes, int x, int y) const { return bytes[size_t(y * width + x)]; }
    // An RGBA storage of the mask's size, every pixel the same.
    static std::shared_ptr<TavStorage2> rgbaStorage(TavSize size, std::array<uint8_t, 4> pixel)
    {
        const auto storage = TavStorage2::createWithSizeColorFormat(size, TavColor::clear(), 5);
        storage->allocRAM();
        for (int y = 0; y < storage->height(); ++y)
            for (int x = 0; x < storage->width(); ++x) std::memcpy(storage->data8() + y * storage->bytesPerRow() + 4 * x, pixel.data(), 4);
        storage->markNotPlain();
        return storage;
    }

    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavSelectable> mask;
    int width = 0;
    int height = 0;
};

}  // namespace
