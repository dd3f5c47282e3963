/*
 * Warns, once per settings store, that masks of a document in an older format may look different,
 * and records that the warning was shown.
 */
#include "model/documentmodel/TLMessagePresenter.h"

#include "engine/image/layers/TavImageLayers.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "engine/image/TavImage3.h"
#include "engine/layers/TavMerger.h"
#include "platform/TLSettings.h"
#include "platform/TavLocalization.h"
#include "util/TLVersion.h"

#include <algorithm>

namespace {
bool imageHasMask(const TavImage3& image)
{
    // Searches all mergers of the picture and stops at the first mask; a picture without mergers
    // has none.
    const auto mergers = image.layers().allMergers();
    return std::any_of(mergers.begin(), mergers.end(), [](const auto& merger) { return merger->isMask(); });
}
}  // namespace

void TLMessagePresenter::showMaskConversionWarningForDocument(const std::shared_ptr<TLDocument>& document)
{
    if (TLSettings::boolForKey(TLSettingMaskWarningShowedKey)) return;
    const TLVersion version = document ? document->documentFormatVersion() : TLVersion();
    const bool hasMask = document && document->image() && imageHasMask(*document->image());
    // A mask saved in a format below 1.1.0 brings up the warning; one in 1.1.0 itself doesn't. A
    // missing document or picture counts as having no mask.
    if (!hasMask || TLVersionCompare(version, TLVersionMake(1, 1, 0)) >= 0) return;
    TLDocumentHost::shared().showInformationAlertWithTitleDesc(
        QStringLiteral("Tavlora"),
        TavLocalization::tr("Alerts", "Starting with version 2.2, transparent mask pixels are treated as white (it was black before), so the "
                                      "image may look different. To fix that please fill mask transparent areas with white. Sorry for "
                                      "inconvenience."));
    // Set only after the alert was shown, so documents that don't need the warning don't use it
    // up.
    TLSettings::setBoolForKey(true, TLSettingMaskWarningShowedKey);
}
