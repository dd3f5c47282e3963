// The layers panel on an active document: one coalesced reload of a 200-layer list with 30 rows
// in view (the queued reload, the shadow tree, the layout and the configuration of every shown
// cell, thumbnails from the layers' cache), and the thumbnail refresh a stroke asks for with five
// selected rows of 4096 x 4096 layers, each re-rendered. Both must stay well inside a frame.

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavLayer3.h"
#include "engine/layers/TavLayersGroup.h"
#include "engine/layers/TavLoadContentMerger.h"
#include "engine/layers/TavRootLayers.h"
#include "platform/TavNotificationCenter.h"
#include "ui/layers/TLLayersPanelController.h"
#include "ui/layers/treeview/TLTreeTableView.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kGroups = 20;
constexpr int kLayersPerGroup = 9;
constexpr int kVisibleRows = 30;

// An active document of the picture size, which the layout gives its layers, and a panel showing
// kVisibleRows rows; everything goes again at the end.
class PanelDocument {
public:
    PanelDocument(TavSize size, const std::function<void(TavImage3&)>& layout)
    {
        qputenv("XDG_DATA_HOME", m_dataHome.path().toUtf8());
        m_document = TLDocument::create();
        m_document->setImage(TavImage3::createWithSize(size));
        layout(*m_document->image());
        documents()->addDocument(m_document);
        documents()->setActiveDocument(m_document);
        panel = TLLayersPanelController::create();
        panel->view()->resize(320, 80 + kVisibleRows * TLLayersPanelController::kRowHeight);
        reload();
    }
    ~PanelDocument()
    {
        QCoreApplication::processEvents();
        panel.reset();
        documents()->removeDocument(m_document);
        documents()->setActiveDocument(nullptr);
        QCoreApplication::processEvents();
    }
    // A tree change, and the event-loop turns until the list has been laid out again.
    void reload()
    {
        panel->layersChanged();
        QCoreApplication::processEvents();
        while (panel->treeTableView()->reloadDataCompletionBlock()) QCoreApplication::processEvents();
    }
    TavImage3& image() const { return *m_document->image(); }
    const std::shared_ptr<TLDocument>& document() const { return m_document; }

    std::shared_ptr<TLLayersPanelController> panel;

private:
    static std::shared_ptr<TLDocumentController> documents() { return TLDocumentController::sharedDocumentController(); }

    QTemporaryDir m_dataHome;
    std::shared_ptr<TLDocument> m_document;
};

std::shared_ptr<TavLayer3> paintedLayer(TavImage3& image, const TavRect& rect, double shade)
{
    return TavLoadContentMerger::createWithImageRectColorFormat<TavLayer3>(image.shared_from_this(), rect, TavColor(shade, 0.3, 0.6, 1), 5);
}

}  // namespace

static void BM_LayersPanel_Reload_200Layers(benchmark::State& state)
{
    // 20 top-level layers and 20 expanded groups of 9: 200 layer rows.
    PanelDocument panelDocument(TavSize(1024, 1024), [](TavImage3& image) {
        const auto root = image.rootLayers();
        for (int g = 0; g < kGroups; ++g) {
            root->attachMergerAtIndex(paintedLayer(image, TavRect(g * 8, g * 8, 256, 256), g / double(kGroups)), root->numberOfMergers());
            const auto group = TavMerger::createWithImage<TavLayersGroup>(image.shared_from_this());
            root->attachMergerAtIndex(group, root->numberOfMergers());
            for (int l = 0; l < kLayersPerGroup; ++l)
                group->attachMergerAtIndex(paintedLayer(image, TavRect(l * 16, g * 16, 128, 128), l / double(kLayersPerGroup)), l);
            group->expand();
        }
    });
    if (panelDocument.panel->treeTableView()->numberOfRows() != kGroups * (kLayersPerGroup + 2)) {
        state.SkipWithError("the list does not show every row");
        return;
    }
    for (auto _ : state) panelDocument.reload();
    state.SetItemsProcessed(state.iterations() * kVisibleRows);
}
BENCHMARK(BM_LayersPanel_Reload_200Layers)->Unit(benchmark::kMillisecond);

static void BM_LayersPanel_ThumbnailRefresh_SelectedRows(benchmark::State& state)
{
    constexpr int kSelected = 5;
    QList<std::shared_ptr<TavLayer3>> layers;
    PanelDocument panelDocument(TavSize(4096, 4096), [&layers](TavImage3& image) {
        const auto root = image.rootLayers();
        for (int l = 0; l < kSelected; ++l) {
            layers.append(paintedLayer(image, TavRect(0, 0, 4096, 4096), l / double(kSelected)));
            root->attachMergerAtIndex(layers.last(), l);
        }
        image.layers().activateMerger(layers.first());
        for (const auto& layer : layers) layer->select();
    });
    panelDocument.reload();
    const auto center = panelDocument.document()->notificationCenter();
    for (auto _ : state) {
        // A stroke on each: every selected row renders its thumbnail again.
        for (const auto& layer : layers) layer->setThumbnailIsInvalid(true);
        center->postNotificationName(TavCanvasRequests::TavLayerThumbnailRefresh);
    }
    state.SetItemsProcessed(state.iterations() * kSelected);
}
BENCHMARK(BM_LayersPanel_ThumbnailRefresh_SelectedRows)->Unit(benchmark::kMillisecond);
