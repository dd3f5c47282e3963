// Text layers: a 600-character text of two paragraphs in DejaVu Sans 48 pt, wrapped at 1500 pixels,
// covers six tiles. Generating the layer's buffer after a text change lays the text out once and
// draws and un-premultiplies every tile; one tile is also timed alone, with the layout kept by the
// operation and with a layout made for the tile, as a renderer without the cache would; and a
// caret hit test in the laid-out text. A size step of the text tool's slider on ten selected such
// layers rewrites, merges into the run's undo step and re-renders all ten.

#include "BenchSupport.h"

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavRootLayers.h"
#include "platform/TavNotificationCenter.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavTiledBuffer.h"
#include "engine/text/TavRenderTextOperation.h"
#include "engine/text/TavTextColor.h"
#include "engine/text/TavTextLayer.h"
#include "engine/tools/TavTextTool.h"

namespace {

constexpr float kWrapWidth = 1500;

TavAttributedString twoParagraphs(QChar last)
{
    const QString words = QStringLiteral("The quick brown fox jumps over the lazy dog. ");
    QString paragraph;
    while (paragraph.size() < 299) paragraph += words;
    paragraph.truncate(299);
    QString text = paragraph + QLatin1Char('\n') + paragraph;
    text.back() = last;
    const QVariantMap style{{TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{"DejaVuSans", 48})},
                            {TavAttributedString::foregroundColorAttributeName, QVariant::fromValue(TavTextColor{TavColor(0, 0, 0, 1), {}})}};
    return TavAttributedString(text, style);
}

void BM_TextLayer_Generate_600Chars(benchmark::State& state)
{
    const auto image = TavImage3::createWithSize({2048, 2048});
    const auto layer = TavTextLayer::createWithImageStringOrigin(image, twoParagraphs(QLatin1Char('.')), {10, 10});
    layer->properties()->setFloatForKey(kWrapWidth, TavTextLayer::kTextWidth);
    layer->generateTextLayerBuffer();
    const auto tiles = layer->levelOneTiles()->allStorages().size();
    // Each generation follows a change of the last character: one layout, every tile drawn.
    const TavAttributedString texts[] = {twoParagraphs(QLatin1Char('!')), twoParagraphs(QLatin1Char('.'))};
    size_t turn = 0;
    for (auto _ : state) {
        layer->setStringQuiet(texts[turn++ % 2]);
        layer->generateTextLayerBuffer();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * tiles));
    state.counters["tiles"] = double(tiles);
    state.counters["ms_per_tile"] = benchmark::Counter(double(state.iterations() * tiles) / 1000, benchmark::Counter::kIsRate |
                                                                                                     benchmark::Counter::kInvert);
    layer->cleanup();
}
BENCHMARK(BM_TextLayer_Generate_600Chars)->Unit(benchmark::kMillisecond);

class TextToolBenchDocument : public TavDocumentControllerInterface {
public:
    std::shared_ptr<TavImage3> image;
    std::shared_ptr<TavNotificationCenter> center = TavNotificationCenter::create();
    std::shared_ptr<TavImage3> activeImage() const override { return image; }
    std::shared_ptr<TavNotificationCenter> activeCenter() const override { return center; }
};

void BM_TextTool_SetFontSize_10Layers(benchmark::State& state)
{
    const auto document = std::make_shared<TextToolBenchDocument>();
    document->image = TavImage3::createWithSize({2048, 4096});
    const BenchSharedDocumentController shared(document);
    const auto root = std::static_pointer_cast<TavGroupMerger>(document->image->rootLayers());
    std::vector<std::shared_ptr<TavTextLayer>> layers;
    for (int i = 0; i < 10; ++i) {
        auto layer = TavTextLayer::createWithImageStringOrigin(document->image, twoParagraphs(QLatin1Char('.')), {10, 10 + 400.0 * i});
        layer->properties()->setFloatForKey(kWrapWidth, TavTextLayer::kTextWidth);
        root->attachMergerAtIndex(layer, root->numberOfMergers());
        layer->properties()->setBoolForKey(true, QStringLiteral("selected"));
        layers.push_back(layer);
    }
    const auto tool = TavPresetItem::create<TavTextTool>();
    const int stepsBefore = document->image->undoManager()->undoStepCount();
    // A drag over 47 and 48 points: every step changes every run's size.
    size_t turn = 0;
    for (auto _ : state) {
        tool->properties()->setFloatForKey(turn++ % 2 ? 48 : 47, TavTextTool::kFontSizeKey);
        tool->updateAttributeInSelectedLayers(TavTextTool::kFontSizeAttributeName);
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    // The whole drag is one step.
    state.counters["undo_steps"] = double(document->image->undoManager()->undoStepCount() - stepsBefore);
    for (const auto& layer : layers) layer->cleanup();
}
BENCHMARK(BM_TextTool_SetFontSize_10Layers)->Unit(benchmark::kMillisecond);

// One tile of the text's second column, drawn by the operation. With the cache the text is laid
// out before the timing; without it, every tile lays it out again.
void timeTile(benchmark::State& state, bool keepLayout)
{
    const TavAttributedString text = twoParagraphs(QLatin1Char('.'));
    const auto configured = [&] {
        auto operation = TavOperation2::createOperation<TavRenderTextOperation>();
        operation->setParameterForName(QVariant::fromValue(text), TavRenderTextOperation::kAttributedString);
        operation->setParameterForName(72, TavRenderTextOperation::kPpi);
        for (const QString& name : {TavRenderTextOperation::kTransformA, TavRenderTextOperation::kTransformD})
            operation->setParameterForName(1.0, name);
        for (const QString& name : {TavRenderTextOperation::kTransformB, TavRenderTextOperation::kTransformC})
            operation->setParameterForName(0.0, name);
        operation->setParameterForName(10.0, TavRenderTextOperation::kTransformTx);
        operation->setParameterForName(10.0, TavRenderTextOperation::kTransformTy);
        operation->setParameterForName(kWrapWidth, TavRenderTextOperation::kTextWidth);
        return operation;
    };
    auto tile = TavStorage2::createWithSizeColorFormat(TavSize(512, 512), TavColor::clear(), 5);
    tile->setRectInDocumentSpace(TavRect(512, 0, 512, 512));
    auto operation = configured();
    operation->setOutputStorage(tile);
    operation->processCPU();
    for (auto _ : state) {
        if (!keepLayout) {
            operation = configured();
            operation->setOutputStorage(tile);
        }
        // The graph processor hands the operation a cleared output.
        tile->clear();
        operation->processCPU();
    }
    state.SetItemsProcessed(int64_t(state.iterations()));
    state.SetBytesProcessed(int64_t(state.iterations()) * 512 * 512 * 4);
    tile->cleanup();
}

void BM_TextRender_Tile(benchmark::State& state) { timeTile(state, true); }
BENCHMARK(BM_TextRender_Tile)->Unit(benchmark::kMillisecond);

void BM_TextRender_Tile_LayoutPerTile(benchmark::State& state) { timeTile(state, false); }
BENCHMARK(BM_TextRender_Tile_LayoutPerTile)->Unit(benchmark::kMillisecond);

// A caret hit test on a line inside the first paragraph, as a click in the text editor makes it:
// the operation keeps the layout of the unchanged text between clicks.
void BM_TextLayout_GlyphIndex(benchmark::State& state)
{
    const TavAttributedString text = twoParagraphs(QLatin1Char('.'));
    const auto operation = TavOperation2::createOperation<TavRenderTextOperation>();
    const QTransform placed = QTransform::fromTranslate(10, 10);
    const TavPoint click(700, 260);
    qint64 index = operation->glyphIndexForStringAtLocationWithPpiWithTransformTextWidth(text, click, 72, placed, kWrapWidth);
    for (auto _ : state) {
        index = operation->glyphIndexForStringAtLocationWithPpiWithTransformTextWidth(text, click, 72, placed, kWrapWidth);
        benchmark::DoNotOptimize(index);
    }
    state.counters["glyph"] = double(index);
}
BENCHMARK(BM_TextLayout_GlyphIndex)->Unit(benchmark::kMicrosecond);

}  // namespace
