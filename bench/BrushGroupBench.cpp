// Brush group files of real brushes: reading 100 brushes (every one rebuilt from its dictionary,
// legacy-free, with tips, curves and colour; every fourth with an image tip and a pattern whose
// pictures are decoded once per content key) and writing them back (each picture hashed again).

#include "BenchSupport.h"
#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavImageStamp.h"
#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/properties/TavProperties.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "util/TavDirectoryUtility.h"

#include <QImage>
#include <QTemporaryDir>

#include <map>
#include <memory>

namespace {

// A picture of its own per brush, so that every image tip brings a distinct content key.
QImage tipPicture(int seed)
{
    QImage image(256, 256, QImage::Format_RGBA8888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The mask keeps the low byte of the sum: x 10, y 20, seed 4 gives 70 + 260 + 124 =
            // 454, stored as 198. Because 31 is odd, seeds less than 256 apart shift the whole
            // pattern by different amounts, so no two pictures of a group match.
            const int v = (x * 7 + y * 13 + seed * 31) & 255;
            image.setPixel(x, y, qRgba(v, v, v, 255));
        }
    return image;
}

// Building one of these writes a complete group file; the file lives as long as the object, since
// QTemporaryDir removes its folder on destruction.
struct BrushGroupFile {
    QTemporaryDir folder{TavDirectoryUtility::temporaryDirectory() + QStringLiteral("/bench-brushes-XXXXXX")};
    // Must stay declared after folder, because members are initialised in declaration order and
    // the path is derived from it.
    QString path = folder.filePath(QStringLiteral("Bench.tavlora_brushes"));
    qint64 size = 0;
    int count = 0;

    explicit BrushGroupFile(int brushes) : count(brushes)
    {
        auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavBrushesPresetGroup>(path, TavBrushPresetItem::presetItemClass());
        const auto pattern = TavPatternPresetItem::defaultPattern();
        for (int i = 0; i < brushes; ++i) {
            // Brushes 0, 4, 8 and so on get a picture, which makes 25 of 100.
            const bool pictured = i % 4 == 0;
            auto brush = pictured ? TavBrushPresetItem::createWithOSImage(tipPicture(i)) : TavBrushPresetItem::defaultBrush();
            brush->setNameQuiet(QStringLiteral("Brush %1").arg(i));
            TavProperties& set = *brush->properties();
            // Spacing runs from 0.05 to 0.24 and repeats every 20 brushes; brush 27 gets 0.05 +
            // 0.07 = 0.12.
            set.setFloatForKey(0.05f + float(i % 20) * 0.01f, QStringLiteral("spacing"));
            set.setFloatForKey(1, QStringLiteral("auxStampEnabled"));
            set.setFloatForKey(3, QStringLiteral("dynamicsSizeControl"));
            brush->setCurve(TavBrushPresetItem::Curve::StylusOpacityCurve, TavCurvePresetItem::createWithPoint1AndPoint2({0, 0.1}, {1, 0.9}));
            if (pictured) {
                set.setFloatForKey(1, QStringLiteral("patternEnabled"));
                brush->setPattern(std::static_pointer_cast<TavPatternPresetItem>(pattern->copy()));
            }
            group->addItemQuiet(brush);
        }
        (void)group->saveJSON();
        // Taken after the save, since the byte rate of both benchmarks is computed from this
        // figure.
        size = TavPresetGroup::fileSizeAtURL(path);
    }
};

// One file per brush count, written on first use.
const BrushGroupFile& groupFile(int brushes)
{
    // The library may call a benchmark function several times while it settles the iteration
    // count. The static map lets those calls, and the load and save benchmarks with equal
    // arguments, share one file.
    static std::map<int, std::unique_ptr<BrushGroupFile>> files;
    auto& file = files[brushes];
    // Indexing the map has just inserted a null pointer for a new count, so null means not yet
    // written.
    if (!file) file = std::make_unique<BrushGroupFile>(brushes);
    return *file;
}

void setProcessed(benchmark::State& state, const BrushGroupFile& file)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * file.size);
    state.SetItemsProcessed(int64_t(state.iterations()) * file.count);
}

void BM_Presets_BrushGroupLoad(benchmark::State& state)
{
    const BrushGroupFile& file = groupFile(int(state.range(0)));
    for (auto _ : state) {
        auto group = TavPresetGroup::createWithURLWithItemClass<TavBrushesPresetGroup>(file.path, TavBrushPresetItem::presetItemClass());
        // A group with a different count ends the run with an error, so a partial read can't pass
        // for a fast one.
        if (group->count() != file.count) return state.SkipWithError("short read");
    }
    setProcessed(state, file);
}
BENCHMARK(BM_Presets_BrushGroupLoad)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_Presets_BrushGroupSave(benchmark::State& state)
{
    const BrushGroupFile& file = groupFile(int(state.range(0)));
    // Loaded once before the loop, so only saving is timed; each iteration saves the same
    // unchanged group again.
    auto group = TavPresetGroup::createWithURLWithItemClass<TavBrushesPresetGroup>(file.path, TavBrushPresetItem::presetItemClass());
    for (auto _ : state)
        if (group->saveJSON()) return state.SkipWithError("save failed");
    setProcessed(state, file);
}
BENCHMARK(BM_Presets_BrushGroupSave)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
