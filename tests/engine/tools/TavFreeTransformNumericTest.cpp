// The free transform tool without dragging: the options bar's values and buttons, the arrow-key
// nudges, the info text that tells the transform so far, and the dynamic guides the content meets.

#include "tests/engine/tools/FreeTransformFixture.h"

#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/image/layers/TavImageLayers.h"
#include "platform/TavInputMapping.h"
#include "tests/support/RequestRecorder.h"
#include "util/TavRequests.h"

namespace {

using namespace freetransformtest;

// Tests act through the tool's string-keyed options, with set() and option() as the shorthand, and
// then compare the four corners with values worked out from kStart. The corners come in the order
// top left, top right, bottom left, bottom right, matching p1 to p4, and span 100 to 180 across
// and 100 to 140 down.
class FreeTransformNumericTest : public FreeTransformTest {
protected:
    void SetUp() override
    {
        // Must run first, since the next statement already reaches through document.
        FreeTransformTest::SetUp();
        // The geometry alone: no guide to snap to.
        document->image->helpers().setGuides(std::make_shared<LineGuides>(QList<double>{}, QList<double>{}));
    }
    // An option typed in; the undo group of the edit closes with the event loop's turn.
    void set(const char* key, double value)
    {
        tool->properties()->setFloatForKey(float(value), QString::fromLatin1(key));
        // Without this turn, edits made in a row would not be counted apart by undoSteps().
        QCoreApplication::processEvents();
    }
    float option(const char* key) const { return tool->properties()->floatForKey(QString::fromLatin1(key)); }
    // Offsets are measured from kStart and not from the current corners, so a test that moves
    // twice passes the total.
    static std::array<TavPoint, 4> shifted(TavPoint by)
    {
        std::array<TavPoint, 4> moved = kStart;
        for (TavPoint& p : moved) p = TavPoint(p.x + by.x, p.y + by.y);
        return moved;
    }
};

TEST_F(FreeTransformNumericTest, MoveOptionsMoveTheCornersAndAFractionalValueEndsPixelSnapping)
{
    open();
    set("moveX", 10);
    expectCorners(corners(), shifted({10, 0}));
    EXPECT_TRUE(tool->isSnappingToPixelsEnabled());
    EXPECT_EQ(undoSteps(), 1);

    set("moveY", -4.5);
    // A move of -4.5 puts the top edge at 95.5, between pixels; the whole 10 before it left
    // snapping on.
    EXPECT_FALSE(tool->isSnappingToPixelsEnabled());
    expectCorners(corners(), shifted({10, -4.5}));
    // The start's centre is (140, 120). A pivot nobody has placed travels with the content, here
    // by (10, -4.5).
    expectNear(tool->centerHelper()->locationInDocumentSpace(), {150, 115.5});
    EXPECT_FLOAT_EQ(option("p1y"), 95.5f);
    EXPECT_EQ(undoSteps(), 2);

    // Takes back the last option edit alone: the move by 10 stays, and the moveY option returns to
    // 0 along with the corners.
    tool->undo();
    expectCorners(corners(), shifted({10, 0}));
    EXPECT_FLOAT_EQ(option("moveY"), 0);
}

// With shift, the step is ten points on screen, so half size needs 20 document pixels. The plain
// step stays a whole pixel even at twice the size, where one screen point would be half a pixel.
TEST_F(FreeTransformNumericTest, ArrowKeysNudgeByPixelsOrScreenPointsAndFollowTheMirror)
{
    struct Case {
        const char* what;
        int key;
        bool shift;
        double zoom;
        bool mirror;
        TavPoint moved;
    };
    const Case cases[] = {
        {"right", TavInputMapping::kKeyRightArrow, false, 1, false, {1, 0}},
        {"shift up", TavInputMapping::kKeyUpArrow, true, 1, false, {0, -10}},
        {"shift right at half size", TavInputMapping::kKeyRightArrow, true, 0.5, false, {20, 0}},
        {"right at twice the size", TavInputMapping::kKeyRightArrow, false, 2, false, {1, 0}},
        {"right on a mirrored canvas", TavInputMapping::kKeyRightArrow, false, 1, true, {-1, 0}},
        {"left on a mirrored canvas", TavInputMapping::kKeyLeftArrow, false, 1, true, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The negative vertical scale with the kViewHeight offset turns the y axis over: document
        // y grows downwards, view y upwards. That is why the up arrow expects -10.
        document->canvas->setCanvasTransformDOC(QTransform(c.zoom, 0, 0, -c.zoom, 0, kViewHeight));
        document->canvas->setMirror(c.mirror);
        open();
        TavModifierFlags::setCurrentFlags(c.shift ? TavModifierFlags::kShift : 0);
        EXPECT_TRUE(tool->keyDown(c.key));
        // The flags are static state, so a shift left set would leak into the next case and into
        // other tests.
        TavModifierFlags::setCurrentFlags(0);
        QCoreApplication::processEvents();
        expectCorners(corners(), shifted(c.moved));
        EXPECT_EQ(undoSteps(), 1);
        // Each case expects to start from kStart and to count a single undo step, so the tool is
        // put away before the next open().
        tools()->setActiveTool(nullptr);
    }
}

// The scale options are sizes in pixels, not factors. A width of 120 from 80 is 1.5 times, so with
// the ratio kept the height goes from 40 to 60, and both grow evenly about (140, 120): 80 to 200
// and 90 to 150.
TEST_F(FreeTransformNumericTest, ScaleOptionsScaleAboutTheCentreOrMirror)
{
    struct Case {
        const char* what;
        bool keepRatio;
        const char* key;
        double value;
        std::array<TavPoint, 4> expected;
        bool flippedX;
    };
    const Case cases[] = {
        {"width with the ratio", true, "scaleX", 120, {TavPoint(80, 90), TavPoint(200, 90), TavPoint(80, 150), TavPoint(200, 150)}, false},
        {"height alone", false, "scaleY", 60, {TavPoint(100, 90), TavPoint(180, 90), TavPoint(100, 150), TavPoint(180, 150)}, false},
        {"negative width mirrors", false, "scaleX", -80, {TavPoint(180, 100), TavPoint(100, 100), TavPoint(180, 140), TavPoint(100, 140)}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The key is named in one list or the other, so that no case depends on what the previous
        // one left behind.
        open(Tool::kScale, c.keepRatio ? QStringList{"scaleRatio"} : QStringList{}, c.keepRatio ? QStringList{} : QStringList{"scaleRatio"});
        set(c.key, c.value);
        expectCorners(corners(), c.expected);
        EXPECT_EQ(tool->isFlippedX(), c.flippedX);
        // The option keeps its sign: after mirroring it still reads -80, not 80.
        EXPECT_FLOAT_EQ(option(c.key), float(c.value));
        EXPECT_EQ(undoSteps(), 1);
        tools()->setActiveTool(nullptr);
    }
}

TEST_F(FreeTransformNumericTest, ScaleNeverCollapsesOrBreaksTheHandles)
{
    open(Tool::kScale, {}, {"scaleRatio"});
    tool->toggleSnap();
    set("scaleX", 0);
    // A width of 0 is held at 0.0001 pixels, so the side keeps a length that can be scaled again.
    // The height stays 40 because the ratio is off.
    EXPECT_NEAR(tool->currentScale().x, 0.0001, 1e-6);
    EXPECT_NEAR(tool->currentScale().y, 40, 1e-4);
    tools()->setActiveTool(nullptr);

    // A bottom side of no length has no scale to change: the handles stay where they are.
    open(Tool::kScale, {}, {"scaleRatio"});
    set("p3x", 180);
    // p3 is the bottom left corner; moving its x from 100 to 180 lays it on the bottom right one.
    const auto before = corners();
    expectNear(before[Tool::kBottomLeft], before[Tool::kBottomRight], 0);
    set("scaleX", 50);
    expectCorners(corners(), before, 0);
}

TEST_F(FreeTransformNumericTest, ScaleUpMovesTheLargerFactorToTheNextPercentAndKeepsTheRatio)
{
    open(Tool::kScale, {}, {"scaleRatio"});
    set("scaleX", 80 * 1.234);
    // The width is at 98.72 of 80, a factor of 1.234, and the height at 1. The larger factor goes
    // up to 1.24, and the height is multiplied by the same 1.24 / 1.234.
    tool->scaleUp();
    EXPECT_NEAR(tool->currentScale().x / 80, 1.24, 1e-4);
    // The option keeps two decimals of a pixel: 40.19 of 40.1945.
    EXPECT_NEAR(tool->currentScale().y / 40, 1.24 / 1.234, 2e-4);
    EXPECT_FALSE(tool->isSnappingToPixelsEnabled());
}

TEST_F(FreeTransformNumericTest, RotateOptionsTurnAboutThePivotInWholeDegreeSteps)
{
    open();
    set("rotateAngle", kPi / 2);
    for (size_t i = 0; i < 4; ++i) expectNear(corners()[i], aroundCentre(kStart[i], kPi / 2));
    // A quarter turn brings these corners back to whole pixels, 120 to 160 by 80 to 160, yet
    // snapping still ends: the turn itself is enough.
    EXPECT_FALSE(tool->isSnappingToPixelsEnabled());

    set("rotateAngle", 0.4 * kPi / 180);
    // From 0.4 degrees the first step lands on 1, not 1.4: a step goes to the next whole degree
    // instead of adding one.
    for (int degrees : {1, 2, 3}) {
        tool->rotateRight();
        EXPECT_NEAR(option("rotateAngle"), degrees * kPi / 180, 1e-6) << degrees;
    }
    tool->rotateLeft();
    EXPECT_NEAR(option("rotateAngle"), 2 * kPi / 180, 1e-6);

    // The image's own turn is no step of the tool.
    const int steps = undoSteps();
    tool->rotate(kPi / 2);
    EXPECT_EQ(undoSteps(), steps);
}

TEST_F(FreeTransformNumericTest, SkewAndPerspectiveAnglesShearAndNarrowTheTop)
{
    // Angles of whole degrees: the options keep two decimals of a degree.
    const double ten = 10 * kPi / 180, five = 5 * kPi / 180;
    // The height is 40, so ten degrees slide the top by 40 * t, about 7.05 pixels, and five
    // degrees pull each top corner in by p, about 3.5. About the pivot's line at y 120, top and
    // bottom each move half the slide, in opposite directions.
    const double t = std::tan(ten), p = std::tan(five) * 40;
    struct Case {
        const char* what;
        const char* key;
        QStringList on;
        double angle;
        std::array<TavPoint, 4> expected;
    };
    const Case cases[] = {
        {"skew slides the top", "skewAngle", {}, ten, {TavPoint(100 + 40 * t, 100), TavPoint(180 + 40 * t, 100), TavPoint(100, 140), TavPoint(180, 140)}},
        {"skew about the pivot's line",
         "skewAngle",
         {"skewPivot"},
         ten,
         {TavPoint(100 + 20 * t, 100), TavPoint(180 + 20 * t, 100), TavPoint(100 - 20 * t, 140), TavPoint(180 - 20 * t, 140)}},
        {"perspective narrows the top", "perspectiveAngle", {}, five, {TavPoint(100 + p, 100), TavPoint(180 - p, 100), TavPoint(100, 140), TavPoint(180, 140)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(Tool::kSkew, c.on);
        set(c.key, c.angle);
        expectCorners(corners(), c.expected);
        EXPECT_NEAR(option(c.key), c.angle, 1e-5);
        EXPECT_EQ(undoSteps(), 1);
        tools()->setActiveTool(nullptr);
        // open() is told here only what to switch on, so skewPivot has to be switched off by hand
        // before the cases that skew or narrow from the bottom side.
        for (const QString& key : c.on) tool->properties()->setBoolForKey(false, key);
    }

    // Skew 0 on a sheared parallelogram restores the right angle at BL without moving the bottom.
    open(Tool::kSkew);
    set("skewAngle", ten);
    set("skewAngle", 0);
    // The angle is absolute: 0 takes back the ten degrees instead of adding nothing to them.
    expectCorners(corners(), kStart);
}

TEST_F(FreeTransformNumericTest, PointOptionsPlaceACornerOrKeepThePivotWhereSet)
{
    open();
    set("p1x", 90);
    expectNear(corners()[Tool::kTopLeft], {90, 100});
    EXPECT_TRUE(tool->isSnappingToPixelsEnabled());
    set("p4y", 150.5);
    expectNear(corners()[Tool::kBottomRight], {180, 150.5});
    EXPECT_FALSE(tool->isSnappingToPixelsEnabled());

    set("cx", 150);
    const TavPoint pivot = tool->centerHelper()->locationInDocumentSpace();
    EXPECT_EQ(pivot.x, 150);
    set("moveX", 20);
    // Once cx has been set, the pivot no longer travels with the content, unlike the untouched
    // pivot in the move test.
    expectNear(tool->centerHelper()->locationInDocumentSpace(), pivot, 0);
    // One step for each of the four options set, placing the pivot included.
    EXPECT_EQ(undoSteps(), 4);
}

TEST_F(FreeTransformNumericTest, InfoTextTellsOffsetScaleAndAngle)
{
    struct Case {
        const char* what;
        float moveX, moveY, scaleX, scaleY, angleDegrees;
        const char* text;
    };
    // Percentages are taken against the 80 by 40 start. Heights of 60.04 and 60.4 give 150.1% and
    // 151.0% beside a width of 150%: the first is close enough to be told as one number, the
    // second is not. An angle of 0.04 degrees still gets its line although it rounds to 0.0.
    const Case cases[] = {
        {"untouched", 0, 0, 80, 40, 0, ""},
        {"offset", 12.6f, -3.2f, 80, 40, 0, "Offset: 13, -3"},
        {"nearly equal scales", 0, 0, 120, 60.04f, 0, "Scale: 150.0%"},
        {"two scales", 0, 0, 120, 60.4f, 0, "Scale: 150.0%, 151.0%"},
        {"tiny angle", 0, 0, 80, 40, 0.04f, "Angle: 0.0°"},
        {"all three", 5, 0, 40, 20, -30, "Offset: 5, 0\nScale: 50.0%\nAngle: -30.0°"},
    };
    open();
    RequestRecorder bar(TavInfoBarRequest);
    auto& props = *tool->properties();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The five values go in as one state, without the tool answering each of them;
        // updateInfo() then tells them all at once.
        props.disableDelegate();
        props.setFloatForKey(c.moveX, QStringLiteral("moveX"));
        props.setFloatForKey(c.moveY, QStringLiteral("moveY"));
        props.setFloatForKey(c.scaleX, QStringLiteral("scaleX"));
        props.setFloatForKey(c.scaleY, QStringLiteral("scaleY"));
        props.setFloatForKey(float(c.angleDegrees * kPi / 180), QStringLiteral("rotateAngle"));
        props.enableDelegate();
        tool->updateInfo();
        // Has to stop the test, because back() on an empty list is undefined.
        ASSERT_FALSE(bar.received.empty());
        EXPECT_EQ(bar.received.back().objectDictionary().value(QStringLiteral("text")).toString(), QString::fromUtf8(c.text));
    }
}

TEST_F(FreeTransformNumericTest, InfoBarFollowsTheTransformAndStaysHiddenWhileWarping)
{
    open();
    RequestRecorder bar(TavInfoBarRequest);
    const auto lastText = [&bar] { return bar.received.back().objectDictionary().value(QStringLiteral("text")).toString(); };
    set("moveX", 7);
    ASSERT_FALSE(bar.received.empty());
    EXPECT_EQ(lastText(), "Offset: 7, 0");

    // The timer shows it again after a mode change hid it.
    tool->properties()->setIntegerForKey(Tool::kRotate, QStringLiteral("mode"));
    // The mode change sends an empty text at once; the offset returns only when the clock moves
    // on.
    EXPECT_EQ(lastText(), "");
    clock->advance(0.5);
    EXPECT_EQ(lastText(), "Offset: 7, 0");

    tool->properties()->setIntegerForKey(Tool::kWarp, QStringLiteral("mode"));
    clock->advance(0.5);
    EXPECT_EQ(lastText(), "");

    // Gone with the tool: no timer runs on.
    tools()->setActiveTool(nullptr);
    // Counted after the tool is gone, so that a message sent while it leaves does not matter.
    const size_t count = bar.received.size();
    clock->advance(2);
    EXPECT_EQ(bar.received.size(), count);
}

// Notes what the tool asks of the dynamic guides.
class RecordingGuides : public LineGuides {
public:
    RecordingGuides() : LineGuides({}, {}) {}
    void configureDynamicBeforeMovingMergersOtherMergers(const QList<std::shared_ptr<TavMerger>>& moving,
                                                         const QList<std::shared_ptr<TavMerger>>& others) override
    {
        // Two numbers are added per call, so a second configuration would show up as extra
        // entries.
        configured.append(int(moving.size()));
        configured.append(int(others.size()));
    }
    // An update starts the list afresh and the adds extend it, so rects holds only the latest
    // round of a drag.
    void updateDynamicWithRect(const TavRect& rect) override { rects = {rect}; }
    void addDynamicWithRect(const TavRect& rect) override { rects.append(rect); }
    QList<int> configured;
    QList<TavRect> rects;
};

TEST_F(FreeTransformNumericTest, DynamicGuidesMeetTheContentOrTheDraggedHandle)
{
    // Another layer whose edges the content may meet.
    QImage other(400, 300, QImage::Format_RGBA8888);
    // A new QImage has undefined pixels; cleared first, the layer's content is the single red
    // pixel.
    other.fill(Qt::transparent);
    other.setPixelColor(10, 10, Qt::red);
    const auto otherLayer = addPictureLayer(other);
    TavImage3::MergerPtr content;
    for (const auto& layer : document->image->layers().allLayers())
        if (layer != otherLayer) content = layer;
    document->image->layers().deselectLayers();
    content->select();
    document->image->layers().activateMerger(content);
    const auto guides = std::make_shared<RecordingGuides>();
    // Has to be in place before open(), which is when the tool configures the guides.
    document->image->helpers().setGuides(guides);
    open();
    EXPECT_EQ(guides->configured, QList<int>({0, 1}));

    gesture({{140, 120}, {145, 120}, {150, 120}});
    // The drag totals 10 pixels to the right. The content's bounds come first, then its corners as
    // rectangles of no size, in the usual corner order.
    EXPECT_EQ(guides->rects, QList<TavRect>({TavRect(110, 100, 80, 40), TavRect(110, 100, 0, 0), TavRect(190, 100, 0, 0),
                                               TavRect(110, 140, 0, 0), TavRect(190, 140, 0, 0)}));

    tool->properties()->setIntegerForKey(Tool::kFree, QStringLiteral("mode"));
    // After the move, the bottom right corner lies at (190, 140), so this press takes hold of that
    // handle.
    press(*tool, {190, 140});
    drag(*tool, {195, 150});
    // Checked before the release, while the handle is still held: only the point it is dragged to
    // meets the guides, not the content's bounds.
    EXPECT_EQ(guides->rects, QList<TavRect>({TavRect(195, 150, 0, 0)}));
    release(*tool, {195, 150});
}

}  // namespace
