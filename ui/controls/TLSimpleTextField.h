#pragma once
// The themed single-line field: dark, rounded, centred text in the theme font. The line edit is
// its own field editor: it edits while it has the focus, and ending editing hands the focus to
// its window. While it edits, the application's key monitor offers it every key press first
// (keyDownWithEvent): Control-A, -X, -C and -V act in the field even where the menus use them,
// Return, keypad Enter and Escape end editing and go on to the window, whose done and cancel
// buttons answer them with the typed value in place, and Tab moves to the next field of the panel.
// Typing is never part of the document's undo: the line edit's own undo keys do nothing.
//
// Tab navigation hops between the fields of neighbouring boxes: from a field inside a text-field
// box it searches the box's container's container, depth first, and wraps round to the first
// bound field. Fields are told apart by propertyName, so two bound fields of one name count as one.

#include "ui/controls/TLControlSize.h"
#include "ui/controls/TLKeyDownHandler.h"

#include <QLineEdit>
#include <QList>
#include <QPointer>
#include <QString>

class QMenu;

class TLSimpleTextField : public QLineEdit, public TLKeyDownHandler {
    Q_OBJECT

public:
    explicit TLSimpleTextField(QWidget* parent = nullptr, TLControlSize size = TLControlSize::Regular);

    TLControlSize controlSize() const { return m_controlSize; }
    // The bound fields answer the same name for their contract.
    QString propertyName() const { return m_propertyName; }
    void setPropertyName(const QString& name) { m_propertyName = name; }

    // Leaves the text, caret and selection alone when the text is already shown.
    void setStringValue(const QString& text);
    bool isEditing() const { return hasFocus(); }
    // Ends editing: the window takes the focus.
    void endEditing();
    // Ends the editing of whichever themed field of the widget's window edits.
    static void endEditingInWindow(QWidget* widget);

    bool keyDownWithEvent(QKeyEvent* event) override;
    // The field's width that shows the widest of the texts whole, in its font, inside its border
    // and padding.
    int contentWidthForTexts(const QStringList& texts) const;

    // Move the focus to the next or previous field; false when none was found.
    bool selectNextKeyView();
    bool selectPreviousKeyView();

protected:
    // The key monitor is installed when editing begins and removed when it ends.
    virtual void becomeFirstResponder();
    virtual void controlTextDidEndEditing();
    // The context menu of the field before it opens; the base returns it unchanged.
    virtual QMenu* textViewMenu(QMenu* menu);

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void commonInit();
    bool isBoxClass() const;
    // The view whose subviews a Tab search runs through: three levels up from a field in a box,
    // else the field's own superview.
    QWidget* keyViewSearchRoot() const;
    bool selectKeyViewForSubviews(const QList<QWidget*>& subviews, bool isBack);
    bool searchNextKeyForSubviews(const QList<QWidget*>& subviews, bool isBack);
    bool backToFirstKeyView(const QList<QWidget*>& subviews, bool isBack);

    TLControlSize m_controlSize;
    QString m_propertyName;
    // Set during a Tab search once it has passed the field that started it.
    QPointer<TLSimpleTextField> m_textField;
};
