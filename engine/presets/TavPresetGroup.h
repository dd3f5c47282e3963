#pragma once
// An ordered list of preset items of one item class, bound to one group file.
//
// The group owns its items and keeps their position ids current (item i has uniqId i, except for
// kinds that answer their own), refuses duplicates where its kind asks for it, holds one item
// selection for the whole group and announces it ("TavPresetGroupSelectionNotification", object:
// the group), divides option lists into sections by separators, tracks whether it must be saved,
// and reads and writes its file item by item (the group file format: TavPresetGroupFile.cpp).
//
// Indexes that panels pass in are checked: an insertion goes to min(position, count), indexes at
// or beyond the count are ignored, move targets are clamped to 0...count.
//
// Saving replaces the file atomically; a failed save keeps the old file and every change flag and
// answers the error. A file read with damage (an object that does not parse, a truncated end) is
// reported once and its original is kept beside it as "<file name>.damaged" before the first save.
//
// Group locations ("URLs") are absolute local paths. Main thread only.

#include "engine/presets/TavPresetItem.h"
#include "platform/TavError.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <limits>
#include <memory>
#include <optional>

class QIODevice;
class TavNotification;
class TavObserver;
class TavPresetTool;

inline const QString TavPresetGroupSelectionNotification = QStringLiteral("TavPresetGroupSelectionNotification");

class TavPresetGroup : public std::enable_shared_from_this<TavPresetGroup> {
public:
    static constexpr qsizetype kNotFound = std::numeric_limits<qint64>::max();
    static constexpr quint64 kLoadSaveMemoryUsage = 96'000'000;
    static constexpr qint32 kSectionMinimum = -999999;
    static constexpr qint32 kSectionMaximum = 999999;

    // A group bound to its file, read from it at once (a missing or unreadable file gives
    // an empty group), renumbered, listening to "TavActiveToolDidChange", touched.
    template<class G = TavPresetGroup>
    static std::shared_ptr<G> createWithURLWithItemClass(const QString& url, const TavPresetItemClass& itemClass)
    {
        std::shared_ptr<G> group(new G(url, itemClass));
        group->startReadingFile();
        return group;
    }
    // An empty group bound to its file: nothing read, no subscription; touched.
    template<class G = TavPresetGroup>
    static std::shared_ptr<G> createEmptyWithURLWithItemClass(const QString& url, const TavPresetItemClass& itemClass)
    {
        return std::shared_ptr<G>(new G(url, itemClass));
    }
    virtual ~TavPresetGroup();
    TavPresetGroup(const TavPresetGroup&) = delete;
    TavPresetGroup& operator=(const TavPresetGroup&) = delete;

    // Ends the active-tool subscription.
    void cleanup();
    void touch();
    qint64 touchCounter() const { return m_touchCounter; }
    void setTouchCounter(qint64 counter) { m_touchCounter = counter; }
    QString description() const;

    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    const QString& url() const { return m_url; }
    const TavPresetItemClass& itemClass() const { return *m_itemClass; }
    bool isGroupChanged() const { return m_groupChanged; }
    bool notificationsDisabled() const { return m_notificationsDisabled; }
    const QStringList& builtinIdentifiers() const { return m_builtinIdentifiers; }

    // Kinds.
    virtual bool duplicatesAllowed() const { return false; }
    virtual bool useOptimizedSaving() const { return false; }

    // Items and look-up.
    const QList<std::shared_ptr<TavPresetItem>>& items() const { return m_items; }
    qsizetype count() const { return m_items.size(); }
    // Null for an index outside the list.
    std::shared_ptr<TavPresetItem> itemAtIndex(qsizetype index) const;
    QStringList allNames() const;
    // The first item equal to it (the items' own equality); kNotFound when absent.
    qsizetype indexOfItem(const TavPresetItem& item) const;
    bool containsItem(const TavPresetItem& item) const { return indexOfItem(item) != kNotFound; }
    std::shared_ptr<TavPresetItem> itemByUniqId(qint32 uniqId) const;
    std::shared_ptr<TavPresetItem> itemByName(const QString& name) const;
    // Exactly of that class, not of a subclass.
    std::shared_ptr<TavPresetItem> itemOfClass(const TavPresetItemClass& itemClass) const;
    bool containsItemOfClass(const TavPresetItemClass& itemClass) const { return itemOfClass(itemClass) != nullptr; }
    quint64 sizeInBytes() const;
    void clearCache();

    // Changes; those with a result answer whether the list changed.
    bool addItemQuiet(const std::shared_ptr<TavPresetItem>& item);
    // Drops every item of the name without announcing a change.
    void removeItemsWithNameQuiet(const QString& name);
    bool addItem(const std::shared_ptr<TavPresetItem>& item);
    bool addItemAfterSelectedItem(const std::shared_ptr<TavPresetItem>& item);
    bool addItemsAfterSelectedItem(const QList<std::shared_ptr<TavPresetItem>>& items);
    bool insertItemAtIndex(const std::shared_ptr<TavPresetItem>& item, qsizetype index);
    bool replaceItemAtIndexWithItem(qsizetype index, const std::shared_ptr<TavPresetItem>& item);
    void moveObjectAtIndexToIndex(qsizetype from, qsizetype to);
    // indexes: sorted ascending.
    void moveObjectsAtIndexesToIndex(const QList<qsizetype>& indexes, qsizetype target);
    void deleteItemAtIndex(qsizetype index);
    void deleteItemsAtIndexes(const QList<qsizetype>& indexes);
    void duplicateItemAtIndex(qsizetype index);
    void mergeWithGroup(const TavPresetGroup& other);
    void addSeparator();
    QString uniqueName(const QString& name) const;
    void updateItemsUniqId();
    // The change hook: marks the group changed and renumbers. Kinds extend it to announce.
    virtual void groupChanged();
    bool canSave() const { return m_groupChanged || itemsChanged(); }
    bool itemsChanged() const;
    void disableNotifications() { m_notificationsDisabled = true; }
    void enableNotifications() { m_notificationsDisabled = false; }
    virtual void clearQuickChanges() {}

    // Identities.
    void generateNewStoredIdentifiers();
    bool canDeleteItem(const TavPresetItem& item) const;

    // Sections (option lists).
    qsizetype sections() const;
    qsizetype countInSection(qsizetype section) const { return countInSectionMinVMaxV(section, kSectionMinimum, kSectionMaximum); }
    qsizetype countInSectionMinVMaxV(qsizetype section, qint32 minV, qint32 maxV) const;
    std::shared_ptr<TavPresetItem> itemAtIndexInSection(qsizetype index, qsizetype section) const
    {
        return itemAtIndexInSectionMinVMaxV(index, section, kSectionMinimum, kSectionMaximum);
    }
    std::shared_ptr<TavPresetItem> itemAtIndexInSectionMinVMaxV(qsizetype index, qsizetype section, qint32 minV, qint32 maxV) const;

    // Selection: one for the whole group; works only while supportsItemsSelection (deselect always).
    void selectItem(const std::shared_ptr<TavPresetItem>& item);
    void selectItemForTool(const std::shared_ptr<TavPresetItem>& item, const std::shared_ptr<TavPresetTool>& tool);
    void deselect();
    std::shared_ptr<TavPresetItem> selectedItemForActiveTool() const;
    bool isAnyItemSelectedForActiveTool() const { return selectedItemForActiveTool() != nullptr; }
    virtual bool isItemSelected(const TavPresetItem& item) const { return item.selected(); }
    virtual std::shared_ptr<TavPresetTool> fixedActiveTool() const;
    void activeToolDidChange(const TavNotification& notification);
    // The persisted selection (brush groups only).
    virtual void saveItemsSelection() {}
    virtual void clearItemsSelection() {}
    bool supportsItemsSelection() const { return m_supportsItemsSelection; }
    void setSupportsItemsSelection(bool supports) { m_supportsItemsSelection = supports; }

    // ---- The group file ----
    static quint64 loadSaveMemoryUsage() { return kLoadSaveMemoryUsage; }
    // Built-in: no path component is "User Resources". Recent: components hold both "User
    // Resources" and "Recent".
    static bool isURLBuiltin(const QString& url);
    static bool isURLRecent(const QString& url);
    bool isBuiltin() const { return isURLBuiltin(m_url); }
    // The file's size; 0 when it cannot be read.
    static qint64 fileSizeAtURL(const QString& url);
    // The item of the file whose "identifier" is the string, marked not modified; null when none.
    static std::shared_ptr<TavPresetItem> loadJSONItemFromURLIdentifierItemClass(const QString& url, const QString& identifier,
                                                                                 const TavPresetItemClass& itemClass);
    // loadJSON, then renumbering.
    void load();
    // Replaces the items with those read from the file.
    void loadJSON();
    // Whether the last read of the file found damage.
    bool isDamaged() const { return m_damaged; }
    // The load warnings of the items the last read kept, in file order, then those of items added
    // since.
    const QList<TavError>& loadWarnings() const { return m_loadWarnings; }
    // Writes the group to its file, atomically, keeping the original of a damaged file first;
    // then stores the brush selection and clears the change flags. On failure the old file and
    // every flag stay, and the error is answered.
    std::optional<TavError> saveJSON();
    // The same into another file (a list whose own file is read-only); the group keeps its location.
    std::optional<TavError> saveJSONToURL(const QString& url);
    // Writes the file in place, without the atomic replace and its flush to disk: only for files
    // the process makes again whenever they are missing (code-made lists in the private temporary
    // folder). A failed write leaves no file.
    std::optional<TavError> saveJSONToScratchFile();
    // Writes "[\n" and the item objects (not the closing); answers the bytes written, or -1 when
    // the device refused them. Clears each written item's change flags.
    qint64 saveItemsJSONToStream(QIODevice& device);
    static qint64 writeStringToStream(const QString& text, QIODevice& device);
    // Writes the selected item as a one-item group file into a new folder of its own inside the
    // private temporary folder; answers its path, or an empty string.
    QString exportSelectedItemToTempURL();
    // Inserts the items of a built-in group file that the group lacks.
    void addNotExistingItemsFromURLItemClass(const QString& url, const TavPresetItemClass& itemClass);
    // Binds the group to a new location when nothing is there yet; answers whether it did.
    bool changeURLTo(const QString& url);

protected:
    TavPresetGroup(const QString& url, const TavPresetItemClass& itemClass);

private:
    void startReadingFile();
    bool isDuplicate(const TavPresetItem& item) const;
    // The indexes that lie in the list, ascending, each once.
    QList<qsizetype> indexesInList(const QList<qsizetype>& indexes) const;
    // Writes the items; resetFlags clears each written item's change flags.
    qint64 writeItems(QIODevice& device, bool resetFlags);
    // Clears every change flag after a write and stores the selection.
    void markSaved();
    // Keeps the original of a damaged file beside it, once.
    std::optional<TavError> keepDamagedOriginal();

    bool m_notificationsDisabled = false;
    bool m_groupChanged = false;
    std::shared_ptr<TavObserver> m_activeToolDidChangeObserver;
    QStringList m_builtinIdentifiers;
    bool m_supportsItemsSelection = false;
    QString m_name;
    QString m_url;
    QList<std::shared_ptr<TavPresetItem>> m_items;
    const TavPresetItemClass* m_itemClass;
    qint64 m_touchCounter = 0;
    bool m_damaged = false;
    bool m_damagedOriginalKept = false;
    QList<TavError> m_loadWarnings;
};
