// The brush of the active tool chosen from the brushes library: the previous and next brush of
// the current group without wrapping around, copies that keep the stored identifier and the
// selection, and the switch to a brush's preferred tool.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavResources.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A tool that holds a brush and notes, at each activation, whether the library announced the
// brush and was activating it. Outside the anonymous namespace: tools are known by class name.
class BrushChoiceTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 toolType = 2;
    bool takesBrush = true;
    QString icon = QStringLiteral("icon");
    std::shared_ptr<TavPresetItem> brush;
    bool willBeSet = false;
    int activations = 0;
    int announcedActivations = 0;

    qint64 type() const override { return toolType; }
    bool needsBrush() const override { return takesBrush; }
    QString iconName() const override { return icon; }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brush; }
    void setBrushItem(const std::shared_ptr<TavPresetItem>& item) override
    {
        if (takesBrush) brush = item;
    }
    void setBrushWillBeSet(bool value) override { willBeSet = value; }
    void activate() override
    {
        ++activations;
        announcedActivations += willBeSet ? 1 : 0;
    }

protected:
    BrushChoiceTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(BrushChoiceTool, false)

namespace {

std::shared_ptr<BrushChoiceTool> makeTool(qint64 type, bool takesBrush, const QString& icon = QStringLiteral("icon"))
{
    auto tool = TavPresetItem::create<BrushChoiceTool>();
    tool->toolType = type;
    tool->takesBrush = takesBrush;
    tool->icon = icon;
    return tool;
}

class BrushChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TLSettings::registerDefaults();
        // An empty group of its own, whatever brushes the application ships.
        TavResources::setRootForTesting(m_resources.path());
        group = library->currentGroup();
        for (const char* name : {"A", "B", "C"}) {
            auto brush = TavBrushPresetItem::defaultBrush();
            brush->setNameQuiet(QString::fromLatin1(name));
            brush->setStoredIdentifier(QString::fromLatin1(name));
            group->addItemQuiet(brush);
        }
        tools()->setTools({paint, eraser, move, hidden});
    }
    void TearDown() override
    {
        tools()->setActiveTool(nullptr);
        tools()->setTools({});
        TavResources::setRootForTesting(QString());
    }
    static std::shared_ptr<TavToolsPresetContainer> tools() { return TavPresetManager::sharedInstance().toolsContainer(); }
    std::shared_ptr<TavPresetItem> item(qsizetype index) const { return group->itemAtIndex(index); }
    // The stored identifier of the tool's brush; empty without one.
    static QString held(const BrushChoiceTool& tool) { return tool.brush ? tool.brush->storedIdentifier() : QString(); }
    // The active tool holds a copy of the group's item at the index, and that item is selected.
    void holdItem(const std::shared_ptr<BrushChoiceTool>& tool, qsizetype index)
    {
        tools()->setActiveTool(tool);
        tool->brush = item(index)->copy();
        tool->brush->setStoredIdentifier(item(index)->storedIdentifier());
        library->updateSelection();
    }

    TemporarySettings settings;
    QTemporaryDir m_resources;
    std::shared_ptr<TavBrushesPresetContainer> library = TavBrushesPresetContainer::create();
    std::shared_ptr<TavPresetGroup> group;
    std::shared_ptr<BrushChoiceTool> paint = makeTool(TavToolsPresetContainer::kPaintType, true);
    std::shared_ptr<BrushChoiceTool> eraser = makeTool(4, true);
    std::shared_ptr<BrushChoiceTool> move = makeTool(TavToolsPresetContainer::kMoveType, false);
    std::shared_ptr<BrushChoiceTool> hidden = makeTool(5, true, QString());
};

TEST_F(BrushChoiceTest, NeighboursStepThroughTheGroupWithoutWrappingAround)
{
    holdItem(paint, 0);
    EXPECT_TRUE(item(0)->selected());
    // At the first brush the previous one is the tool's own: nothing changes.
    const auto first = paint->brush;
    EXPECT_EQ(library->previousBrush(), first);
    library->activatePreviousBrush();
    EXPECT_EQ(paint->brush, first);

    library->activateNextBrush();
    EXPECT_EQ(held(*paint), "B");
    EXPECT_NE(paint->brush, item(1)) << "the tool paints with a copy";
    EXPECT_TRUE(item(1)->selected());
    EXPECT_FALSE(item(0)->selected());
    library->activateNextBrush();
    const auto last = paint->brush;
    EXPECT_EQ(held(*paint), "C");
    library->activateNextBrush();
    EXPECT_EQ(paint->brush, last) << "no wrap-around at the end";
    library->activatePreviousBrush();
    EXPECT_EQ(held(*paint), "B");
    EXPECT_EQ(tools()->activeTool(), paint);

    // Without a selected brush both neighbours are the tool's own brush.
    group->deselect();
    EXPECT_EQ(library->previousBrush(), paint->brush);
    EXPECT_EQ(library->nextBrush(), paint->brush);
}

TEST_F(BrushChoiceTest, ChoosingGivesACopyAndTheToolsOwnBrushChangesNothing)
{
    holdItem(paint, 0);
    const auto chosen = library->setBrushInCurrentToolActivatePreferredSelect(item(2), false, true);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen, paint->brush);
    EXPECT_EQ(held(*paint), "C");
    EXPECT_EQ(group->selectedItemForActiveTool(), item(2));
    // The same item again: a fresh copy.
    EXPECT_NE(library->setBrushInCurrentToolActivatePreferredSelect(item(2), false, true), chosen);
    // The tool's own brush object: nothing.
    const auto own = paint->brush;
    EXPECT_EQ(library->setBrushInCurrentToolActivatePreferredSelect(own, false, true), nullptr);
    EXPECT_EQ(paint->brush, own);
    // Without preferred-tool switching a tool without brush takes none.
    tools()->setActiveTool(move);
    EXPECT_EQ(library->setBrushInCurrentToolActivatePreferredSelect(item(1), false, true), nullptr);
    EXPECT_EQ(library->currentBrush(), paint->brush) << "the paint tool's brush stands in";
}

TEST_F(BrushChoiceTest, PreferredToolDecidesWhichToolTakesTheBrush)
{
    struct Row {
        const char* name;
        std::shared_ptr<BrushChoiceTool> active;
        qint64 preferred;
        bool setting;
        std::shared_ptr<BrushChoiceTool> expected;
    };
    const Row rows[] = {
        {"any tool, brush tool active", paint, 1002, true, paint},
        {"any tool, move active", move, 1002, false, paint},
        {"eraser preferred, setting on", paint, 4, true, eraser},
        {"eraser preferred, setting off", paint, 4, false, paint},
        {"eraser preferred, setting off, move active", move, 4, false, eraser},
        {"preferred tool without icon", paint, 5, true, paint},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        for (const auto& tool : {paint, eraser, move, hidden}) {
            tool->brush = nullptr;
            tool->activations = tool->announcedActivations = 0;
        }
        tools()->setActiveTool(row.active);
        row.active->activations = row.active->announcedActivations = 0;
        TLSettings::setBoolForKey(row.setting, TLSettingActivateBrushPreferredToolKey);
        item(1)->properties()->setIntegerForKey(row.preferred, QStringLiteral("preferredTool"));

        library->setBrushInCurrentToolActivatePreferredSelect(item(1), true, true);
        EXPECT_EQ(tools()->activeTool(), row.expected);
        EXPECT_EQ(held(*row.expected), "B");
        // A switch announces the brush to the tool it activates, and only while activating it.
        const bool switched = row.expected != row.active;
        EXPECT_EQ(row.expected->activations, switched ? 1 : 0);
        EXPECT_EQ(row.expected->announcedActivations, row.expected->activations);
        EXPECT_FALSE(row.expected->willBeSet);
        EXPECT_FALSE(library->toolActivating());
    }
}

}  // namespace
