// What each painting tool answers, the options it declares, and what it pushes into the real
// drawable the image makes for it.

#include "tests/engine/tools/PaintingToolFixture.h"

#include "engine/drawables/TavBlurSharpenDrawable.h"
#include "engine/drawables/TavDodgeBurnDrawable.h"
#include "engine/drawables/TavSpongeDrawable.h"
#include "engine/brushes/TavStamp.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/presets/TavPresetItemClass.h"
#include "engine/properties/TavProperty.h"
#include "engine/tools/TavBlurTool.h"
#include "engine/tools/TavBurnTool.h"
#include "engine/tools/TavCloneTool.h"
#include "engine/tools/TavDodgeTool.h"
#include "engine/tools/TavEraserTool.h"
#include "engine/tools/TavHealTool.h"
#include "engine/tools/TavPaintTool.h"
#include "engine/tools/TavPencilTool.h"
#include "engine/tools/TavSharpenTool.h"
#include "engine/tools/TavSmudgeTool.h"
#include "engine/tools/TavSpongeTool.h"
#include "engine/tools/TavToolStrokeHost.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/tools/TavWetPaintTool.h"
#include "tests/support/BoldHintRuns.h"

namespace {

// Compares tools made by class name against a table of expected values, then activates tools on an
// image and checks what reaches the drawable or the pixels. The table rows go through
// newToolOfClass, so those tests need no document. The drawable tests change a tool's properties
// and read the drawable back through activeDrawable, which has the tool prepare first. The stroke
// tests send pen events on a clock they move by hand, then count dark pixels in the merged image.
// Settings have to be in place before prepare or before the stroke that is meant to show them.
struct ToolRow {
    const char* className;
    qint64 type;
    const char* shortcut;
    const char* icon;
    const char* controller;
    qint64 toolBarGroup;
    const char* brushGroup;
    const char* drawableClass;
    int drawableMode;
    bool needsColor, symmetry, predicting, blending, flow;
    bool longTap, longTapEyedropper, auxStamp;
};

// The rows of the painting tools (brush needed by all of them).
const ToolRow kToolRows[] = {
    {"TavPaintTool", 2, "B", "ToolPaint", "TLPaintToolController", 3, "Pencils", "TavPaintDrawable", 5, true, true, true, true, true, true, true, true},
    {"TavPencilTool", 3, "B", "ToolPencil", "TLPencilToolController", 3, "Basic", "TavPaintDrawable", 5, true, true, true, true, false, true, true, true},
    {"TavEraserTool", 4, "E", "ToolEraser", "TLEraserToolController", 4, "Erasers", "TavEraserDrawable", 5, true, true, true, false, true, true, true, true},
    {"TavWetPaintTool", 27, "B", "ToolWetPaint", "TLWetPaintToolController", 3, "Digital Painting", "TavWetPaintDrawable", 10, true, true, false, true, true, true, false, true},
    {"TavSmudgeTool", 5, "D", "ToolSmudge", "TLSmudgeToolController", 5, "Smudging", "TavWetPaintDrawable", 10, false, true, false, true, true, true, false, true},
    {"TavCloneTool", 33, "S", "ToolClone", "TLCloneToolController", 15, "Basic", "TavCloneDrawable", 8, false, false, false, true, true, true, false, false},
    {"TavHealTool", 34, "S", "ToolHeal", "TLCloneToolController", 15, "Basic", "TavHealDrawable", 8, false, false, false, true, true, true, false, false},
    {"TavDodgeTool", 30, "O", "ToolDodge", "TLDodgeBurnToolController", 14, "Basic", "TavDodgeBurnDrawable", 5, false, false, false, false, false, true, true, false},
    {"TavBurnTool", 31, "O", "ToolBurn", "TLDodgeBurnToolController", 14, "Basic", "TavDodgeBurnDrawable", 5, false, false, false, false, false, true, true, false},
    {"TavSpongeTool", 32, "O", "ToolSponge", "TLSpongeToolController", 14, "Basic", "TavSpongeDrawable", 5, false, false, false, false, false, true, true, false},
    {"TavBlurTool", 28, "D", "ToolBlur", "TLBlurToolController", 5, "Basic", "TavBlurSharpenDrawable", 6, false, false, false, false, false, true, true, false},
    {"TavSharpenTool", 29, "D", "ToolSharpen", "TLBlurToolController", 5, "Basic", "TavBlurSharpenDrawable", 6, false, false, false, false, false, true, true, false},
};

// Yields null both for a name with no registered class and for a class that makes something other
// than a freehand tool. The table test asserts on that; the hint test dereferences the result
// directly, so its names must be valid.
std::shared_ptr<TavFreehandTool> newToolOfClass(const char* className)
{
    const auto* itemClass = TavPresetItemClass::classNamed(QLatin1String(className));
    return itemClass ? std::dynamic_pointer_cast<TavFreehandTool>(itemClass->create()) : nullptr;
}

// A failed ASSERT leaves the whole test, so a tool that can't be made also ends the check of the
// rows after it, while a failed EXPECT lets the loop go on.
TEST(PaintingToolsTable, EveryToolAnswersItsRow)
{
    for (const ToolRow& row : kToolRows) {
        // The rows share the same expectation lines, so the trace is what tells which tool failed.
        SCOPED_TRACE(row.className);
        const auto tool = newToolOfClass(row.className);
        ASSERT_TRUE(tool);
        EXPECT_EQ(tool->type(), row.type);
        EXPECT_EQ(tool->shortcut(), QLatin1String(row.shortcut));
        EXPECT_EQ(tool->iconName(), QLatin1String(row.icon));
        EXPECT_EQ(tool->controllerName(), QLatin1String(row.controller));
        EXPECT_EQ(tool->toolpack(), row.toolBarGroup);
        EXPECT_EQ(tool->defaultBuiltinBrushGroupName(), QLatin1String(row.brushGroup));
        EXPECT_EQ(tool->drawableClass(), QLatin1String(row.drawableClass));
        EXPECT_EQ(tool->drawableMode(), row.drawableMode);
        EXPECT_TRUE(tool->needsBrush());
        EXPECT_EQ(tool->needsColor(), row.needsColor);
        EXPECT_EQ(tool->symmetryAllowed(), row.symmetry);
        EXPECT_EQ(tool->allowPredicting(), row.predicting);
        EXPECT_EQ(tool->supportsBlending(), row.blending);
        EXPECT_EQ(tool->supportsFlow(), row.flow);
        EXPECT_EQ(tool->usesLongTap(), row.longTap);
        EXPECT_EQ(tool->allowsAuxStamp(), row.auxStamp);
        // Only the tools with their own source ever pass the brush's self-cleaning to a long press.
        if (row.longTapEyedropper) {
            // A false in the column means "not checked here", not "expected to be false". The wet
            // paint tool's answer depends on its brush and is checked with the clone tool's in a
            // later test.
            EXPECT_TRUE(tool->longTapEyedropper());
        }
    }
}

// Looks classes up by type number instead of by name. The pencil has a class that can be found by
// name, as the table test shows, but its type number must lead to no class.
TEST(PaintingToolsTable, TypesFindTheirClassesButNoPencilIsEverMade)
{
    for (const ToolRow& row : kToolRows) {
        const auto* itemClass = TavTool::classFromType(row.type);
        if (row.type == TavPencilTool::kType) {
            EXPECT_EQ(itemClass, nullptr);
            continue;
        }
        // Has to be an ASSERT, because the next line dereferences the pointer.
        ASSERT_NE(itemClass, nullptr) << row.className;
        EXPECT_EQ(itemClass->name(), QLatin1String(row.className));
    }
}

TEST(PaintingToolsTable, HintsNameTheirKeysInBold)
{
    const QString wetText = QStringLiteral(
        "⌥ Click or Long Click to load from layer or use Eyedropper. ⌘+L to load paint. [ to decrease brush size.  ] to increase brush "
        "size.  ⌃ to disable snapping.");
    // The runs are listed in the order they occur in the text. "Click" and "Long Click" are
    // separate runs, as the "or" between them is not bold.
    const QStringList wetBold{"⌥", "Click", "Long Click", "⌘+L", "[", "]", "⌃"};
    const QString cloneText =
        QStringLiteral("⌥ Click or Long Click to select %1 source.  [ to decrease brush size.  ] to increase brush size.  ⌃ to disable snapping.");
    // The same as the wet paint list without "⌘+L", since the clone text offers no paint to load.
    const QStringList cloneBold{"⌥", "Click", "Long Click", "[", "]", "⌃"};
    struct Case {
        const char* className;
        const char* name;
        QString text;
        QStringList boldRuns;
    };
    const Case cases[] = {
        {"TavWetPaintTool", "Wet Paint", wetText, wetBold},
        {"TavSmudgeTool", "Smudge", wetText, wetBold},
        {"TavCloneTool", "Clone", cloneText.arg("Clone"), cloneBold},
        {"TavHealTool", "Heal", cloneText.arg("Heal"), cloneBold},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto tool = newToolOfClass(c.className);
        // The clone and heal texts are expected to hold the same word as the name given here, for
        // example "select Heal source", so the name is set before the hint is built.
        tool->setName(QLatin1String(c.name));
        QString plain;
        // One call serves both checks: it returns the bold runs and fills in the plain text
        // compared on the next line.
        EXPECT_EQ(boldRunsOfHint(tool->descriptionAttributedString(), &plain), c.boldRuns);
        EXPECT_EQ(plain, c.text);
    }
    // The other painting tools keep the freehand tool's hint.
    const QString freehandHint = TavPresetItem::create<TavPaintTool>()->descriptionAttributedString();
    // Compared with a paint tool's hint rather than a literal, so rewording the shared hint needs
    // no change here, while a tool that gains a hint of its own fails.
    for (const char* className : {"TavEraserTool", "TavDodgeTool", "TavBurnTool", "TavSpongeTool", "TavBlurTool", "TavSharpenTool"})
        EXPECT_EQ(newToolOfClass(className)->descriptionAttributedString(), freehandHint) << className;
}

// Covers answers that depend on a property of the tool or of its brush, and so can't be table
// columns.
TEST(PaintingToolsTable, EdgesFlowAndTheWetPaintAnswers)
{
    const auto pencil = TavPresetItem::create<TavPencilTool>();
    const auto paint = TavPresetItem::create<TavPaintTool>();
    const auto eraser = TavPresetItem::create<TavEraserTool>();
    EXPECT_TRUE(pencil->hardEdge());
    EXPECT_FALSE(pencil->supportsFlow());
    EXPECT_FALSE(paint->hardEdge());
    // The paint tool's edge follows this property, whereas the pencil above is hard-edged without
    // anything being set.
    paint->properties()->setIntegerForKey(1, QStringLiteral("hardEdges"));
    EXPECT_TRUE(paint->hardEdge());
    EXPECT_TRUE(eraser->separatedColor());
    EXPECT_FALSE(paint->separatedColor());

    const auto wet = TavPresetItem::create<TavWetPaintTool>();
    const auto smudge = TavPresetItem::create<TavSmudgeTool>();
    // An initializer list needs a single element type, so both pointers are cast to the common
    // base first.
    for (const auto& tool : {std::static_pointer_cast<TavFreehandTool>(wet), std::static_pointer_cast<TavFreehandTool>(smudge)}) {
        EXPECT_FLOAT_EQ(tool->maxStampSize(), 2000);
        EXPECT_TRUE(tool->forceSingleJitterCount());
        EXPECT_FALSE(tool->allowsAuxStampWithoutEachStrokeEnabled());
        EXPECT_TRUE(tool->properties()->hasPropertyForKey(QStringLiteral("sample")));
    }
    // The smudge tool keeps "sample" but has no paint to load.
    EXPECT_TRUE(wet->properties()->hasActionNamed(QStringLiteral("loadPaint")));
    EXPECT_FALSE(smudge->properties()->hasActionNamed(QStringLiteral("loadPaint")));

    // A long press picks a colour with the blur tool, never with the clone tool; with the wet
    // paint tools only when the brush cleans itself.
    EXPECT_TRUE(TavPresetItem::create<TavBlurTool>()->longTapEyedropper());
    EXPECT_FALSE(TavPresetItem::create<TavCloneTool>()->longTapEyedropper());
    // The long-press answer is read from the brush, so the tool needs one before the flag can be
    // switched. Both values are tried on the same brush to show that the answer is not fixed when
    // the brush is set.
    wet->setBrush(TavBrushPresetItem::defaultBrush());
    wet->brush()->properties()->setIntegerForKey(1, QStringLiteral("brushAutoclean"));
    EXPECT_TRUE(wet->longTapEyedropper());
    wet->brush()->properties()->setIntegerForKey(0, QStringLiteral("brushAutoclean"));
    EXPECT_FALSE(wet->longTapEyedropper());

    smudge->setBrush(TavBrushPresetItem::defaultBrush());
    smudge->brush()->properties()->setIntegerForKey(1, QStringLiteral("smudgeWithoutSpacing"));
    // The answer comes from the flag just set on the smudge tool's brush, not from a property of
    // the tool.
    EXPECT_TRUE(smudge->forceSinglePixelSpacing());
    EXPECT_FALSE(wet->forceSinglePixelSpacing());
}

// Each tool is a temporary that is gone after its statement; the shared pointer to its properties
// keeps them alive for the checks.
TEST(PaintingToolsOptions, NewToolsStartWithTheirDefaults)
{
    const auto burn = TavPresetItem::create<TavBurnTool>()->properties();
    EXPECT_FLOAT_EQ(burn->floatForKey(QStringLiteral("strength")), 0.5f);
    // Range 2 is midtones. Burn and dodge start on the same range but not at the same strength:
    // 0.5 against 0.2.
    EXPECT_EQ(burn->integerForKey(QStringLiteral("mode")), 2);
    EXPECT_TRUE(burn->boolForKey(QStringLiteral("protectColors")));
    const auto dodge = TavPresetItem::create<TavDodgeTool>()->properties();
    EXPECT_FLOAT_EQ(dodge->floatForKey(QStringLiteral("strength")), 0.2f);
    EXPECT_EQ(dodge->integerForKey(QStringLiteral("mode")), 2);
    EXPECT_EQ(dodge->propertyForKey(QStringLiteral("strength"))->symbolLetter(), QStringLiteral("T"));
    // Dodge can't be turned down to nothing: its strength stops at 0.01, while the blur tool's
    // goes to 0.
    EXPECT_FLOAT_EQ(dodge->propertyForKey(QStringLiteral("strength"))->minimumValue(), 0.01f);
    EXPECT_EQ(dodge->propertyForKey(QStringLiteral("mode"))->title(), QStringLiteral("Range"));

    const auto sponge = TavPresetItem::create<TavSpongeTool>()->properties();
    EXPECT_EQ(sponge->integerForKey(QStringLiteral("mode")), 3);
    EXPECT_FLOAT_EQ(sponge->floatForKey(QStringLiteral("strength")), 0.2f);

    const auto blur = TavPresetItem::create<TavBlurTool>()->properties();
    EXPECT_FLOAT_EQ(blur->floatForKey(QStringLiteral("strength")), 0.5f);
    EXPECT_FLOAT_EQ(blur->propertyForKey(QStringLiteral("strength"))->minimumValue(), 0);
    // Blur uses the same key "strength" as dodge but declares it differently: without the letter
    // "T" and with another lower limit.
    EXPECT_TRUE(blur->propertyForKey(QStringLiteral("strength"))->symbolLetter().isEmpty());

    const auto clone = TavPresetItem::create<TavCloneTool>()->properties();
    EXPECT_EQ(clone->integerForKey(QStringLiteral("sample")), 1);
    EXPECT_TRUE(clone->boolForKey(QStringLiteral("aligned")));
}

// The drawable the image made for the active tool.
class PaintingToolDrawableTest : public PaintingToolTest {
protected:
    // The base set-up comes first, because the picture layer is added to the document it provides.
    void SetUp() override
    {
        PaintingToolTest::SetUp();
        addPictureLayer(redBluePicture(200));
    }
    // The drawable the image made for the active tool, after the tool pushed its settings.
    template<class Drawable>
    std::shared_ptr<Drawable> activeDrawable() const
    {
        // Properties changed since activation reach the drawable through prepare, so it runs
        // before the drawable is handed out. A freehand tool must be active, as the cast is not
        // checked. The result is null if the image's drawable is of another class, which is why
        // callers assert on it.
        std::dynamic_pointer_cast<TavFreehandTool>(tools()->activeTool())->prepare();
        return std::dynamic_pointer_cast<Drawable>(document->image->sessions().activeDrawable());
    }
};

TEST_F(PaintingToolDrawableTest, DodgeAndBurnShareTheDrawableWithTheirOwnAdjustModes)
{
    struct Case {
        bool burn;
        int range;
        int64_t adjustMode;
    };
    // 1 shadows, 2 midtones, 3 highlights, 4 all; burning is 4 further on.
    const Case cases[] = {{false, 1, 1}, {false, 2, 2}, {false, 4, 4}, {true, 1, 5}, {true, 2, 6}, {true, 3, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.burn ? "burn " : "dodge ") << c.range);
        // Both branches of the conditional need one type, so the burn tool is cast to its base,
        // the dodge tool. The rest of the loop can then treat the two alike.
        const auto tool = c.burn ? std::static_pointer_cast<TavDodgeTool>(activate<TavBurnTool>(QStringLiteral("Burn")))
                                 : activate<TavDodgeTool>(QStringLiteral("Dodge"));
        // Set after activation on purpose: the range has to travel through the prepare in
        // activeDrawable, not just be picked up when the drawable is made.
        tool->properties()->setIntegerForKey(c.range, QStringLiteral("mode"));
        const auto drawable = activeDrawable<TavDodgeBurnDrawable>();
        ASSERT_TRUE(drawable);
        EXPECT_EQ(drawable->adjustMode(), c.adjustMode);
        EXPECT_TRUE(drawable->protectColors());
    }
}

TEST_F(PaintingToolDrawableTest, ARangeOutsideTheToneRangesLeavesTheAdjustModeAsItWas)
{
    const auto burn = activate<TavBurnTool>(QStringLiteral("Burn"));
    burn->properties()->setIntegerForKey(0, QStringLiteral("protectColors"));
    const auto drawable = activeDrawable<TavDodgeBurnDrawable>();
    ASSERT_TRUE(drawable);
    // Burn starts on range 2, so its adjust mode is 2 + 4 = 6. This is the value that must survive
    // below.
    EXPECT_EQ(drawable->adjustMode(), 6);
    EXPECT_FALSE(drawable->protectColors());
    // A stored value beyond the list, as an older file may hold.
    burn->properties()->disableDelegateAndNotifications();
    // The maximum is raised first so that 9 lies within the property's range and can be stored.
    // Notifications are off meanwhile, so the change is not announced to the tool.
    burn->properties()->propertyForKey(QStringLiteral("mode"))->setMaximumValue(9);
    burn->properties()->setIntegerForKey(9, QStringLiteral("mode"));
    burn->properties()->enableDelegateAndNotifications();
    // Called directly because the silent change triggered nothing. The drawable fetched earlier is
    // kept, so the check sees whether this push altered it.
    burn->prepare();
    // Simply adding 4 would give 13; the drawable must still hold the 6 of the last valid range.
    EXPECT_EQ(drawable->adjustMode(), 6);
}

TEST_F(PaintingToolDrawableTest, SpongeBlurAndSharpenPushTheirModesAndStrengthIsTheFlow)
{
    const auto sponge = activate<TavSpongeTool>(QStringLiteral("Sponge"));
    sponge->properties()->setIntegerForKey(1, QStringLiteral("mode"));
    sponge->properties()->setFloatForKey(0.3f, QStringLiteral("strength"));
    const auto spongeDrawable = activeDrawable<TavSpongeDrawable>();
    ASSERT_TRUE(spongeDrawable);
    EXPECT_EQ(spongeDrawable->spongeMode(), 1);
    // Strength is checked on the tool, not on the drawable: it comes out as the flow of the path.
    EXPECT_FLOAT_EQ(sponge->pathFlow(), 0.3f);

    const auto blur = activate<TavBlurTool>(QStringLiteral("Blur"));
    const auto blurDrawable = activeDrawable<TavBlurSharpenDrawable>();
    ASSERT_TRUE(blurDrawable);
    // Blur and sharpen share one drawable class and differ by this value, 0 for blur and 1 for
    // sharpen.
    EXPECT_EQ(blurDrawable->blurOrSharpen(), 0);

    const auto sharpen = activate<TavSharpenTool>(QStringLiteral("Sharpen"));
    const auto sharpenDrawable = activeDrawable<TavBlurSharpenDrawable>();
    ASSERT_TRUE(sharpenDrawable);
    EXPECT_EQ(sharpenDrawable->blurOrSharpen(), 1);
}

// A brush whose size follows an input paints strokes of another width when only that input
// differs: the pen's tilt, or how fast it moves.
class DynamicSizeStrokeTest : public PaintingToolTest {
protected:
    // White ground and black paint let widthAt tell paint from background by one channel. The 400
    // x 300 layer has room for the four strokes at heights 40, 110, 180 and 250, each with 30 rows
    // to either side.
    void SetUp() override
    {
        PaintingToolTest::SetUp();
        QImage white(400, 300, QImage::Format_RGBA8888);
        white.fill(Qt::white);
        addPictureLayer(white);
        tool = activate<TavPaintTool>(QStringLiteral("Paint"));
        tool->setColor(TavColorPresetItem::createWithRedGreenBlue(0, 0, 0));
        brush = tool->brush();
        // The stamp names its own size property, so the key is asked for instead of written out.
        brush->stamp()->properties()->setFloatForKey(16, brush->stamp()->sizePropertyName());
        // Turns dynamics on in general; which input drives the size is chosen for each case in the
        // test.
        brush->properties()->setBoolForKey(true, QStringLiteral("dynamicsEnabled"));
    }
    // Starts from the fixture's mouse event and makes it a tablet pen event, since tilt is pen
    // data. A tilt of {0, 0} is an upright pen.
    static TavInputEvent penEvent(int type, TavPoint position, TavPoint tilt)
    {
        TavInputEvent event = mouseEvent(type, position);
        event.subtype = TavInputEvent::kTabletPointSubtype;
        event.pointingDeviceType = TavInputEvent::kPenTip;
        event.tilt = tilt;
        return event;
    }
    // A horizontal pen stroke at the height, in steps of the length, one sample every 10 ms.
    void penStroke(double y, TavPoint tilt, double step)
    {
        // A full second separates this stroke from the one before it, against 10 ms between
        // samples.
        clock->advance(1);
        tool->mouseDownInCanvasTime(penEvent(TavInputEvent::kLeftMouseDown, {50, y}, tilt), &view, clock->now());
        double x = 50;
        // With a fixed 10 ms per sample the step sets the speed: 2 pixels are 200 a second, 30 are
        // 3000. The distance of 300 divides evenly by the steps in use (2, 5 and 30), so each
        // stroke ends at exactly 350; another step could overshoot.
        for (; x < 350; x += step) {
            clock->advance(0.01);
            tool->mouseDraggedInCanvas(penEvent(TavInputEvent::kLeftMouseDragged, {x + step, y}, tilt), &view);
        }
        clock->advance(0.01);
        tool->mouseUpInCanvas(penEvent(TavInputEvent::kLeftMouseUp, {x, y}, tilt), &view);
        // The graph update and the blit come before anything reads the pixels, because widthAt
        // measures the merged image.
        document->image->updateGraphIfNecessary();
        TavToolStrokeHost::create()->activeDrawableDoBlit();
    }
    // How many pixels down the middle column near the height the paint covers.
    int widthAt(double y) const
    {
        // Column 200 is midway between the stroke's ends at 50 and 350, away from the caps. The
        // scan takes 61 rows, so that is the largest answer. Strokes lie 70 apart and their
        // windows don't meet: 10 to 70 for height 40, 80 to 140 for height 110.
        const auto merged = document->image->renders().mergedRAMStorage(true);
        int covered = 0;
        for (double row = y - 30; row <= y + 30; ++row) covered += pixel(merged, 200, row)[0] < 128 ? 1 : 0;
        // Released after the last pixel is read; the storage must not be used beyond this point.
        merged->cleanup();
        return covered;
    }

    std::shared_ptr<TavPaintTool> tool;
    // The tool's own brush, not a copy made for the test, so changes made through it show in the
    // next stroke.
    std::shared_ptr<TavBrushPresetItem> brush;
};

TEST_F(DynamicSizeStrokeTest, TheInputOnSizeChangesTheWidthOfAStroke)
{
    struct Pen {
        TavPoint tilt;
        double step;
    };
    // Within a case the two pens differ in one thing: tilt at an equal step, or step at an equal
    // tilt. The control number selects the matching input, 2 for tilt and 4 for velocity.
    const struct {
        const char* input;
        int control;
        Pen first, second;
        bool secondWider;
    } cases[] = {
        {"tilt: upright, then leaning", 2, {{0, 0}, 5}, {{0.9, 0}, 5}, true},
        {"velocity: slow, then fast", 4, {{0, 0}, 2}, {{0, 0}, 30}, false},
    };
    double y = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        brush->properties()->setIntegerForKey(c.control, QStringLiteral("dynamicsSizeControl"));
        penStroke(y, c.first.tilt, c.first.step);
        penStroke(y + 70, c.second.tilt, c.second.step);
        const int first = widthAt(y), second = widthAt(y + 70);
        // Guards the comparison below. If the first stroke painted nothing, almost any second
        // stroke would count as wider.
        EXPECT_GT(first, 8);
        if (c.secondWider) {
            // Half as wide again is demanded, in whole pixels: a first width of 10 needs more than
            // 15. The margin keeps edge pixels from deciding the result.
            EXPECT_GT(second, first * 3 / 2) << first << " -> " << second;
        } else {
            // The opposite margin: a first width of 15 needs a second one below 10.
            EXPECT_LT(second, first * 2 / 3) << first << " -> " << second;
        }
        // Moves past both strokes of the case, from 40 and 110 to 180 and 250, so that no
        // measurement meets older paint.
        y += 140;
    }
}

}  // namespace
