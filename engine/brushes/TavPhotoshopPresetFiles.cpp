/*
 * Plugs the Adobe file readers into the brush and pattern libraries. Loading this code runs
 * install() through a namespace-scope constant, which hands over a reader object for brushes, a
 * function for patterns and a factory for pattern storages. Each read takes the same path through
 * one template, which returns either the dictionary or an error.
 */
#include "engine/brushes/TavPhotoshopPresetFiles.h"

#include "engine/brushes/TavPhotoshopBrushMapping.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavInterchangeReaders.h"
#include "engine/values/TavPatternsPresetContainer.h"
#include "engine/formats/QVAdobeBrushesSectionParser.h"
#include "engine/formats/QVPatternParser.h"
#include "engine/formats/QVPhotoshopToolPresetsReader.h"

namespace {

// Both template arguments are deduced from the member pointer, so naming a reader's result method
// is enough to choose the reader.
template <typename Reader, typename Result>
std::variant<Result, TavError> readWith(const QString& url, const Result& (Reader::*result)())
{
    if (const auto error = interchangeReaders::unreadableFileError(url)) return *error;
    Reader reader(url);
    reader.setTempDataBlock(TavStorageManager::sharedInstance().tempDataBlock());
    // Taken by value because the method returns a reference and the reader dies on return.
    Result read = (reader.*result)();
    // Damage is noted but is no error: the caller still gets what could be read.
    interchangeReaders::noteDamage(reader.isDamaged(), url);
    return read;
}

class PhotoshopBrushFiles : public TavPhotoshopBrushFormats {
public:
    std::variant<QVariantMap, TavError> readABR(const QString& url) override { return readWith(url, &AbrReader::brushes); }
    std::variant<QVariantMap, TavError> readTPL(const QString& url) override { return readWith(url, &QVPhotoshopToolPresetsReader::tools); }
};

const bool installed = [] {
    photoshopPresetFiles::install();
    return true;
}();

}  // namespace

namespace photoshopPresetFiles {

void install()
{
    TavBrushesPresetContainer::setForeignBrushFormats(std::make_shared<PhotoshopBrushFiles>());
    TavPatternsPresetContainer::setPatternReader([](const QString& url) { return readWith(url, &QVPatternReader::patterns); });
    TavStorageManager::sharedInstance().setPatternStorageFactory(
        [](const QVariantMap& dictionary, const QByteArray& data) { return TavImagePresetItem::storageFromDictPATData(dictionary, data); });
}

}  // namespace photoshopPresetFiles
