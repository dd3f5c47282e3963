// One paint of a preset viewer's 300 × 600 viewport of 183 × 40 cells while it scrolls through a
// 2000-item group: each iteration scrolls by a few cells (the cells coming into sight are made from
// the items' pictures) and repaints the viewport. The pictures are rendered once per item, as the
// items' thumbnail caches would hold them.

#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItem.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerController.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// A preset whose picture is one prepared 183 × 40 image.
class BenchPictureItem : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    TavBitmapImage thumbnailWithSize(TavSize) override { return picture(); }
    TavBitmapImage bigThumbnailWithSize(TavSize) override { return picture(); }

private:
    static TavBitmapImage picture()
    {
        static const TavBitmapImage image = [] {
            QImage stroke(183, 40, QImage::Format_RGBA8888_Premultiplied);
            stroke.fill(Qt::transparent);
            QPainter painter(&stroke);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
            painter.drawLine(QPointF(10, 30), QPointF(173, 10));
            return TavBitmapImage(stroke);
        }();
        return image;
    }
};

}  // namespace

TAV_REGISTER_PRESET_ITEM_CLASS(BenchPictureItem, false)

static void BM_PresetViewer_Paint_2000Brushes(benchmark::State& state)
{
    constexpr int kItems = 2000;
    auto container = TavOptionListPresetContainer::createWithListName(QStringLiteral("Tone Ranges"));
    const std::shared_ptr<TavPresetGroup> group = container->currentGroup();
    while (!group->items().isEmpty()) group->removeItemsWithNameQuiet(group->items().first()->name());
    for (int i = 0; i < kItems; ++i) {
        auto item = TavPresetItem::create<BenchPictureItem>();
        item->setNameQuiet(QStringLiteral("Brush %1").arg(i));
        group->addItemQuiet(item);
    }

    TLGenericPresetViewerController controller;
    controller.setPresetContainer(container);
    controller.setViewMode(2);
    controller.setCellBackgroundColor(QColor(60, 60, 60));
    QScrollArea scrollView;
    scrollView.setFrameShape(QFrame::NoFrame);
    scrollView.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView.resize(300, 600);
    auto* view = new TLGenericPresetViewerCollectionView;
    auto layout = std::make_unique<TLGenericPresetViewerLayout>();
    layout->setViewMode(2);
    view->setCollectionViewLayout(std::move(layout));
    view->setDataSource(&controller);
    scrollView.setWidget(view);
    scrollView.show();
    view->reloadData();

    QScrollBar* bar = scrollView.verticalScrollBar();
    int offset = 0;
    for (auto _ : state) {
        // Three cells further each time, back to the top at the end.
        offset = offset + 3 * 41 > bar->maximum() ? 0 : offset + 3 * 41;
        bar->setValue(offset);
        scrollView.viewport()->repaint();
    }
    view->cleanup();
    view->setDataSource(nullptr);
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * 300 * 600 * 4);
}
BENCHMARK(BM_PresetViewer_Paint_2000Brushes)->Unit(benchmark::kMicrosecond);
