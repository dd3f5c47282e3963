/*
 * Connects the document's pasteboard interface to Qt's clipboard. Questions about what is on offer
 * are answered from one cached Offer, which is dropped when the clipboard reports a change, while
 * the data itself is fetched from the clipboard at each request. Writing hands over a mime object
 * that passes Qt's requests on to its pasteboard item. Pictures pasted from files take one of two
 * ways: RAW photos go to the importer, other files to the base class.
 */
#include "model/documentmodel/TLSystemPasteboard.h"

#include "engine/canvas/TavCanvas.h"
#include "model/documentmodel/TLDocumentHost.h"
#include "model/documentmodel/TLRAWFileImporter.h"
#include "model/documents/TLFileFormat.h"
#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/image/storedform/TavImageStoredForm.h"
#include "util/TavErrorAdditions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QPointer>

#include <algorithm>

#include <optional>

namespace {

// Without an active canvas there is no centre to give, and the empty optional says so.
std::optional<TavPoint> systemPasteboardScreenCenter()
{
    const auto canvas = TavDocumentControllerInterface::currentActiveCanvas();
    return canvas ? std::optional<TavPoint>(canvas->screenCenterInDocumentSpace()) : std::nullopt;
}

// The variable exists for its initializer: the comma expression runs both registrations during
// static initialization and then yields true.
[[maybe_unused]] const bool systemPasteboardInstalled = (TavPasteboard::setShared(std::make_shared<TLSystemPasteboard>()),
                                                         TavImageClipboard::setScreenCenterInDocumentSpaceProvider(systemPasteboardScreenCenter), true);

}  // namespace

// ---- The offered item -----------------------------------------------------------------------

TLPasteboardMimeData::TLPasteboardMimeData(const QList<TavPasteboard::Representation>& representations) : m_item(representations) {}

QStringList TLPasteboardMimeData::formats() const { return m_item.types(); }

bool TLPasteboardMimeData::hasFormat(const QString& mimeType) const { return m_item.offers(mimeType); }

QVariant TLPasteboardMimeData::retrieveData(const QString& mimeType, QMetaType) const
{
    // An invalid QVariant tells Qt that the type is not offered, which differs from offering it
    // with empty data.
    return m_item.offers(mimeType) ? QVariant(m_item.dataForType(mimeType)) : QVariant();
}

// ---- The clipboard --------------------------------------------------------------------------

const QMimeData* TLSystemPasteboard::contents() { return QGuiApplication::clipboard()->mimeData(); }

const TLSystemPasteboard::Offer& TLSystemPasteboard::currentOffer()
{
    static std::optional<Offer> offer;
    static QPointer<QClipboard> watched;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The signal is connected once per clipboard object; connecting at each call would pile up
    // handlers. The QPointer turns null if the clipboard is destroyed, so a later one is watched
    // afresh and the old offer is not reused.
    if (watched != clipboard) {
        watched = clipboard;
        offer.reset();
        QObject::connect(clipboard, &QClipboard::dataChanged, clipboard, [] { offer.reset(); });
    }
    if (!offer) {
        // The offer is created before the clipboard is looked at, so an empty clipboard is cached
        // too, with empty lists and false flags, until the next change.
        offer.emplace();
        if (const QMimeData* data = clipboard->mimeData()) {
            offer->formats = data->formats();
            const QList<QUrl> urls = data->urls();
            offer->imageFilePaths = localImageFilePaths(urls);
            offer->hasURLs = !urls.isEmpty();
            // hasURLs is tested first because first() must not be called on an empty list. The
            // whole list may contain image files while this is false, as when a web address comes
            // before a local picture.
            offer->firstURLIsLocalImageFile = offer->hasURLs && !localImageFilePaths({urls.first()}).isEmpty();
            offer->image = data->hasImage();
            offer->encodedImage = std::any_of(offer->formats.cbegin(), offer->formats.cend(),
                                              [](const QString& format) { return format.startsWith(QStringLiteral("image/")); });
            offer->text = data->hasText();
        }
    }
    return *offer;
}

void TLSystemPasteboard::writeRepresentations(const QList<Representation>& representations)
{
    // The clipboard takes ownership of the mime object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(new TLPasteboardMimeData(representations));
}

bool TLSystemPasteboard::hasDataForType(const QString& mimeType) const { return currentOffer().formats.contains(mimeType); }

QByteArray TLSystemPasteboard::dataForType(const QString& mimeType) const
{
    const QMimeData* data = contents();
    return data ? data->data(mimeType) : QByteArray();
}

QStringList TLSystemPasteboard::localImageFilePaths(const QList<QUrl>& urls)
{
    QStringList paths;
    // Both tests must pass, and the order of the URLs is kept. A web address is dropped even if it
    // points to a picture, and so is a local file that TLFileFormat does not count as an image.
    for (const QUrl& url : urls)
        if (url.isLocalFile() && TLFileFormat::isImageFile(url)) paths.append(url.toLocalFile());
    return paths;
}

QStringList TLSystemPasteboard::imageFilePaths() const { return currentOffer().imageFilePaths; }

bool TLSystemPasteboard::hasImage() const { return currentOffer().image; }

QImage TLSystemPasteboard::image() const
{
    const QMimeData* data = contents();
    return data ? qvariant_cast<QImage>(data->imageData()) : QImage();
}

bool TLSystemPasteboard::hasText() const { return currentOffer().text; }

TavSize TLSystemPasteboard::imageSizeAtPath(const QString& path) const
{
    if (TLFileFormat::isRAWFile(QUrl::fromLocalFile(path))) return TavSize(0, 0);
    return TavPasteboard::imageSizeAtPath(path);
}

QImage TLSystemPasteboard::imageAtPath(const QString& path) const
{
    // Other files need neither the importer's question nor its decoder. For a RAW photo that
    // cannot be decoded, the error is presented here and the null image is still returned, so the
    // caller has to handle null.
    if (!TLFileFormat::isRAWFile(QUrl::fromLocalFile(path))) return TavPasteboard::imageAtPath(path);
    TLRAWFileImporter& importer = TLRAWFileImporter::sharedInstance();
    importer.showRAWAlertWithURLJpgAllowedCompletion(path, true, {});
    const QImage photo = importer.imageFromRAWFileWithURL(path);
    // The importer leaves reporting a photo it cannot decode to its caller.
    if (photo.isNull())
        TLDocumentHost::shared().presentError(*tlerror::attachUnderlyingError(tlerror::documentErrorWithCode(tlerror::TLDocumentErrorImportFailed),
                                                                               tlerror::unsupportedFileError(259)));
    return photo;
}
