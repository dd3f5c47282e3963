/*
 * Turns the pages of a PDF into the layers of one new picture. Each page goes through the same
 * steps: its size in points becomes a size in pixels within the engine's limits, the page is
 * rendered to exactly that size, and the result is added as a layer. The first page that renders
 * also creates the picture and its white background, so it sets the canvas size for all later
 * pages. A running byte total ends the loop early when the memory budget is reached.
 */
#include "model/documentmodel/TLPDFParser.h"

#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TLSettings.h"
#include "platform/TavColor.h"
#include "platform/TavLocalization.h"
#include "util/TavErrorAdditions.h"

#include <poppler-qt6.h>

#include <cmath>
#include <memory>

namespace {
constexpr double kPointsPerInch = 72;
// Pages stop being added once their pixels reach this share of the memory budget.
constexpr double kPageMemoryShare = 0.6;

// Page sizes in pixels, rounded half away from zero, then kept within the engine's limits.
QSize pixelSizeOfBox(const QSizeF& box, double scale)
{
    // A page of 595 x 842 points at 150 dpi has the scale 150 / 72 = 2.083 and gives 1240 x 1754
    // pixels.
    const TavSize safe = TLPDFParser::safeSizeForSize(TavSize(std::round(box.width() * scale), std::round(box.height() * scale)));
    return QSize(int(safe.width), int(safe.height));
}

// The page drawn into a transparent bitmap of exactly that size, the page's own rotation applied
// by the renderer, as straight-alpha RGBA.
QImage renderPage(const Poppler::Page& page, const QSizeF& rotatedBox, const QSize& rotatedSize)
{
    // The resolution is worked back from the pixel size instead of taken from the settings, so the
    // page fills the bitmap after rounding or a reduction to the limits. 1240 pixels for 595
    // points give 150.05 dpi, not 150.
    const double xres = rotatedSize.width() * kPointsPerInch / rotatedBox.width();
    const double yres = rotatedSize.height() * kPointsPerInch / rotatedBox.height();
    QImage rendered = page.renderToImage(xres, yres, 0, 0, rotatedSize.width(), rotatedSize.height());
    if (rendered.isNull()) return {};
    return rendered.convertToFormat(QImage::Format_RGBA8888);
}

TavError pagesLeftOutNotice(int imported, int count)
{
    const QString text = TavLocalization::tr("Document", "Only %1 of the %2 pages were imported: the other pages would not fit in memory.")
                             .arg(imported)
                             .arg(count);
    return tlerror::documentErrorWithCodeAndInfo(tlerror::TLDocumentErrorImageScaledDown, {{QStringLiteral("maxPixelsRescale"), text}});
}
}  // namespace

TavSize TLPDFParser::safeSizeForSize(TavSize size)
{
    const TavStorageManager& storage = TavStorageManager::sharedInstance();
    const double maxPixels = double(storage.maxImagePixels());
    const double maxSide = double(storage.maxImageSize());
    const double pixels = double(uint64_t(size.width * size.height));
    // Negative means that neither limit is exceeded, and the size then comes back unchanged.
    double scale = -1;
    // The pixel count goes with the square of the scale: four times the allowed pixels give 0.5.
    if (pixels > maxPixels) scale = std::sqrt(maxPixels / pixels);
    const double side = std::max(size.width, size.height);
    if (side > maxSide) {
        const double sideScale = maxSide / side;
        // When both limits are exceeded the smaller scale wins, as it satisfies the other limit
        // too.
        if (scale < 0 || sideScale < scale) scale = sideScale;
    }
    if (scale <= 0) return size;
    // Rounding down keeps the result from passing a limit again. It can bring the short side of a
    // very thin page to 0, which the page loop skips as an empty size.
    return TavSize(std::floor(scale * size.width), std::floor(scale * size.height));
}

std::shared_ptr<TavImage3> TLPDFParser::parsePDFFromURL(const QString& path, std::optional<TavError>* notice)
{
    const std::unique_ptr<Poppler::Document> pdf = Poppler::Document::load(path);
    // A document still locked after loading needs a password, and none is asked for here.
    if (!pdf || pdf->isLocked()) return nullptr;
    const int count = pdf->numPages();
    if (count <= 0) return nullptr;
    pdf->setRenderHint(Poppler::Document::Antialiasing);
    pdf->setRenderHint(Poppler::Document::TextAntialiasing);
    // Page layers stay transparent where nothing is drawn; the white behind them comes from the
    // background layer.
    pdf->setPaperColor(Qt::transparent);

    const int dpi = TLSettings::integerForKey(TLSettingPDFImportDPIKey);
    const double scale = dpi / kPointsPerInch;
    const double budget = kPageMemoryShare * double(TavStorageManager::sharedInstance().totalMemory());
    std::shared_ptr<TavImage3> image;
    TavImage3::MergerPtr firstPageLayer;
    double total = 0;
    int imported = 0;
    int leftOut = 0;
    for (int index = 0; index < count; ++index) {
        // Checked before a page is rendered, and only once there is a picture, so the total can
        // pass the budget by the last page added. With 8.7 MB a page and a budget of 20 MB, the
        // third page brings the total to 26.1 MB and the fourth is left out; of ten pages, index 3
        // gives leftOut = 7.
        if (image && total >= budget) {
            leftOut = count - index;
            break;
        }
        const std::unique_ptr<Poppler::Page> page = pdf->page(index);
        if (!page) continue;
        // The renderer applies the page's rotation itself: its size is the rotated box.
        const QSizeF rotatedBox = page->pageSizeF();
        const QSize rotatedSize = pixelSizeOfBox(rotatedBox, scale);
        // A page of no size would give an image or a layer of nothing.
        if (rotatedSize.isEmpty()) continue;
        const QImage picture = renderPage(*page, rotatedBox, rotatedSize);
        if (picture.isNull()) continue;
        if (!image) {
            image = TavImage3::createWithSize(TavSize(rotatedSize.width(), rotatedSize.height()));
            image->layers().addLayerWithColor(TavColor::white())->setNameQuiet(TavLocalization::tr("Document", "Background"));
            image->layers().allLayers().first()->properties()->setBoolForKey(true, TavMerger::kAnimationAlwaysVisibleKey);
            image->properties()->setIntegerForKey(dpi, QStringLiteral("resolution"));
        }
        // Every page is counted as a full canvas at four bytes a pixel, whatever its own size.
        total += image->size().width * image->size().height * 4;
        // The number is the page's place in the file, so a skipped page leaves a gap in the layer
        // names.
        const int number = index + 1;
        const auto layer = image->layers().addLayerWithOSImageUndoTitle(picture, QStringLiteral("Add layer %1").arg(number));
        if (firstPageLayer) layer->properties()->setBoolForKey(false, QStringLiteral("enabled"));
        else firstPageLayer = layer;
        // The localized text holds a C-style %d, which QString::arg would not fill.
        layer->setNameQuiet(TavLocalization::tr("Document", "Page %d").replace(QStringLiteral("%d"), QString::number(number)));
        ++imported;
    }
    if (!image) return nullptr;
    image->layers().activateMerger(firstPageLayer);
    // Pages skipped as unreadable or empty are in neither number. A notice the caller already
    // holds is handed on to be attached to the new one.
    if (leftOut > 0 && notice) *notice = tlerror::attachUnderlyingError(pagesLeftOutNotice(imported, imported + leftOut), *notice);
    return image;
}
