#pragma once
// The platform's pop-up button: a face showing the selected item's title over a menu of titled
// items and separators, each item carrying an integer tag. Adding a title that exists replaces
// the earlier item. Pressing the face opens the menu at the selected item; choosing an item
// selects it and sends the action. The themed pop-ups paint their own faces.

#include <QWidget>

#include <functional>

class QAction;
class QMenu;

class TLPlatformPopUpButton : public QWidget {
public:
    explicit TLPlatformPopUpButton(QWidget* parent = nullptr);
    ~TLPlatformPopUpButton() override;

    QMenu* menu() const { return m_menu; }
    // Items in order, separators included.
    QList<QAction*> itemArray() const;
    int numberOfItems() const { return int(itemArray().size()); }
    QAction* itemAtIndex(int index) const;
    QAction* itemWithTitle(const QString& title) const;
    QAction* lastItem() const;
    void addItemWithTitle(const QString& title);
    void addSeparator();
    void removeAllItems();

    static int tagOfItem(const QAction* item);
    static void setTagOfItem(QAction* item, int tag);

    // The selection; none is index -1.
    QAction* selectedItem() const { return m_selectedItem; }
    int indexOfSelectedItem() const;
    QString titleOfSelectedItem() const;
    void selectItem(QAction* item);
    void selectItemAtIndex(int index);
    // False, leaving the selection, when no item has the tag.
    bool selectItemWithTag(int tag);
    bool selectItemWithTitle(const QString& title);

    // Sent after the user chose an item.
    void setAction(std::function<void()> action) { m_action = std::move(action); }

    // Opens the menu under the button and waits for the user; a chosen item is selected and the
    // action sent.
    void popUp();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void itemChosen(QAction* item);

    QMenu* m_menu;
    QAction* m_selectedItem = nullptr;
    std::function<void()> m_action;
};
