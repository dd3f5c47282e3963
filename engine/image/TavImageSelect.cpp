/*
 * Manages the lifetime, storage and state queries of an image's selection mask. The mask belongs
 * to the image: this object holds a weak reference to the image and looks the mask up again on
 * each call, so a null mask is an ordinary answer. A fresh mask and one read from a dictionary
 * both go through installSelectable, which hooks this object up as the mask's delegate. The two
 * write paths do nothing without a selection, check the identifier before creating any folder, and
 * report the mask as written only on success.
 */
#include "engine/image/TavImageSelect.h"

#include "engine/gpu/TavNode3.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavSelectable.h"
#include "engine/storage/TavLayerFile.h"
#include "engine/storage/TavMipmapBuffer.h"
#include "engine/storage/TavTiledBuffer.h"
#include "platform/TavClock.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileWrapper.h"

#include <QDir>

namespace {
const QString kSelectionFolder = TavLayerFile::folderForSelection(true);
const QString kSelectableName = QStringLiteral("Selectable");

TavError refusedIdentifierError(const QString& identifier)
{
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    error.failureReason = QStringLiteral("The selection identifier \"%1\" cannot name a file.").arg(identifier);
    return error;
}
}  // namespace

std::shared_ptr<TavImageSelect> TavImageSelect::createWithImage(const std::shared_ptr<TavImage3>& image)
{
    // The private constructor rules out make_shared. The shared_ptr must exist before the mask is
    // installed, because installSelectable calls shared_from_this, which throws on an object no
    // shared_ptr owns yet.
    std::shared_ptr<TavImageSelect> select(new TavImageSelect);
    select->m_image = image;
    select->addSelectableIfNecessary();
    return select;
}

std::shared_ptr<TavImageSelect> TavImageSelect::createWithDictionaryImage(const QVariantMap& dictionary,
                                                                          const std::shared_ptr<TavImage3>& image)
{
    std::shared_ptr<TavImageSelect> select(new TavImageSelect);
    select->m_image = image;
    // Whatever the entry says, it is read as a selection mask.
    QVariantMap entry = dictionary;
    // Replaces the type in the copy only. The static cast below checks nothing, so it relies on
    // this forced type.
    entry.insert(QStringLiteral("type"), TavSelectable::newEmpty()->type());
    const auto layer = std::static_pointer_cast<TavSelectable>(TavMerger::createWithDictionaryImage(entry, image));
    select->installSelectable(layer);
    // The loaded pixels go through the selection pipeline, so that the ants and the observers
    // catch up with them.
    layer->selectFromSelf();
    return select;
}

// Defined here because deleting m_transformAntsTimer needs the complete TavTimer, which the header
// only forward-declares.
TavImageSelect::~TavImageSelect() = default;

std::shared_ptr<TavSelectable> TavImageSelect::selectable() const
{
    const auto owner = image();
    return owner ? owner->selectable() : nullptr;
}

void TavImageSelect::installSelectable(const std::shared_ptr<TavSelectable>& selectable)
{
    // The image must still be alive here; callers make sure of that or pass it in themselves.
    const auto owner = image();
    // Reinstalling the same mask must not clean it up, hence the comparison.
    if (const auto old = owner->selectable(); old && old != selectable) old->cleanup();
    owner->setSelectable(selectable);
    selectable->setNameQuiet(kSelectableName);
    selectable->setDelegate(shared_from_this());
}

void TavImageSelect::addSelectableIfNecessary()
{
    const auto owner = image();
    // Makes repeated calls harmless: an existing mask keeps its pixels, placement and delegate.
    if (!owner || owner->preview() || owner->selectable()) return;
    installSelectable(TavMerger::createWithImage<TavSelectable>(owner));
    // The cast gives null when there is no active layer or it is of another kind; the mask then
    // keeps the geometry it was created with.
    if (const auto active = std::dynamic_pointer_cast<TavLoadContentMerger>(owner->layers().layerTypeActiveLayer())) {
        const auto mask = owner->selectable();
        mask->setRectInDocumentSpace(active->rectInDocumentSpace());
        mask->setOffsetToDocumentTopLeftCornerInDocumentSpace(active->offsetToDocumentTopLeftCornerInDocumentSpace());
    }
    owner->invalidateGraph();
}

void TavImageSelect::cleanup()
{
    m_transformAntsTimer.reset();
}

// ---- Storage ------------------------------------------------------------------------------------

QVariantMap TavImageSelect::dictionaryValue() const
{
    // Not tied to hasSelection: a mask with nothing selected still yields its dictionary.
    const auto mask = selectable();
    return mask ? mask->dictionaryValue() : QVariantMap();
}

TavImageSelect::Folder TavImageSelect::createSelectionSubdirectory(const QString& url)
{
    const QString folder = url + QLatin1Char('/') + kSelectionFolder;
    // mkpath also succeeds when the folder already exists, so saving again into the same package
    // works.
    if (QDir().mkpath(folder)) return {folder, std::nullopt};
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    error.failureReason = QStringLiteral("The folder \"%1\" could not be created.").arg(folder);
    return {folder, error};
}

std::shared_ptr<TavFileWrapper> TavImageSelect::createSelectionFileWrapperIfNecessary(TavFileWrapper& package)
{
    // A plain file of that name does not count as the folder.
    if (auto existing = package.fileWrapperNamed(kSelectionFolder); existing && existing->isDirectory()) return existing;
    auto folder = TavFileWrapper::createDirectoryWithFileWrappers();
    folder->setPreferredFilename(kSelectionFolder);
    package.addFileWrapper(folder);
    return folder;
}

std::optional<TavError> TavImageSelect::writeToURLOriginalContentsURL(const QString& url, const QString& originalContentsURL,
                                                                      QList<std::shared_ptr<TavLoadContentMerger>>& written)
{
    if (!hasSelection()) return std::nullopt;
    const auto mask = selectable();
    if (!TavLayerFile::isValidLayerIdentifier(mask->identifier())) return refusedIdentifierError(mask->identifier());
    const Folder folder = createSelectionSubdirectory(url);
    const QString file = folder.url + QLatin1Char('/') + TavLayerFile::fileNameForIdentifier(mask->identifier());
    // A folder error does not stop the write; it is passed on below, together with the write's own
    // result.
    const std::optional<TavError> error = mask->writeToURLOriginalContentsURL(file, originalContentsURL);
    if (!error) written.append(mask);
    return tlerror::attachUnderlyingError(error, folder.error);
}

std::optional<TavError> TavImageSelect::writeToFileWrapper(TavFileWrapper& package, QList<std::shared_ptr<TavLoadContentMerger>>& written)
{
    if (!hasSelection()) return std::nullopt;
    const auto mask = selectable();
    if (!TavLayerFile::isValidLayerIdentifier(mask->identifier())) return refusedIdentifierError(mask->identifier());
    const std::optional<TavError> error = mask->writeToFileWrapper(*createSelectionFileWrapperIfNecessary(package));
    if (!error) written.append(mask);
    return error;
}

// ---- Queries ------------------------------------------------------------------------------------

bool TavImageSelect::hasSelection() const
{
    // The mask outlives a deselect, so its existence alone does not mean a selection.
    const auto mask = selectable();
    return mask && mask->isAnythingSelected();
}

bool TavImageSelect::isPixelSelectedAtLocation(TavPoint location) const
{
    if (!hasSelection()) return false;
    const auto content = selectable()->contentNode();
    const auto buffer = content ? content->mipmapBuffer() : nullptr;
    const auto level1 = buffer ? buffer->bufferInLevel(1) : nullptr;
    // The threshold is inclusive: 128/255 (about 0.502) counts as selected, 127/255 (about 0.498)
    // does not.
    return level1 && level1->colorAtLocation(location).alpha() >= 0.5;
}

bool TavImageSelect::isMarchingAntsVisible() const
{
    // Without a mask, this and the next two queries all answer false, so false does not imply
    // another mode.
    const auto mask = selectable();
    return mask && mask->viewMode() == TavSelectable::kViewMarchingAnts;
}

bool TavImageSelect::isQuickMaskVisible() const
{
    const auto mask = selectable();
    return mask && mask->viewMode() == TavSelectable::kViewQuickMask;
}

bool TavImageSelect::isNoneVisible() const
{
    const auto mask = selectable();
    return mask && mask->viewMode() == TavSelectable::kViewNone;
}
