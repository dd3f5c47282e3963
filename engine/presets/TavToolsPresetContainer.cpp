/*
 * Keeps the library of configured tools and decides which tool is active. A static table of class
 * names supplies the default tools, both for a new group and for filling up an existing one.
 * Lookups go through tools(), which prefers directly installed tools to the application group's.
 * Ordinary switches run through setActiveTool, which records the previous tool, lets
 * setActiveToolQuiet deactivate the old tool and activate the new one, and then posts the change;
 * parking on the null tool takes its own path. Favourites, automatic switches, colour sharing and
 * blending all work on top of that active tool.
 */
#include "engine/presets/TavToolsPresetContainer.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetGroupClass.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavNotificationCenter.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QRegularExpression>

#include <algorithm>

namespace {

// One table row. The class name must match a registered class exactly, or the row yields no tool.
struct DefaultToolRow {
    const char* className;
    const char* name;
    // Null means no shortcut; code that reads the field must test it before building a string from
    // it.
    const char* shortcut;
};

// The tools a new library is made of, in tool-bar order; task tools and the null tool last.
constexpr DefaultToolRow kDefaultToolTable[] = {
    {"TavMoveTool", "Move", "V"},
    {"TavCropTool", "Crop", "C"},
    {"TavEyedropperTool", "Eyedropper", "I"},
    {"TavPaintTool", "Paint", "B"},
    {"TavWetPaintTool", "Wet Paint", "B"},
    {"TavCloneTool", "Clone", "S"},
    {"TavHealTool", "Heal", "S"},
    {"TavEraserTool", "Eraser", "E"},
    {"TavSmudgeTool", "Smudge", "D"},
    {"TavBlurTool", "Blur", "D"},
    {"TavSharpenTool", "Sharpen", "D"},
    {"TavDodgeTool", "Dodge", "O"},
    {"TavBurnTool", "Burn", "O"},
    {"TavSpongeTool", "Sponge", "O"},
    {"TavSelectRectTool", "Rectangular Marquee", "M"},
    {"TavSelectEllipseTool", "Elliptical Marquee", "M"},
    {"TavSelectLassoTool", "Lasso", "L"},
    {"TavSelectPolyLassoTool", "Polygon Lasso", "L"},
    {"TavSelectMagicWandTool", "Magic Wand", "W"},
    {"TavBucketFillTool", "Bucket Fill", "G"},
    {"TavPatternBucketFillTool", "Pattern Bucket Fill", "G"},
    {"TavGradientFillTool", "Gradient Fill", "G"},
    {"TavTextTool", "Text", "T"},
    {"TavZoomTool", "Zoom", "Z"},
    {"TavPanTool", "Pan", "H"},
    {"TavRotateTool", "Rotate Canvas", "R"},
    {"TavFillTool", "Fill", nullptr},
    {"TavPatternFillTool", "Pattern Fill", nullptr},
    {"TavFreeTransformTool", "Free Transform", nullptr},
    {"TavElastifyTool", "Elastify", nullptr},
    {"TavFilterTool", "Filter", nullptr},
    {"TavFeatureTool", "Feature", nullptr},
    {"TavOperationTool", "Operation", nullptr},
    {"TavAdjustmentTool", "Adjustment", nullptr},
    {"TavQuickAdjustmentTool", "Quick Adjustment", nullptr},
    {"TavBrushPreviewTool", "Brush Preview", nullptr},
    {"TavNullTool", "Null Tool", nullptr},
};

// The start-up choice refuses this remembered name and takes the paint tool instead.
const QString kPencilToolClassName = QStringLiteral("TavPencilTool");
const QString kPaintToolClassName = QStringLiteral("TavPaintTool");
const QString kBlendingKey = QStringLiteral("blending");
// Some tools without a brush keep their blending under this key or the next one instead of
// "blending"; blendingProperties picks the key.
const QString kLassoBlendingKey = QStringLiteral("lassoBlending");
const QString kBucketBlendingKey = QStringLiteral("bucketBlending");
const QString kStoreFavoritePresetColorKey = QStringLiteral("storeFavoritePresetColor");
// Any tool: a favourite's brush does not switch tools when chosen.
constexpr float kAnyPreferredTool = 1002;

// "Flat - 3 - 40" with a 25-pixel tip becomes "Flat - 25".
QString favouriteBrushName(const QString& brushName, int tipSize)
{
    // The group repeats and is anchored at the end, so several trailing sizes go in one
    // replacement, while digits elsewhere in the name stay. A name without a suffix only gains
    // one: "Paint" with a 90-pixel tip becomes "Paint - 90".
    static const QRegularExpression sizeSuffixes(QStringLiteral("( - [\\d]+)+$"));
    QString stripped = brushName;
    stripped.replace(sizeSuffixes, QString());
    return QStringLiteral("%1 - %2").arg(stripped).arg(tipSize);
}

// A new tool of the row's class with the row's name and shortcut; null for a class this program
// does not build.
std::shared_ptr<TavPresetTool> defaultToolOfRow(const DefaultToolRow& row)
{
    const TavPresetItemClass* itemClass = TavPresetItemClass::classNamed(QLatin1String(row.className));
    // The cast also gives null when the registered class creates an item that is not a tool.
    auto tool = itemClass ? std::dynamic_pointer_cast<TavPresetTool>(itemClass->create()) : nullptr;
    if (!tool) return nullptr;
    tool->setNameQuiet(QLatin1String(row.name));
    if (row.shortcut) tool->setShortcut(QLatin1String(row.shortcut));
    return tool;
}

// Goes by class and not by name, so a tool the user has renamed is not added a second time. On an
// empty group this builds the whole default set; on an older group the new tools land behind the
// existing ones.
void appendDefaultToolsMissingFrom(TavPresetGroup& group)
{
    for (const DefaultToolRow& row : kDefaultToolTable) {
        const TavPresetItemClass* itemClass = TavPresetItemClass::classNamed(QLatin1String(row.className));
        if (!itemClass || group.containsItemOfClass(*itemClass)) continue;
        if (auto tool = defaultToolOfRow(row)) group.addItem(tool);
    }
}

}  // namespace

TavToolsPresetContainer::TavToolsPresetContainer() : TavLibraryPresetContainer(*definitionNamed(QStringLiteral("Tools"))) {}

std::shared_ptr<TavToolsPresetContainer> TavToolsPresetContainer::create()
{
    // The constructor is private, which rules out std::make_shared. The observer is attached here
    // because it needs the shared pointer, which does not exist yet while the constructor runs.
    std::shared_ptr<TavToolsPresetContainer> library(new TavToolsPresetContainer());
    library->m_presetGroupChangedObserver =
        TavObserver::observeNotificationTargetSelector(TavPresetGroupChangedNotification, library, &TavToolsPresetContainer::presetGroupChanged);
    return library;
}

void TavToolsPresetContainer::presetGroupChanged(const TavNotification& notification)
{
    const auto active = activeTool();
    // A tool with a brush of its own needs no help here; only without one does the change fall to
    // the paint tool.
    if (!active || active->needsBrush()) return;
    // The notification may come from other containers too; only the brushes library's group
    // concerns the paint tool.
    if (!std::dynamic_pointer_cast<TavBrushesPresetContainer>(notification.object<TavPresetContainer>())) return;
    if (const auto paintTool = toolByType(kPaintType)) paintTool->savePresetBrushGroupIfNecessary();
}

// ---------------------------------------------------------------------------------------------
// Table and completion

QVariantList TavToolsPresetContainer::serializedItems()
{
    // Lists every row, whether or not its class is registered, unlike the functions that create
    // tools. The "shortcut" key is left out, not stored empty, for rows without one.
    QVariantList items;
    for (const DefaultToolRow& row : kDefaultToolTable) {
        QVariantMap item{{QStringLiteral("class"), QLatin1String(row.className)}, {QStringLiteral("name"), QLatin1String(row.name)}};
        if (row.shortcut) item.insert(QStringLiteral("shortcut"), QLatin1String(row.shortcut));
        items.append(item);
    }
    return items;
}

void TavToolsPresetContainer::createDefaultGroupAtURL(const QString& url)
{
    const auto group = groupClass().createEmptyWithURLWithItemClass(url, itemClass());
    appendDefaultToolsMissingFrom(*group);
    // The function returns nothing, so a failed write leaves only a breadcrumb and the caller
    // carries on.
    if (const auto error = group->saveJSON()) TavBreadcrumbs::leave(QStringLiteral("Default tools not written: %1").arg(error->message));
}

void TavToolsPresetContainer::addMissingItemsToCurrentAppGroupIfNecessary()
{
    if (const auto group = currentAppGroup()) appendDefaultToolsMissingFrom(*group);
}

// ---------------------------------------------------------------------------------------------
// Lookups

TavToolsPresetContainer::Tools TavToolsPresetContainer::tools()
{
    // Installed tools hide the group's completely, and installing an empty list brings the group's
    // back.
    if (!m_tools.isEmpty()) return m_tools;
    Tools tools;
    // The group must exist by now. Items that are not tools are dropped, so the result can be
    // shorter than the group and its indexes are not group indexes.
    for (const auto& item : currentAppGroup()->items())
        if (auto tool = std::dynamic_pointer_cast<TavPresetTool>(item)) tools.append(std::move(tool));
    return tools;
}

template<class Predicate>
std::shared_ptr<TavPresetTool> TavToolsPresetContainer::firstTool(Predicate predicate)
{
    // The list is held in a local so that its iterators stay valid through the search. The
    // predicate receives a reference, so an installed list must contain no null pointers.
    const Tools all = tools();
    const auto found = std::find_if(all.begin(), all.end(), [&](const auto& tool) { return predicate(*tool); });
    return found == all.end() ? nullptr : *found;
}

std::shared_ptr<TavPresetTool> TavToolsPresetContainer::toolByClass(const QString& className)
{
    // Compares registered names instead of casting, so a tool of a derived class does not pass for
    // its base.
    return firstTool([&className](const TavPresetTool& tool) { return classNameOf(tool) == className; });
}

std::shared_ptr<TavPresetTool> TavToolsPresetContainer::toolByType(qint64 type)
{
    return firstTool([type](const TavPresetTool& tool) { return tool.type() == type; });
}

TavToolsPresetContainer::Tools TavToolsPresetContainer::toolsWithIcon()
{
    Tools withIcon = tools();
    // Works on the local list; QList detaches on the change, so the installed tools stay as they
    // are.
    withIcon.removeIf([](const auto& tool) { return tool->iconName().isEmpty(); });
    return withIcon;
}

std::optional<TavError> TavToolsPresetContainer::saveTools()
{
    // Directly installed tools do not belong to the group, so there is nothing to write. An empty
    // result therefore means either success or that no write was due; only a failed write gives an
    // error.
    if (!m_tools.isEmpty()) return std::nullopt;
    const auto active = activeTool();
    if (active && !active->saveAllowed()) return std::nullopt;
    const auto group = currentAppGroup();
    return group->canSave() ? group->saveJSON() : std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Favourite tools

TavToolsPresetContainer::BrushTipSize& TavToolsPresetContainer::brushTipSizeProvider()
{
    // A function-local static is built on first use, so the provider can be installed before any
    // library exists, and all libraries share it.
    static BrushTipSize provider;
    return provider;
}

void TavToolsPresetContainer::setBrushTipSizeProvider(BrushTipSize provider) { brushTipSizeProvider() = std::move(provider); }

qsizetype TavToolsPresetContainer::addCurrentToolToFavouritesWithSaveColor(bool keepColor)
{
    const auto active = activeTool();
    // A task tool has no icon and cannot become a favourite.
    if (!active || active->iconName().isEmpty()) return -1;
    // Everything below edits the copy, so the active tool keeps its own names and properties.
    const auto favourite = std::dynamic_pointer_cast<TavPresetTool>(active->copy());
    if (!favourite) return -1;
    if (const auto brush = favourite->needsBrush() ? favourite->brushItem() : nullptr) {
        // A brush never named goes by its tool's name ("Paint - 90").
        if (brush->name() == TavPresetItem::kDefaultName) brush->setNameQuiet(active->name());
        // The favourite takes the name before the size is added: an unnamed brush of the "Paint"
        // tool with a 90-pixel tip gives a favourite "Paint" whose brush is "Paint - 90".
        favourite->setNameQuiet(brush->name());
        const auto& tipSize = brushTipSizeProvider();
        // An empty provider must not be called, and a provider may also answer that it knows no
        // size; in both cases the brush keeps its name.
        if (const std::optional<int> size = tipSize ? tipSize(*brush) : std::nullopt) brush->setNameQuiet(favouriteBrushName(brush->name(), *size));
        brush->properties()->setFloatForKey(kAnyPreferredTool, TavBrushKeys::kPreferredTool);
    }
    // Written even when false, so that a flag copied along from the active tool's properties
    // cannot survive.
    favourite->properties()->setBoolForKey(keepColor && favourite->needsColor(), kStoreFavoritePresetColorKey);

    const auto favourites = favouriteGroup();
    // Starts at the end and moves only on a match: with four favourites and the second selected, i
    // is 1 and the new one goes in at index 2.
    qsizetype index = favourites->items().size();
    for (qsizetype i = 0; i < favourites->items().size(); ++i)
        if (isFavoriteToolSelected(*favourites->items()[i])) index = i + 1;
    favourites->insertItemAtIndex(favourite, index);

    // After the caller has shown the new favourite.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [library = std::weak_ptr<TavToolsPresetContainer>(std::static_pointer_cast<TavToolsPresetContainer>(shared_from_this())), favourite] {
            // The library is captured weakly, so the queued call does nothing once it is gone; the
            // favourite is captured strongly and lives until the call has run.
            if (const auto tools = library.lock()) {
                tools->setActiveToolFromFavouriteTool(favourite);
                // Must follow the switch, because the index is worked out from whichever tool is
                // active at that moment.
                tools->updateIndexInToolPacks();
            }
        },
        Qt::QueuedConnection);
    return index;
}

bool TavToolsPresetContainer::isFavoriteToolSelected(const TavPresetItem& favourite) const
{
    const auto active = activeTool();
    // The link is the identifier that setActiveToolFromFavouriteTool leaves on the tool. It
    // survives later edits of the tool's values, so "selected" means derived from the favourite,
    // not equal to it.
    return active && active->favouritePresetIdentifier() == favourite.identifier();
}

void TavToolsPresetContainer::removeFavouriteToolsAtIndexes(const QList<qsizetype>& indexes) { favouriteGroup()->deleteItemsAtIndexes(indexes); }

void TavToolsPresetContainer::setActiveToolFromFavouriteTool(const std::shared_ptr<TavPresetTool>& favourite)
{
    if (!activeTool() || !favourite) return;
    // The switch comes first because the steps below fill whatever tool is active afterwards.
    setActiveToolWithClass(classNameOf(*favourite));
    const auto active = activeTool();
    active->properties()->updateValuesFromPropertiesQuiet(*favourite->properties(), false);
    if (active->needsBrush() && favourite->brushItem()) {
        // Brush, gradient and pattern are handed over as copies, so that painting with the tool
        // and adjusting it does not alter the stored favourite.
        active->setBrushItem(favourite->brushItem()->copy());
        if (const auto brushes = TavPresetManager::sharedInstance().brushesContainer()) brushes->updateSelection();
    }
    if (active->needsGradient() && favourite->gradientItem()) active->setGradientItem(favourite->gradientItem()->copy());
    if (active->needsPattern() && favourite->patternItem()) active->setPatternItem(favourite->patternItem()->copy());
    // Despite the name of the call, the colour reaches every tool that takes one. It is skipped
    // without a colour or while a gesture runs.
    if (favourite->properties()->boolForKey(kStoreFavoritePresetColorKey)) setColorInCurrentTool(favourite->colorItem());
    active->setFavouritePresetIdentifier(favourite->identifier());
    // Posted even when the class was already active, since the values have changed. After a real
    // switch observers hear twice: once from setActiveTool, before the values arrive, and once
    // here, with them in place.
    TavNotificationCenter::defaultCenter()->postNotificationName(TavActiveToolDidChange);
}

bool TavToolsPresetContainer::renameFavouriteTool(const std::shared_ptr<TavPresetTool>& favourite, const QString& name)
{
    if (!favourite || name.isEmpty()) return false;
    favourite->setName(name);
    // The brush gets the plain name, so a tip size added when the favourite was made disappears
    // from it.
    if (const auto brush = favourite->needsBrush() ? favourite->brushItem() : nullptr) brush->setName(name);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Activation

void TavToolsPresetContainer::rememberDefaultToolClassName(const QString& className)
{
    // Every stylus flip and colour pick switches tools: the file is written only for a new name.
    if (TLSettings::objectForKey(TLSettingDefaultToolClassNameKey).toString() == className) return;
    TLSettings::setObjectForKey(className, TLSettingDefaultToolClassNameKey);
    TLSettings::synchronize();
}

void TavToolsPresetContainer::setActiveTool(const std::shared_ptr<TavPresetTool>& tool)
{
    // A strong reference keeps the old tool alive through the switch, as the registry itself holds
    // it only weakly.
    const auto old = activeTool();
    if (old == tool) return;
    // Must be recorded before the quiet switch, which overwrites the active tool. A null old tool
    // clears the previous one.
    m_previousTool = old;
    setActiveToolQuiet(tool);
    // Tools without an icon are left out, so that the next launch does not start inside a task.
    if (tool && !tool->iconName().isEmpty()) rememberDefaultToolClassName(classNameOf(*tool));
    TavNotificationCenter::defaultCenter()->postNotificationName(TavActiveToolDidChange);
}

void TavToolsPresetContainer::setActiveToolQuiet(const std::shared_ptr<TavPresetTool>& tool)
{
    // Runs while the old tool is still registered as active, so code reached from its deactivation
    // still finds it there.
    if (const auto old = activeTool()) old->deactivate();
    // Set before activate(), so that code reached from the activation already sees the new tool.
    m_activeTool = tool;
    if (!tool) return;
    tool->activate();
    if (isPaintToolType(tool->type())) m_recentPaintToolType = tool->type();
    // Comes after the registration, because the hook takes no arguments and can learn the new tool
    // only from the registry.
    if (const auto& colors = colorListHook()) {
        colors->updatePreviousColor();
        colors->addRecentColorToList();
    }
}

std::shared_ptr<TavToolsPresetContainer::ColorListHook>& TavToolsPresetContainer::colorListHook()
{
    static std::shared_ptr<ColorListHook> hook;
    return hook;
}

void TavToolsPresetContainer::setColorListHook(std::shared_ptr<ColorListHook> hook) { colorListHook() = std::move(hook); }

void TavToolsPresetContainer::setActiveToolWithClass(const QString& className)
{
    const auto active = activeTool();
    // Compares classes, not objects: a second tool of the same class cannot be reached through
    // this function.
    if (active && classNameOf(*active) == className) return;
    const Tools all = tools();
    if (all.isEmpty()) return;
    const auto tool = toolByClass(className);
    if (!tool) {
        // This fallback does not ask canActivate; only a tool found by its class is asked.
        setActiveTool(all.first());
        return;
    }
    // A refusal is silent and leaves the old tool active, so callers must read activeTool() again
    // instead of assuming the class they asked for.
    if (tool->canActivate()) setActiveTool(tool);
}

void TavToolsPresetContainer::setDefaultActiveTool()
{
    const QString className = TLSettings::objectForKey(TLSettingDefaultToolClassNameKey).toString();
    const bool named = !className.isEmpty() && className != kPencilToolClassName;
    const auto tool = named ? toolByClass(className) : nullptr;
    // The icon test turns away a remembered task tool, and a null tool covers a name the library
    // does not know.
    if (tool && !tool->iconName().isEmpty()) {
        setActiveToolWithClass(className);
        return;
    }
    const auto paint = toolByType(kPaintType);
    // The constant stands in when there is no paint tool; the class lookup then fails as well and
    // the library's first tool is taken, or nothing from an empty library.
    setActiveToolWithClass(paint ? classNameOf(*paint) : kPaintToolClassName);
}

void TavToolsPresetContainer::deactivateAnyTool()
{
    const auto active = activeTool();
    if (!active || active->type() == kNullType || active->iconName().isEmpty()) return;
    rememberDefaultToolClassName(classNameOf(*active));
    // Repeats the steps of a switch by hand instead of calling setActiveToolQuiet, so parking on
    // the null tool records no colours and leaves the recent paint tool alone.
    active->deactivate();
    m_previousTool = active;
    const auto nullTool = toolByType(kNullType);
    m_activeTool = nullTool;
    // In a library without a null tool the registry simply ends up with no active tool.
    if (nullTool) nullTool->activate();
    TavNotificationCenter::defaultCenter()->postNotificationName(TavActiveToolDidChange);
}

void TavToolsPresetContainer::setActiveToolToPrevious()
{
    const auto previous = previousTool();
    // The search compares pointers, so a tool that has since been replaced in the library is not
    // brought back even if something still keeps it alive.
    if (previous && previous != activeTool() && toolsWithIcon().contains(previous)) {
        setActiveTool(previous);
        return;
    }
    // Choosing the move tool here keeps the command from landing on paint when paint was the
    // previous tool but could not be returned to, for instance because it is the active one
    // already.
    const bool paintWasPrevious = previous && previous->type() == kPaintType;
    setActiveTool(toolByType(paintWasPrevious ? kMoveType : kPaintType));
}

void TavToolsPresetContainer::cancelToolInProgress()
{
    const auto active = activeTool();
    if (active && active->saveAllowed() && !active->iconName().isEmpty()) return;
    const auto previous = previousTool();
    // With a user-facing previous tool the remembered class decides, not the previous pointer;
    // setActiveTool stores that class at each switch to a tool with an icon.
    if (previous && !previous->iconName().isEmpty())
        setDefaultActiveTool();
    else
        setActiveTool(previous);
}

void TavToolsPresetContainer::activateToolKeepingBrush(const std::shared_ptr<TavPresetTool>& tool)
{
    const auto old = activeTool();
    const auto brushes = std::dynamic_pointer_cast<TavBrushesPresetContainer>(TavPresetManager::sharedInstance().brushesContainer());
    // Without two brush tools and a brushes library there is nothing to carry over, so this is an
    // ordinary switch.
    if (!old || !tool || !old->needsBrush() || !tool->needsBrush() || !brushes) {
        setActiveTool(tool);
        return;
    }
    brushes->saveGroupForToolForce(*tool, true);
    // Fetched from the old tool before the switch; afterwards the active tool answers with its own
    // brush.
    const auto brush = old->brushItem();
    if (const auto& services = TavBrushesPresetContainer::services(); services && brush) services->updateSavedQuickChangesForBrush(brush);
    setActiveTool(tool);
    // Has to come after the switch, because it puts the brush into the tool that is current by
    // then.
    brushes->setBrushInCurrentToolActivatePreferredSelect(brush, false, false);
}

// ---------------------------------------------------------------------------------------------
// Recent paint tool and automatic switches

bool TavToolsPresetContainer::isPaintToolType(qint64 type)
{
    // Bucket fill counts as painting, so the automatic switches can return to it; pattern and
    // gradient fills do not count.
    return type == kPaintType || type == kWetPaintType || type == kPencilType || type == kBucketFillType;
}

QString TavToolsPresetContainer::classNameOf(const TavPresetTool& tool) { return tool.itemClass().name(); }

bool TavToolsPresetContainer::hasToolGestureStarted() { return TavProcessingManager::sharedInstance().hasToolGestureStarted(); }

void TavToolsPresetContainer::activateRecentPaintTool()
{
    // The remembered type may have no tool in the library: the pencil type counts as paint, but
    // the default table has no pencil row. This function does not check for a running gesture; the
    // callers below do so first.
    auto tool = toolByType(m_recentPaintToolType);
    if (!tool) tool = toolByType(kPaintType);
    if (tool != activeTool()) setActiveTool(tool);
}

void TavToolsPresetContainer::activateRecentPaintToolWhenEraser()
{
    const auto active = activeTool();
    if (!TLSettings::boolForKey(TLSettingColorPickActivatesPaintToolKey) || !active || active->type() != kEraserType || hasToolGestureStarted())
        return;
    activateRecentPaintTool();
}

void TavToolsPresetContainer::activateEraserToolWhenAnyPaint()
{
    const auto active = activeTool();
    // Unlike the return from the eraser, this does not depend on the colour-pick setting.
    if (!active || !isPaintToolType(active->type()) || hasToolGestureStarted()) return;
    // The eraser by its type, so that a library without the eraser class never falls back to its
    // first tool.
    if (const auto eraser = toolByType(kEraserType); eraser && eraser->canActivate()) setActiveTool(eraser);
}

void TavToolsPresetContainer::activateRecentPaintToolWhenSmudge()
{
    const auto active = activeTool();
    if (!TLSettings::boolForKey(TLSettingColorPickActivatesPaintToolKey) || !active || active->type() != kSmudgeType || hasToolGestureStarted())
        return;
    activateRecentPaintTool();
}

void TavToolsPresetContainer::activatePaintToolWhenCurrentDoesntNeedBrush()
{
    const auto active = activeTool();
    // The colour-pick setting plays no part here, since the trigger is a brush and not a colour.
    if (!active || active->needsBrush() || hasToolGestureStarted()) return;
    activateRecentPaintTool();
}

void TavToolsPresetContainer::activatePaintToolWhenCurrentDoesntNeedColor()
{
    bool settingOn = TLSettings::boolForKey(TLSettingColorPickActivatesPaintToolKey);
    if (const auto active = activeTool(); active && active->type() == kEraserType) {
        activateRecentPaintToolWhenEraser();
        // The eraser has had its one switch.
        settingOn = false;
    }
    // Read again because the eraser branch may have changed the active tool.
    const auto active = activeTool();
    if (settingOn && active && !hasToolGestureStarted() && !active->iconName().isEmpty() && !active->needsGradient() && !active->needsColor())
        activateRecentPaintTool();
    // Judges the tool active after any switch, and runs even with the setting off. The test is
    // essential: setClearBlending toggles, so calling it unasked would turn Normal (1) into Clear
    // (33).
    if (isClearBlending()) setClearBlending();
}

// ---------------------------------------------------------------------------------------------
// Current brush and colour

std::shared_ptr<TavPresetTool> TavToolsPresetContainer::activeToolWithBrush()
{
    const auto active = activeTool();
    return active && active->needsBrush() ? active : toolByType(kPaintType);
}

std::shared_ptr<TavPresetItem> TavToolsPresetContainer::currentToolBrushItem()
{
    const auto tool = activeToolWithBrush();
    const auto brush = tool ? tool->brushItem() : nullptr;
    const auto& services = TavBrushesPresetContainer::services();
    if (!services) return brush;
    return brush && services->isBrush(*brush) ? brush : services->defaultBrush();
}

std::shared_ptr<TavPresetTool> TavToolsPresetContainer::activeToolWithColor()
{
    const auto active = activeTool();
    // A tool that takes colour but holds none yet also gives way to the paint tool.
    return active && active->needsColor() && active->colorItem() ? active : toolByType(kPaintType);
}

std::shared_ptr<TavPresetItem> TavToolsPresetContainer::currentToolColorItem()
{
    const auto tool = activeToolWithColor();
    return tool ? tool->colorItem() : nullptr;
}

std::shared_ptr<TavPresetItem> TavToolsPresetContainer::setColorInAllTools(const std::shared_ptr<TavPresetItem>& color,
                                                                          const ToolVisitor& tookColor)
{
    if (!color || hasToolGestureStarted()) return nullptr;
    // One copy for all tools: they share a single item with each other but not with the caller's.
    const auto shared = color->copy();
    const auto active = activeTool();
    Tools ordered = tools();
    // The active tool goes last, so that what it announces finds every other tool updated.
    std::stable_partition(ordered.begin(), ordered.end(), [&](const auto& tool) { return tool != active; });
    bool taken = false;
    for (const auto& tool : ordered) {
        if (!tool->needsColor()) continue;
        const auto& properties = tool->properties();
        // A tool already kept quiet by its caller stays quiet afterwards.
        const bool quiet = tool != active && properties && properties->areNotificationsEnabled();
        // Only properties whose notifications were on are switched off, so the matching call below
        // restores exactly the earlier state.
        if (quiet) properties->disableNotifications();
        tool->setColorItem(shared);
        if (quiet) properties->enableNotifications();
        if (tookColor) tookColor(tool);
        taken = true;
    }
    // Null tells the caller that no tool holds the copy.
    return taken ? shared : nullptr;
}

void TavToolsPresetContainer::fixColorInAllTools() { setColorInAllTools(currentToolColorItem()); }

void TavToolsPresetContainer::resetActiveTool()
{
    const auto active = activeTool();
    if (!active) return;
    if (active->type() == kElastifyType) {
        // This tool goes back to the defaults of its own properties and needs no reference tool.
        active->properties()->resetAllValuesToDefaultWithQuiet(false);
        return;
    }
    const TavPresetItemClass& activeClass = active->itemClass();
    const auto reference = std::dynamic_pointer_cast<TavPresetTool>(defaultAppGroup()->itemOfClass(activeClass));
    if (!reference) return;
    if (active->needsBrush() && reference->brushItem()) {
        // Copies keep the built-in group unchanged when the user later edits the active tool.
        active->setBrushItem(reference->brushItem()->copy());
        if (const auto brushes = TavPresetManager::sharedInstance().brushesContainer()) brushes->updateSelection();
    }
    if (active->needsGradient() && reference->gradientItem()) active->setGradientItem(reference->gradientItem()->copy());
    if (active->needsPattern() && reference->patternItem()) active->setPatternItem(reference->patternItem()->copy());
    active->properties()->updateValuesFromPropertiesQuiet(*reference->properties(), false);
}

// ---------------------------------------------------------------------------------------------
// Clear blending

bool TavToolsPresetContainer::doesActiveToolSupportBehindAndClearBlending() const
{
    const auto active = activeTool();
    // A brush tool's blending is stored in its brush, so without a brush there is nothing to read
    // or set.
    if (!active || (active->needsBrush() && !active->brushItem())) return false;
    return active->supportsBlending();
}

std::shared_ptr<TavProperties> TavToolsPresetContainer::blendingProperties(QString* key) const
{
    const auto active = activeTool();
    if (!active) return nullptr;
    *key = kBlendingKey;
    if (active->needsBrush()) {
        const auto brush = active->brushItem();
        return brush ? brush->properties() : nullptr;
    }
    const auto& properties = active->properties();
    // The bucket key is the last resort and is not itself checked, so a tool with none of the
    // three keys is also answered with it. The key is left untouched only when no tool is active.
    if (!properties->hasPropertyForKey(kBlendingKey)) *key = properties->hasPropertyForKey(kLassoBlendingKey) ? kLassoBlendingKey : kBucketBlendingKey;
    return properties;
}

qint32 TavToolsPresetContainer::currentBlending() const
{
    QString key;
    const auto properties = blendingProperties(&key);
    // The 0 for missing properties is neither Normal (1) nor Clear (33), so it cannot be mistaken
    // for either.
    return properties ? properties->integerForKey(key) : 0;
}

void TavToolsPresetContainer::setCurrentBlending(qint32 blending)
{
    QString key;
    if (const auto properties = blendingProperties(&key)) properties->setIntegerForKey(blending, key);
}

bool TavToolsPresetContainer::isClearBlending() const { return doesActiveToolSupportBehindAndClearBlending() && currentBlending() == kClearBlending; }

void TavToolsPresetContainer::setClearBlending()
{
    if (!doesActiveToolSupportBehindAndClearBlending()) return;
    // 33 becomes 1, and any other value becomes 33; the mode in use before Clear is not
    // remembered, so a second call ends at Normal.
    setCurrentBlending(currentBlending() == kClearBlending ? kNormalBlending : kClearBlending);
}

// ---------------------------------------------------------------------------------------------
// Tool packs

QList<qint64> TavToolsPresetContainer::toolPacks()
{
    QList<qint64> packs;
    for (const auto& tool : toolsWithIcon())
        if (!packs.contains(tool->toolpack())) packs.append(tool->toolpack());
    return packs;
}

TavToolsPresetContainer::Tools TavToolsPresetContainer::toolsInPack(qint64 pack)
{
    // Tools without an icon are kept here, unlike in toolPacks, so they count in the indexes
    // within a pack.
    Tools inPack = tools();
    inPack.removeIf([pack](const auto& tool) { return tool->toolpack() != pack; });
    return inPack;
}

qsizetype TavToolsPresetContainer::indexOfToolInPack(const std::shared_ptr<TavPresetTool>& tool, qint64 pack)
{
    const qsizetype index = toolsInPack(pack).indexOf(tool);
    // The search compares pointers, so a copy of a tool, such as a favourite, is not found.
    return index < 0 ? kNotFound : index;
}

void TavToolsPresetContainer::updateIndexInToolPacks()
{
    const auto active = activeTool();
    if (!active) return;
    const qint64 pack = active->toolpack();
    // The whole dictionary is read and written back, so the entries of the other packs survive.
    QVariantMap indexes = TLSettings::mutableDictionaryForKey(TLSettingCurrentIndexInToolPacksKey).value_or(QVariantMap());
    // Map keys are strings, so the second tool of pack 3 is stored as "3" with the value 1. A tool
    // outside the library stores kNotFound, which readers of the setting must expect.
    indexes.insert(QString::number(pack), static_cast<qulonglong>(indexOfToolInPack(active, pack)));
    TLSettings::setDictionaryForKey(indexes, TLSettingCurrentIndexInToolPacksKey);
}
