/*
 * Keeps the items as actions of an owned menu and remembers the selected one by pointer, which
 * also supplies the title painted on the face. Selecting from code only moves the check mark and
 * repaints, while a choice in the menu also sends the action. Because the selection is a bare
 * pointer, code here that deletes an item must first drop a selection pointing to it.
 */
#include "ui/controls/TLPlatformPopUpButton.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>
#include <QStyleOptionComboBox>
#include <QStylePainter>

TLPlatformPopUpButton::TLPlatformPopUpButton(QWidget* parent) : QWidget(parent), m_menu(new QMenu(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(m_menu, &QMenu::triggered, this, &TLPlatformPopUpButton::itemChosen);
}

TLPlatformPopUpButton::~TLPlatformPopUpButton() = default;

QList<QAction*> TLPlatformPopUpButton::itemArray() const { return m_menu->actions(); }

QAction* TLPlatformPopUpButton::itemAtIndex(int index) const
{
    const QList<QAction*> items = itemArray();
    return index >= 0 && index < items.size() ? items[index] : nullptr;
}

QAction* TLPlatformPopUpButton::itemWithTitle(const QString& title) const
{
    for (QAction* item : itemArray())
        if (!item->isSeparator() && item->text() == title) return item;
    return nullptr;
}

QAction* TLPlatformPopUpButton::lastItem() const
{
    const QList<QAction*> items = itemArray();
    return items.isEmpty() ? nullptr : items.last();
}

void TLPlatformPopUpButton::addItemWithTitle(const QString& title)
{
    // The replacement goes to the end of the menu with no tag, and a selected item that is
    // replaced leaves nothing selected.
    if (QAction* earlier = itemWithTitle(title)) {
        if (earlier == m_selectedItem) m_selectedItem = nullptr;
        m_menu->removeAction(earlier);
        // Removing an action from the menu does not delete it.
        delete earlier;
    }
    QAction* item = m_menu->addAction(title);
    // Without this, setChecked would have no effect on the item.
    item->setCheckable(true);
    update();
}

void TLPlatformPopUpButton::addSeparator() { m_menu->addSeparator(); }

void TLPlatformPopUpButton::removeAllItems()
{
    m_selectedItem = nullptr;
    // Every item was made by the menu, so clearing deletes it.
    m_menu->clear();
    update();
}

// A null item and an item that was never tagged both give 0.
int TLPlatformPopUpButton::tagOfItem(const QAction* item) { return item ? item->data().toInt() : 0; }

void TLPlatformPopUpButton::setTagOfItem(QAction* item, int tag) { item->setData(tag); }

int TLPlatformPopUpButton::indexOfSelectedItem() const { return m_selectedItem ? int(itemArray().indexOf(m_selectedItem)) : -1; }

QString TLPlatformPopUpButton::titleOfSelectedItem() const { return m_selectedItem ? m_selectedItem->text() : QString(); }

void TLPlatformPopUpButton::selectItem(QAction* item)
{
    // A separator leaves the selection unchanged, whereas null clears it.
    if (item && item->isSeparator()) return;
    if (m_selectedItem) m_selectedItem->setChecked(false);
    m_selectedItem = item;
    if (m_selectedItem) m_selectedItem->setChecked(true);
    update();
}

// An index out of range yields null and so clears the selection, unlike an unknown tag or title.
void TLPlatformPopUpButton::selectItemAtIndex(int index) { selectItem(itemAtIndex(index)); }

bool TLPlatformPopUpButton::selectItemWithTag(int tag)
{
    for (QAction* item : itemArray()) {
        // Separators have to be skipped, since their empty data would match tag 0. With duplicate
        // tags the first item wins.
        if (!item->isSeparator() && tagOfItem(item) == tag) {
            selectItem(item);
            return true;
        }
    }
    return false;
}

bool TLPlatformPopUpButton::selectItemWithTitle(const QString& title)
{
    QAction* item = itemWithTitle(title);
    if (item) selectItem(item);
    return item != nullptr;
}

void TLPlatformPopUpButton::itemChosen(QAction* item)
{
    // Selecting comes first so that the action already sees the new selection. It also checks the
    // item again if the user chose the current one, which Qt had just toggled off.
    selectItem(item);
    if (m_action) m_action();
}

void TLPlatformPopUpButton::popUp()
{
    if (itemArray().isEmpty()) return;
    // Blocks until the menu closes; itemChosen runs before this returns. Qt places the selected
    // item at the button's lower left corner, or the menu's top when nothing is selected.
    m_menu->exec(mapToGlobal(QPoint(0, height())), m_selectedItem);
}

QSize TLPlatformPopUpButton::sizeHint() const { return {120, 22}; }

void TLPlatformPopUpButton::paintEvent(QPaintEvent* event)
{
    (void)event;
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    option.initFrom(this);
    option.currentText = titleOfSelectedItem();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

void TLPlatformPopUpButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled()) return;
    popUp();
}
