// Exports write the active document's resolution into image metadata; the utility library that
// writes it cannot see documents, so the image floor answers for it.

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavProperties.h"
#include "util/TavExifDictionary.h"

namespace {

int activeImageResolution()
{
    const auto image = TavDocumentControllerInterface::currentActiveImage();
    const auto properties = image ? image->properties() : nullptr;
    const QString key = QStringLiteral("resolution");
    if (!properties || !properties->hasPropertyForKey(key)) return -1;
    return properties->integerForKey(key);
}

const bool installed = [] {
    exif::setActiveImageResolutionSource(activeImageResolution);
    return true;
}();

}  // namespace
