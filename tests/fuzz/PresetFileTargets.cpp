// The preset files a user opens: each goes the application's way, through the preset manager into
// the library that takes its kind. Whatever the bytes, the completion runs once; a file that fails
// leaves the library as it was; every imported item holds finite values inside its properties'
// ranges; and the group the library saved reads back to the same items.

#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetGroupClass.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "tests/engine/formats/AdobePresetFixtures.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/support/EventsUntil.h"

#include <QDirIterator>
#include <QFileInfo>

#include <cmath>

using namespace adobePresetFixtures;

namespace {

// What an import must not change when it fails: the current group, its items, and the files of
// the user's groups.
struct LibraryState {
    QString currentGroupURL;
    qsizetype currentGroupCount = 0;
    QStringList groupFiles;

    // Takes the snapshot that operator== compares later. A file counts by its path and byte size;
    // its contents are not read.
    static LibraryState of(TavPresetContainer& library)
    {
        LibraryState state{library.currentGroup()->url(), library.currentGroup()->count(), {}};
        QDirIterator files(library.customContainersURL(), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QFileInfo file(files.next());
            state.groupFiles.append(file.filePath() + QLatin1Char(':') + QString::number(file.size()));
        }
        // QDirIterator promises no order, so without sorting two snapshots of the same folder
        // could differ.
        state.groupFiles.sort();
        return state;
    }
    // Compares the members one by one, so a field added to the struct joins the check by itself.
    bool operator==(const LibraryState&) const = default;
};

// Checks the committed value of each key that has a property; keys without one are passed over.
void checkValuesInRange(const TavProperties& properties)
{
    for (const QString& key : properties.allKeys()) {
        const auto property = properties.propertyForKey(key);
        if (!property) continue;
        const float value = property->committedValue();
        fuzz::check(std::isfinite(value), "an imported item's value is finite");
        // A minimum above the maximum is taken to mean that there is no range, and then only
        // finiteness is required.
        if (property->minimumValue() <= property->maximumValue())
            fuzz::check(value >= property->minimumValue() && value <= property->maximumValue(), "an imported item's value is inside its range");
    }
}

// Loads the group a second time from its URL, with the library's own group and item classes, and
// compares it with the one in memory. Items are matched by position, so a changed order fails as
// well.
void checkReadsBack(const TavPresetContainer& library, const TavPresetGroup& saved)
{
    const auto reread = library.groupClass().createWithURLWithItemClass(saved.url(), library.itemClass());
    fuzz::check(reread->count() == saved.count(), "the saved group reads back with every item");
    for (qsizetype i = 0; i < saved.count(); ++i)
        fuzz::check(reread->itemAtIndex(i)->dictionaryValue() == saved.itemAtIndex(i)->dictionaryValue(), "the saved group reads back the same items");
    reread->cleanup();
}

// Runs one import from start to finish and puts the library back for the next input. The steps
// depend on their order: snapshot, import, wait for the completion, check the result, delete the
// new group.
void importPresetFile(QByteArrayView input, const QString& extension, const std::shared_ptr<TavPresetContainer>& library)
{
    const QString path = fuzz::inputFile(QStringLiteral("Imported.") + extension, input);
    // Must be taken before the import begins, since it is the yardstick for a failed import and
    // also tells whether a successful one made a new group.
    const LibraryState before = LibraryState::of(*library);
    int completions = 0;
    std::optional<TavError> result;
    // The callback writes to locals by reference, so this function may not return before it has
    // run; the wait below sees to that.
    TavPresetManager::sharedInstance().importFromURLPrefContainerAppendCompletion(path, library, false, [&](const std::optional<TavError>& error) {
        ++completions;
        result = error;
    });
    // The file is read once the coordinated read has started, and the completion comes back on the
    // main thread; a second one would arrive in the turns after it.
    fuzz::check(testsupport::eventsUntil([&] { return completions > 0; }), "the completion runs");
    QCoreApplication::processEvents();
    fuzz::check(completions == 1, "the completion runs once");
    // A value in result is the error of a failed import; an empty optional means success.
    if (result) {
        fuzz::check(LibraryState::of(*library) == before, "a file that fails leaves the library as it was");
        return;
    }
    const auto group = library->currentGroup();
    for (const auto& item : group->items()) checkValuesInRange(*item->properties());
    // With the URL unchanged there is no new group. Going on would delete the group that was
    // current before the import.
    if (group->url() == before.currentGroupURL) return;
    checkReadsBack(*library, *group);
    // The next input starts from the same library.
    fuzz::check(!library->deleteSelectedGroup(), "the imported group is deleted");
}

// ---- Seeds ----

QByteArray namedDescriptor(const QString& name) { return DescriptorBytes().u32(16).descriptor("null", 1).item("Nm  ", "TEXT").unicode(name).bytes(); }

// The sample bytes must fill the tip exactly: 2 by 2 samples of 8 bits are 4 bytes.
const Tip kTip{"tip-a", 2, 2, 8, QByteArray("\x01\x80\xff\x40", 4)};
// Also 4 bytes, as 2 by 1 samples of 16 bits, so the 16-bit path gets a seed too.
const Tip kPackedTip{"tip-16", 2, 1, 16, QByteArray("\xAB\xCD\x01\x02", 4), true};

// Builds one 2 by 2 pattern with the given number of channels. Mode 2 alone carries an extra block
// of 768 bytes; the other modes pass an empty one.
QByteArray patternSeed(quint32 mode, int channels)
{
    QList<QByteArray> arrays;
    // The last value alternates, so three channels get 0, 1, 0 and one seed covers both kinds of
    // channel array.
    for (int c = 0; c < channels; ++c) arrays.append(patternChannelArray({8, QByteArray("\x11\x22\x33\x44", 4), quint8(c % 2)}, 2, 2));
    return patternRecord({mode, 2, 2, QStringLiteral("Tex"), "tex", mode == 2 ? QByteArray(768, '\x10') : QByteArray(), arrays});
}

// Covers the three file versions 1, 2 and 6, the last with both of its variants. The number given
// to each file is repeated in its brush or tip records (1 with 1, 2 with 2); change the two
// together, or the records no longer fit their file.
QList<QByteArray> brushSeeds()
{
    return {brushFileVersion1Or2(1, {computedBrushRecord(14, 1), sampledBrushRecord(kTip, 1)}),
            brushFileVersion1Or2(2, {sampledBrushRecord(kTip, 2)}),
            brushFileVersion6(1, tipSectionRecord(kTip, 1) + tipSectionRecord(kPackedTip, 1), lengthPrefixedRecords({patternSeed(3, 3)}),
                              namedDescriptor(QStringLiteral("Set"))),
            brushFileVersion6(2, tipSectionRecord(kTip, 2), {}, namedDescriptor(QStringLiteral("Two")))};
}

// One file with all three sections the target should reach: a pattern, a tip and a named tool.
QList<QByteArray> toolPresetSeeds()
{
    return {toolPresetFile({section("tppa", lengthPrefixedRecords({patternSeed(1, 1)})), section("tpbd", tipSectionRecord(kTip, 1)),
                            toolPresetTools({{QStringLiteral("Pencil"), namedDescriptor(QStringLiteral("p"))}})})};
}

// The first file holds two patterns with the same name and identifier, so it also exercises
// duplicates. The second holds the mode that needs the 768-byte block.
QList<QByteArray> patternSeeds() { return {patternFile({patternSeed(3, 3), patternSeed(1, 1)}), patternFile({patternSeed(2, 1)})}; }

QList<QByteArray> swatchSeeds()
{
    // One record for each of five colour modes: 0, 1, 2, 7 and 8. Unused components are left at 0.
    const QList<ACORecord> records{{0, {0xffff, 0x8000, 0, 0}, QStringLiteral("Red")}, {1, {0x4000, 0xffff, 0x8000, 0}, QStringLiteral("Hue")},
                                   {2, {0, 0x8000, 0xffff, 0x1000}, QStringLiteral("Ink")}, {7, {5000, 0x0100, 0xff00, 0}, QStringLiteral("Lab")},
                                   {8, {5000, 0, 0, 0}, QStringLiteral("Grey")}};
    // The second seed holds the same records twice, first as version 1 and then as version 2, so
    // both the short file and the combined one are covered.
    return {acoVersion1(records), acoVersion1(records) + acoVersion2(records)};
}

// One group with a colour of each model, which take three, four, three and one components. The
// model tags are four bytes long, hence the trailing space in "RGB " and "LAB ". The group end
// must stay last to match the group start.
QList<QByteArray> exchangeSeeds()
{
    return {aseFile({aseGroupStart(QStringLiteral("Sea")), aseColor(QStringLiteral("Teal"), "RGB ", {0.0f, 0.5f, 0.5f}),
                     aseColor(QStringLiteral("Ink"), "CMYK", {0.1f, 0.2f, 0.3f, 0.4f}), aseColor(QStringLiteral("Lab"), "LAB ", {50.0f, 10.0f, -10.0f}),
                     aseColor(QStringLiteral("Grey"), "Gray", {0.5f}), aseGroupEnd()})};
}

// Returns three bare items without a count. The caller states the count: the 3 passed to
// grd5ColorStop beside each call is the number of items written here.
QByteArray rgbColor(double red, double green, double blue)
{
    return DescriptorBytes().item("Rd  ", "doub").f64(red).item("Grn ", "doub").f64(green).item("Bl  ", "doub").f64(blue).bytes();
}

// One seed for each gradient version. Stop positions run from 0 to 4096 in both, so the middle
// stop at 2048 lies halfway.
QList<QByteArray> gradientSeeds()
{
    const GRD3Gradient dusk{"Dusk", {{0, 50, 0, {65535, 32768, 0, 0}, 0}, {4096, 50, 2, {257, 514, 771, 0}, 1}}, {{0, 50, 255}, {4096, 30, 128}}};
    // The 17 is the byte length of the text that follows, "TS 101 Signal Red". A new text needs a
    // new length, or the reader would run out of step with the data.
    const QByteArray book = DescriptorBytes().item("bookID", "long").u32(3000).item("bookKey", "tdta").u32(17).raw("TS 101 Signal Red").bytes();
    const GRD5Gradient solid = grd5Solid(QStringLiteral("Sunset"),
                                         {grd5ColorStop("RGBC", 3, rgbColor(255, 128, 0), "UsrS", 0), grd5ColorStop("BkCl", 2, book, "UsrS", 2048),
                                          grd5ColorStop("RGBC", 3, rgbColor(0, 0, 255), "FrgC", 4096)},
                                         {grd5TransparencyStop(100, 0), grd5TransparencyStop(40, 4096, 30)});
    return {grdVersion3({dusk}), grdVersion5({solid})};
}

TavPresetManager& manager() { return TavPresetManager::sharedInstance(); }

}  // namespace

// The extension given here becomes the name of the input file. abr and tpl share the brush
// library, as aco and ase share the colour library, but each has its own target because its seeds
// have another structure.
TAV_FUZZ_TARGET(abr, &brushSeeds) { importPresetFile(input, QStringLiteral("abr"), manager().brushesContainer()); }
TAV_FUZZ_TARGET(tpl, &toolPresetSeeds) { importPresetFile(input, QStringLiteral("tpl"), manager().brushesContainer()); }
TAV_FUZZ_TARGET(pat, &patternSeeds) { importPresetFile(input, QStringLiteral("pat"), manager().patternsContainer()); }
TAV_FUZZ_TARGET(aco, &swatchSeeds) { importPresetFile(input, QStringLiteral("aco"), manager().colorsContainer()); }
TAV_FUZZ_TARGET(ase, &exchangeSeeds) { importPresetFile(input, QStringLiteral("ase"), manager().colorsContainer()); }
TAV_FUZZ_TARGET(grd, &gradientSeeds) { importPresetFile(input, QStringLiteral("grd"), manager().gradientsContainer()); }
