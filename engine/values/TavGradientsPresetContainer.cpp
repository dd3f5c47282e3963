/*
 * Fills the gradients library from three sources: a table of colour rows in code, a file, and the
 * active tool. The table's rows become opaque gradients, which a short-lived group writes to disk.
 * An import goes by the path's extension, either to the base class's own importer or through one
 * installed reader shared by the whole program, which has to be set before such a file can be
 * read; the outcome reaches the caller through the completion. Gradients pass from the tool to the
 * library as copies.
 */
#include "engine/values/TavGradientsPresetContainer.h"

#include "engine/presets/TavCurrentToolPresets.h"
#include "engine/presets/TavPresetGroupClass.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavGradientsPresetGroup.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>

#include <cmath>

namespace {
// The constructor looks up the library's definition under this name and dereferences the result,
// so a definition of this name has to exist.
const QString kGradientsName = QStringLiteral("Gradients");
constexpr float kBuilderMidPoint = 0.5f;

// The initialiser is run for its side effect, and the variable itself is not read. Only the maker
// is handed over at that point; a container is made when the maker is called.
[[maybe_unused]] const bool gradientsLibraryRegistered = TavLibraryPresetContainer::registerLibraryMaker(
    "Gradients", []() -> std::shared_ptr<TavLibraryPresetContainer> { return TavGradientsPresetContainer::create(); });

// A static inside a function is built on the first call, so setGRDReader also works from another
// file's static initialiser. The reference lets the setter and the import use the same object,
// which is empty until a reader is set.
TavGradientsPresetContainer::GRDReader& installedGRDReader()
{
    static TavGradientsPresetContainer::GRDReader reader;
    return reader;
}

// May be null, so callers test the tool before they use it.
std::shared_ptr<TavPresetTool> activeTool() { return TavPresetManager::sharedInstance().toolsContainer()->activeTool(); }

// The built-in group: name and colour bytes of each gradient, in library order.
struct BuiltinGradient {
    const char* name;
    QList<TavGradientsPresetContainer::ByteColor> colors;
};

// Built on first use and then kept. The empty second field of each row leaves the colour unnamed,
// so the builder gives it the default colour name. No positions are listed, because the builder
// derives them from the number of colours.
const QList<BuiltinGradient>& builtinGradients()
{
    static const QList<BuiltinGradient> table{
        {"Grayscale", {{{0, 0, 0}, {}}, {{255, 255, 255}, {}}}},
        {"Warm BW", {{{2, 2, 2}, {}}, {{66, 60, 60}, {}}, {{120, 110, 100}, {}}, {{190, 180, 170}, {}}, {{253, 253, 253}, {}}}},
        {"Cold BW", {{{2, 2, 2}, {}}, {{60, 60, 64}, {}}, {{105, 110, 115}, {}}, {{175, 180, 185}, {}}, {{253, 253, 253}, {}}}},
        {"Sepia 1", {{{10, 10, 10}, {}}, {{75, 60, 45}, {}}, {{130, 115, 95}, {}}, {{200, 190, 165}, {}}, {{253, 253, 253}, {}}}},
        {"Sepia 2", {{{10, 10, 10}, {}}, {{100, 80, 60}, {}}, {{150, 130, 100}, {}}, {{205, 185, 160}, {}}, {{253, 253, 253}, {}}}},
        {"Duotone 1", {{{20, 10, 100}, {}}, {{255, 5, 100}, {}}}},
        {"Duotone 2", {{{25, 35, 100}, {}}, {{5, 210, 80}, {}}}},
        {"Duotone 3", {{{50, 5, 130}, {}}, {{230, 180, 5}, {}}}},
        {"Duotone 4", {{{180, 10, 130}, {}}, {{10, 210, 230}, {}}}},
        {"Duotone 5", {{{70, 20, 100}, {}}, {{10, 240, 230}, {}}}},
        {"Duotone 6", {{{5, 70, 5}, {}}, {{200, 200, 5}, {}}}},
        {"Duotone 7", {{{10, 10, 70}, {}}, {{210, 210, 5}, {}}}},
        {"Duotone 8", {{{90, 5, 45}, {}}, {{100, 250, 250}, {}}}},
        {"Duotone 9", {{{70, 35, 100}, {}}, {{140, 250, 250}, {}}}},
        {"Duotone 10", {{{90, 20, 80}, {}}, {{180, 230, 160}, {}}}},
        {"Duotone 11", {{{40, 30, 50}, {}}, {{240, 100, 100}, {}}}},
        {"Duotone 12", {{{30, 30, 70}, {}}, {{200, 250, 180}, {}}}},
        {"Duotone 13", {{{50, 10, 90}, {}}, {{240, 90, 10}, {}}}},
        {"Duotone 14", {{{10, 20, 80}, {}}, {{210, 5, 20}, {}}}},
        {"Duotone 15", {{{30, 25, 20}, {}}, {{210, 70, 5}, {}}}},
        {"Duotone 16", {{{250, 0, 60}, {}}, {{210, 180, 20}, {}}}},
        {"Duotone 17", {{{20, 40, 120}, {}}, {{190, 220, 5}, {}}}},
        {"Tritone 1", {{{5, 5, 5}, {}}, {{190, 10, 190}, {}}, {{90, 250, 250}, {}}}},
        {"Tritone 2", {{{5, 10, 90}, {}}, {{250, 5, 110}, {}}, {{10, 240, 200}, {}}}},
        {"Tritone 3", {{{0, 0, 0}, {}}, {{200, 5, 100}, {}}, {{240, 240, 100}, {}}}},
        {"Tritone 4", {{{0, 0, 0}, {}}, {{200, 5, 200}, {}}, {{250, 250, 100}, {}}}},
        {"Tritone 5", {{{0, 0, 0}, {}}, {{200, 100, 5}, {}}, {{250, 250, 100}, {}}}},
        {"Tritone 6", {{{10, 30, 100}, {}}, {{30, 120, 30}, {}}, {{230, 230, 10}, {}}}},
        {"Tritone 7", {{{0, 0, 0}, {}}, {{0, 130, 0}, {}}, {{255, 255, 255}, {}}}},
        {"Tritone 8", {{{0, 0, 0}, {}}, {{200, 0, 0}, {}}, {{255, 255, 255}, {}}}},
        {"Tritone 9", {{{0, 0, 0}, {}}, {{50, 50, 180}, {}}, {{255, 255, 255}, {}}}},
        {"Tritone 10", {{{15, 15, 10}, {}}, {{80, 80, 70}, {}}, {{220, 180, 30}, {}}}},
    };
    return table;
}
}  // namespace

TavGradientsPresetContainer::TavGradientsPresetContainer() : TavLibraryPresetContainer(*definitionNamed(kGradientsName)) {}

// The constructor is private and std::make_shared cannot reach it, hence the explicit new.
std::shared_ptr<TavGradientsPresetContainer> TavGradientsPresetContainer::create()
{
    return std::shared_ptr<TavGradientsPresetContainer>(new TavGradientsPresetContainer());
}

void TavGradientsPresetContainer::setGRDReader(GRDReader reader) { installedGRDReader() = std::move(reader); }

QString TavGradientsPresetContainer::importLabel() const { return TavLocalization::tr("ColorEditor", "Import GRD/Tavlora"); }

// The import casts the current group to TavGradientsPresetGroup without a check and relies on this
// answer, so the two have to change together.
const TavPresetGroupClass& TavGradientsPresetContainer::groupClass() const { return TavPresetGroupClass::of<TavGradientsPresetGroup>(); }

// ---- Built-in group ----

std::shared_ptr<TavGradientPresetItem> TavGradientsPresetContainer::gradientOpaqueWithByteColorsName(const QList<ByteColor>& colors,
                                                                                                     const QString& name)
{
    TavGradientPresetItem::ColorStops colorStops;
    // Divisor of the spacing below. It is 0 for a single colour and -1 for an empty list, where
    // the loop does not run and no colour stop is made.
    const qsizetype last = colors.size() - 1;
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const ByteColor& row = colors.at(i);
        // Dividing by 255.0 keeps the fraction that integer division would drop: 60 becomes about
        // 0.235 and 255 becomes 1. Nothing is clamped here, so rows have to stay within 0 to 255.
        auto colorItem = TavColorPresetItem::createWithRedGreenBlue(row.rgb[0] / 255.0, row.rgb[1] / 255.0, row.rgb[2] / 255.0);
        colorItem->setNameQuiet(row.name.isEmpty() ? TavColorPresetItem::kDefaultColorName : row.name);
        // Four colours have last = 3 and land on 0, 0.33, 0.67 and 1; five land on 0, 0.25, 0.5,
        // 0.75 and 1. A single colour sits at 0, which also avoids dividing zero by zero.
        const float position = last == 0 ? 0 : float(std::lround(100.0 * double(i) / double(last))) / 100.0f;
        colorStops.append(TavGradientColorStop::createWithPositionMidPointColorItem(position, kBuilderMidPoint, std::move(colorItem)));
    }
    // Opacity 1 at both ends keeps the gradient opaque over its whole length, however many colours
    // it has.
    auto gradient = TavGradientPresetItem::createWithOpacityStopsAndColorStops(
        {TavGradientOpacityStop::createWithPositionMidPointOpacity(0, kBuilderMidPoint, 1),
         TavGradientOpacityStop::createWithPositionMidPointOpacity(1, kBuilderMidPoint, 1)},
        colorStops);
    gradient->setName(name);
    return gradient;
}

// The group exists only to write the file: it is filled, saved and cleaned up within this call. A
// failed save leaves a breadcrumb and is not reported to the caller.
void TavGradientsPresetContainer::createDuotoneGroupAtURL(const QString& url)
{
    const auto group = groupClass().createEmptyWithURLWithItemClass(url, itemClass());
    for (const BuiltinGradient& gradient : builtinGradients())
        group->addItem(gradientOpaqueWithByteColorsName(gradient.colors, QString::fromUtf8(gradient.name)));
    if (const std::optional<TavError> error = group->saveJSON())
        TavBreadcrumbs::leave(QStringLiteral("Gradients group not written: %1").arg(error->message));
    group->cleanup();
}

// ---- Import ----

void TavGradientsPresetContainer::importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion)
{
    // Only the path's extension is lowered, so fileExtension() has to be in lower case for the
    // match to ignore letter case.
    if (replace::pathExtension(url).toLower() == fileExtension()) {
        importTavloraFileWithURLAppendCompletion(url, append, std::move(completion));
        return;
    }
    importGRDWithURLAppendCompletion(url, append, completion);
}

void TavGradientsPresetContainer::importGRDWithURLAppendCompletion(const QString& url, bool append, const ErrorCompletion& completion)
{
    // Captures the completion by reference, so this helper must not outlive the call. An empty
    // completion is allowed.
    const auto finish = [&completion](const std::optional<TavError>& error) {
        if (completion) completion(error);
    };
    TavBreadcrumbs::leave(QStringLiteral("Gradient import: {FileName = %1}").arg(QFileInfo(url).fileName()));
    // The file is read and its gradients made before any group exists, so a file that gives
    // nothing leaves the library as it was.
    const GRDReader& reader = installedGRDReader();
    // Calling an empty std::function would throw, so a reader that was never installed is reported
    // as an unsupported file.
    if (!reader) return finish(tlerror::unsupportedFileError(259));
    const GRDReadResult read = reader(url);
    if (read.error) return finish(read.error);
    // Refused dictionaries drop out here: of three with one refused, two go on. The test below
    // ends the import when none is left.
    const QList<std::shared_ptr<TavPresetItem>> gradients = TavGradientsPresetGroup::gradientsFromArrayGRD(read.gradients);
    if (gradients.isEmpty()) return finish(tlerror::unsupportedFileError(259));
    // From here on the library may change. The current group is fetched only after this step has
    // succeeded, because it is the one to be filled.
    if (std::optional<TavError> error = prepareToImportWithURLAppend(url, append)) return finish(error);
    std::static_pointer_cast<TavGradientsPresetGroup>(currentGroup())->addGradients(gradients);
    // The completion gets whatever the last step answers; an empty error means that the import
    // went through.
    finish(finishImportWithAppend(append));
}

// ---- Exchange with the active tool ----

std::shared_ptr<TavGradientPresetItem> TavGradientsPresetContainer::currentGradient() const
{
    const auto tool = activeTool();
    if (!tool || !tool->needsGradient()) return nullptr;
    // The cast also gives null when the tool holds no item or one of another kind, so callers need
    // a single test.
    return std::dynamic_pointer_cast<TavGradientPresetItem>(tool->gradientItem());
}

bool TavGradientsPresetContainer::canAddCurrent()
{
    // Asks only whether the tool needs a gradient. Whether it holds one is tested by
    // currentGradient() when adding, which does nothing on null.
    const auto tool = activeTool();
    return tool && tool->needsGradient();
}

void TavGradientsPresetContainer::addCurrentAfterSelectedItem()
{
    const auto gradient = currentGradient();
    if (!gradient) return;
    // A copy goes in, so that the tool and the library do not hold the same item object.
    currentGroup()->addItemAfterSelectedItem(namedForCurrentGroup(gradient->copy()));
    saveCurrentGroupIfBuiltNecessary();
}

void TavGradientsPresetContainer::overwriteSelected()
{
    if (const auto gradient = currentGradient()) overwriteSelectedWithItem(gradient->copy());
}

std::shared_ptr<TavPresetItem> TavGradientsPresetContainer::setGradient(const std::shared_ptr<TavPresetItem>& gradient)
{
    // A null gradient leaves the tool as it is.
    if (!gradient) return nullptr;
    return current_tool_presets::setGradientInCurrentTool(*this, gradient);
}
