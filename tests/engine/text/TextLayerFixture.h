#pragma once
// A 1024 x 1024 document at 72 ppi to put text layers in, styled texts in DejaVu Sans, and reads of
// a text layer's rendered pixels (8-bit straight alpha, as stored).

#include "engine/gpu/TavNode3.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/text/TavRenderTextOperation.h"
#include "engine/text/TavTextColor.h"
#include "engine/text/TavTextLayer.h"
#include "tests/engine/image/LayerTreeFixture.h"

#include <cmath>

class TextLayerTest : public LayerTreeTest {
protected:
    TextLayerTest() { image = TavImage3::createWithSize({1024, 1024}); }

    static QVariantMap style(double size, const TavColor& color = TavColor(0, 0, 0, 1), const QString& font = QStringLiteral("DejaVuSans"))
    {
        return {{TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{font, size})},
                {TavAttributedString::foregroundColorAttributeName, QVariant::fromValue(TavTextColor{color, {}})}};
    }
    static TavAttributedString text(const QString& string, double size = 48, const TavColor& color = TavColor(0, 0, 0, 1))
    {
        return TavAttributedString(string, style(size, color));
    }
    std::shared_ptr<TavTextLayer> textLayer(const TavAttributedString& string, const QTransform& transform = QTransform::fromTranslate(100, 100))
    {
        auto made = TavTextLayer::createWithImageStringTransform(image, string, transform);
        made->setName(string.string());
        attach(made, nullptr);
        return made;
    }
    static std::vector<double> fontSizes(const TavTextLayer& layer)
    {
        std::vector<double> sizes;
        for (const auto& run : layer.attributedString()->runs())
            sizes.push_back(run.attributes.value(TavAttributedString::fontAttributeName).value<TavFont>().pointSize);
        return sizes;
    }

    // The rendered pixel as 8-bit values (red, green, blue, alpha); clear outside the buffer.
    struct Pixel {
        int r = 0, g = 0, b = 0, a = 0;
    };
    static Pixel pixel(const TavTextLayer& layer, TavPoint at)
    {
        const auto tiles = layer.levelOneTiles();
        const TavColor color = tiles ? tiles->colorAtLocation(at) : TavColor::clear();
        const auto byte = [](double v) { return int(std::lround(v * 255)); };
        return {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    }
    // The bounding box of the pixels at least half opaque within the area.
    static TavRect inkBox(const TavTextLayer& layer, const TavRect& area)
    {
        TavRect box = TavRect::null();
        for (double y = area.minY(); y < area.maxY(); ++y)
            for (double x = area.minX(); x < area.maxX(); ++x)
                if (pixel(layer, {x, y}).a >= 128) box = box.unionWith(TavRect(x, y, 1, 1));
        return box;
    }
};
