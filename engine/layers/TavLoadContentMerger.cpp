/*
 * Holds a layer's own pixels in a mipmap buffer behind a load node and carries them between the
 * package file, the processing graph and the next save. The creation paths differ in how they fill
 * the buffer, but hand it to createContentNode. A save takes its origin from
 * contentBoundsForWrite, then either carries the previous file over or encodes the tiles;
 * layerFileCommitted belongs after a save that succeeded. The file identity, the loading origin,
 * the changed flag and any unreadable bytes together decide which of these happens.
 */
#include "engine/layers/TavLoadContentMerger.h"

#include "engine/gpu/TavLoadBufferOperation.h"
#include "engine/gpu/TavNode3.h"
#include "engine/layers/TavAuxDrawable.h"
#include "engine/layers/TavDrawable3.h"
#include "engine/layers/TavLayerDictionaryKeys.h"
#include "engine/properties/TavUndoStepGuard.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/layers/TavTransformable2.h"
#include "engine/storage/TavStorageManager.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavLocalization.h"
#include "platform/TavTypeName.h"
#include "platform/TLSettings.h"
#include "platform/TavUndoManager.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace TavLayerDictionaryKeys;

const QString kX = QStringLiteral("x");
const QString kY = QStringLiteral("y");
}  // namespace

// ---- Creation ---------------------------------------------------------------------------------

void TavLoadContentMerger::initWithImage(const ImagePtr& image)
{
    // A new layer starts as transparent as the canvas is large; without an image the size is a
    // default TavSize.
    const TavSize size = image ? image->size() : TavSize();
    initWithImageContentMipmapBuffer(image, createContentMipmapBufferWithRectColorFormat(TavRect(0, 0, size.width, size.height),
                                                                                        TavColor::clear(), contentFormat()));
}

void TavLoadContentMerger::initWithImageContentMipmapBuffer(const ImagePtr& image, const std::shared_ptr<TavMipmapBuffer>& buffer)
{
    // The buffer is used unchecked here, so it must not be null.
    const TavPoint offset = buffer->offsetToDocumentTopLeftCornerInDocumentSpace();
    const TavRect rect = buffer->rectInDocumentSpace();
    TavBreadcrumbs::leave(QStringLiteral("TavLoadContentMerger offset %1, %2 rect: %3")
                              .arg(offset.x, 0, 'f', 6)
                              .arg(offset.y, 0, 'f', 6)
                              .arg(rectDescription(rect)));
    // The mipmap nodes the base builds take their format from the content buffer.
    createContentNode(buffer);
    TavContentMerger::initWithImage(image);
    // createContentNode ran before the base was initialised and names the node only when the layer
    // has a name, so the naming is repeated here.
    updateLoadNodeName();
    updateSizeIfNecessary();
}

void TavLoadContentMerger::initWithDictionaryImage(const QVariantMap& dictionary, const ImagePtr& image)
{
    // The base goes first because it settles the identifier, which the ownership test and the file
    // path below depend on.
    TavContentMerger::initWithDictionaryImage(dictionary, image);
    // Missing coordinates read as 0. The origin is kept because contentBoundsForWrite later
    // compares it with the current bounds to tell whether the file's position still holds.
    m_loadingOrigin = TavPoint(dictionary.value(kX).toInt(), dictionary.value(kY).toInt());
    // A layer whose identifier was refused got a new one and has no file; without a package
    // being read there is no file either. Either way the next save must write the layer.
    const bool ownsItsFile = identifier() == dictionary.value(kIdentifier).toString();
    const QString package = image ? image->documentURL() : QString();
    QByteArray bmp;
    if (ownsItsFile && !package.isEmpty()) {
        bmp = readBMPDataFromURL(package);
    } else {
        setChangedSinceLastWrite(true);
    }
    // bmp is null here when no file was read or reading it failed; the buffer is then made without
    // loading any pixels, so the layer still gets its load node.
    createContentNode(createContentMipmapBufferFromBMPDataOriginImageSize(bmp, m_loadingOrigin, image ? image->size() : TavSize()));
    // The file was written for exactly the content bounds, except for the 1 x 1 of an empty layer.
    const TavRect rect = rectInDocumentSpace();
    // contentBoundsForWrite gives a layer without content the rect {{0, 0}, {1, 1}}, so a file of
    // that size may hold one real pixel or none. Only then are the bounds worked out anew;
    // otherwise the file's rect is taken as it is.
    if (rect.isEmpty() || rect == TavRect(0, 0, 1, 1)) {
        updateContentBounds();
    } else {
        updateCachedContentBounds(rect);
    }
    // Decoding charged the storage manager for its pieces, so the reservation is released only now
    // that the pixels have been loaded into the tiles.
    if (!package.isEmpty()) TavStorageManager::sharedInstance().unreserveMemory();
    // Only the selection mask is brought to the size of the canvas on loading; other layers keep
    // the rect of their file.
    if (isSelectableType()) updateSizeIfNecessary();
}

void TavLoadContentMerger::initWithPSDDictionarySrcFormatImage(const QVariantMap& dictionary, int srcFormat, const ImagePtr& image)
{
    TavContentMerger::initWithPSDDictionarySrcFormatImage(dictionary, srcFormat, image);
    // Missing bounds read as zeros, which makes an empty rect, and the buffer then covers the
    // canvas.
    const QVariantMap bounds = dictionary.value(QStringLiteral("bounds")).toMap();
    const TavRect rect(bounds.value(QStringLiteral("X")).toDouble(), bounds.value(QStringLiteral("Y")).toDouble(),
                       bounds.value(QStringLiteral("Width")).toDouble(), bounds.value(QStringLiteral("Height")).toDouble());
    createContentNode(createContentMipmapBufferFromPSDDictionarySrcFormatRectImageSize(dictionary, srcFormat, rect,
                                                                                       image ? image->size() : TavSize()));
}

QString TavLoadContentMerger::layerURLInPackage(const QString& packageURL) const
{
    // For identifier "A" in package "P" this gives "P/Layers/A.bmp.lz4", or
    // "P/Selection/A.bmp.lz4" for the selection mask.
    return packageURL + QLatin1Char('/') + TavLayerFile::folderForSelection(isSelectableType()) + QLatin1Char('/')
           + TavLayerFile::fileNameForIdentifier(identifier());
}

QByteArray TavLoadContentMerger::readBMPDataFromURL(const QString& packageURL)
{
    const QString path = layerURLInPackage(packageURL);
    // Taken before the read: a file replaced in between no longer matches at the next save, so
    // the pixels read are encoded rather than the newer file carried over under them.
    m_fileIdentity = TLRegularFileCopy::identityOfRegularFile(path);
    const TavLayerFile::Read read = TavLayerFile::readFileAtPath(path);
    const auto owner = image();
    // With no bytes to hand back, the layer is marked changed, so that the next save encodes a
    // file for it instead of looking for one to carry over.
    if (read.error) {
        TavError missing = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorMissingLayerFile);
        missing.underlying = std::make_shared<TavError>(*read.error);
        if (owner) owner->setError(missing);
        setChangedSinceLastWrite(true);
        return {};
    }
    // The file's bytes are held while they decode.
    auto& manager = TavStorageManager::sharedInstance();
    const uint64_t fileSize = uint64_t(read.bytes.size());
    manager.reserveMemory(fileSize);
    TavLayerFile::Decoded decoded = TavLayerFile::decodeLayerFileData(read.bytes, true);
    manager.reserveSubtractMemory(fileSize);
    if (decoded.error) {
        // Shown as a missing layer is; the file itself stays in the package untouched.
        TavError unreadable = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorMissingLayerFile);
        unreadable.failureReason = QStringLiteral("The file of the layer \"%1\" could not be read.").arg(name());
        unreadable.underlying = std::make_shared<TavError>(*decoded.error);
        if (owner) owner->setError(unreadable);
        m_unreadableFile = std::move(read.bytes);
        // Unlike the missing file above, this one does not mark the layer changed: layerFileData
        // returns the kept bytes only while the layer is unchanged.
        return {};
    }
    return std::move(decoded.bmp);
}

std::shared_ptr<TavMipmapBuffer> TavLoadContentMerger::createContentMipmapBufferWithRectColorFormat(const TavRect& rect,
                                                                                                   const TavColor& color, int format) const
{
    auto buffer = createContentMipmapBufferWithRectOffsetFormat(rect, TavPoint(), format);
    buffer->setName(QStringLiteral("contentMipmapBuffer creating"));
    const auto tiles = buffer->bufferInLevel(1);
    // Only an alpha of exactly 0 takes the clearing branch; the other channels of such a colour
    // are ignored.
    if (color.a != 0) {
        tiles->fillWithColorInRect(color, rect);
    } else {
        tiles->clear();
    }
    return buffer;
}

std::shared_ptr<TavMipmapBuffer> TavLoadContentMerger::createContentMipmapBufferFromStorageOriginImageSize(TavStorage2& storage,
                                                                                                          TavPoint origin, TavSize) const
{
    auto buffer = createContentMipmapBufferWithRectOffsetFormat(TavRect(origin, storage.size()), origin, contentFormat());
    buffer->bufferInLevel(1)->loadStorageAtOrigin(storage, origin);
    return buffer;
}

std::shared_ptr<TavMipmapBuffer> TavLoadContentMerger::createContentMipmapBufferFromBMPDataOriginImageSize(const QByteArray& data,
                                                                                                          TavPoint origin, TavSize) const
{
    // Null data skips the load, but the buffer is still created, with the size the codec reports
    // for it.
    auto buffer = createContentMipmapBufferWithRectOffsetFormat(TavRect(origin, TavStorageBitmapCodec::sizeFromBMPData(data)), origin, contentFormat());
    if (!data.isNull()) buffer->bufferInLevel(1)->loadBMPDataAtOrigin(data, origin);
    return buffer;
}

std::shared_ptr<TavMipmapBuffer> TavLoadContentMerger::createContentMipmapBufferFromCGImageOriginImageSize(const QImage& picture,
                                                                                                          TavPoint origin,
                                                                                                          TavSize imageSize) const
{
    // The buffer covers both picture and canvas. A 100 x 50 picture at (-20, 10) on a 200 x 200
    // canvas gives {{-20, 0}, {220, 200}}, so the layer can be painted on beyond the picture's
    // edges.
    const TavRect rect = TavRect(origin, TavSize(picture.width(), picture.height()))
                             .unionWith(TavRect(0, 0, imageSize.width, imageSize.height));
    auto buffer = createContentMipmapBufferWithRectOffsetFormat(rect, origin, 5);
    if (!picture.isNull()) buffer->bufferInLevel(1)->loadCGImageDemultiplyOriginColorSpace(picture, 2, origin, QByteArray());
    return buffer;
}

TavRect TavLoadContentMerger::bufferRectForFileRectCanvasMaskingMaxImageSize(const TavRect& rect, TavSize canvasSize, bool masking,
                                                                                  double maxImageSize)
{
    const TavRect canvas(0, 0, canvasSize.width, canvasSize.height);
    if (rect.isEmpty()) return canvas;
    // The file's rect is joined with the canvas and then clamped. On a 100 x 100 canvas, {{50,
    // 50}, {100, 100}} joins to {{0, 0}, {150, 150}}, which is returned if the clamp leaves it
    // alone.
    const TavRect reachable = clampedRectForRectCanvasSizeMaxImageSize(rect.unionWith(canvas), canvasSize, maxImageSize);
    if (reachable.intersects(rect)) return reachable;
    // The clamp left nothing of the file's rect. A mask then falls back to the canvas, while
    // another layer keeps the file's rect, so that its pixels are not lost.
    return masking ? canvas : rect;
}

std::shared_ptr<TavMipmapBuffer> TavLoadContentMerger::createContentMipmapBufferFromPSDDictionarySrcFormatRectImageSize(
    const QVariantMap& dictionary, int srcFormat, const TavRect& rect, TavSize imageSize) const
{
    const TavRect covered = bufferRectForFileRectCanvasMaskingMaxImageSize(rect, imageSize, dictionary.value(QStringLiteral("masking")).toBool(),
                                                                            double(TavStorageManager::sharedInstance().maxImageSize()));
    // Only a negative origin moves the offset: a covered rect starting at (-30, 20) gives the
    // offset (-30, 0).
    const TavPoint offset(std::min(0.0, covered.origin.x), std::min(0.0, covered.origin.y));
    auto buffer = createContentMipmapBufferWithRectOffsetFormat(covered, offset, 5);
    if (!dictionary.isEmpty()) buffer->bufferInLevel(1)->loadPSDDictionarySrcFormatAtRect(dictionary, srcFormat, rect);
    return buffer;
}

void TavLoadContentMerger::createContentNode(const std::shared_ptr<TavMipmapBuffer>& buffer)
{
    auto node = TavNode3::createNode();
    node->setOperation(TavOperation2::createOperation<TavLoadBufferOperation>());
    node->setMipmapBuffer(buffer);
    // Assigned before the two calls below, since naming works on m_loadNode. A load node from an
    // earlier call is replaced, not reused, and its buffer is not cleaned up here; copyFrom does
    // that itself beforehand.
    m_loadNode = node;
    updateLoadNodeName();
    updateMipmapBufferRect();
}

void TavLoadContentMerger::updateLoadNodeName()
{
    if (m_loadNode && !name().isEmpty()) m_loadNode->setName(QStringLiteral("%1 Load Content").arg(name()));
}

void TavLoadContentMerger::setNameQuiet(const QString& name)
{
    TavContentMerger::setNameQuiet(name);
    updateLoadNodeName();
}

void TavLoadContentMerger::copyFrom(const TavMerger& source, const ImagePtr& image)
{
    TavContentMerger::copyFrom(source, image);
    // The cast is unchecked, so the source must be a TavLoadContentMerger too.
    const auto& layer = static_cast<const TavLoadContentMerger&>(source);
    if (const auto buffer = layer.contentBuffer()) {
        // The buffer made during the base copy is cleaned up before the copied one replaces it. If
        // the source has no buffer, this layer keeps the one it has.
        if (const auto own = contentBuffer()) own->cleanup();
        createContentNode(buffer->copyWithZone());
    }
    updateLoadNodeName();
}

QString TavLoadContentMerger::rectDescription(const TavRect& rect)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}").arg(rect.origin.x).arg(rect.origin.y).arg(rect.size.width).arg(rect.size.height);
}

QString TavLoadContentMerger::descriptionOfKind(const QString& kind) const
{
    QString text = name() + QLatin1Char(' ') + kind;
    if (contentBuffer()) text += QStringLiteral(" rect: ") + rectDescription(rectInDocumentSpace());
    const auto content = contentNode();
    const auto operation = content ? content->operation() : nullptr;
    text += QStringLiteral(" oper:") + (operation ? demangledTypeName(typeid(*operation)) : QString());
    return text;
}

std::shared_ptr<TavTiledBuffer> TavLoadContentMerger::contentTiles() const
{
    const auto buffer = contentBuffer();
    return buffer ? buffer->bufferInLevel(1) : nullptr;
}

// ---- Thumbnail --------------------------------------------------------------------------------

QImage TavLoadContentMerger::thumbnailWithSizeScaleBgColor(TavSize size, double scale, const TavColor& background)
{
    // The arguments are no part of the cache: until the thumbnail is marked invalid, a call gets
    // the picture rendered last, whatever size, scale or background it asks for. Invalidate it
    // first when one of these changes.
    if (!thumbnailIsInvalid() && !m_thumbnail.isNull()) return m_thumbnail;
    m_thumbnail = thumbnailWithSizeScaleBgColorSquareThumbnailsTrimToImageBounds(size, scale, background, false,
                                                                                 TLSettings::boolForKey(TLSettingClipThumbnailsToDocBoundsKey));
    setThumbnailIsInvalid(false);
    return m_thumbnail;
}

// ---- Documents --------------------------------------------------------------------------------

void TavLoadContentMerger::changed()
{
    // Once the layer changes, its tiles are what a save must write, so the bytes kept from an
    // unreadable file are dropped.
    m_unreadableFile.reset();
    TavContentMerger::changed();
}

TavRect TavLoadContentMerger::contentBoundsForWrite()
{
    // The unreadable bytes go back as they were read, so the coordinates written beside them must
    // stay those of the loaded document, whatever the tiles hold.
    if (m_unreadableFile) return TavRect(m_loadingOrigin, TavSize(1, 1));
    const TavRect bounds = contentBoundsInDocumentSpace();
    // A file stores pixels from its own top left corner and the dictionary says where that corner
    // lies. If the file was read at (10, 20) and the content now starts at (0, 20), the old file
    // no longer fits the new coordinates, so the layer counts as changed.
    if (bounds.origin != m_loadingOrigin) changed();
    return bounds.isNull() ? TavRect(0, 0, 1, 1) : bounds;
}

QVariantMap TavLoadContentMerger::dictionaryValue()
{
    prepareForSaving();
    // Finding the bounds may call changed(), so ask for the dictionary before the file is written
    // or captured: carriableOriginalFile looks at the changed flag but does not compare origins
    // itself.
    const TavRect bounds = contentBoundsForWrite();
    QVariantMap dictionary{{kX, double(bounds.origin.x)}, {kY, double(bounds.origin.y)}};
    // Inserting a whole map replaces equal keys, so if the base supplied "x" or "y", its values
    // would win.
    dictionary.insert(TavContentMerger::dictionaryValue());
    return dictionary;
}

QByteArray TavLoadContentMerger::BMPData()
{
    const TavRect bounds = contentBoundsForWrite();
    const auto tiles = contentTiles();
    return tiles ? tiles->BMPDataInRect(bounds) : QByteArray();
}

TavLoadContentMerger::NewFile TavLoadContentMerger::prepareNewFile()
{
    const TavRect bounds = contentBoundsForWrite();
    auto tiles = contentTiles();
    // The file about to be written starts at the bounds' origin: a later save of the unchanged
    // layer carries it over instead of taking the layer for moved.
    if (tiles && !m_unreadableFile) m_loadingOrigin = bounds.origin;
    return {bounds, std::move(tiles)};
}

std::optional<QByteArray> TavLoadContentMerger::exportLayerData()
{
    const auto [bounds, tiles] = prepareNewFile();
    if (!tiles) return std::nullopt;
    // Both factors are widened before multiplying, because large layers exceed 32 bits: rows of
    // 160,000 bytes times 40,000 rows make 6,400,000,000 bytes.
    const uint64_t bytes = uint64_t(TavStorageBitmapCodec::bmpBytesPerRowForFormatAndWidth(tiles->format(), int(bounds.size.width)))
                           * uint64_t(bounds.size.height);
    auto& manager = TavStorageManager::sharedInstance();
    manager.reserveAddMemory(bytes);
    const QByteArray bmp = tiles->BMPDataInRect(bounds);
    // The bitmap stays in memory while the frame is built, so its size is charged a second time
    // for the encoder's output. A bitmap of 20,000 bytes counts as 40,000 during encoding, and
    // both charges are taken back afterwards.
    manager.reserveAddMemory(bytes);
    std::optional<QByteArray> frame = TavLayerFile::encodeLayerFileData(bmp);
    manager.reserveSubtractMemory(bytes);
    manager.reserveSubtractMemory(bytes);
    return frame;
}

QString TavLoadContentMerger::originalLayerURLFromLayerURLOriginalContentsURL(const QString& url, const QString& originalContentsURL)
{
    // An empty answer means there is no previous package folder to carry a file over from, as at a
    // first save.
    if (originalContentsURL.isEmpty() || !QFileInfo(originalContentsURL).isDir()) return {};
    // The same folder ("Layers" or "Selection") and name in the previous package.
    const QFileInfo file(url);
    // The url "new/Layers/A.bmp.lz4" with the previous package "old" gives "old/Layers/A.bmp.lz4".
    return originalContentsURL + QLatin1Char('/') + file.dir().dirName() + QLatin1Char('/') + file.fileName();
}

std::optional<TavError> TavLoadContentMerger::writeToURLOriginalContentsURL(const QString& url, const QString& originalContentsURL)
{
    // An unchanged layer's file is carried over from the previous package; without one it is encoded anew, so
    // that no package lacks a layer's file. The selection mask is encoded at every save.
    m_writtenFileIdentity.reset();
    const QString previous = carriableOriginalFile(url, originalContentsURL);
    const std::optional<TavError> error = !previous.isEmpty() ? TavLayerFile::linkOrCopyFileToPath(previous, url) : writeLayerToFile(url);
    // Kept apart from m_fileIdentity until layerFileCommitted: if the save is given up after this
    // write, the layer still knows the file of the package that remains.
    if (!error) m_writtenFileIdentity = TLRegularFileCopy::identityOfRegularFile(url);
    return error;
}

QString TavLoadContentMerger::carriableOriginalFile(const QString& url, const QString& originalContentsURL) const
{
    if (changedSinceLastWrite() || isSelectableType() || !m_fileIdentity) return {};
    const QString previous = originalLayerURLFromLayerURLOriginalContentsURL(url, originalContentsURL);
    // The previous file must still be the one this layer read or last committed. If it was
    // replaced or has gone, the answer is empty and the layer's own pixels are encoded.
    if (previous.isEmpty() || TLRegularFileCopy::identityOfRegularFile(previous) != m_fileIdentity) return {};
    return previous;
}

bool TavLoadContentMerger::originalFileWasReplaced(const QString& url, const QString& originalContentsURL) const
{
    if (changedSinceLastWrite() || isSelectableType() || !m_fileIdentity) return false;
    const QString previous = originalLayerURLFromLayerURLOriginalContentsURL(url, originalContentsURL);
    // True only for an unchanged layer whose previous file exists but has another identity. A file
    // that is simply gone does not count as replaced.
    return !previous.isEmpty() && QFileInfo::exists(previous) && carriableOriginalFile(url, originalContentsURL).isEmpty();
}

void TavLoadContentMerger::layerFileCommitted()
{
    setChangedSinceLastWrite(false);
    // The exchange empties the written identity, so it is taken over once. Without one, as when
    // nothing was written through writeToURLOriginalContentsURL, the old identity stays.
    if (m_writtenFileIdentity) m_fileIdentity = std::exchange(m_writtenFileIdentity, std::nullopt);
}

std::optional<TavError> TavLoadContentMerger::writeToFileWrapper(TavFileWrapper& folder)
{
    // A file wrapper takes bytes, so nothing is carried over by path here: even an unchanged layer
    // is encoded, unless its unreadable bytes are handed back.
    const std::optional<QByteArray> data = layerFileData();
    if (!data) return tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    folder.addRegularFileWithContentsPreferredFilename(*data, TavLayerFile::fileNameForIdentifier(identifier()));
    return std::nullopt;
}

std::optional<QByteArray> TavLoadContentMerger::layerFileData()
{
    // An unreadable file goes back as it was read: its pixels may still be rescued elsewhere.
    if (m_unreadableFile && !changedSinceLastWrite()) return m_unreadableFile;
    return exportLayerData();
}

std::optional<TavError> TavLoadContentMerger::writeLayerToFile(const QString& url)
{
    return writeFileDataToURL(layerFileData(), url);
}

std::optional<TavError> TavLoadContentMerger::writeFileDataToURL(const std::optional<QByteArray>& data, const QString& url)
{
    // No data means the layer had no tiles or encoding failed; nothing is written and a file
    // already at the url is left alone.
    if (!data) return tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    return TavLayerFile::writeDataAtomicallyToPath(*data, url);
}

std::optional<TavLoadContentMerger::FileCapture> TavLoadContentMerger::captureFileForURLOriginalContentsURL(const QString& url,
                                                                                                      const QString& originalContentsURL,
                                                                                                      TavTiledBuffer::SparePixels* spares)
{
    FileCapture capture;
    // The capture ends up with a path to carry over, bytes to hand back, or pixels to encode,
    // tried in that order so that pixels are read only when a new file is needed.
    capture.carriedFile = carriableOriginalFile(url, originalContentsURL);
    if (!capture.carriedFile.isEmpty()) return capture;
    if (m_unreadableFile && !changedSinceLastWrite()) {
        capture.fileBytes = m_unreadableFile;
        return capture;
    }
    const auto [bounds, tiles] = prepareNewFile();
    // Without tiles there is no file to make, as for a synchronous write; the write reports it.
    if (!tiles) return capture;
    // The bitmap is laid out and encoded by the worker; only the pixels are read here.
    capture.pixels = tiles->capturePixelsInRect(bounds, spares);
    // nullopt is kept for pixels that could not be captured; a layer without tiles returns an
    // empty capture above instead.
    if (capture.pixels.isNull()) return std::nullopt;
    return capture;
}

std::optional<QByteArray> TavLoadContentMerger::FileCapture::newFileData() const
{
    // Works from the capture's own members alone and never reaches into the layer, so the layer
    // may go on changing while a worker encodes.
    if (fileBytes) return fileBytes;
    return TavLayerFile::encodeLayerFileData(TavTiledBuffer::BMPDataForCapturedPixels(pixels));
}

std::optional<TavError> TavLoadContentMerger::writeCapturedFileToURL(const FileCapture& capture, const QString& url)
{
    if (!capture.carriedFile.isEmpty()) return TavLayerFile::linkOrCopyFileToPath(capture.carriedFile, url);
    return writeFileDataToURL(capture.newFileData(), url);
}

// ---- Size -------------------------------------------------------------------------------------

void TavLoadContentMerger::updateSizeIfNecessary()
{
    // Grows or trims the buffer to content plus canvas. Content {{-20, 10}, {50, 50}} on a 100 x
    // 100 canvas gives {{-20, 0}, {120, 100}}.
    const TavRect target = contentBoundsInDocumentSpace().unionWith(canvasRect());
    // Without this return, a layer that already fits would still be marked changed and could
    // register an undo step.
    if (target == rectInDocumentSpace()) return;
    setRectAndUpdateTilesOffsetForceFullUndo(target, offsetToDocumentTopLeftCornerInDocumentSpace(), false);
}

void TavLoadContentMerger::setRectAndUpdateTilesOffsetForceFullUndo(const TavRect& rect, TavPoint offset, bool forceFullUndo)
{
    const TavRect clamped = clampedRectForRect(rect);
    // The light undo step below records only a rect and an offset, no pixels. When the clamp
    // alters the requested rect, or the caller asks for it, a full undo is registered instead.
    const bool full = forceFullUndo || clamped != rect;
    const TavRect oldRect = rectInDocumentSpace();
    const TavPoint oldOffset = offsetToDocumentTopLeftCornerInDocumentSpace();
    const auto owner = image();
    const auto undoManager = owner ? owner->undoManager() : nullptr;
    // A step being undone or redone records its opposite even when no step lies below it: the
    // redo of the oldest step must trim or grow the layer again.
    const bool replaying = undoManager && (undoManager->isUndoing() || undoManager->isRedoing());
    // With nothing to undo and no replay running, the resize gets no step of its own. Content that
    // belongs to a drawable is resized without one as well.
    if (!isDrawableOrAuxDrawableContentType() && undoManager && (undoManager->canUndo() || replaying)) {
        TavUndoStepGuard step(owner, "setRectAndUpdateTilesOffsetForceFullUndo");
        if (full) {
            addFullUndo();
        } else {
            undoManager->registerUndoWithTargetHandler(std::static_pointer_cast<TavLoadContentMerger>(self()),
                                                       [oldRect, oldOffset, forceFullUndo](const std::shared_ptr<TavLoadContentMerger>& layer) {
                                                           // Undoing runs this same method with the old values,
                                                           // and that call registers the opposite step, which
                                                           // becomes the redo.
                                                           layer->setRectAndUpdateTilesOffsetForceFullUndo(oldRect, oldOffset, forceFullUndo);
                                                       });
        }
        // A replay keeps the name of the step it replays.
        step.finalizeWithTitleAuxData(replaying ? QString() : TavLocalization::tr("Layers", "Update Layer Size"));
    }
    // Runs after the undo registration, so a full undo is recorded while the layer still has its
    // old rect and pixels, and runs even where no step was registered.
    doSetRectAndUpdateTilesOffset(clamped, offset);
}

void TavLoadContentMerger::doSetRectAndUpdateTilesOffset(const TavRect& rect, TavPoint offset)
{
    // Offset and rect are both set before the tiles are updated, so that the tiles are never laid
    // out for a mix of old and new geometry.
    setOffsetToDocumentTopLeftCornerInDocumentSpace(offset);
    setRectInDocumentSpace(rect);
    updateTilesData();
    if (m_drawable) {
        // The drawable's parts follow the new layout before the content is copied into them.
        forEachDrawablePart([](TavLoadContentMerger& part) { part.updateTilesData(); });
        copyContentToDrawableIfNecessary();
    }
    changed();
}

// ---- Graph ------------------------------------------------------------------------------------

std::shared_ptr<TavNode3> TavLoadContentMerger::realContentNode()
{
    const QList<Ptr> attached = attachments();
    // While something is attached, such as an edit preview, the first attachment's merge node
    // stands in for the layer's content; otherwise the base decides.
    if (!attached.isEmpty()) return attached.first()->mergeNode();
    return TavContentMerger::realContentNode();
}

void TavLoadContentMerger::connectNodes()
{
    if (nodesConnected()) return;
    // realContentNode may answer an attachment's merge node, so the attachments are connected
    // before the base connects the layer.
    for (const Ptr& attachment : attachments()) attachment->connectNodes();
    TavContentMerger::connectNodes();
}

void TavLoadContentMerger::disconnectNodes()
{
    if (m_loadNode) m_loadNode->disconnect();
    for (const Ptr& attachment : attachments()) attachment->disconnectNodes();
    TavContentMerger::disconnectNodes();
}

void TavLoadContentMerger::updateParametersIfNecessary()
{
    // Attachments and the drawable's auxiliary parts are separate nodes with parameters of their
    // own, so they are brought up to date along with the layer.
    for (const Ptr& attachment : attachments()) attachment->updateParametersIfNecessary();
    if (m_drawable) m_drawable->forEachAuxDrawable([](TavLoadContentMerger& part) { part.updateParametersIfNecessary(); });
    TavContentMerger::updateParametersIfNecessary();
}

void TavLoadContentMerger::cleanup()
{
    // A second call does nothing, so the buffer and the attachments are cleaned up once however
    // often this is reached.
    if (m_loadCleanedUp) return;
    m_loadCleanedUp = true;
    if (m_loadNode) {
        // The buffer is cleaned up while the node still refers to it; after the next line
        // contentBuffer() can no longer lead to it through this node.
        if (const auto& buffer = m_loadNode->mipmapBuffer()) buffer->cleanup();
        m_loadNode->setMipmapBuffer(nullptr);
    }
    for (const Ptr& attachment : attachments()) {
        // Each attachment leaves the graph before it is cleaned up, so no connected node is left
        // pointing at one without its buffers.
        attachment->disconnectNodes();
        attachment->cleanup();
    }
    m_drawable.reset();
    m_transformable.reset();
    m_filterable.reset();
    m_quickAdjustment.reset();
    m_filtering = m_quickAdjusting = false;
    TavContentMerger::cleanup();
}
