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
    const QString profile = image ? image->colorProfile() : QString();
    if (profile.isEmpty()) return {};
    // Finding a profile's data searches the ICC folders; the interface asks for the same profile
    // at every repaint of a colour, so the last one found is kept (main thread only).
    static QString cachedProfile;
    static QByteArray cachedData;
    if (profile != cachedProfile) {
        cachedData = ColorProfileUtils::profileDataForProfileWithName(profile);
        cachedProfile = profile;
    }
    return cachedData;
}

TavColor colorForActiveDocument(const TavColor& color)
{
    // The profile's own data: a CMYK profile has no Qt colour space to carry it.
    return color::colorByAssigningColorSpaceSrgbOutput(color, activeDocumentColorSpace(), true);
}

TavColor colorOfItem(const TavColorPresetItem& item) { return colorForActiveDocument(item.color()); }

}  // namespace shown
