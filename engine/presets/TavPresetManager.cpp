/*
 * Creates preset containers on demand, caches them in the single manager and lets other code reach
 * them by getter name. One macro table generates both the getters and most of the name look-up,
 * while colour profiles, image sizes and tools are added by hand. Start-up, import and saving all
 * walk one fixed list of getter names, resolved through the same look-up. During static
 * initialisation the file also installs the functions through which property sets and option lists
 * find their containers.
 */
#include "engine/presets/TavPresetManager.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavImageSizesPresetContainer.h"
#include "engine/presets/TavLibraryPresetContainer.h"
#include "engine/presets/TavOptionListPresetContainer.h"
#include "engine/presets/TavPredefinedColorProfilesPresetContainer.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavOptionLists.h"
#include "engine/properties/TavProperties.h"
#include "platform/TLSettings.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TLCoordinatedFileManager.h"

#include <QFileInfo>

#include <array>

namespace {
enum class Making { OptionList, Library };

// Never answers null: an unknown name throws, so callers can use the result unchecked.
std::shared_ptr<TavPresetContainer> makeContainer(const char* containerName, Making making)
{
    const QString name = QString::fromUtf8(containerName);
    std::shared_ptr<TavPresetContainer> container;
    if (making == Making::Library)
        container = TavLibraryPresetContainer::createWithLibraryName(name);
    else
        container = TavOptionListPresetContainer::createWithListName(name);
    // Every name of the table has a definition; a missing one is a broken build, not a user's error.
    if (!container) throw std::logic_error("No container definition for " + name.toStdString());
    return container;
}

// Which shared container supplies the objects of a property set's slot.
std::shared_ptr<TavPresetContainer> containerForObjectName(const QString& name)
{
    TavPresetManager& manager = TavPresetManager::sharedInstance();
    // The exact names are tried before the looser colour test below, and a name that matches
    // nothing gives null.
    if (name == QLatin1String("pattern") || name == QLatin1String("patternItem")) return manager.patternsContainer();
    if (name == QLatin1String("gradient") || name == QLatin1String("gradientItem")) return manager.gradientsContainer();
    if (name == QLatin1String("imageItem")) return manager.imagesContainer();
    // Matches "color" anywhere in the name and in any case, so "shadowColor" and "colorItem" both
    // lead to the colours library.
    if (name.contains(QLatin1String("color"), Qt::CaseInsensitive)) return manager.colorsContainer();
    return nullptr;
}

// The constant exists only for its initialiser: the comma expression installs the look-up and then
// yields true. Only the function's address is passed here; the manager is fetched when the look-up
// runs.
const bool lookupInstalled = (TavProperties::setPresetContainerLookup(&containerForObjectName), true);

// These three getters are not in the macro table. The wrappers give them the one signature the
// table stores, turning the image sizes and tools pointers into base pointers.
std::shared_ptr<TavPresetContainer> colorProfiles(TavPresetManager& manager) { return manager.colorProfilesContainer(); }
std::shared_ptr<TavPresetContainer> imageSizes(TavPresetManager& manager) { return manager.imageSizesContainer(); }
std::shared_ptr<TavPresetContainer> tools(TavPresetManager& manager) { return manager.toolsContainer(); }

// Every getter by name, the typed ones answering through the container base.
const std::map<QString, std::shared_ptr<TavPresetContainer> (*)(TavPresetManager&)>& gettersByName()
{
    // Built once, on the first look-up by name. It stores functions, not containers, so filling it
    // creates no container.
    static const auto table = [] {
        std::map<QString, std::shared_ptr<TavPresetContainer> (*)(TavPresetManager&)> getters{
            {QStringLiteral("colorProfilesContainer"), &colorProfiles},
            {QStringLiteral("imageSizesContainer"), &imageSizes},
            {QStringLiteral("toolsContainer"), &tools},
        };
// The lambda captures nothing, so it converts to the plain function pointer the map holds.
#define TAV_GETTER_ENTRY(getter, containerName, kind) \
        getters.emplace(QStringLiteral(#getter), [](TavPresetManager& manager) { return manager.getter(); });
        TAV_PRESET_MANAGER_CONTAINERS(TAV_GETTER_ENTRY)
#undef TAV_GETTER_ENTRY
        return getters;
    }();
    return table;
}

// The containers of start-up, import and saving, in their order.
constexpr std::array<const char*, 25> kAllContainerGetters{
    "layerBlendingsContainer", "groupBlendingsContainer", "auxStampBlendingsPresetContainer", "patternBlendingsPresetContainer",
    "interpolationsContainer", "unitsContainer", "colorsContainer", "stampTypesContainer", "sampleSourcesContainer",
    "toolTypesContainer", "brushesContainer", "toolsContainer", "imagesContainer", "patternsContainer",
    "strokePositionsContainer", "glowPositionsContainer", "bevelPositionsContainer", "effectAlgorithmsPresetContainer",
    "dynamicsSizeStylusContainer", "dynamicsAngleStylusContainer", "dynamicsSizeContainer", "dynamicsAngleContainer",
    "gradientsContainer", "colorProfilesContainer", "cursorShapeContainer",
};

// Here a list is named by its getter, such as "unitsContainer", not by its container name "Units".
std::shared_ptr<TavPresetContainer> optionListNamed(const QString& getterName)
{
    return TavPresetManager::sharedInstance().containerWithName(getterName);
}
const bool optionListsInstalled = (TavOptionLists::setLookup(&optionListNamed), true);
}  // namespace

TavPresetManager& TavPresetManager::sharedInstance()
{
    static TavPresetManager manager;
    return manager;
}

// Each getter owns the map entry under its own name. A std::map keeps references valid while other
// entries are added, so slot stays usable even if making this container calls other getters. If
// makeContainer throws, the slot stays empty and the next call tries again.
#define TAV_DEFINE_GETTER(getter, containerName, kind)                                \
    std::shared_ptr<TavPresetContainer> TavPresetManager::getter()                    \
    {                                                                                 \
        auto& slot = m_containers[QStringLiteral(#getter)];                           \
        if (!slot) slot = makeContainer(containerName, Making::kind);                 \
        return slot;                                                                  \
    }
TAV_PRESET_MANAGER_CONTAINERS(TAV_DEFINE_GETTER)
#undef TAV_DEFINE_GETTER

std::shared_ptr<TavPresetContainer> TavPresetManager::colorProfilesContainer()
{
    if (!m_colorProfiles) m_colorProfiles = TavPredefinedColorProfilesPresetContainer::create();
    return m_colorProfiles;
}

std::shared_ptr<TavImageSizesPresetContainer> TavPresetManager::imageSizesContainer()
{
    if (!m_imageSizes) m_imageSizes = TavImageSizesPresetContainer::create();
    return m_imageSizes;
}

std::shared_ptr<TavToolsPresetContainer> TavPresetManager::toolsContainer()
{
    // Later calls, including those made while the tools are still being opened below, return here
    // and skip the guard.
    if (m_tools) return m_tools;
    // Stored first: opening the tools asks the manager for the active tool again.
    m_tools = TavToolsPresetContainer::create();
    // A flag still set means an earlier opening never reached its end. The stored group has to go
    // before setDefaultActiveTool, or the same opening would be repeated with the same data.
    if (TLSettings::boolForKey(TLSettingToolsContainerBeingOpenedKey)) m_tools->deleteAppGroupURLIfExists();
    TLSettings::setBoolForKey(true, TLSettingToolsContainerBeingOpenedKey);
    // The flag must be written out before the opening starts, since a process that stops midway
    // gets no later chance to store it. For example, run 1 stores true and stops inside
    // setDefaultActiveTool; run 2 reads true and deletes the group first.
    TLSettings::synchronize();
    m_tools->setDefaultActiveTool();
    // Reached only when the opening has finished, so the next start keeps the group.
    TLSettings::setBoolForKey(false, TLSettingToolsContainerBeingOpenedKey);
    TLSettings::synchronize();
    return m_tools;
}

void TavPresetManager::installToolGestureEndedHook(TavProcessingManager& processing)
{
    // The hook captures this manager by pointer, which holds because the manager is a static
    // object. The brushes getter answers the base type, so the cast is needed to reach the recent
    // list; if it fails, the gesture ends without recording a brush.
    processing.setToolGestureEndedHook([this] {
        if (const auto brushes = std::dynamic_pointer_cast<TavBrushesPresetContainer>(brushesContainer())) brushes->addRecentBrushToList();
    });
}

QList<std::shared_ptr<TavPresetContainer>> TavPresetManager::allContainers()
{
    QList<std::shared_ptr<TavPresetContainer>> containers;
    containers.reserve(qsizetype(kAllContainerGetters.size()));
    // Each name in the fixed list must be a known getter: a misspelt one would put a null in the
    // list, and the loops over it do not check. The first call also creates every container not
    // made yet.
    for (const char* getter : kAllContainerGetters) containers.append(containerWithName(QString::fromLatin1(getter)));
    return containers;
}

void TavPresetManager::createNecessaryContainers()
{
    // Called for its side effect of creating the containers; the list itself is dropped.
    allContainers();
    toolsContainer()->fixColorInAllTools();
}

std::shared_ptr<TavPresetContainer> TavPresetManager::containerWithName(const QString& getterName)
{
    const auto& getters = gettersByName();
    const auto found = getters.find(getterName);
    // The getter runs on this manager, so a look-up by name creates the container if needed and
    // shares the object that a direct call returns.
    return found == getters.end() ? nullptr : found->second(*this);
}

bool TavPresetManager::isFileSupported(const QString& fileName)
{
    for (const auto& container : allContainers())
        if (container->canImportFileNamed(fileName)) return true;
    return false;
}

void TavPresetManager::importFromURLPrefContainerAppendCompletion(const QString& url, const std::shared_ptr<TavPresetContainer>& preferred,
                                                                   bool append, ErrorCompletion completion)
{
    QList<std::shared_ptr<TavPresetContainer>> candidates = allContainers();
    // The preferred container may now appear twice, which does no harm because the search stops at
    // the first match. It may also be one outside the fixed list.
    if (preferred) candidates.prepend(preferred);
    const QString fileName = QFileInfo(url).fileName();
    std::shared_ptr<TavPresetContainer> importer;
    for (const auto& candidate : candidates) {
        if (candidate->canImportFileNamed(fileName)) {
            importer = candidate;
            break;
        }
    }
    if (!importer) {
        // An empty error is also what a caller gets when nothing went wrong, so the completion
        // alone does not tell that no container accepted the file.
        if (completion) completion(std::nullopt);
        return;
    }
    // Access to files needs no granting on Linux, so there is no scoped access to start or stop.
    TLCoordinatedFileManager::defaultManager().readFileAtURLOptionsCompletion(
        url, TLCoordinatedFileManager::ReadingWithoutChanges,
        [importer, append, completion = std::move(completion)](const QString& readURL, const std::optional<TavError>& error) {
            if (error) {
                if (completion) completion(error);
                return;
            }
            // Imports from the URL the file manager hands over, which need not be the one asked
            // for. From here the container is responsible for running the completion.
            importer->importWithURLAppendCompletion(readURL, append, completion);
        });
}

void TavPresetManager::saveAll()
{
    for (const auto& container : allContainers()) {
        // allContainers has already opened the tools, so m_tools is set when it is compared. The
        // loaded check comes before any saving, so untouched groups are left alone.
        if (container == m_tools || !container->isCurrentGroupLoaded()) continue;
        // A failed save leaves a breadcrumb and the loop goes on, so one container's error does
        // not keep the others from being saved.
        if (container->type() == TavPresetContainer::ColorProfileList || container->type() == TavPresetContainer::Library)
            if (const std::optional<TavError> error = container->saveCurrentGroup())
                TavBreadcrumbs::leave(QStringLiteral("%1 not saved: %2").arg(container->name(), error->message));
    }
}

void TavPresetManager::removeAllContainersForTesting()
{
    // Only the manager's own references are dropped: a container held elsewhere lives on, separate
    // from the one the next getter call makes. The name table stays, as it holds no containers.
    m_containers.clear();
    m_colorProfiles.reset();
    m_imageSizes.reset();
    m_tools.reset();
}
