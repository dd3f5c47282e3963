#pragma once
// Shared pieces of the bound-control tests: a property set with an owner, shown in a window;
// option lists of chosen options; rendering a control into an image at scale 1.

#include "tests/engine/properties/TavPropertiesTestSupport.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetKeyNumberItem.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace controlstest {

// One option: its key (also its name) and number; a number of -1 is a separator.
using Option = std::pair<QString, int>;

// A container whose current group holds exactly the options, in order. Every call rebuilds the
// group of the same list, so a test sees only its own options.
inline std::shared_ptr<TavPresetContainer> optionList(const std::vector<Option>& options)
{
    const auto container = TavOptionListPresetContainer::createWithListName(QStringLiteral("Tone Ranges"));
    const auto group = container->currentGroup();
    while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
    for (const auto& [key, number] : options) {
        if (number < 0)
            group->addSeparator();
        else
            group->addItem(TavPresetKeyNumberItem::createWithKeyNameNumber(key, key, number));
    }
    return container;
}

// The control drawn over black at scale 1.
inline QImage render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::black);
    QPainter painter(&image);
    widget.render(&painter, {}, {}, QWidget::DrawChildren);
    return image;
}

// The brightest grey level (red channel) within a rectangle of the image.
inline int brightestIn(const QImage& image, const QRect& area)
{
    int brightest = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) brightest = std::max(brightest, image.pixelColor(x, y).red());
    return brightest;
}

// A set with a recording owner, and a window holding the controls under test. Binding goes
// through the set's own walk, as the layouts bind.
class BoundControlTest : public ::testing::Test {
protected:
    std::shared_ptr<proptest::Owner> owner = std::make_shared<proptest::Owner>();
    std::shared_ptr<TavProperties> set = owner->makeSet();
    QWidget window;
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();

    void SetUp() override
    {
        window.resize(300, 60);
        manager.controlGestureEnded();
    }
    void TearDown() override { manager.controlGestureEnded(); }
    // A property of the range (factor 1, shown as it is) under the key.
    std::shared_ptr<TavProperty> addProperty(const QString& key, float minimum, float maximum, float value)
    {
        const auto property = set->addRangedPropertyWithKey(key, key, minimum, maximum, value, 1);
        return property;
    }
    void showWindow()
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

}  // namespace controlstest
