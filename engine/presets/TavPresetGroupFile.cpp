// The group file of a preset group: one JSON array of item objects, framed exactly as
// "[\n" object (",\n" object)... "\n]" ("[\n\n]" when empty), each object pretty-printed. Files
// are read as a stream of objects and written item by item, with room asked of the storage
// manager before each item, so that groups of large items never sit in memory as one document.

#include "engine/presets/TavPresetGroup.h"

#include "engine/presets/TavPresetGroupScanner.h"
#include "engine/presets/TavPresetPictureReferences.h"
#include "engine/presets/TavPresetStorageBookkeeping.h"
#include "platform/TLRecordError.h"
#include "platform/TavBreadcrumbs.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavErrorAdditions.h"
#include "util/TavStringAdditions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {
const QString kUserResources = QStringLiteral("User Resources");
const QString kRecent = QStringLiteral("Recent");
const QString kGroupIdentifierKey = QStringLiteral("identifier");
// Appended to the whole file name, extension included, so the kept copy no longer carries the
// group's own extension.
const QString kDamagedSuffix = QStringLiteral(".damaged");
const QString kExportFolderPattern = QStringLiteral("/Export-XXXXXX");

// Cleaning first resolves ".." and doubled slashes, so the tests below compare real folder names:
// "/a//User Resources/../b" gives "a", "b" and does not count as user resources.
QStringList pathComponents(const QString& url) { return QDir::cleanPath(url).split(QLatin1Char('/'), Qt::SkipEmptyParts); }

// One object of a group file; nothing when it is not a JSON object.
std::optional<QVariantMap> parseObject(const QByteArray& bytes)
{
    // An empty result makes the scanner handlers below answer false, which the scanner notes as
    // damage before going on with the next object.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
    return document.object().toVariantMap();
}

// The item an object stands for, created through the class its "type" names; null when it names none.
std::shared_ptr<TavPresetItem> createItem(const QVariantMap& dictionary, const TavPresetItemClass& itemClass)
{
    const TavPresetItemClass* objectClass = itemClass.classForDictionary(dictionary);
    return objectClass ? objectClass->createWithDictionary(dictionary) : nullptr;
}

// An identifier that is missing or not a string reads as empty, which
// loadJSONItemFromURLIdentifierItemClass compares like any other value.
QString storedIdentifierOf(const QVariantMap& dictionary)
{
    const QVariant identifier = dictionary.value(kGroupIdentifierKey);
    return identifier.typeId() == QMetaType::QString ? identifier.toString() : QString();
}

// Writes one item dictionary pretty-printed, without the writer's final line feed, so the
// framing stays exact; answers the bytes written or -1.
qint64 writeDictionary(const QVariantMap& dictionary, QIODevice& device)
{
    QByteArray json = QJsonDocument(QJsonObject::fromVariantMap(dictionary)).toJson(QJsonDocument::Indented);
    // toJson ends its indented output with a line feed; left in place, it would stand between the
    // object and the ",\n" or "\n]" that follows.
    if (json.endsWith('\n')) json.chop(1);
    return device.write(json) == json.size() ? json.size() : -1;
}

// A file name made from an item name that stays inside its folder: no "/" or NUL, no leading ".".
QString safeFileName(const QString& name)
{
    QString safe = name;
    // Slashes are replaced before the dots are stripped: "../a/b" becomes ".._a_b" and then
    // "_a_b". A name of dots alone ends up empty and falls back to the default name.
    safe.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(0), QLatin1Char('_'));
    while (safe.startsWith(QLatin1Char('.'))) safe.remove(0, 1);
    return safe.isEmpty() ? TavPresetItem::kDefaultName : safe;
}

TavError writeError(const QString& url, const QString& reason)
{
    TavError error = tlerror::documentErrorWithCode(tlerror::TLDocumentErrorWriteFailed);
    error.failureReason = reason;
    error.userInfo.insert(QStringLiteral("path"), url);
    return error;
}
}  // namespace

// Whole path components are compared, so a folder called "My User Resources" does not match.
// Whatever lies outside a "User Resources" folder counts as built in.
bool TavPresetGroup::isURLBuiltin(const QString& url) { return !pathComponents(url).contains(kUserResources); }

bool TavPresetGroup::isURLRecent(const QString& url)
{
    // Both folder names must occur, but neither their order nor their nesting is checked.
    const QStringList components = pathComponents(url);
    return components.contains(kUserResources) && components.contains(kRecent);
}

qint64 TavPresetGroup::fileSizeAtURL(const QString& url)
{
    const QFileInfo info(url);
    return info.isFile() ? info.size() : 0;
}

// ---- Reading ----

void TavPresetGroup::load()
{
    // Position ids can be given out only once the item list is complete, so this order matters.
    loadJSON();
    updateItemsUniqId();
}

void TavPresetGroup::loadJSON()
{
    const bool builtin = isBuiltin();
    TavPresetStorageBookkeeping& storage = TavPresetStorageBookkeeping::current();
    if (useOptimizedSaving()) storage.startLoading();
    // Everything a previous load left in these three is dropped before the file is opened, so a
    // file that cannot be opened leaves an empty group that is not marked damaged.
    m_items.clear();
    m_loadWarnings.clear();
    m_damaged = false;
    QFile file(m_url);
    if (file.open(QIODevice::ReadOnly)) {
        TavPresetGroupScanner scanner(file);
        scanner.readAll([&](const QByteArray& bytes) {
            // The storages an item owns are created (and the room for them made) item by item.
            storage.freeMemory(kLoadSaveMemoryUsage);
            const std::optional<QVariantMap> dictionary = parseObject(bytes);
            // One unreadable object marks the group damaged but does not end the reading; the
            // intact objects around it are still loaded.
            if (!dictionary) return false;
            // An object whose class is unknown, or whose item comes back null, is left out without
            // counting as damage, because the handler still answers true.
            if (std::shared_ptr<TavPresetItem> item = createItem(*dictionary, *m_itemClass)) {
                if (builtin) {
                    // Reading the dictionary may have set the flag from its "modified" key; an
                    // item of a built-in file starts as unmodified regardless.
                    item->setModified(false);
                    if (!item->storedIdentifier().isEmpty()) m_builtinIdentifiers.append(item->storedIdentifier());
                }
                if (const std::optional<TavError>& warning = item->loadWarning()) m_loadWarnings.append(*warning);
                m_items.append(item);
            }
            return true;
        });
        // Asked after readAll, since an unclosed object or a missing closing bracket shows only at
        // the end of the file.
        m_damaged = scanner.isDamaged();
    }
    if (useOptimizedSaving()) storage.endLoading();
    // The items that could be read stay in the group. The flag stays set too, and makes
    // keepDamagedOriginal copy the file before a save replaces it.
    if (m_damaged) {
        TavBreadcrumbs::leave(QStringLiteral("Damaged preset group file: %1").arg(m_url));
        TLRecordError(tlerror::TLDocumentErrorCorrupted, {{QStringLiteral("path"), m_url}});
    }
}

std::shared_ptr<TavPresetItem> TavPresetGroup::loadJSONItemFromURLIdentifierItemClass(const QString& url, const QString& identifier,
                                                                                      const TavPresetItemClass& itemClass)
{
    // There is no group here whose useOptimizedSaving could be asked, so the loading bracket is
    // unconditional; both ways out of the reading pass endLoading.
    TavPresetStorageBookkeeping& storage = TavPresetStorageBookkeeping::current();
    storage.startLoading();
    std::shared_ptr<TavPresetItem> result;
    TavPresetPictureReferences pictures;
    QFile file(url);
    if (file.open(QIODevice::ReadOnly)) {
        TavPresetGroupScanner scanner(file);
        const auto handler = [&](const QByteArray& bytes) {
            storage.freeMemory(kLoadSaveMemoryUsage);
            const std::optional<QVariantMap> dictionary = parseObject(bytes);
            if (!dictionary) return false;
            if (storedIdentifierOf(*dictionary) != identifier) {
                // Objects passed on the way to the wanted one are not made into items, but their
                // pictures are collected so that the match can be resolved against them.
                pictures.collect(*dictionary);
                return true;
            }
            if (std::shared_ptr<TavPresetItem> item = createItem(pictures.resolved(*dictionary), itemClass)) {
                item->setModified(false);
                result = item;
            }
            return true;
        };
        // The search ends between chunks, not between objects: once the item is found no further
        // chunk is read, but the objects completed by the current chunk still go through the
        // handler.
        while (!result && scanner.readChunk(handler)) {
        }
    }
    storage.endLoading();
    return result;
}

void TavPresetGroup::addNotExistingItemsFromURLItemClass(const QString& url, const TavPresetItemClass& itemClass)
{
    QStringList present;
    for (const auto& item : m_items)
        if (!item->storedIdentifier().isEmpty()) present.append(item->storedIdentifier());
    // Without stored identifiers there is nothing to tell present items from missing ones, so a
    // group that already has items is left as it is.
    if (!m_items.isEmpty() && !itemClass.storeIdentifierInFile()) return;
    QFile file(url);
    if (!file.open(QIODevice::ReadOnly)) return;
    TavPresetStorageBookkeeping& storage = TavPresetStorageBookkeeping::current();
    qsizetype lastPresent = -1;
    TavPresetPictureReferences pictures;
    TavPresetGroupScanner scanner(file);
    scanner.readAll([&](const QByteArray& bytes) {
        storage.freeMemory(kLoadSaveMemoryUsage);
        const std::optional<QVariantMap> dictionary = parseObject(bytes);
        if (!dictionary) return false;
        // Done for objects already present in the group as well, because a later missing item is
        // resolved against everything collected so far.
        pictures.collect(*dictionary);
        const QString identifier = storedIdentifierOf(*dictionary);
        // Recorded whether or not the group already holds the item, so the list covers the
        // identifiers found in this file and not just the added ones.
        if (!identifier.isEmpty()) m_builtinIdentifiers.append(identifier);
        const qsizetype presentIndex = identifier.isEmpty() ? -1 : present.indexOf(identifier);
        if (presentIndex >= 0) {
            lastPresent = presentIndex;
            return true;
        }
        std::shared_ptr<TavPresetItem> item = createItem(pictures.resolved(*dictionary), *m_itemClass);
        if (item && itemClass.storeIdentifierInFile()) m_items.insert(std::min(lastPresent + 1, m_items.size()), item);
        return true;
    });
}

// ---- Writing ----

qint64 TavPresetGroup::writeStringToStream(const QString& text, QIODevice& device)
{
    // The count is in UTF-8 bytes, not characters. A partial write is reported as -1, just like a
    // failed one.
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size() ? bytes.size() : -1;
}

qint64 TavPresetGroup::saveItemsJSONToStream(QIODevice& device) { return writeItems(device, true); }

// Writes the opening bracket and the items but not the closing "\n]", which is left to the caller.
// The result is the byte count or -1: objects of 10 and 20 bytes give 2 + 10 + 2 + 20 = 34, an
// empty group gives 2.
qint64 TavPresetGroup::writeItems(QIODevice& device, bool resetFlags)
{
    TavPresetStorageBookkeeping& storage = TavPresetStorageBookkeeping::current();
    if (useOptimizedSaving()) storage.startSaving();
    qint64 total = writeStringToStream(QStringLiteral("[\n"), device);
    for (qsizetype i = 0; i < m_items.size() && total >= 0; ++i) {
        // One item at a time: its dictionary is released before the next is made.
        const qint64 separator = i > 0 ? writeStringToStream(QStringLiteral(",\n"), device) : 0;
        storage.freeMemory(kLoadSaveMemoryUsage);
        const std::shared_ptr<TavPresetItem>& item = m_items[i];
        // The hook runs before the dictionary is taken, so whatever a kind prepares there can
        // still reach the file.
        item->prepareForSave();
        const QVariantMap dictionary = item->dictionaryValue();
        // The file saves pass false and leave this to markSaved, so that a write failing halfway
        // does not leave items looking saved.
        if (resetFlags) item->resetChangedAfterLastLoadOrSave();
        const qint64 object = writeDictionary(dictionary, device);
        // A failure turns the total to -1, which ends the loop by its condition; endSaving below
        // is therefore reached on failure too.
        total = separator < 0 || object < 0 ? -1 : total + separator + object;
    }
    if (useOptimizedSaving()) storage.endSaving();
    return total;
}

std::optional<TavError> TavPresetGroup::keepDamagedOriginal()
{
    // The copy is made once per loaded group: after the first save the file at this place is the
    // group's own output and no longer the damaged original.
    if (!m_damaged || m_damagedOriginalKept || !QFileInfo::exists(m_url)) return std::nullopt;
    QString backup = m_url + kDamagedSuffix;
    // Finds a free name: ".damaged", then ".damaged 2", ".damaged 3" and so on. The link test is
    // needed because exists() follows links and answers false for a dangling one.
    for (int counter = 2; QFileInfo::exists(backup) || QFileInfo(backup).isSymLink(); ++counter)
        backup = m_url + kDamagedSuffix + QStringLiteral(" %1").arg(counter);
    if (!QFile::copy(m_url, backup)) return writeError(m_url, QStringLiteral("The damaged original could not be kept."));
    m_damagedOriginalKept = true;
    return std::nullopt;
}

std::optional<TavError> TavPresetGroup::saveJSON() { return saveJSONToURL(m_url); }

std::optional<TavError> TavPresetGroup::saveJSONToURL(const QString& url)
{
    // Only a save over the group's own file would destroy the damaged original. If it cannot be
    // kept, the save is given up and the file stays untouched.
    if (url == m_url)
        if (std::optional<TavError> error = keepDamagedOriginal()) return error;
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed save leaves
    // the previous file whole.
    QSaveFile file(url);
    if (!file.open(QIODevice::WriteOnly)) return writeError(url, file.errorString());
    // A short write (a full disk) can go unnoticed by the commit: flush first and check.
    if (writeItems(file, false) < 0 || writeStringToStream(QStringLiteral("\n]"), file) < 0 || !file.flush()) {
        // Taken before cancelWriting, which replaces the error text with its own.
        const QString reason = file.errorString();
        file.cancelWriting();
        return writeError(url, reason);
    }
    if (!file.commit()) return writeError(url, file.errorString());
    markSaved();
    return std::nullopt;
}

// Writes straight into place, without the temporary file and the damaged copy of saveJSONToURL;
// after a failed write the partial file is removed.
std::optional<TavError> TavPresetGroup::saveJSONToScratchFile()
{
    // A new file rather than a truncated one: file systems flush a truncated file's rewrite on close.
    QFile::remove(m_url);
    QFile file(m_url);
    // NewOnly makes the open fail if the old file could not be removed, rather than writing into
    // it.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return writeError(m_url, file.errorString());
    if (writeItems(file, false) < 0 || writeStringToStream(QStringLiteral("\n]"), file) < 0 || !file.flush()) {
        // Read before close, which resets the error text.
        const QString reason = file.errorString();
        file.close();
        QFile::remove(m_url);
        return writeError(m_url, reason);
    }
    markSaved();
    return std::nullopt;
}

// Called only after a write has fully succeeded, because it clears the flags that say the items
// and the group still need saving.
void TavPresetGroup::markSaved()
{
    for (const auto& item : m_items) item->resetChangedAfterLastLoadOrSave();
    saveItemsSelection();
    m_groupChanged = false;
}

QString TavPresetGroup::exportSelectedItemToTempURL()
{
    const std::shared_ptr<TavPresetItem> item = selectedItemForActiveTool();
    if (!item) return {};
    // The folder gets a unique name, so the file inside can carry the plain item name without
    // clashing. Until autoRemove is switched off, every early return deletes the folder with
    // whatever was written.
    QTemporaryDir folder(TavDirectoryUtility::temporaryDirectory() + kExportFolderPattern);
    if (!folder.isValid()) return {};
    // The file keeps the extension of the group file: an item "Sky/Blue" is exported under the
    // base name "Sky_Blue".
    const QString path =
        folder.filePath(replace::stringByAppendingPathExtension(safeFileName(item->name()), replace::pathExtension(m_url)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) return {};
    TavPresetStorageBookkeeping& storage = TavPresetStorageBookkeeping::current();
    if (useOptimizedSaving()) storage.startSaving();
    bool written = writeStringToStream(QStringLiteral("[\n"), file) >= 0;
    storage.freeMemory(kLoadSaveMemoryUsage);
    written = written && writeDictionary(item->dictionaryValue(), file) >= 0;
    if (useOptimizedSaving()) storage.endSaving();
    written = written && writeStringToStream(QStringLiteral("\n]"), file) >= 0;
    file.close();
    // close() flushes what is still buffered, so a full disk may show only in the error state
    // afterwards.
    if (!written || file.error() != QFileDevice::NoError) return {};
    // From here on the folder outlives this object, and removing it is up to whoever receives the
    // path.
    folder.setAutoRemove(false);
    return path;
}

// Rebinds the group to a new place without moving or writing the group file. A taken place is
// refused, dangling links included.
bool TavPresetGroup::changeURLTo(const QString& url)
{
    const QFileInfo info(url);
    if (info.exists() || info.isSymLink()) return false;
    m_url = url;
    // Drops only the last suffix: "a.b.json" gives the name "a.b".
    m_name = info.completeBaseName();
    // Must follow the two assignments, so that the selection is saved with the new place and name
    // already set.
    saveItemsSelection();
    return true;
}
