// Snapping a point to the guides, which runs for every pointer event and every handle: with 100
// static guides, and with only the grid of a 16384 x 16384 picture at spacing 1 and 100
// subdivisions (3.3 million grid lines, found arithmetically). Then what the canvas asks for on
// zoom and pan frames: rebuilding and thinning that grid, the pixel grid at 8 x zoom and the
// lines of a three-point perspective grid, each after a transform change; and the choice of the
// perspective line a freehand stroke follows, once per pointer event.

#include "engine/canvas/TavCanvas.h"
#include "engine/features/TavGuidelines.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/helpers/TavImageHelpers.h"
#include "engine/properties/TavProperties.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

class BenchDocument : public TavDocumentControllerInterface {
public:
    explicit BenchDocument(std::shared_ptr<TavImage3> image) : m_image(std::move(image))
    {
        m_view.resize(1200, 800);
        canvas->setCanvasView(&m_view);
        setZoomPan(1, 0);
    }
    std::shared_ptr<TavImage3> activeImage() const override { return m_image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }
    TavRect activeDocumentVisibleRect() const override { return canvas->canvasRectInDocumentSpace(); }
    // The picture's top-left corner at the view's, moved left by the pan in view points.
    void setZoomPan(double zoom, double pan)
    {
        const QTransform documentToView(zoom, 0, 0, -zoom, -pan, 800);
        canvas->setCanvasTransformDOC(documentToView);
        canvas->setCanvasTransform(documentToView);
    }

    std::shared_ptr<TavCanvas> canvas = TavCanvas::create();

private:
    std::shared_ptr<TavImage3> m_image;
    QWidget m_view;
};

void setSwitches(TavImage3& image, std::initializer_list<const char*> on)
{
    for (const char* key : {"showHelpers", "showGuidelines", "showGrid", "snap", "snapToGuidelines", "snapToGrid"})
        image.properties()->setBoolForKey(false, QString::fromLatin1(key));
    for (const char* key : on) image.properties()->setBoolForKey(true, QString::fromLatin1(key));
}

// Points spread over the picture, so that each call searches afresh.
void snapPoints(benchmark::State& state, const TavGuidelines& guides, double extent)
{
    double x = 0.37;
    for (auto _ : state) {
        x += 97.13;
        if (x > extent) x -= extent;
        benchmark::DoNotOptimize(guides.snappedLocation(TavPoint(x, extent - x)));
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
}

void BM_Guides_Snap_Static100(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4000, 4000});
    const auto document = std::make_shared<BenchDocument>(image);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    setSwitches(*image, {"showHelpers", "showGuidelines", "snap", "snapToGuidelines"});
    const auto guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
    QList<double> locations;
    for (int i = 0; i < 50; ++i) locations.append(i * 79.0);
    guides->addGuidelinesAtLocationsWithDirectionInEmptySpace(locations, TavGuideline::kVertical, false);
    guides->addGuidelinesAtLocationsWithDirectionInEmptySpace(locations, TavGuideline::kHorizontal, false);
    snapPoints(state, *guides, 4000);
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_Guides_Snap_Static100)->Unit(benchmark::kMicrosecond);

// The dense grid of a 16384 x 16384 picture (spacing 1, 100 subdivisions): the lines are
// computed, so a rebuild takes the same time whatever the grid holds.
std::shared_ptr<TavGuidelines> denseGrid(TavImage3& image)
{
    setSwitches(image, {"showHelpers", "showGrid", "snap", "snapToGrid"});
    image.properties()->setIntegerForKey(1, QStringLiteral("gridSpacing"));
    image.properties()->setIntegerForKey(100, QStringLiteral("gridSubdivisions"));
    return std::dynamic_pointer_cast<TavGuidelines>(image.helpers().guides());
}

void BM_Guides_Snap_DenseGrid(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({16384, 16384});
    const auto document = std::make_shared<BenchDocument>(image);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    const auto guides = denseGrid(*image);
    guides->configureGrid();
    snapPoints(state, *guides, 16384);
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_Guides_Snap_DenseGrid)->Unit(benchmark::kMicrosecond);

void BM_Grid_Configure_16384_Dense(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({16384, 16384});
    const auto document = std::make_shared<BenchDocument>(image);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    const auto guides = denseGrid(*image);
    for (auto _ : state) guides->configureGrid();
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_Grid_Configure_16384_Dense)->Unit(benchmark::kNanosecond);

// A zoom frame: the thinning for the new zoom and the quads of the lines then shown in the view,
// alternating between showing every subdivision line (zoom 50) and every 8th main line (zoom 1).
void BM_Grid_UpdateVisibility_Dense(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({16384, 16384});
    const auto document = std::make_shared<BenchDocument>(image);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    const auto guides = denseGrid(*image);
    guides->configureGrid();
    bool zoomedIn = false;
    for (auto _ : state) {
        zoomedIn = !zoomedIn;
        document->setZoomPan(zoomedIn ? 50 : 1, 0);
        guides->updateGridVisibility();
        benchmark::DoNotOptimize(guides->gridGuidelineQuads());
    }
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_Grid_UpdateVisibility_Dense)->Unit(benchmark::kMillisecond);

// A pan frame at 8 x zoom: a line along each of the 150 columns and 100 rows of pixels in view.
void BM_PixelGrid_Quads_Zoom8(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4000, 3000});
    const auto document = std::make_shared<BenchDocument>(image);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    const auto guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
    double pan = 0;
    for (auto _ : state) {
        pan = pan > 100 ? 0 : pan + 1;
        document->setZoomPan(8, pan);
        benchmark::DoNotOptimize(guides->pixelGridArrayOfPoints());
    }
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_PixelGrid_Quads_Zoom8)->Unit(benchmark::kMillisecond);

std::shared_ptr<TavGuidelines> perspectiveGrid(TavImage3& image, int points)
{
    image.properties()->setIntegerForKey(points, QStringLiteral("persPointsCount"));
    image.properties()->setBoolForKey(true, QStringLiteral("persHorizonAssist"));
    return std::dynamic_pointer_cast<TavGuidelines>(image.helpers().guides());
}

// A pan frame of a three-point grid at the default points and densities: 2 x 72 + 36 lines.
void BM_PerspectiveGrid_Lines_3Points(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4000, 3000});
    const auto document = std::make_shared<BenchDocument>(image);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    const auto guides = perspectiveGrid(*image, 3);
    double pan = 0;
    for (auto _ : state) {
        pan = pan > 100 ? 0 : pan + 1;
        document->setZoomPan(0.25, pan);
        benchmark::DoNotOptimize(guides->perspectiveGridArrayOfPoints());
    }
    state.counters["lines"] = double(guides->perspectiveGridArrayOfPoints().size());
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_PerspectiveGrid_Lines_3Points)->Unit(benchmark::kMillisecond);

// Two vanishing points with the horizon assist: the most candidates there are (both points, along
// and across the horizon).
void BM_PerspectiveAssist_Choose(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({4000, 3000});
    const auto document = std::make_shared<BenchDocument>(image);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    const auto guides = perspectiveGrid(*image, 2);
    double x = 0.37;
    for (auto _ : state) {
        x = x > 3000 ? 0.37 : x + 13.1;
        benchmark::DoNotOptimize(guides->perspectivePointValueForP1AndP2(TavPoint(1000, 1000), TavPoint(1000 + x, 3000 - x)));
    }
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_PerspectiveAssist_Choose)->Unit(benchmark::kNanosecond);

}  // namespace
