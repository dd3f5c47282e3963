/*
 * Describes the preset libraries in one fixed table and makes a container for a library name from
 * it. A name is first looked up in the table, then given to the brushes class, to a registered
 * maker or to the plain container, in that order. Each container keeps a reference to its row and
 * answers its name, extensions and classes from there. Makers sit in a separate registry that
 * other code fills at static initialisation.
 */
#include "engine/presets/TavLibraryPresetContainer.h"

#include "engine/presets/TavBrushesPresetContainer.h"
#include "engine/presets/TavBrushesPresetGroup.h"
#include "engine/presets/TavColorsPresetGroup.h"
#include "engine/presets/TavImagesPresetGroup.h"
#include "engine/presets/TavLayerEffectsPresetGroup.h"
#include "engine/presets/TavPatternsPresetGroup.h"
#include "engine/presets/TavPresetItemClass.h"
#include "engine/presets/TavToolsPresetGroup.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "util/TavStringAdditions.h"

#include <QHash>
#include <QSaveFile>

#include <array>

namespace {
// Gives the table a plain function pointer for each group class, so the class description is asked
// for only when groupClass() is called, not while the table is built.
template<class G>
const TavPresetGroupClass& groupOf()
{
    return TavPresetGroupClass::of<G>();
}

// Containers keep references to these rows, so the table is a static that stays put for the whole
// run. Its size is part of the type: a new row needs the 7 raised here and in the table itself,
// and removing a row without lowering it would leave an entry of null pointers.
const std::array<TavLibraryPresetContainer::Definition, 7>& definitions()
{
    static const std::array<TavLibraryPresetContainer::Definition, 7> table{{
        // Tool groups are not imported through the manager.
        {"TavToolsPresetContainer", "Tools", "tavlora_tools", {}, "TavTool", &groupOf<TavToolsPresetGroup>},
        {"TavBrushesPresetContainer", "Brushes", "tavlora_brushes", {"tavlora_brushes", "abr", "tpl"}, "TavBrushPresetItem",
         &groupOf<TavBrushesPresetGroup>},
        {"TavColorsPresetContainer", "Colors", "tavlora_colors", {"tavlora_colors", "aco", "ase"}, "TavColorPresetItem",
         &groupOf<TavColorsPresetGroup>},
        // A library of its own class (registerLibraryMaker), which answers its group class.
        {"TavGradientsPresetContainer", "Gradients", "tavlora_gradients", {"tavlora_gradients", "grd"}, "TavGradientPresetItem",
         &groupOf<TavPresetGroup>},
        {"TavImagesPresetContainer", "Images", "tavlora_images", {"tavlora_images", "abr", "tpl"}, "TavImagePresetItem",
         &groupOf<TavImagesPresetGroup>},
        {"TavPatternsPresetContainer", "Patterns", "tavlora_patterns", {"tavlora_patterns", "pat", "abr", "tpl"},
         "TavPatternPresetItem", &groupOf<TavPatternsPresetGroup>},
        // Layer effects are not imported as files.
        {"TavLayerEffectsPresetContainer", "Layer Effects", "tavlora_effects", {}, "TavLayerEffectPresetItem",
         &groupOf<TavLayerEffectsPresetGroup>},
    }};
    return table;
}

// A static inside a function is built at its first use, so makers can register from other files'
// static initialisers whatever order those run in.
QHash<QString, TavLibraryPresetContainer::Maker>& registeredMakers()
{
    static QHash<QString, TavLibraryPresetContainer::Maker> makers;
    return makers;
}
}  // namespace

// The comparison is exact, including case: "colors" finds nothing, "Colors" finds its row.
const TavLibraryPresetContainer::Definition* TavLibraryPresetContainer::definitionNamed(const QString& name)
{
    for (const Definition& definition : definitions())
        if (name == QLatin1String(definition.name)) return &definition;
    return nullptr;
}

bool TavLibraryPresetContainer::registerLibraryMaker(const char* name, Maker maker)
{
    // A second maker for the same name replaces the first. The name is not checked against the
    // table, but a maker under a name without a row is never asked, because creation gives up
    // before it gets here.
    registeredMakers().insert(QString::fromUtf8(name), maker);
    return true;
}

std::shared_ptr<TavLibraryPresetContainer> TavLibraryPresetContainer::createWithLibraryName(const QString& name)
{
    const Definition* definition = definitionNamed(name);
    // Tools has a row in the table, yet is refused here because its container is made elsewhere.
    if (!definition || name == QLatin1String("Tools")) return nullptr;
    // Settled before the registry is consulted, so a maker registered for "Brushes" has no effect.
    if (name == QLatin1String("Brushes")) return TavBrushesPresetContainer::create();
    // The hash answers a null pointer for a name without a maker. "Colors" with none registered
    // therefore falls through to the plain container below.
    if (const Maker maker = registeredMakers().value(name)) return maker();
    return std::shared_ptr<TavLibraryPresetContainer>(new TavLibraryPresetContainer(*definition));
}

// Looked up by name at each call, so a class that registers after the container was made is still
// found.
const TavPresetItemClass& TavLibraryPresetContainer::itemClass() const
{
    const TavPresetItemClass* registered = TavPresetItemClass::classNamed(QString::fromUtf8(m_definition.itemClassName));
    return registered ? *registered : TavPresetItem::presetItemClass();
}

void TavLibraryPresetContainer::createDefaultGroupAtURL(const QString& url)
{
    QSaveFile file(url);
    // The two bytes are an empty JSON array. The target is replaced only by a successful commit,
    // so a failed or short write leaves an existing file as it was. The caller gets no error, only
    // a breadcrumb is left.
    if (!file.open(QIODevice::WriteOnly) || file.write("[]") != 2 || !file.commit())
        TavBreadcrumbs::leave(QStringLiteral("Empty %1 group not written: %2").arg(name(), file.errorString()));
}

void TavLibraryPresetContainer::importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion)
{
    // Only the file's extension is lowered before comparing, so the definition's extension must be
    // lower case. For Colors, "Set.TAVLORA_COLORS" is imported as a group, while "Set.ACO" becomes
    // "aco" and ends in the error below.
    if (replace::pathExtension(url).toLower() == fileExtension()) {
        importTavloraFileWithURLAppendCompletion(url, append, std::move(completion));
        return;
    }
    // Without a completion the refusal goes unreported.
    if (completion)
        completion(TavError(TavError::kDomain, kUnsupportedFormatError,
                            TavLocalization::tr("Presets", "%1 cannot import .%2 files yet.")
                                .arg(name(), replace::pathExtension(url).toLower())));
}
