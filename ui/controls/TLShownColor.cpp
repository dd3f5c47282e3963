#include "ui/controls/TLShownColor.h"

#include "engine/image/TavImage3.h"
#include "engine/storage/ColorProfileUtils.h"
#include "engine/values/TavColorPresetItem.h"
#include "model/documentmodel/TLDocumentController.h"
#include "util/TavColorAdditions.h"

namespace shown {

QByteArray activeDocumentColorSpace()
{
    const std::shared_ptr<TavImage3> image = TLDocumentController::sharedDocumentController()->activeImage();
    return image && !image->colorProfile().isEmpty() ? ColorProfileUtils::profileDataForProfileWithName(image->colorProfile()) : QByteArray();
}

TavColor colorForActiveDocument(const TavColor& color)
{
    // The profile's own data: a CMYK profile has no Qt colour space to carry it.
    return color::colorByAssigningColorSpaceSrgbOutput(color, activeDocumentColorSpace(), true);
}

TavColor colorOfItem(const TavColorPresetItem& item) { return colorForActiveDocument(item.color()); }

}  // namespace shown
