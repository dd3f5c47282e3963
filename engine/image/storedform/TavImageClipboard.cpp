// Cut, copy and paste of pictures through the system clipboard.

#include "engine/image/storedform/TavImageClipboard.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavImage3Internals.h"
#include "engine/image/TavPasteboard.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "engine/layers/TavCanvasRequests.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "engine/storage/TavStorageImages.h"
#include "platform/TavHook.h"
#include "platform/TavLocalization.h"
#include "util/TavImageEncoders.h"
#include "util/TavRequests.h"

#include <QBuffer>
#include <QImageReader>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// The first four names are keys of the in-memory dictionary that clipboardImageDict returns to the
// size, decode and paste methods.
const QString kClipboardType = QStringLiteral("type");
const QString kClipboardData = QStringLiteral("data");
const QString kClipboardCenterNorm = QStringLiteral("centerNorm");
const QString kClipboardCenterSize = QStringLiteral("centerSize");
// These four are keys of the JSON placement record. The writer and the reader below share them, so
// a changed key makes records already on a clipboard read as zeros.
const QString kClipboardCenterX = QStringLiteral("centerX");
const QString kClipboardCenterY = QStringLiteral("centerY");
const QString kClipboardPlacementWidth = QStringLiteral("width");
const QString kClipboardPlacementHeight = QStringLiteral("height");
const QString kClipboardImportName = QStringLiteral("image from clipboard");

// Asked when a paste needs a position. When it gives no point,
// centerCanvasInDocumentSpaceWithImageSize falls back to the middle of the document.
constinit TavHook<std::optional<TavPoint>> clipboardScreenCenter;

// The selection shows the composite masked by itself while a copy renders, so that only
// selected pixels are copied; its view mode comes back however the copy ends.
class ClipboardMaskedView {
public:
    // A null selection is allowed and turns both constructor and destructor into no-ops.
    explicit ClipboardMaskedView(std::shared_ptr<TavSelectable> selection) : m_selection(std::move(selection))
    {
        if (!m_selection) return;
        // The mode must be read before it is overwritten, since the destructor has no other source
        // for it.
        m_mode = m_selection->viewMode();
        m_selection->setViewModeQuiet(TavSelectable::kViewMasked);
    }
    ~ClipboardMaskedView()
    {
        if (m_selection) m_selection->setViewModeQuiet(m_mode);
    }
    // A copy would set the mode back a second time when it went out of scope, so copying is
    // disabled.
    ClipboardMaskedView(const ClipboardMaskedView&) = delete;
    ClipboardMaskedView& operator=(const ClipboardMaskedView&) = delete;

private:
    // Shared ownership keeps the selection alive until its mode has been restored.
    std::shared_ptr<TavSelectable> m_selection;
    int m_mode = 0;
};

// The centre is stored as a fraction of the document, the size in pixels. A centre of (300, 150)
// in a 1200 by 600 document is written as 0.25 and 0.25, so a paste in place lands at the same
// relative spot in a document of another size. The document sides must not be zero.
QByteArray clipboardPlacementRecord(TavPoint center, TavSize documentSize, TavSize copiedSize)
{
    const QJsonObject record{{kClipboardCenterX, center.x / documentSize.width},
                             {kClipboardCenterY, center.y / documentSize.height},
                             {kClipboardPlacementWidth, copiedSize.width},
                             {kClipboardPlacementHeight, copiedSize.height}};
    return QJsonDocument(record).toJson(QJsonDocument::Indented);
}

// The record's centre and size; nothing unless the data is a JSON object whose four values are
// finite numbers where present (a missing one counts as 0) and whose centre lies within a
// document's extent of the canvas: any program can write the record, and a far centre would
// place the layer where no pixel position can be represented.
std::optional<std::pair<TavPoint, TavSize>> clipboardPlacementFromRecord(const QByteArray& data)
{
    // Malformed JSON gives a null document, which is not an object, so it is refused by the same
    // test.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject()) return std::nullopt;
    const QJsonObject record = document.object();
    // Zero initialisation is what makes a missing key count as 0. The order of the keys below
    // fixes the meaning of each index: 0 and 1 are the centre, 2 and 3 the size.
    double values[4] = {};
    const QString keys[4] = {kClipboardCenterX, kClipboardCenterY, kClipboardPlacementWidth, kClipboardPlacementHeight};
    for (int i = 0; i < 4; ++i) {
        if (!record.contains(keys[i])) continue;
        const QJsonValue value = record.value(keys[i]);
        // One value of the wrong kind, such as a number written as a string, rejects the whole
        // record rather than that value alone.
        if (!value.isDouble() || !std::isfinite(value.toDouble())) return std::nullopt;
        values[i] = value.toDouble();
    }
    // In a document 1000 pixels wide this admits centres from -1000 to 2000. The width and height
    // get no range test here; editPasteWithInPlace uses them only to compare with the picture's
    // own size.
    const auto nearCanvas = [](double fraction) { return fraction >= -1.0 && fraction <= 2.0; };
    if (!nearCanvas(values[0]) || !nearCanvas(values[1])) return std::nullopt;
    return std::make_pair(TavPoint(values[0], values[1]), TavSize(values[2], values[3]));
}

// The pixel size in an encoded picture's header; (0, 0) when unreadable.
TavSize clipboardEncodedImageSize(const QByteArray& data)
{
    // QImageReader::size asks the format handler for the size without a call to read, so the
    // picture itself is not decoded here.
    QBuffer buffer;
    buffer.setData(data);
    const QSize size = QImageReader(&buffer).size();
    return size.isValid() ? TavSize(size.width(), size.height()) : TavSize(0, 0);
}

// Returns a null image when decoding fails, which editPasteWithInPlace tests for before it adds a
// layer.
QImage clipboardDecodedImage(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    // An allocation limit of 0 turns Qt's own check off, so it is set only when the header names a
    // size.
    QImageReader reader(&buffer);
    // A size the header gives was checked against the engine's own limit; without one, Qt's
    // default limit stands, so hidden sizes cannot allocate without bound.
    if (reader.size().isValid()) reader.setAllocationLimit(0);
    return reader.read();
}

QImage clipboardImageFromBMPData(const QByteArray& data)
{
    const TavStorageResult read = TavStorageBitmapCodec::createWithBMPData(data);
    // A bitmap that cannot be read gives a null image, the same answer imageFromClipboard gives
    // for an empty clipboard.
    if (!read.storage) return {};
    QImage image = TavStorageImages::getOSImage(*read.storage);
    read.storage->cleanup();
    return image;
}

}  // namespace

// The provider is a plain function pointer, so it cannot carry captured state; it returns nullopt
// when it has no centre to offer.
void TavImageClipboard::setScreenCenterInDocumentSpaceProvider(std::optional<TavPoint> (*provider)()) { clipboardScreenCenter.install(provider); }

// ---- Copy -----------------------------------------------------------------------------------

void TavImageClipboard::doEditCopyMergedTrim(bool merged, bool trim)
{
    // Both outlive the inner block. The block ends the masked view before the clipboard is
    // written, while the storage stays shared with the encoders handed to the pasteboard, which
    // may run later. The centre is kept in document pixels and follows each crop, so that a paste
    // in place can find the spot again.
    std::shared_ptr<TavStorage2> storage;
    TavPoint center;
    {
        const ClipboardMaskedView maskedView(m_image.selectable());
        storage = m_image.renders().mergedRAMStorage(merged);
        // No rendered storage means nothing is written, and the clipboard keeps what it had.
        if (!storage) return;
        center = TavPoint(storage->width() / 2.0, storage->height() / 2.0);
        if (m_image.selectable() && m_image.selectable()->isAnythingSelected()) {
            const TavRect bounds = m_image.selectable()->contentBoundsInDocumentSpace();
            // Bounds that already cover the whole storage need no crop, and the centre computed
            // above holds for them.
            if (bounds != TavRect(0, 0, storage->width(), storage->height())) {
                storage->cropToRect(bounds);
                center = TavPoint(bounds.midX(), bounds.midY());
            }
        }
        if (trim) {
            // The content rectangle is relative to the storage as it is now, after any crop to the
            // selection, not to the document.
            const TavRect content = storage->contentBoundsMultiCoreWithMinAlpha(0);
            // Taken before the crop because the centre correction below needs the old sides, and
            // cropping changes the storage's size.
            const TavSize untrimmed = storage->size();
            // Nothing but empty pixels: the copy stops before the pasteboard is touched.
            if (content.isNull()) {
                storage->cleanup();
                TavShowAlert(TavLocalization::tr("Alerts", "Select area with a content"),
                             TavLocalization::tr("Alerts", "Cannot copy because the selected area is empty."));
                TavCanvasRequests::updateCanvasContent();
                return;
            }
            // A picture that reaches every edge is kept as it is rather than copied over.
            if (content != TavRect(0, 0, untrimmed.width, untrimmed.height)) storage->cropToRect(content);
            // The centre shifts by half the difference between what was trimmed on the two sides.
            // With a width of 100 and content from 10 to 60, 10 is cut on the left and 40 on the
            // right, so the centre moves by -15, from 50 to 35, the middle of the content.
            center.x += (content.minX() - (untrimmed.width - content.maxX())) / 2;
            center.y += (content.minY() - (untrimmed.height - content.maxY())) / 2;
        }
    }
    if (const auto& pasteboard = TavPasteboard::shared()) {
        // Built now rather than inside the deferred writer, so it holds the document size at the
        // time of the copy. The size comes after all crops, because pasting in place compares it
        // with the size of the pasted picture.
        const QByteArray placement = clipboardPlacementRecord(center, m_image.size(), storage->size());
        // The encodings run when a reader asks for them: the copy returns once the picture is rendered.
        pasteboard->writeRepresentations({
            {TavPasteboard::kPNGType, [storage] { return TavPNGDataFromImage(TavBitmapImage(TavStorageImages::getOSImage(*storage))).value_or(QByteArray()); }},
            {TavPasteboard::kBMPType, [storage] { return TavStorageBitmapCodec::BMPData(*storage); }},
            {TavPasteboard::kPlacementType, [placement] { return placement; }},
        });
    }
    TavCanvasRequests::updateCanvasContent();
}

// A cut needs a visible, unlocked active layer and a selection with something in it.
bool TavImageClipboard::editCanCut() const
{
    const TavImage3::MergerPtr layer = m_image.layers().layerTypeActiveLayer();
    if (!layer || !layer->isReallyVisible()) return false;
    // A mask or clipping mask also depends on its base layer, so a hidden base rules out the cut
    // even when the mask itself is visible.
    if (layer->isMaskOrClippingMask() && !layer->isBaseLayerReallyVisible()) return false;
    if (layer->isPixelsLockedInSelfOrParent()) return false;
    return m_image.selectable() && m_image.selectable()->isAnythingSelected();
}

void TavImageClipboard::editCut()
{
    if (!m_image.layers().layerTypeActiveLayer() || !editCanCut()) return;
    // The copy must come before the filter, which changes the pixels that the copy renders.
    editCopy();
    m_image.sessions().startFilterWithClassApplyFilterWithoutPreview(QStringLiteral("TavCutFilter"), true);
    TavCanvasRequests::updateCanvasContent();
}

// ---- Reading the clipboard ------------------------------------------------------------------

std::optional<QVariantMap> TavImageClipboard::clipboardImageDict()
{
    // Sources are tried in a fixed order: bitmap, PNG, image file, then a ready image. The "type"
    // entry tells callers how to read "data": bytes for the first two, a path for "url", a QImage
    // for "image".
    const auto& pasteboard = TavPasteboard::shared();
    if (!pasteboard) return std::nullopt;
    if (pasteboard->hasDataForType(TavPasteboard::kBMPType)) {
        const QByteArray data = pasteboard->dataForType(TavPasteboard::kBMPType);
        // An offered type with no data ends the search instead of falling through to the next
        // source.
        if (data.isEmpty()) return std::nullopt;
        // Other programs offer bitmaps in encodings this codec does not read (24-bit rows, say)
        // beside a PNG of the same picture: the PNG is taken then. A bitmap alone is read, and
        // refused with its error.
        TavStorageBitmapCodec::PixelRows rows;
        // The check returns an error or nothing, so the negation means the rows are readable.
        if (!TavStorageBitmapCodec::checkBMPDataPixelRows(data, rows) || !pasteboard->hasDataForType(TavPasteboard::kPNGType)) {
            QVariantMap dictionary{{kClipboardType, QStringLiteral("bmp")}, {kClipboardData, data}};
            if (pasteboard->hasDataForType(TavPasteboard::kPlacementType)) {
                // The placement travels only with a bitmap, so the other sources are pasted by the
                // usual centring. A refused record merely leaves the two keys out; the bitmap
                // itself is still returned.
                if (const auto placement = clipboardPlacementFromRecord(pasteboard->dataForType(TavPasteboard::kPlacementType))) {
                    dictionary.insert(kClipboardCenterNorm, QVariant::fromValue(placement->first));
                    dictionary.insert(kClipboardCenterSize, QVariant::fromValue(placement->second));
                }
            }
            return dictionary;
        }
    }
    if (pasteboard->hasDataForType(TavPasteboard::kPNGType)) {
        const QByteArray data = pasteboard->dataForType(TavPasteboard::kPNGType);
        if (data.isEmpty()) return std::nullopt;
        return QVariantMap{{kClipboardType, QStringLiteral("png")}, {kClipboardData, data}};
    }
    // When several files are on the clipboard only the first is used.
    if (const QStringList paths = pasteboard->imageFilePaths(); !paths.isEmpty())
        return QVariantMap{{kClipboardType, QStringLiteral("url")}, {kClipboardData, paths.first()}};
    if (pasteboard->hasImage()) return QVariantMap{{kClipboardType, QStringLiteral("image")}, {kClipboardData, pasteboard->image()}};
    return std::nullopt;
}

// Looks at which kinds are offered, not at their bytes. It can therefore answer true while
// clipboardImageDict returns nothing, as with a PNG entry whose data is empty.
bool TavImageClipboard::clipoardContainsImage()
{
    const auto& pasteboard = TavPasteboard::shared();
    return pasteboard
        && (pasteboard->hasDataForType(TavPasteboard::kPNGType) || pasteboard->hasDataForType(TavPasteboard::kBMPType)
            || pasteboard->hasImage() || !pasteboard->imageFilePaths().isEmpty());
}

bool TavImageClipboard::clipboardContainsText()
{
    const auto& pasteboard = TavPasteboard::shared();
    return pasteboard && pasteboard->hasText();
}

// Answers (0, 0) when there is no picture. Bitmaps and PNGs are measured from their bytes without
// building a QImage.
TavSize TavImageClipboard::clipoardImageSize()
{
    const std::optional<QVariantMap> dictionary = clipoardContainsImage() ? clipboardImageDict() : std::nullopt;
    if (!dictionary) return TavSize(0, 0);
    const QString type = dictionary->value(kClipboardType).toString();
    const QVariant data = dictionary->value(kClipboardData);
    if (type == QLatin1String("bmp")) return TavStorageBitmapCodec::sizeFromBMPData(data.toByteArray());
    if (type == QLatin1String("png")) return clipboardEncodedImageSize(data.toByteArray());
    // shared() can be dereferenced here because clipboardImageDict returns a dictionary only when
    // a pasteboard exists.
    if (type == QLatin1String("url")) return TavPasteboard::shared()->imageSizeAtPath(data.toString());
    const QImage image = data.value<QImage>();
    return TavSize(image.width(), image.height());
}

// Returns a null image both for a clipboard without a picture and for one that cannot be decoded,
// so callers cannot tell the two apart.
QImage TavImageClipboard::imageFromClipboard()
{
    const std::optional<QVariantMap> dictionary = clipboardImageDict();
    if (!dictionary) return {};
    const QString type = dictionary->value(kClipboardType).toString();
    const QVariant data = dictionary->value(kClipboardData);
    if (type == QLatin1String("bmp")) return clipboardImageFromBMPData(data.toByteArray());
    if (type == QLatin1String("png")) return clipboardDecodedImage(data.toByteArray());
    if (type == QLatin1String("url")) return TavPasteboard::shared()->imageAtPath(data.toString());
    return data.value<QImage>();
}

// ---- Paste ----------------------------------------------------------------------------------

bool TavImageClipboard::editCanCopy() const { return !m_image.selectedLayers().isEmpty(); }

// A paste needs a selected layer as well as a picture on the clipboard.
bool TavImageClipboard::editCanPaste() const { return !m_image.selectedLayers().isEmpty() && clipoardContainsImage(); }

// Concerns text, not pictures: the text tool must be active, an edit must be in progress, and the
// clipboard must hold text. Without shared tools the answer is false.
bool TavImageClipboard::editCanPasteWithoutFormat() const
{
    const auto& tools = TavImageSessionTools::shared();
    return tools && tools->activeToolClassName() == QLatin1String("TavTextTool") && m_image.sessions().isEditingInProgress() &&
           clipboardContainsText();
}

// Returns the top left corner for a picture of this size, not its centre. The anchor is the middle
// of the selection if anything is selected, else the screen centre, else the middle of the
// document.
TavPoint TavImageClipboard::centerCanvasInDocumentSpaceWithImageSize(TavSize size) const
{
    TavPoint anchor = clipboardScreenCenter().value_or(TavPoint(m_image.size().width / 2, m_image.size().height / 2));
    if (m_image.selectable() && m_image.selectable()->isAnythingSelected()) {
        const TavRect bounds = m_image.selectable()->contentBoundsInDocumentSpace();
        anchor = TavPoint(bounds.midX(), bounds.midY());
    }
    // Inside the document when the picture fits, centred on it when it does not; the clamp is
    // worked in single precision.
    const auto place = [](double anchor, double side, double documentSide) -> double {
        // A side of 300 in a document side of 100 starts at -100, so the picture overhangs by 100
        // at both ends. The anchor plays no part in this case.
        if (side >= documentSide) return std::round((documentSide - side) * 0.5);
        // With a document side of 1000 and a picture side of 200, an anchor of 950 gives a start
        // of 850, pulled back to 800 so the far edge fits. An anchor of 50 gives -50, raised to 0.
        const float start = float(std::round(anchor - 0.5 * side));
        return start < 0 ? 0.0 : double(std::min(start, float(documentSide - side)));
    };
    return TavPoint(place(anchor.x, size.width, m_image.size().width), place(anchor.y, size.height, m_image.size().height));
}

// Works in stages: measure, check against the import limit, decode, choose the origin, add the
// layer. A failed check returns before any layer is added.
void TavImageClipboard::editPasteWithInPlace(bool inPlace)
{
    const std::optional<QVariantMap> dictionary = clipboardImageDict();
    if (!dictionary) return;
    const QString type = dictionary->value(kClipboardType).toString();
    const QVariant data = dictionary->value(kClipboardData);
    // At most one of these two is filled. A bitmap stays as bytes all the way to the layer, while
    // the other kinds become a QImage, and the end of the method chooses by which one has content.
    QByteArray bmpData;
    QImage picture;
    TavSize size(0, 0);
    if (type == QLatin1String("bmp")) {
        bmpData = data.toByteArray();
        size = TavStorageBitmapCodec::sizeFromBMPData(bmpData);
    } else if (type == QLatin1String("png")) {
        size = clipboardEncodedImageSize(data.toByteArray());
    } else if (type == QLatin1String("url")) {
        size = TavPasteboard::shared()->imageSizeAtPath(data.toString());
    } else {
        // This kind arrives already decoded, so its size is read from the image itself.
        picture = data.value<QImage>();
        size = TavSize(picture.width(), picture.height());
    }
    // The size comes from the header: a picture over the limit is refused before it is decoded.
    if (!m_image.layers().canImportImageWithSize(qint64(size.width), qint64(size.height))) return;
    // Decoding waits until the size has passed the import limit above.
    if (type == QLatin1String("png")) picture = clipboardDecodedImage(data.toByteArray());
    if (type == QLatin1String("url")) {
        picture = TavPasteboard::shared()->imageAtPath(data.toString());
        // Files whose header gives no size (camera RAW photos) are checked once decoded.
        if (size.width * size.height == 0 && !m_image.layers().canImportImageWithSize(picture.width(), picture.height())) return;
    }
    // The decoded size replaces the header's, since the origin must fit the pixels that are added.
    // For a bitmap the picture is null and the header size stands.
    if (!picture.isNull()) size = TavSize(picture.width(), picture.height());

    // The default origin, kept unless the placement record below applies.
    TavPoint origin = centerCanvasInDocumentSpaceWithImageSize(size);
    if (inPlace && dictionary->contains(kClipboardCenterNorm) && dictionary->contains(kClipboardCenterSize)
        && dictionary->value(kClipboardCenterSize).value<TavSize>() == size) {
        const TavPoint centerNorm = dictionary->value(kClipboardCenterNorm).value<TavPoint>();
        // Turns the stored centre back into a corner. A fraction of 0.25 in a document 1200 wide
        // puts the centre at 300, and a picture 200 wide then starts at 200. This origin is not
        // clamped, so a part that lay partly outside the canvas returns there.
        origin = TavPoint(std::round(m_image.size().width * centerNorm.x - size.width * 0.5), std::round(m_image.size().height * centerNorm.y - size.height * 0.5));
    }
    const QString title = TavLocalization::tr("Menu", "Paste");
    if (!bmpData.isEmpty()) {
        // The check requires somewhere to put the rows, but only its error matters here; the layer
        // is made from the original bytes.
        TavStorageBitmapCodec::PixelRows rows;
        if (const auto error = TavStorageBitmapCodec::checkBMPDataPixelRows(bmpData, rows))
            TavImageStoredForm::showAlertWithErrorDuringDocumentImport(*error, kClipboardImportName);
        else
            m_image.layers().addLayerWithBMPDataOriginUndoTitle(bmpData, origin, title);
    } else if (!picture.isNull()) {
        m_image.layers().addLayerWithCGImageOriginUndoTitle(picture, origin, title);
    }
    TavCanvasRequests::updateCanvasContent();
}
