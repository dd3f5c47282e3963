#pragma once
// Storages with known pixels for the tip tests, and read-backs of tip renderings.

#include "engine/brushes/TavCircleStamp.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageLock.h"
#include "engine/values/TavCurvePresetItem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace brushtest {

using Storage = std::shared_ptr<TavStorage2>;

// The pixel values of a one-component storage (8 or 16 bits), row by row.
inline std::vector<int> maskValues(TavStorage2& storage)
{
    std::vector<int> values;
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    EXPECT_TRUE(lock.hasPixels());
    if (!lock.hasPixels()) return values;
    const bool wide = storage.bytesPerPixel() == 2;
    for (int y = 0; y < storage.height(); ++y) {
        const uint8_t* row = storage.data8() + size_t(y) * size_t(storage.bytesPerRow());
        for (int x = 0; x < storage.width(); ++x)
            values.push_back(wide ? reinterpret_cast<const uint16_t*>(row)[x] : row[x]);
    }
    return values;
}

inline int maskValueAt(TavStorage2& storage, int x, int y)
{
    return maskValues(storage)[size_t(y) * size_t(storage.width()) + size_t(x)];
}

// The bytes of every pixel of an RGBA 8-bit storage at (x, y).
inline std::array<int, 4> rgbaAt(TavStorage2& storage, int x, int y)
{
    const TavStorageLock lock(storage, TavStorageLock::Kind::Read);
    EXPECT_TRUE(lock.hasPixels());
    const uint8_t* p = storage.data8() + size_t(y) * size_t(storage.bytesPerRow()) + size_t(x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

// Ends every storage made through it, also when a test fails half-way.
class Jar {
public:
    ~Jar()
    {
        for (const Storage& s : m_storages) s->cleanup();
    }
    Storage keep(Storage s)
    {
        m_storages.push_back(s);
        return s;
    }
    // A one-component 8-bit storage whose pixel (x, y) is value(x, y).
    Storage mono(int w, int h, const std::function<uint8_t(int, int)>& value)
    {
        Storage s = keep(TavStorage2::createWithSizeColorFormat(TavSize(w, h), TavColor::clear(), 1));
        EXPECT_TRUE(s->lockInRAMToWrite());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) s->data8()[size_t(y) * size_t(s->bytesPerRow()) + size_t(x)] = value(x, y);
        s->unlock();
        s->markNotPlain();
        return s;
    }

private:
    std::vector<Storage> m_storages;
};

// A round tip of the given diameter and hardness (and squeeze, 1 for a circle).
inline std::shared_ptr<TavCircleStamp> roundTip(float diameter, float hardness, float squeeze = 1)
{
    auto tip = TavPresetItem::create<TavCircleStamp>();
    tip->properties()->setFloatForKey(diameter, QStringLiteral("diameter"));
    tip->properties()->setFloatForKey(hardness, QStringLiteral("hardness"));
    tip->properties()->setFloatForKey(squeeze, QStringLiteral("squeeze"));
    return tip;
}

// A curve's control points, in order.
inline QList<TavPoint> pointsOf(const TavCurvePresetItem& curve)
{
    QList<TavPoint> points;
    for (const auto& point : curve.points()) points.append(point->cgPoint());
    return points;
}

}  // namespace brushtest
