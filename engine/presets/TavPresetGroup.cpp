/*
 * Keeps an ordered list of shared preset items and everything that depends on their order:
 * position ids, sections, the selection and the save flag. An insertion is checked against the
 * held items, alters m_items, then passes through groupChanged, which sets the flag and renumbers,
 * and finally selects the new item. The quiet variants and mergeWithGroup stop short of that
 * chain. The selection is stored as a flag on the items themselves, while the group posts the
 * notifications about it. Those posts and the active-tool subscription use shared_from_this, so
 * the group must already be owned by a shared_ptr when they run.
 */
#include "engine/presets/TavPresetGroup.h"

#include "engine/presets/TavPresetKeyNumberItem.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavPresetTool.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavObserver.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavStringAdditions.h"

#include <QFileInfo>

#include <algorithm>

// Only the address of itemClass is kept, so the class object must outlive the group. The name
// drops the folder and the last suffix only: "lists/Soft.v2.ext" gives "Soft.v2".
TavPresetGroup::TavPresetGroup(const QString& url, const TavPresetItemClass& itemClass)
    : m_name(QFileInfo(url).completeBaseName()), m_url(url), m_itemClass(&itemClass)
{
    touch();
}

TavPresetGroup::~TavPresetGroup() { cleanup(); }

// Kept out of the constructor because shared_from_this works only once a shared_ptr owns the
// group; the factory calls this right after creating that pointer.
void TavPresetGroup::startReadingFile()
{
    load();
    m_activeToolDidChangeObserver =
        TavObserver::observeNotificationTargetSelector(TavActiveToolDidChange, shared_from_this(), &TavPresetGroup::activeToolDidChange);
}

void TavPresetGroup::cleanup()
{
    // The observer is absent for a group created empty and after an earlier cleanup, so repeated
    // calls, including the one from the destructor, do nothing.
    if (!m_activeToolDidChangeObserver) return;
    m_activeToolDidChangeObserver->cleanup();
    m_activeToolDidChangeObserver.reset();
}

void TavPresetGroup::touch() { m_touchCounter = TavStorageManager::sharedInstance().nextTouchCounter(); }

QString TavPresetGroup::description() const { return QStringLiteral("TavPresetGroup %1").arg(m_name); }

// ---- Items and look-up ----

std::shared_ptr<TavPresetItem> TavPresetGroup::itemAtIndex(qsizetype index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QStringList TavPresetGroup::allNames() const
{
    QStringList names;
    names.reserve(m_items.size());
    for (const auto& item : m_items) names.append(item->name());
    return names;
}

// The sought item judges each held one here, the reverse of isDuplicate; where equality differs
// between item kinds, the two can give different answers.
qsizetype TavPresetGroup::indexOfItem(const TavPresetItem& item) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (item.isEqual(*m_items[i])) return i;
    return kNotFound;
}

std::shared_ptr<TavPresetItem> TavPresetGroup::itemByUniqId(qint32 uniqId) const
{
    for (const auto& item : m_items) {
        // An option without a number has no id to be found by.
        const auto* option = dynamic_cast<const TavPresetKeyNumberItem*>(item.get());
        if (item->uniqId() == uniqId && (!option || option->hasNumber())) return item;
    }
    return nullptr;
}

std::shared_ptr<TavPresetItem> TavPresetGroup::itemByName(const QString& name) const
{
    for (const auto& item : m_items)
        if (item->name() == name) return item;
    return nullptr;
}

// Classes are compared by address, which relies on each class being represented by a single
// TavPresetItemClass object.
std::shared_ptr<TavPresetItem> TavPresetGroup::itemOfClass(const TavPresetItemClass& itemClass) const
{
    for (const auto& item : m_items)
        if (&item->itemClass() == &itemClass) return item;
    return nullptr;
}

quint64 TavPresetGroup::sizeInBytes() const
{
    quint64 bytes = 0;
    for (const auto& item : m_items) bytes += item->sizeInBytes();
    return bytes;
}

void TavPresetGroup::clearCache()
{
    for (const auto& item : m_items) item->invalidateBigThumbnail();
}

// ---- Changes ----

bool TavPresetGroup::isDuplicate(const TavPresetItem& item) const
{
    // Each held item judges the newcomer, so an option of a list's own class never takes a plain
    // option inserted beside it (a separator, a recent entry) for one of its own.
    return !duplicatesAllowed()
           && std::any_of(m_items.begin(), m_items.end(), [&](const std::shared_ptr<TavPresetItem>& held) { return held->isEqual(item); });
}

// For a list of five items, {4, 1, 1, 9} becomes {1, 4}. Callers rely on the ascending order to
// move and delete without losing their place.
QList<qsizetype> TavPresetGroup::indexesInList(const QList<qsizetype>& indexes) const
{
    QList<qsizetype> valid;
    for (qsizetype index : indexes)
        if (index >= 0 && index < m_items.size()) valid.append(index);
    // std::unique drops only neighbouring repeats, so the sort has to come first.
    std::sort(valid.begin(), valid.end());
    valid.erase(std::unique(valid.begin(), valid.end()), valid.end());
    return valid;
}

// Neither marks the group changed nor renumbers, so the new item keeps whatever id it came with
// until groupChanged or updateItemsUniqId runs.
bool TavPresetGroup::addItemQuiet(const std::shared_ptr<TavPresetItem>& item)
{
    if (isDuplicate(*item)) return false;
    m_items.append(item);
    return true;
}

void TavPresetGroup::removeItemsWithNameQuiet(const QString& name)
{
    m_items.removeIf([&name](const std::shared_ptr<TavPresetItem>& item) { return item->name() == name; });
}

bool TavPresetGroup::addItem(const std::shared_ptr<TavPresetItem>& item)
{
    if (!addItemQuiet(item)) return false;
    groupChanged();
    selectItem(item);
    return true;
}

bool TavPresetGroup::insertItemAtIndex(const std::shared_ptr<TavPresetItem>& item, qsizetype index)
{
    if (isDuplicate(*item)) return false;
    // A negative index inserts at the front and one past the end appends.
    m_items.insert(std::clamp<qsizetype>(index, 0, m_items.size()), item);
    groupChanged();
    selectItem(item);
    return true;
}

bool TavPresetGroup::addItemAfterSelectedItem(const std::shared_ptr<TavPresetItem>& item)
{
    if (isDuplicate(*item)) return false;
    const std::shared_ptr<TavPresetItem> selected = selectedItemForActiveTool();
    // kNotFound is the largest 64-bit value, so it must be tested before 1 is added to it.
    const qsizetype index = selected ? indexOfItem(*selected) : kNotFound;
    return index != kNotFound ? insertItemAtIndex(item, index + 1) : addItem(item);
}

bool TavPresetGroup::addItemsAfterSelectedItem(const QList<std::shared_ptr<TavPresetItem>>& items)
{
    const std::shared_ptr<TavPresetItem> selected = selectedItemForActiveTool();
    const qsizetype selectedIndex = selected ? indexOfItem(*selected) : kNotFound;
    // Fixed before the loop because each insertion may move the selection to the new item. With
    // index 2 selected in a long list, three items aim for 3, 4 and 5; if the second is refused,
    // the third still goes to 5, leaving one older item between them.
    const qsizetype base = selectedIndex != kNotFound ? selectedIndex + 1 : m_items.size();
    bool inserted = false;
    // An item refused as a duplicate still uses up its position; insertion clamps to the end.
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (!insertItemAtIndex(items[i], base + i)) continue;
        inserted = true;
        // An imported item that needed a stand-in reports it like one read from the group's file.
        if (const std::optional<TavError>& warning = items[i]->loadWarning()) m_loadWarnings.append(*warning);
    }
    return inserted;
}

// The item about to be replaced takes part in the duplicate check too, so where duplicates are
// refused, a replacement that it considers equal is turned down.
bool TavPresetGroup::replaceItemAtIndexWithItem(qsizetype index, const std::shared_ptr<TavPresetItem>& item)
{
    if (index < 0 || index >= m_items.size() || isDuplicate(*item)) return false;
    // This hook runs while the old item is still in the list, so an override sees the state before
    // the swap.
    saveItemsSelection();
    item->invalidateBigThumbnail();
    m_items[index]->invalidateBigThumbnail();
    m_items[index] = item;
    groupChanged();
    selectItem(item);
    return true;
}

// "to" is the item's final index: moving 0 to 2 in A B C D gives B C A D.
void TavPresetGroup::moveObjectAtIndexToIndex(qsizetype from, qsizetype to)
{
    if (from < 0 || to < 0 || from >= m_items.size() || to >= m_items.size()) return;
    m_items.move(from, to);
    groupChanged();
}

// Here target is a gap in the list as it stands before the move, unlike in
// moveObjectAtIndexToIndex: moving {0} to 2 in A B C D gives B A C D. Moving {0, 1} to 3 in A B C
// D E gives C A B D E.
void TavPresetGroup::moveObjectsAtIndexesToIndex(const QList<qsizetype>& indexes, qsizetype target)
{
    const QList<qsizetype> valid = indexesInList(indexes);
    if (valid.isEmpty()) return;
    QList<std::shared_ptr<TavPresetItem>> moving;
    for (qsizetype index : valid) moving.append(m_items[index]);
    target = std::clamp<qsizetype>(target, 0, m_items.size());
    // Items from at or after the target are moved last first, each to the target; otherwise first
    // first, each after the one moved before it, so the moved items keep their order.
    const bool lastFirst = valid.first() >= target;
    if (lastFirst) std::reverse(moving.begin(), moving.end());
    for (const auto& item : moving) {
        // Earlier moves shift positions, so each item is found again by its identifier instead of
        // by its original index.
        const auto found = std::find_if(m_items.begin(), m_items.end(),
                                        [&](const std::shared_ptr<TavPresetItem>& i) { return i->identifier() == item->identifier(); });
        const qsizetype position = found - m_items.begin();
        // Taking out an item that lies before the target shifts the gap one place to the left.
        if (position < target) --target;
        m_items.removeAt(position);
        m_items.insert(target, item);
        if (!lastFirst) ++target;
    }
    groupChanged();
}

void TavPresetGroup::deleteItemAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_items.size()) return;
    m_items[index]->invalidateBigThumbnail();
    m_items.removeAt(index);
    groupChanged();
}

void TavPresetGroup::deleteItemsAtIndexes(const QList<qsizetype>& indexes)
{
    const QList<qsizetype> valid = indexesInList(indexes);
    // Removing from the back keeps the smaller indexes valid: for {1, 3}, index 3 goes first and 1
    // still names the same item.
    for (auto it = valid.rbegin(); it != valid.rend(); ++it) m_items.removeAt(*it);
    groupChanged();
}

void TavPresetGroup::duplicateItemAtIndex(qsizetype index)
{
    if (index < 0 || index >= m_items.size()) return;
    std::shared_ptr<TavPresetItem> copy = m_items[index]->copy();
    // The unique name is worked out before insertion, while the list holds only the original
    // items.
    copy->setName(uniqueName(copy->name()));
    // Inserting at the original's own index puts the copy in front of it.
    insertItemAtIndex(copy, index);
    groupChanged();
}

// The appended items are the same objects the other group holds, not copies, so the renumbering
// here also changes the ids seen there. m_groupChanged is left as it was.
void TavPresetGroup::mergeWithGroup(const TavPresetGroup& other)
{
    for (const auto& item : other.m_items)
        if (!isDuplicate(*item)) m_items.append(item);
    updateItemsUniqId();
}

// Appends without the duplicate check, so a list can hold several separators, and without
// selecting the new entry.
void TavPresetGroup::addSeparator()
{
    m_items.append(TavPresetKeyNumberItem::separator());
    groupChanged();
}

QString TavPresetGroup::uniqueName(const QString& name) const { return replace::uniqueNameWithinNames(name, allNames()); }

void TavPresetGroup::updateItemsUniqId()
{
    for (qsizetype i = 0; i < m_items.size(); ++i) m_items[i]->setUniqId(static_cast<qint32>(i));
}

void TavPresetGroup::groupChanged()
{
    m_groupChanged = true;
    updateItemsUniqId();
}

bool TavPresetGroup::itemsChanged() const
{
    return std::any_of(m_items.begin(), m_items.end(), [](const auto& item) { return item->changedAfterLastLoadOrSave(); });
}

// ---- Identities ----

void TavPresetGroup::generateNewStoredIdentifiers()
{
    for (const auto& item : m_items) item->setStoredIdentifier(TavPresetItem::newStoredIdentifier());
}

// An item without a stored identifier can be deleted, as can one whose identifier is not listed in
// m_builtinIdentifiers.
bool TavPresetGroup::canDeleteItem(const TavPresetItem& item) const
{
    return item.storedIdentifier().isEmpty() || !m_builtinIdentifiers.contains(item.storedIdentifier());
}

// ---- Sections ----

namespace {
bool isSeparator(const TavPresetItem& item)
{
    const auto* option = dynamic_cast<const TavPresetKeyNumberItem*>(&item);
    return option && option->isSeparator();
}

// Both bounds are inclusive. An option without a number falls outside every range, even the
// default one, while items that are not options are never outside.
bool isOutsideRange(const TavPresetItem& item, qint32 minV, qint32 maxV)
{
    const auto* option = dynamic_cast<const TavPresetKeyNumberItem*>(&item);
    return option && (!option->hasNumber() || option->number() < minV || option->number() > maxV);
}
}  // namespace

// Separators divide the list, so an empty list still has one section and two separators in a row
// enclose an empty one.
qsizetype TavPresetGroup::sections() const
{
    return 1 + std::count_if(m_items.begin(), m_items.end(), [](const auto& item) { return isSeparator(*item); });
}

// Sections count from 0. In A, separator, B, C, section 1 holds two items when both pass the
// range; the separator itself is never counted.
qsizetype TavPresetGroup::countInSectionMinVMaxV(qsizetype section, qint32 minV, qint32 maxV) const
{
    qsizetype current = 0;
    qsizetype counted = 0;
    for (const auto& item : m_items) {
        if (isSeparator(*item))
            ++current;
        else if (current == section && !isOutsideRange(*item, minV, maxV))
            ++counted;
    }
    return counted;
}

std::shared_ptr<TavPresetItem> TavPresetGroup::itemAtIndexInSectionMinVMaxV(qsizetype index, qsizetype section, qint32 minV,
                                                                            qint32 maxV) const
{
    qsizetype current = 0;
    qsizetype running = 0;
    for (const auto& item : m_items) {
        if (isSeparator(*item))
            ++current;
        else if (current == section && !isOutsideRange(*item, minV, maxV) && running++ == index)
            return item;
    }
    return nullptr;
}

// ---- Selection ----

void TavPresetGroup::selectItem(const std::shared_ptr<TavPresetItem>& item) { selectItemForTool(item, fixedActiveTool()); }

void TavPresetGroup::selectItemForTool(const std::shared_ptr<TavPresetItem>& item, const std::shared_ptr<TavPresetTool>& tool)
{
    if (!m_supportsItemsSelection) return;
    // Clearing every item first keeps the selection single. It also posts a notification, so
    // listeners hear of an empty selection before the second post announces the new item.
    deselect();
    item->setSelected(true);
    if (tool == fixedActiveTool())
        TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupSelectionNotification, shared_from_this());
}

void TavPresetGroup::deselect()
{
    for (const auto& item : m_items) item->setSelected(false);
    TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupSelectionNotification, shared_from_this());
}

// Goes through the virtual isItemSelected, so a kind that overrides it also changes what is found
// here and where addItemAfterSelectedItem inserts.
std::shared_ptr<TavPresetItem> TavPresetGroup::selectedItemForActiveTool() const
{
    for (const auto& item : m_items)
        if (isItemSelected(*item)) return item;
    return nullptr;
}

std::shared_ptr<TavPresetTool> TavPresetGroup::fixedActiveTool() const
{
    return TavPresetManager::sharedInstance().toolsContainer()->activeTool();
}

// No item flag changes here; the post tells listeners to ask again, since isItemSelected may be
// overridden.
void TavPresetGroup::activeToolDidChange(const TavNotification&)
{
    if (m_supportsItemsSelection)
        TavNotificationCenter::defaultCenter()->postNotificationNameObject(TavPresetGroupSelectionNotification, shared_from_this());
}
