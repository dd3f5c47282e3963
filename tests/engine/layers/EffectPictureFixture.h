#pragma once
// A 64 x 64 picture for the effect tests: a background of one colour and, above it, a layer the
// test paints, rendered through the display node.

#include "tests/engine/layers/TestContentLayer.h"

#include "engine/image/TavImage3.h"
#include "engine/layers/TavEffect.h"
#include "engine/layers/TavEffects.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavColorPresetItem.h"

#include <gtest/gtest.h>

namespace graphtest {

// The colour of a colour item; clear for any other item.
inline TavColor colorOfItem(const std::shared_ptr<TavPropertyObject>& item)
{
    const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(item);
    return color ? color->color() : TavColor::clear();
}

class EffectPictureTest : public ::testing::Test {
protected:
    static constexpr int kSide = 64;

    explicit EffectPictureTest(Pixel background) : m_background(background) {}

    void SetUp() override
    {
        add([background = m_background](int, int) { return background; });
        layer = add([](int, int) { return Pixel{}; });
    }
    std::shared_ptr<TestContentLayer> add(const std::function<Pixel(int, int)>& pixel)
    {
        auto added = TavMerger::createWithImage<TestContentLayer>(image);
        added->paint(TavRect(0, 0, kSide, kSide), pixel);
        root->attachMergerAtIndex(added, root->numberOfMergers());
        return added;
    }
    static std::shared_ptr<TavEffect> switchedOn(const std::shared_ptr<TavEffect>& effect)
    {
        effect->setValueQuietForKey(1, "enabled");
        return effect;
    }
    // The layer: the colour over [left, right) x [top, bottom), clear elsewhere.
    void paintRect(int left, int top, int right, int bottom, Pixel colour)
    {
        layer->paint(TavRect(0, 0, kSide, kSide),
                     [=](int x, int y) { return x >= left && x < right && y >= top && y < bottom ? colour : Pixel{}; });
    }
    Pixel render(TavPoint point) { return renderedDisplayPixel(*root, *processor, point); }
    static void updated(const std::shared_ptr<TavEffect>& effect)
    {
        effect->invalidateParameters();
        effect->updateParametersIfNecessary();
    }

    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({kSide, kSide});
    std::shared_ptr<TavRootLayers> root = image->rootLayers();
    std::shared_ptr<TavGraphProcessor> processor = TavGraphProcessor::create();
    std::shared_ptr<TestContentLayer> layer;

private:
    Pixel m_background;
};

}  // namespace graphtest
