/*
 * Builds the application's colour group, turns swatch files into colour items, and gives one
 * colour to the tools while marking the matching swatch in the current group. The library keeps no
 * colour itself: the current one is asked of the tools library each time, and the past ones are
 * read from the settings and written back as dictionaries. The hook installed by create lets the
 * tools library put the current colour on both lists. An import reads and checks the swatches
 * first, then prepares a group, adds them and finishes.
 */
#include "engine/values/TavColorsPresetContainer.h"

#include "engine/presets/TavColorsPresetGroup.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/storage/TavColorSpaces.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavColorPresetItem.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationCenter.h"
#include "platform/TavSettings.h"
#include "util/TavErrorAdditions.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <span>

namespace {

struct Crayon {
    const char* name;
    double red, green, blue;
};

// The first five are greys; the chromatic ones from kFirstChromatic on get a pastel and a dark variant.
constexpr std::array<Crayon, 22> kCrayons{{
    {"White", 1, 1, 1},          {"Black", 0, 0, 0},          {"Dark Grey", 0.25, 0.25, 0.25}, {"Grey", 0.5, 0.5, 0.5},
    {"Light Grey", 0.75, 0.75, 0.75}, {"Red", 0.85, 0.13, 0.13}, {"Pink", 0.83, 0.13, 0.44},  {"Purple", 0.55, 0.16, 0.66},
    {"Indigo", 0.35, 0.2, 0.68}, {"Iris", 0.22, 0.28, 0.67},  {"Denim", 0.21, 0.39, 0.74},     {"Blue", 0.23, 0.55, 0.91},
    {"Cyan", 0.28, 0.7, 0.8},    {"Sea", 0.22, 0.57, 0.52},   {"Forest", 0.2, 0.54, 0.17},     {"Green", 0.39, 0.69, 0.28},
    {"Pistachio", 0.72, 0.81, 0.32}, {"Yellow", 0.97, 0.9, 0.33}, {"Gold", 0.95, 0.74, 0.22}, {"Orange", 0.93, 0.59, 0.17},
    {"Carrot", 0.9, 0.4, 0.25},  {"Brown", 0.44, 0.32, 0.27},
}};
// An index into kCrayons, 5 being Red: a grey added or moved in the table must move it too, or a
// grey would get variants and a chromatic crayon would miss them.
constexpr std::size_t kFirstChromatic = 5;
constexpr double kPastelSaturationRise = 0.2;
constexpr double kPastelLightnessRise = 0.3;
// The darkest chromatic crayon is Brown, whose largest channel of 0.44 drops to 0.14; a crayon
// peaking below 0.3 would end up with a negative value.
constexpr double kDarkValueDrop = 0.3;

QHash<QString, TavColorsPresetContainer::SwatchReader>& swatchReaders()
{
    // Built at first use, so a reader can be installed during static initialisation, whatever the
    // order of the source files.
    static QHash<QString, TavColorsPresetContainer::SwatchReader> readers;
    return readers;
}

std::shared_ptr<TavToolsPresetContainer> toolsLibraryForColors() { return TavPresetManager::sharedInstance().toolsContainer(); }

std::shared_ptr<TavColorPresetItem> asColor(const std::shared_ptr<TavPresetItem>& item) { return std::dynamic_pointer_cast<TavColorPresetItem>(item); }

std::shared_ptr<TavColorPresetItem> colorFromDictionary(const QVariant& dictionary)
{
    return TavPresetItem::createWithDictionary<TavColorPresetItem>(dictionary.toMap());
}

// dictionaryValue is not const, so a colour known only as const is copied first.
QVariantMap dictionaryOfCopy(const TavColorPresetItem& color) { return color.copy()->dictionaryValue(); }

// Whether a swatch a reader gave makes a colour.
bool givesAnyColor(const QVariantList& swatches)
{
    return std::any_of(swatches.cbegin(), swatches.cend(),
                       [](const QVariant& swatch) { return TavColorPresetItem::createWithDictACOorASE(swatch.toMap()) != nullptr; });
}

QVariantList storedColors(const QString& key) { return TavSettings::objectForKey(key).toList(); }

// The colours library's side of a change of the active tool.
class ColorListsOfLibrary : public TavToolsPresetContainer::ColorListHook {
public:
    explicit ColorListsOfLibrary(std::weak_ptr<TavColorsPresetContainer> colors) : m_colors(std::move(colors)) {}
    void updatePreviousColor() override
    {
        if (const auto colors = m_colors.lock()) colors->updatePreviousColor();
    }
    void addRecentColorToList() override
    {
        if (const auto colors = m_colors.lock()) colors->addRecentColorToList();
    }

private:
    // Weak, so that the installed hook does not keep the library alive; once the library is gone,
    // both calls do nothing.
    std::weak_ptr<TavColorsPresetContainer> m_colors;
};

// The value is not read; initialising it is what registers the maker. The maker goes through
// create, so a library made by name has its hook installed as well.
const bool colorsLibraryRegistered = TavLibraryPresetContainer::registerLibraryMaker(
    "Colors", []() -> std::shared_ptr<TavLibraryPresetContainer> { return TavColorsPresetContainer::create(); });

}  // namespace

TavColorsPresetContainer::TavColorsPresetContainer() : TavLibraryPresetContainer(*definitionNamed(QStringLiteral("Colors"))) {}

std::shared_ptr<TavColorsPresetContainer> TavColorsPresetContainer::create()
{
    std::shared_ptr<TavColorsPresetContainer> colors(new TavColorsPresetContainer());
    // The hook holds a weak pointer, so it can only be made once a shared pointer owns the
    // library; the constructor would be too early.
    TavToolsPresetContainer::setColorListHook(std::make_shared<ColorListsOfLibrary>(colors));
    return colors;
}

QString TavColorsPresetContainer::importLabel() const { return TavLocalization::tr("ColorEditor", "Import ACO/ASE/Tavlora"); }

QString TavColorsPresetContainer::localizedGroupNameFromName(const QString& name) const { return TavLocalization::tr("ColorGroups", name); }

std::optional<QStringList> TavColorsPresetContainer::defaultSortedGroupFilenames() const
{
    return QStringList{QStringLiteral("Basic"), QStringLiteral("Pigments"), QStringLiteral("Pastels"), QStringLiteral("Dark"),
                       QStringLiteral("Skin Tones")};
}

// ---------------------------------------------------------------------------------------------
// Groups and import

void TavColorsPresetContainer::createDefaultGroupAtURL(const QString& url) { createTavloraCrayonsAtURL(url); }

void TavColorsPresetContainer::createTavloraCrayonsAtURL(const QString& url)
{
    const auto group = TavPresetGroup::createEmptyWithURLWithItemClass<TavColorsPresetGroup>(url, itemClass());
    const auto add = [&](double red, double green, double blue, const QString& name) {
        const auto color = TavColorPresetItem::colorWithRedGreenBlue(red, green, blue);
        color->setName(name);
        group->addItemQuiet(color);
    };
    for (const Crayon& crayon : kCrayons) add(crayon.red, crayon.green, crayon.blue, QString::fromUtf8(crayon.name));
    const auto chromatic = [] { return std::span(kCrayons).subspan(kFirstChromatic); };
    for (const Crayon& crayon : chromatic()) {
        double h, s, l, r, g, b;
        // Lightened in HSL. Red (0.85, 0.13, 0.13) has s 0.73 and l 0.49; raised to 0.93 and 0.79
        // it becomes about (0.99, 0.59, 0.59).
        TavRGBToHSL(crayon.red, crayon.green, crayon.blue, &h, &s, &l);
        TavHSLToRGB(h, s + kPastelSaturationRise, l + kPastelLightnessRise, &r, &g, &b);
        add(r, g, b, QStringLiteral("Pastel %1").arg(QString::fromUtf8(crayon.name)));
    }
    for (const Crayon& crayon : chromatic()) {
        double h, s, v, r, g, b;
        // Darkened in HSB, where lowering the value at a fixed hue and saturation scales the three
        // channels alike: Red goes from value 0.85 to 0.55 and becomes about (0.55, 0.08, 0.08).
        TavRGBToHSB(crayon.red, crayon.green, crayon.blue, &h, &s, &v);
        TavHSBToRGB(h, s, v - kDarkValueDrop, &r, &g, &b);
        add(r, g, b, QStringLiteral("Dark %1").arg(QString::fromUtf8(crayon.name)));
    }
    // A failed save leaves only this breadcrumb; the caller gets no error.
    if (const auto error = group->saveJSON()) TavBreadcrumbs::leave(QStringLiteral("Crayons not written: %1").arg(error->message));
}

// Import looks the extension up in lower case, so a key with capitals is never found. A second
// reader for the same extension replaces the first.
void TavColorsPresetContainer::setSwatchReader(const QString& extension, SwatchReader reader)
{
    if (reader)
        swatchReaders().insert(extension, std::move(reader));
    else
        swatchReaders().remove(extension);
}

// For swatch files the completion runs before this returns, with an empty optional on success; for
// the own format it is handed on to the framework.
void TavColorsPresetContainer::importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion)
{
    const QString extension = replace::pathExtension(url).toLower();
    if (extension == fileExtension()) {
        importTavloraFileWithURLAppendCompletion(url, append, std::move(completion));
        return;
    }
    const auto finish = [&](const std::optional<TavError>& error) {
        if (completion) completion(error);
    };
    const SwatchReader reader = swatchReaders().value(extension);
    if (!reader) return finish(tlerror::unsupportedFileError(259));
    // Asks for three times the file's size before the reader runs: 6 MB for a 2 MB file. The max
    // keeps a negative size from turning into a huge unsigned number.
    TavStorageManager::sharedInstance().freeMemory(quint64(std::max<qint64>(0, QFileInfo(url).size())) * 3);
    // The reader's dictionaries are all that is kept of it when the colours are made.
    std::variant<QVariantList, TavError> swatches = reader(url);
    if (const auto* failure = std::get_if<TavError>(&swatches)) return finish(*failure);
    // A file that gives no colour is refused rather than becoming an empty group.
    if (!givesAnyColor(std::get<QVariantList>(swatches))) return finish(tlerror::unsupportedFileError(259));
    // From here on groups are touched, so the checks that refuse a file stand above. The swatches
    // then go to the group that is current after the preparation.
    if (const auto error = prepareToImportWithURLAppend(url, append)) return finish(error);
    addItemsFromArrayACOorASE(*currentGroup(), std::get<QVariantList>(swatches));
    finish(finishImportWithAppend(append));
}

qsizetype TavColorsPresetContainer::addItemsFromArrayACOorASE(TavPresetGroup& group, const QVariantList& swatches)
{
    qsizetype added = 0;
    // Must be paired with enableNotifications below; a return between the two would leave the
    // group silent.
    group.disableNotifications();
    for (const QVariant& swatch : swatches)
        if (const auto color = TavColorPresetItem::createWithDictACOorASE(swatch.toMap())) added += group.addItemQuiet(color) ? 1 : 0;
    group.enableNotifications();
    // Quiet additions leave the group unchanged in its own eyes; without this the import's save
    // would find nothing to write and the swatches would be gone with the next group change.
    if (added > 0) group.groupChanged();
    return added;
}

// ---------------------------------------------------------------------------------------------
// The current colour and the tools

bool TavColorsPresetContainer::activeToolNeedsColor()
{
    // No tools library or no active tool counts as needing no colour.
    const auto tools = toolsLibraryForColors();
    const auto active = tools ? tools->activeTool() : nullptr;
    return active && active->needsColor();
}

std::shared_ptr<TavColorPresetItem> TavColorsPresetContainer::currentToolColor()
{
    const auto tools = toolsLibraryForColors();
    return tools ? asColor(tools->currentToolColorItem()) : nullptr;
}

std::shared_ptr<TavColorPresetItem> TavColorsPresetContainer::currentColor() { return currentToolColor(); }

// The swatch is looked up once, before the tools change, and then selected for the tools that take
// the colour. Without a match nothing is selected here, and unless the eraser is active the
// group's selection stays as it was.
std::shared_ptr<TavColorPresetItem> TavColorsPresetContainer::setColorInAllTools(const std::shared_ptr<TavColorPresetItem>& color)
{
    const auto tools = toolsLibraryForColors();
    if (!tools || !color) return nullptr;
    const auto swatch = findColorItemInCurrentGroupEqualTo(*color);
    const auto group = currentGroup();
    const auto shared = tools->setColorInAllTools(color, [&](const std::shared_ptr<TavPresetTool>& tool) {
        if (swatch) group->selectItemForTool(swatch, tool);
    });
    const auto active = tools->activeTool();
    // The eraser keeps a colour of its own, which no swatch may seem to show.
    if (shared && !swatch && active && active->type() == TavToolsPresetContainer::kEraserType) group->deselect();
    return asColor(shared);
}

std::shared_ptr<TavColorPresetItem> TavColorsPresetContainer::updateColorInOtherToolsIfNecessary(const std::shared_ptr<TavColorPresetItem>& color)
{
    const auto tools = toolsLibraryForColors();
    if (!tools || !color || !activeToolNeedsColor()) return color;
    const auto paint = tools->toolByType(TavToolsPresetContainer::kPaintType);
    const auto eraser = tools->toolByType(TavToolsPresetContainer::kEraserType);
    // Compares the items themselves, not their colours: one shared item already shows the edit in
    // both tools. Otherwise a copy of the edited colour is given out, and the caller must go on
    // with the returned item, which can be null.
    if (paint && eraser && paint->colorItem() == eraser->colorItem()) return color;
    return setColorInAllTools(asColor(color->copy()));
}

std::shared_ptr<TavColorPresetItem> TavColorsPresetContainer::findColorItemInCurrentGroupEqualTo(const TavColorPresetItem& color)
{
    // Two passes, so that an equal item at place 5 wins over one at place 2 that has only the
    // colour in common.
    const auto& items = currentGroup()->items();
    const auto equal = std::find_if(items.begin(), items.end(), [&](const auto& item) { return item->isEqual(color); });
    if (equal != items.end()) return asColor(*equal);
    for (const auto& item : items)
        if (const auto swatch = asColor(item); swatch && swatch->isEqualToColor(color)) return swatch;
    return nullptr;
}

void TavColorsPresetContainer::updateSelection()
{
    const auto tools = toolsLibraryForColors();
    const auto color = currentColor();
    const auto swatch = color ? findColorItemInCurrentGroupEqualTo(*color) : nullptr;
    if (swatch && tools)
        currentGroup()->selectItemForTool(swatch, tools->activeTool());
    else
        currentGroup()->deselect();
}

bool TavColorsPresetContainer::canAddCurrent() { return activeToolNeedsColor(); }

void TavColorsPresetContainer::addCurrentAfterSelectedItem()
{
    // Adds a copy, because the tools' item can be edited in place and would otherwise change the
    // swatch with it.
    if (const auto color = currentToolColor(); color && activeToolNeedsColor()) currentGroup()->addItemAfterSelectedItem(namedForCurrentGroup(color->copy()));
}

void TavColorsPresetContainer::overwriteSelected()
{
    if (const auto color = currentToolColor(); color && activeToolNeedsColor()) overwriteSelectedWithItem(color->copy());
}

// ---------------------------------------------------------------------------------------------
// Past colours

QVariantList TavColorsPresetContainer::previousColors() const { return storedColors(TavSettingRecentColorsKey); }

// Mind the similar keys: the previous colours are stored under TavSettingRecentColorsKey, these
// under TavSettingRecentColorsListKey.
QVariantList TavColorsPresetContainer::recentColors() const { return storedColors(TavSettingRecentColorsListKey); }

std::shared_ptr<TavColorPresetItem> TavColorsPresetContainer::previousColor() const
{
    const QVariantList previous = previousColors();
    return previous.isEmpty() ? TavColorPresetItem::blackColor() : colorFromDictionary(previous.first());
}

std::shared_ptr<TavColorPresetItem> TavColorsPresetContainer::prePreviousColor() const
{
    const QVariantList previous = previousColors();
    return previous.size() < 2 ? previousColor() : colorFromDictionary(previous.at(1));
}

std::shared_ptr<TavColorPresetItem> TavColorsPresetContainer::previouslyUsedColor()
{
    const auto current = currentToolColor();
    const auto previous = previousColor();
    // With red and blue stored, red first, a current red gives blue and a current green gives red.
    // Without a current colour the newest is returned.
    return current && previous->isEqualToColor(*current) ? prePreviousColor() : previous;
}

void TavColorsPresetContainer::addPreviousColor(const TavColorPresetItem& color)
{
    QVariantList previous = previousColors();
    // Only the newest entry is compared, so older repeats stay: blue added to red, blue gives
    // blue, red, blue, while red added to red, blue writes nothing.
    if (!previous.isEmpty() && colorFromDictionary(previous.first())->isEqualToColor(color)) return;
    previous.prepend(dictionaryOfCopy(color));
    if (previous.size() > kMaxPreviousColors) previous.removeLast();
    TavSettings::setObjectForKey(previous, TavSettingRecentColorsKey);
}

void TavColorsPresetContainer::addRecentColor(const TavColorPresetItem& color)
{
    QVariantList recent = recentColors();
    // Removing comes before prepending, or the new entry would go as well. Green added to red,
    // blue, green gives green, red, blue.
    recent.removeIf([&](const QVariant& stored) { return colorFromDictionary(stored)->isEqualToColor(color); });
    recent.prepend(dictionaryOfCopy(color));
    if (recent.size() > kMaxRecentColors) recent.removeLast();
    TavSettings::setObjectForKey(recent, TavSettingRecentColorsListKey);
}

void TavColorsPresetContainer::updatePreviousColor()
{
    if (!activeToolNeedsColor()) return;
    if (const auto color = currentToolColor()) addPreviousColor(*color);
    // Posted even when addPreviousColor left the list alone, so observers can get a notice without
    // a change. The two add methods themselves post nothing.
    postRecentlyUsedColorChanged();
}

void TavColorsPresetContainer::addRecentColorToList()
{
    if (!activeToolNeedsColor()) return;
    if (const auto color = currentToolColor()) addRecentColor(*color);
    postRecentlyUsedColorChanged();
}

void TavColorsPresetContainer::toggleOldNewColor()
{
    // Recording first makes the switch work both ways: with red current and blue stored, the list
    // becomes red, blue and blue is set; the next call records blue and brings red back. With an
    // empty list the current colour becomes the only entry and is set again.
    updatePreviousColor();
    addRecentColorToList();
    // The current colour now stands first among the previous ones, so the one before it returns.
    setColorInCurrentTool(previouslyUsedColor());
}

void TavColorsPresetContainer::postRecentlyUsedColorChanged()
{
    // shared_from_this needs a shared pointer as owner, which create provides; the constructor
    // could not post.
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavRecentlyUsedColorChangedNotification, shared_from_this());
}
