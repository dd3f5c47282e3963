// Snapping a point to the guides, which runs for every pointer event and every handle: with 100
// static guides, and with only the grid of a 16384 x 16384 picture at spacing 1 and 100
// subdivisions (3.3 million grid lines, found arithmetically).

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
        const QTransform documentToView(1, 0, 0, -1, 0, 800);
        canvas->setCanvasTransformDOC(documentToView);
        canvas->setCanvasTransform(documentToView);
    }
    std::shared_ptr<TavImage3> activeImage() const override { return m_image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }
    std::shared_ptr<TavCanvas> activeCanvas() const override { return canvas; }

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

void BM_Guides_Snap_DenseGrid(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({16384, 16384});
    const auto document = std::make_shared<BenchDocument>(image);
    TavDocumentControllerInterface::setSharedDocumentController(document);
    setSwitches(*image, {"showHelpers", "showGrid", "snap", "snapToGrid"});
    image->properties()->setIntegerForKey(1, QStringLiteral("gridSpacing"));
    image->properties()->setIntegerForKey(100, QStringLiteral("gridSubdivisions"));
    const auto guides = std::dynamic_pointer_cast<TavGuidelines>(image->helpers().guides());
    guides->configureGrid();
    snapPoints(state, *guides, 16384);
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
}
BENCHMARK(BM_Guides_Snap_DenseGrid)->Unit(benchmark::kMicrosecond);

}  // namespace
