#pragma once
// Documents rendered through their display graph: solid raster layers, their settings as one
// comparable value, pixels of rendered storages in 8-bit units, and the property sets whose
// changes were notified.

#include "tests/engine/image/LayerTreeFixture.h"

#include "engine/layers/TavEffects.h"
#include "engine/layers/TavFillEffect.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"

#include <array>
#include <cmath>
#include <tuple>

class RenderTest : public LayerTreeTest {
protected:
    using Pixel = std::array<int, 4>;
    static constexpr TavColor kRed{1, 0, 0, 1};
    static constexpr TavColor kGreen{0, 1, 0, 1};
    static constexpr TavColor kBlue{0, 0, 1, 1};

    RenderTest()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_propertyToken), [this](const TavNotification& n) {
                if (const auto property = n.object<TavProperty>()) changedSets.append(property->properties().get());
            },
            TavPropertyValueChangedNotification);
    }
    ~RenderTest() override { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_propertyToken)); }

    // A solid raster layer over the whole canvas unless a rect is given.
    std::shared_ptr<TavLayer3> solid(const QString& name, const TavColor& color, const std::shared_ptr<TavGroupMerger>& parent = nullptr,
                                     std::optional<TavRect> rect = std::nullopt)
    {
        return layer(name, parent, color, rect.value_or(TavRect(0, 0, image->size().width, image->size().height)));
    }
    static void setFloat(const MergerPtr& merger, const char* key, float value)
    {
        merger->properties()->disableDelegateAndNotifications();
        merger->properties()->setFloatForKey(value, QString::fromLatin1(key));
        merger->properties()->enableDelegateAndNotifications();
    }
    static void hide(const MergerPtr& merger) { setQuiet(merger, "enabled", 0); }

    // The pixel in 8-bit units, (-1, …) outside the storage.
    static Pixel pixel(const std::shared_ptr<TavStorage2>& storage, int x, int y)
    {
        const auto value = storage ? storage->pixelAtLocation(TavPoint(x, y)) : std::nullopt;
        if (!value) return {-1, -1, -1, -1};
        Pixel bytes{};
        for (size_t c = 0; c < 4; ++c) bytes[c] = int(std::lround((*value)[c] * 255));
        return bytes;
    }
    // Colours are not premultiplied: a transparent pixel is compared by its alpha alone.
    static void expectPixel(const Pixel& actual, const Pixel& expected, const std::string& what)
    {
        for (size_t c = expected[3] == 0 ? 3 : 0; c < 4; ++c) EXPECT_NEAR(actual[c], expected[c], 1) << what << " channel " << c;
    }

    // Everything a render may change on an entry and must put back.
    using Settings = std::tuple<bool, float, float, bool, int, bool, int>;
    static Settings settingsOf(const MergerPtr& merger)
    {
        const auto& p = *merger->properties();
        const auto& fill = *merger->effects()->fillEffect()->properties();
        return {p.boolForKey("enabled"),     p.floatForKey("opacity"),        merger->animationOpacity(), merger->areEffectsEnabled(),
                fill.integerForKey("blending"), merger->isPigmentMode(), p.integerForKey("masking")};
    }

    // The property sets whose changes were notified.
    QList<const TavProperties*> changedSets;
    bool changeNotifiedFor(const MergerPtr& merger) const
    {
        return changedSets.contains(merger->properties().get()) || changedSets.contains(merger->effects()->fillEffect()->properties().get());
    }

private:
    std::shared_ptr<int> m_propertyToken = std::make_shared<int>(0);
};
