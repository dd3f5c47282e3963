/*
 * Supplies the patterns library with its items: a built-in picture, a pasted storage and a file
 * entry each go through a TavImagePresetItem factory and come out as a TavPatternPresetItem. The
 * library registers its own maker during static initialisation. PAT files are read by a
 * process-wide reader that has to be installed first; other files go to the base class.
 */
#include "engine/values/TavPatternsPresetContainer.h"

#include "engine/storage/TavStorage2.h"
#include "engine/formats/TavInterchangeDictionaries.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TavLocalization.h"

namespace {

TavPatternsPresetContainer::PatternReader& installedPatternReader()
{
    // Being local to the function, the reader is constructed on first use, so setPatternReader
    // works even when called from another file's static initialiser.
    static TavPatternsPresetContainer::PatternReader reader;
    return reader;
}

// The constant exists for the side effect of its initialiser. Only the lambda is registered here;
// a container is made when it is called.
const bool patternsLibraryRegistered = TavLibraryPresetContainer::registerLibraryMaker(
    "Patterns", []() -> std::shared_ptr<TavLibraryPresetContainer> { return TavPatternsPresetContainer::create(); });

}  // namespace

TavPatternsPresetContainer::TavPatternsPresetContainer() : TavImagesPresetContainer(QStringLiteral("Patterns")) {}

std::shared_ptr<TavPatternsPresetContainer> TavPatternsPresetContainer::create()
{
    // The constructor is protected, which make_shared could not reach.
    return std::shared_ptr<TavPatternsPresetContainer>(new TavPatternsPresetContainer());
}

void TavPatternsPresetContainer::setPatternReader(PatternReader reader) { installedPatternReader() = std::move(reader); }

QString TavPatternsPresetContainer::importLabel() const { return TavLocalization::tr("ColorEditor", "Import PAT/ABR/TPL/Tavlora"); }

QStringList TavPatternsPresetContainer::builtinPictureNames() const
{
    return {QStringLiteral("PerlinNoisePattern"), QStringLiteral("PerlinStretchPattern"), QStringLiteral("NoisePattern"),
            QStringLiteral("Paper2Pattern"),      QStringLiteral("FabricPattern"),        QStringLiteral("PerlinGainedWithDust"),
            QStringLiteral("EmptyPattern"),       QStringLiteral("GrungePattern"),        QStringLiteral("GrungePattern2"),
            QStringLiteral("GrungePattern3"),     QStringLiteral("GrungePattern4"),       QStringLiteral("GrungePattern5"),
            QStringLiteral("GrungePattern6"),     QStringLiteral("GrungePattern7"),       QStringLiteral("GrungePattern9"),
            QStringLiteral("PerlinGained2")};
}

std::shared_ptr<TavPresetItem> TavPatternsPresetContainer::itemWithOSImage(const QImage& image) const
{
    return TavImagePresetItem::createWithOSImage<TavPatternPresetItem>(image);
}

std::shared_ptr<TavPresetItem> TavPatternsPresetContainer::pastedImagePresetFromStorage(TavStorage2& storage)
{
    return TavImagePresetItem::createWithStorage<TavPatternPresetItem>(storage);
}

bool TavPatternsPresetContainer::takesEntry(const QVariantMap& entry) const { return entry.contains(interchange::kForBrush); }

std::shared_ptr<TavPresetItem> TavPatternsPresetContainer::itemFromEntry(const QVariantMap& entry) const
{
    return TavImagePresetItem::createWithDictPATInvert<TavPatternPresetItem>(entry, false);
}

std::variant<QVariantList, TavError> TavPatternsPresetContainer::readEntries(const QString& url, const QString& extension)
{
    // The match is exact, so the extension must arrive in lower case and without its dot. With no
    // reader installed, "pat" falls through to the base class like any other extension.
    if (extension == QLatin1String("pat") && installedPatternReader()) return installedPatternReader()(url);
    return TavImagesPresetContainer::readEntries(url, extension);
}
