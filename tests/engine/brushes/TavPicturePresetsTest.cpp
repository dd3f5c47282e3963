// Presets made from a document's picture, and the commands that put them into their libraries
// and into the active tool.

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavPicturePresetCommands.h"
#include "engine/brushes/TavPicturePresets.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavRootLayers.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "tests/support/TemporarySettings.h"
#include "util/TavDirectoryUtility.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

// A tool that paints with a brush and a pattern, or with neither. Outside the anonymous
// namespace: tools are known by their plain class names.
class PicturePresetsTool : public TavPresetTool {
    // Stands in for a real paint tool, so a test can read straight from its fields what a command
    // handed over.
    TAV_PRESET_ITEM_CLASS()
public:
    qint64 type() const override { return TavToolsPresetContainer::kPaintType; }
    // Brush and pattern needs both follow the one flag, so a test can't turn off just one of them.
    bool needsBrush() const override { return paints; }
    bool needsPattern() const override { return paints; }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brush; }
    // The setter keeps the very pointer it is given and copies nothing. That lets a test compare
    // addresses to learn whether a command passed the library's item or a copy of it.
    void setBrushItem(const std::shared_ptr<TavPresetItem>& item) override { brush = item; }
    std::shared_ptr<TavPresetItem> patternItem() const override { return pattern; }
    void setPatternItem(const std::shared_ptr<TavPresetItem>& item) override { pattern = item; }

    bool paints = true;
    // Both items start null, so a null after a command means that no item was handed to the tool.
    std::shared_ptr<TavPresetItem> brush;
    std::shared_ptr<TavPresetItem> pattern;
};
TAV_REGISTER_PRESET_ITEM_CLASS(PicturePresetsTool, false)

namespace {

TEST(PicturePresetsTest, ItemsHoldThePictureAndTheDocumentsName)
{
    const auto image = TavImage3::createWithSize({300, 200});
    // The layer covers the whole 300 by 200 picture in format 5, so a preset of format 1 can only
    // come from a conversion.
    const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 300, 200), TavColor(0, 0, 1, 1), 5);
    image->rootLayers()->attachMergerAtIndex(layer, 0);

    const auto picture = picture_presets::getImagePresetItemWithMono(*image, false, QStringLiteral("Sketch"));
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->name(), "Sketch");
    EXPECT_EQ(picture->storage()->size(), TavSize(300, 200));
    EXPECT_EQ(picture->storage()->format(), 5);
    // The mono flag is the only difference from a colour request: false kept format 5 above, true
    // gives format 1 here.
    const auto pattern = picture_presets::getPatternPresetItemWithMono(*image, true, QStringLiteral("Sketch"));
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->storage()->format(), 1);
    const auto brush = picture_presets::getBrushPresetItem(*image, QStringLiteral("Sketch"));
    ASSERT_TRUE(brush);
    EXPECT_EQ(brush->name(), "Sketch");
}

class PicturePresetCommandsTest : public ::testing::Test {
protected:
    using Command = std::optional<TavError> (*)(TavImage3&, const QString&);

    PicturePresetCommandsTest()
    {
        // Leftover files and containers are cleared before the tools container is asked for, so
        // the tool set below lands in the container that the commands will use.
        QDir(TavDirectoryUtility::userResourcesDirectory()).removeRecursively();
        QDir(TavDirectoryUtility::applicationSupportDirectory()).removeRecursively();
        manager.removeAllContainersForTesting();
        const auto layer = TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image, TavRect(0, 0, 300, 200), TavColor(0, 0, 1, 1), 5);
        image->rootLayers()->attachMergerAtIndex(layer, 0);
        manager.toolsContainer()->setTools({tool});
        manager.toolsContainer()->setActiveTool(tool);
    }
    // The manager is shared and outlives the fixture. This body runs before the members are
    // destroyed, so the containers go while the settings object still exists.
    ~PicturePresetCommandsTest() override { manager.removeAllContainersForTesting(); }

    // The last item of the library's current group, after the command ran without error.
    std::shared_ptr<TavPresetItem> run(Command command, const std::shared_ptr<TavPresetContainer>& library)
    {
        // The group is fetched before the command runs, so both counts refer to the same group
        // even if the command were to change the current one.
        const auto group = library->currentGroup();
        const qsizetype before = group->count();
        // An empty optional means success; a TavError inside it fails the check.
        EXPECT_FALSE(command(*image, QStringLiteral("Sketch")));
        EXPECT_EQ(group->count(), before + 1);
        EXPECT_FALSE(group->canSave()) << "the group was saved";
        return group->items().last();
    }
    static int formatOf(const std::shared_ptr<TavPresetItem>& item)
    {
        // Pattern items pass this cast too, as the table below expects 5 and 1 for them. A null or
        // any other kind of item gives -1, which matches neither format.
        const auto picture = std::dynamic_pointer_cast<TavImagePresetItem>(item);
        return picture ? int(picture->storage()->format()) : -1;
    }

    // Members are built in this order and destroyed in reverse, so the settings are in place
    // before the manager is first reached here and go last.
    TemporarySettings settings;
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    std::shared_ptr<TavImage3> image = TavImage3::createWithSize({300, 200});
    std::shared_ptr<PicturePresetsTool> tool = TavPresetItem::create<PicturePresetsTool>();
};

TEST_F(PicturePresetCommandsTest, ImagesAndPatternsGoToTheirLibrariesAndPatternsIntoTheTool)
{
    struct Case {
        const char* what;
        Command command;
        std::shared_ptr<TavPresetContainer> library;
        int format;
        bool pattern;
    };
    // All four rows share one fixture, so order counts: the image rows run while the tool has no
    // pattern yet, and the mono pattern must replace the colour one, taking the tool's format from
    // 5 to 1.
    const Case cases[] = {
        {"colour image", picture_presets::addRGBAImagePreset, manager.imagesContainer(), 5, false},
        {"mono image", picture_presets::addBWImagePreset, manager.imagesContainer(), 1, false},
        {"colour pattern", picture_presets::addRGBAPatternPreset, manager.patternsContainer(), 5, true},
        {"mono pattern", picture_presets::addBWPatternPreset, manager.patternsContainer(), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto previousPattern = tool->pattern;
        const auto item = run(c.command, c.library);
        EXPECT_EQ(item->name(), "Sketch");
        EXPECT_EQ(formatOf(item), c.format);
        // The format can't tell a pattern from an image, so the class is checked as well.
        EXPECT_EQ(bool(std::dynamic_pointer_cast<TavPatternPresetItem>(item)), c.pattern);
        if (!c.pattern) {
            EXPECT_EQ(tool->pattern, previousPattern);
            continue;
        }
        // The tool paints with a copy of the library's item.
        ASSERT_TRUE(tool->pattern);
        EXPECT_NE(tool->pattern, item);
        EXPECT_EQ(formatOf(tool->pattern), c.format);
        // The copy is a separate object but keeps the stored identifier, which ties it to its
        // library item.
        EXPECT_EQ(tool->pattern->storedIdentifier(), item->storedIdentifier());
    }
}

TEST_F(PicturePresetCommandsTest, ABrushPresetIsSelectedInItsLibraryAndPaintsInTheTool)
{
    const auto brush = run(picture_presets::addBrushPreset, manager.brushesContainer());

    EXPECT_EQ(brush->name(), "Sketch");
    EXPECT_TRUE(std::dynamic_pointer_cast<TavBrushPresetItem>(brush));
    // Adding the brush also selects it in the library, which is checked on the library's item and
    // not on the tool's copy.
    EXPECT_TRUE(brush->selected());
    ASSERT_TRUE(tool->brush);
    EXPECT_NE(tool->brush, brush);
    EXPECT_EQ(tool->brush->name(), "Sketch");
    EXPECT_EQ(tool->brush->storedIdentifier(), brush->storedIdentifier());
}

TEST_F(PicturePresetCommandsTest, AToolWithoutBrushOrPatternKeepsItsOwn)
{
    // The fixture has already made this tool active, so the flag must change before the commands
    // run.
    tool->paints = false;

    // The returned items aren't needed, but run() still checks that each library gained one, so
    // only the hand-over to the tool is skipped.
    run(picture_presets::addRGBAPatternPreset, manager.patternsContainer());
    run(picture_presets::addBrushPreset, manager.brushesContainer());

    EXPECT_FALSE(tool->pattern);
    EXPECT_FALSE(tool->brush);
}

}  // namespace
