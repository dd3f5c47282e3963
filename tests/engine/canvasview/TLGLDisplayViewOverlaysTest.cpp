#include "tests/engine/canvas/CanvasDisplayFixture.h"

#include "engine/canvasview/TLGLDisplayView.h"
#include "engine/canvas/TavDotHelper.h"
#include "engine/features/TavGuidelines.h"
#include "engine/image/TavHelperColors.h"
#include "engine/image/TavImageActiveTool.h"
#include "engine/image/TavImageGuides.h"
#include "engine/image/TavImageGuidesDrawing.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "platform/TLSettings.h"
#include "tests/support/InertGuides.h"

#include <QDir>

namespace {

using Guideline = TavImageGuidesDrawing::Guideline;
using PerspectiveLine = TavImageGuidesDrawing::PerspectiveLine;
using Quad = std::array<TavPoint, 4>;

constexpr int kOverlayViewHeight = 600;
constexpr Rgb kWhitePicture{255, 255, 255};
constexpr Rgb kPureRed{255, 0, 0};

// Guides whose screen geometry a test sets directly.
class TestGuides : public InertGuides, public TavImageGuidesDrawing {
public:
    void updateGridVisibility() override { ++gridVisibilityUpdates; }
    bool shouldDisplayPixelGrid() const override { return pixelGridShown; }
    QList<Quad> pixelGridArrayOfPoints() const override { return pixelGrid; }
    QList<Guideline> gridGuidelineQuads() const override { return grid; }
    QList<Guideline> staticGuidelineQuads() const override { return statics; }
    QList<Guideline> dynamicGuidelineQuads() const override { return dynamics; }
    bool perspectiveRenderingNeeded() const override { return renderingNeeded; }
    void markPerspectiveRendered() override { renderingNeeded = false; }
    QList<PerspectiveLine> perspectiveGridArrayOfPoints() const override { return perspective; }
    TavPoint perspectiveHorizonP1InPixels() const override { return horizonP1; }
    TavPoint perspectiveHorizonP2InPixels() const override { return horizonP2; }
    float perspectiveHorizonMaxDistInPixels() const override { return horizonMaxDist; }
    float perspectiveHorizonOpacity() const override { return 0; }
    std::optional<std::pair<TavPoint, TavPoint>> perspectiveHorizonPointsInPixels() const override { return horizonSegment; }

    int gridVisibilityUpdates = 0;
    bool pixelGridShown = true;
    QList<Quad> pixelGrid;
    QList<Guideline> grid, statics, dynamics;
    bool renderingNeeded = true;
    QList<PerspectiveLine> perspective;
    // Far below the view, with a fade that is complete a pixel away: the grid at full strength.
    TavPoint horizonP1{0, 5000}, horizonP2{800, 5000};
    float horizonMaxDist = 1;
    std::optional<std::pair<TavPoint, TavPoint>> horizonSegment;
};

// The active tool as far as the canvas asks it: its smoothing rope and whether it forces the
// dynamic guides.
class RopeTool : public TavImageActiveTool {
public:
    int drawableMode() const override { return 0; }
    QString drawableClass() const override { return {}; }
    int smoothingMode() const override { return 2; }
    std::optional<SmoothingRope> smoothingRopeLengthAndPoints() const override { return rope; }
    bool forceShowingDynamicGuidelines() const override { return forcesDynamicGuides; }
    std::optional<SmoothingRope> rope;
    bool forcesDynamicGuides = false;
};

// Keeps a frame for a person to look at, in the test run's temporary folder.
void keepScreenshot(const QImage& image, const char* name)
{
    const QByteArray folder = qgetenv("TAVLORA_TMPDIR");
    if (!folder.isEmpty()) image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QString::fromLatin1(name) + ".png"));
}

std::shared_ptr<TestGuides>& nextGuides()
{
    static std::shared_ptr<TestGuides> guides;
    return guides;
}

// A band of view points (y up) as its four corners around it.
Quad band(double x, double y, double w, double h) { return {TavPoint(x, y), TavPoint(x + w, y), TavPoint(x + w, y + h), TavPoint(x, y + h)}; }
Guideline line(const Quad& quad, bool visible = true, bool selected = false, bool subdivision = false)
{
    return {quad, visible, selected, subdivision};
}
// A full-width horizontal line of the perspective grid through backing row y (y down).
PerspectiveLine perspectiveLine(double y, float thickness, bool lighter, int vanishingPoint)
{
    return {band(0, kOverlayViewHeight - y - 10, 800, 20), TavPoint(0, y), TavPoint(800, y), thickness, lighter, vanishingPoint};
}

// The displayed canvas of a white 1000 x 800 picture whose guides are a test's, with every helper
// switch of the document on.
class OverlayTest : public CanvasDisplayFixture {
protected:
    void SetUp() override
    {
        CanvasDisplayFixture::SetUp();
        nextGuides() = guides;
        TavImageGuides::setFactory([](const std::optional<QVariantMap>&, const std::shared_ptr<TavImage3>&) -> std::shared_ptr<TavImageGuides> {
            return nextGuides();
        });
        showDocument({1000, 800});
        const auto& properties = document->image->properties();
        for (const char* key : {"showHelpers", "showGuidelines", "showGrid", "showPixelGrid", "showPerspectiveGrid", "persShowHorizon"})
            properties->addRangedPropertyWithKey(QString::fromLatin1(key), QString::fromLatin1(key), 0, 1, 0, 1);
        setSwitch("showHelpers", true);
        setSwitch("showGuidelines", true);
        addLayer({0, 0, 1000, 800}, {1, 1, 1, 1});
    }
    void TearDown() override
    {
        TavImageGuides::setFactory([](const std::optional<QVariantMap>& dictionary,
                                      const std::shared_ptr<TavImage3>& image) -> std::shared_ptr<TavImageGuides> {
            return dictionary ? TavGuidelines::createWithDictionaryImage(*dictionary, image) : TavGuidelines::createWithImage(image);
        });
        nextGuides().reset();
        TavImageActiveTool::setActiveTool(nullptr);
        CanvasDisplayFixture::TearDown();
    }
    void setSwitch(const char* key, bool on) { document->image->properties()->setBoolForKey(on, QString::fromLatin1(key)); }
    static std::shared_ptr<TavPropertyObject> colour(double red, double green, double blue)
    {
        return TavHelperColors::factory().colorWithRedGreenBlue(red, green, blue);
    }
    // The frame's pixel at a view point (y up).
    QImage frame;
    Rgb at(double x, double y) const { return pixelAt(frame, x, kOverlayViewHeight - y); }
    void show()
    {
        refreshFully();
        frame = grab();
    }

    std::shared_ptr<TestGuides> guides = std::make_shared<TestGuides>();
};

TEST_F(OverlayTest, GridsAndGuidesTakeTheirColoursInTheirOrder)
{
    document->image->helpers().setGridColor1(colour(0, 0, 1));
    document->image->helpers().setGridColor2(colour(0, 0.5, 0));
    document->image->helpers().setGuidelinesColor(colour(0, 1, 1));
    setSwitch("showGrid", true);
    setSwitch("showPixelGrid", true);
    guides->pixelGrid = {band(100, 100, 4, 400)};
    guides->grid = {line(band(150, 100, 4, 400), true, false, true), line(band(200, 100, 4, 400)), line(band(250, 100, 4, 400), false)};
    // The guides cross the grid: they are drawn over it.
    guides->statics = {line(band(140, 300, 200, 4)), line(band(140, 350, 200, 4), true, true)};
    guides->dynamics = {line(band(400, 100, 4, 400)), line(band(450, 100, 4, 400), false)};
    show();
    EXPECT_GE(guides->gridVisibilityUpdates, 1);
    EXPECT_TRUE(near(at(102, 200), {204, 204, 204}, 1));
    EXPECT_TRUE(near(at(152, 200), {0, 0, 255}, 1));
    EXPECT_TRUE(near(at(202, 200), {0, 128, 0}, 1));
    EXPECT_TRUE(near(at(252, 200), kWhitePicture, 1));
    EXPECT_TRUE(near(at(202, 302), {0, 255, 255}, 1));
    EXPECT_TRUE(near(at(202, 352), {255, 255, 0}, 1));
    // Dynamic guides only during a gesture, and only the visible ones.
    EXPECT_TRUE(near(at(402, 200), kWhitePicture, 1));
    TavProcessingManager::sharedInstance().toolGestureStarted();
    show();
    TavProcessingManager::sharedInstance().toolGestureEnded();
    EXPECT_TRUE(near(at(402, 200), {255, 0, 255}, 1));
    EXPECT_TRUE(near(at(452, 200), kWhitePicture, 1));
    keepScreenshot(frame, "overlays-grids-and-guides");
    // ... or for a tool that forces them.
    const auto tool = std::make_shared<RopeTool>();
    tool->forcesDynamicGuides = true;
    TavImageActiveTool::setActiveTool(tool);
    show();
    EXPECT_TRUE(near(at(402, 200), {255, 0, 255}, 1));
    tool->forcesDynamicGuides = false;
    show();
    EXPECT_TRUE(near(at(402, 200), kWhitePicture, 1));

    // The switches: no guides, then no helpers at all.
    setSwitch("showGuidelines", false);
    show();
    EXPECT_TRUE(near(at(202, 352), {0, 128, 0}, 1));
    guides->pixelGridShown = false;
    show();
    EXPECT_TRUE(near(at(102, 200), kWhitePicture, 1));
    setSwitch("showHelpers", false);
    show();
    EXPECT_TRUE(near(at(152, 200), kWhitePicture, 1));
}

TEST_F(OverlayTest, SmoothingRopeIsGrey)
{
    TLSettings::setBoolForKey(true, TLSettingShowSmoothingRopeKey);
    const auto tool = std::make_shared<RopeTool>();
    tool->rope = TavImageActiveTool::SmoothingRope{{200, 300}, {400, 300}, 200, 0};
    TavImageActiveTool::setActiveTool(tool);
    show();
    int darkest = 255;
    for (int dy = -1; dy <= 1; ++dy) darkest = std::min(darkest, at(300, 300 + dy).r);
    EXPECT_NEAR(darkest, 179, 1);
    EXPECT_TRUE(near(at(300, 305), kWhitePicture, 1));
    tool->rope.reset();
    show();
    EXPECT_TRUE(near(at(300, 300), kWhitePicture, 1));
}

TEST_F(OverlayTest, PerspectiveLinesHaveAFullCoreAndAOnePixelFallOff)
{
    document->image->helpers().setPersColor1(colour(1, 0, 0));
    document->image->helpers().setPersColor2(colour(0, 1, 0));
    setSwitch("showPerspectiveGrid", true);
    // Thickness 5 through row 200: full within 2 pixels of the line, half at 2.5.
    guides->perspective = {perspectiveLine(200, 5, false, 1), perspectiveLine(400, 3, true, 2)};
    show();
    for (const int row : {198, 199, 200, 201}) EXPECT_TRUE(near(pixelAt(frame, 400, row), kPureRed, 2)) << row;
    for (const int row : {197, 202}) EXPECT_TRUE(near(pixelAt(frame, 400, row), {255, 128, 128}, 2)) << row;
    for (const int row : {196, 203}) EXPECT_TRUE(near(pixelAt(frame, 400, row), kWhitePicture, 1)) << row;
    // A lighter line of the second vanishing point: alpha 0.7 in its own colour.
    EXPECT_TRUE(near(pixelAt(frame, 400, 400), {77, 255, 77}, 2));
    keepScreenshot(frame, "overlays-perspective-lines");
}

TEST_F(OverlayTest, PerspectiveGridIsRenderedOnlyWhenTheGuidesAsk)
{
    setSwitch("showPerspectiveGrid", true);
    document->image->helpers().setPersColor1(colour(1, 0, 0));
    guides->perspective = {perspectiveLine(200, 3, false, 1)};
    TLGLDisplayView& view = *controller->glDisplayView();
    show();
    const int renders = view.perspectiveRenderCount();
    EXPECT_FALSE(guides->renderingNeeded);
    // Tiles and guides move: the texture is laid over again as it is.
    addLayer({0, 0, 500, 500}, {0, 0, 1, 1});
    guides->statics = {line(band(100, 100, 4, 200))};
    guides->perspective = {perspectiveLine(300, 3, false, 1)};
    show();
    EXPECT_EQ(view.perspectiveRenderCount(), renders);
    EXPECT_TRUE(near(pixelAt(frame, 700, 200), kPureRed, 2));
    guides->renderingNeeded = true;
    show();
    EXPECT_EQ(view.perspectiveRenderCount(), renders + 1);
    EXPECT_TRUE(near(pixelAt(frame, 700, 300), kPureRed, 2));
    EXPECT_TRUE(near(pixelAt(frame, 700, 200), kWhitePicture, 1));
    // Not in the frames Qt asks for during a live resize of the window.
    view.setWindowResizing(true);
    guides->renderingNeeded = true;
    view.redraw();
    frame = grab();
    view.setWindowResizing(false);
    EXPECT_TRUE(near(pixelAt(frame, 700, 300), kWhitePicture, 1));
    EXPECT_EQ(view.perspectiveRenderCount(), renders + 1);
}

TEST_F(OverlayTest, HorizonAloneTakesTheFirstVanishingPointsColourInsideItsBox)
{
    document->image->helpers().setPersColor1(colour(1, 0, 0));
    setSwitch("showPerspectiveGrid", true);
    setSwitch("persShowHorizon", true);
    // A flat horizon through backing row 500: a box from x 99 to 701, all rows.
    guides->horizonP1 = {0, 500};
    guides->horizonP2 = {800, 500};
    guides->horizonMaxDist = 100;
    guides->horizonSegment = std::pair{TavPoint(100, 500), TavPoint(700, 500)};
    show();
    for (const int row : {499, 500}) EXPECT_TRUE(near(pixelAt(frame, 400, row), kPureRed, 2)) << row;
    EXPECT_TRUE(near(pixelAt(frame, 400, 497), kWhitePicture, 1));
    EXPECT_TRUE(near(pixelAt(frame, 90, 500), kWhitePicture, 1));

    // A steep horizon's box spans the view's width between its points' heights: at row 490 the
    // line lies at x 263, far outside the points' own x range (150 to 160).
    guides->horizonP1 = {100, 0};
    guides->horizonP2 = {300, 600};
    guides->horizonSegment = std::pair{TavPoint(150, 100), TavPoint(160, 120)};
    show();
    int darkest = 255;
    for (int dx = -2; dx <= 2; ++dx) darkest = std::min(darkest, pixelAt(frame, 263 + dx, 490).g);
    EXPECT_LT(darkest, 10);
    keepScreenshot(frame, "overlays-steep-horizon");
    // Without the horizon switch there is none.
    setSwitch("persShowHorizon", false);
    show();
    for (int dx = -2; dx <= 2; ++dx) EXPECT_TRUE(near(pixelAt(frame, 263 + dx, 490), kWhitePicture, 1));
}

// Shot 4: a movable dot handle over the fitted picture, composited with the canvas dock.
TEST_F(OverlayTest, HandleIsCompositedOverThePictureCentredOnItsLocation)
{
    auto dot = TavDotHelper::create();
    dot->setMovable(true);
    dot->setCanvas(document->canvas);
    dot->show();
    dot->setLocationInDocumentSpace({500, 400});
    show();
    QCoreApplication::processEvents();
    const QImage shot = controller->view()->grab().toImage().convertToFormat(QImage::Format_RGBA8888);
    keepScreenshot(shot, "shot4-handle");
    const QPoint viewOrigin = controller->glDisplayView()->mapTo(controller->view(), QPoint(0, 0));
    const TavPoint centre = viewPointOf({500, 400});
    const auto shotAt = [&](double x, double y) { return pixelAt(shot, viewOrigin.x() + x, viewOrigin.y() + y); };
    // A white dot in a dark ring, on the white picture that shows around it.
    EXPECT_TRUE(near(shotAt(centre.x, centre.y), kWhitePicture, 2));
    int darkest = 255;
    for (int dx = 3; dx <= 7; ++dx) darkest = std::min(darkest, shotAt(centre.x + dx, centre.y).r);
    EXPECT_LT(darkest, 80);
    EXPECT_TRUE(near(shotAt(centre.x + 12, centre.y), kWhitePicture, 1));
    dot.reset();
    QCoreApplication::processEvents();
    const QImage after = controller->view()->grab().toImage();
    EXPECT_TRUE(near(pixelAt(after, viewOrigin.x() + centre.x + 5, viewOrigin.y() + centre.y), kWhitePicture, 1));
}

}  // namespace
