/*
 * Runs a line edit whose focus is also its editing state. Gaining the focus registers the field
 * with the shared event monitor, and losing it unregisters the field, except to a popup or a
 * window switch. keyDownWithEvent returns true when it has used a key up and false when the key
 * should travel on. Tab starts a depth-first walk over child widgets, in which m_textField marks
 * that the starting field has been passed.
 */
#include "ui/controls/TLSimpleTextField.h"

#include "engine/properties/TLControlProtocol.h"
#include "platform/TavInputMapping.h"
#include "ui/controls/TLEventMonitor.h"
#include "ui/controls/TLTextFieldBoxMarker.h"
#include "ui/controls/TLThemeFont.h"
#include "util/TavColorAdditions.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

QString cssColor(const QColor& color)
{
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(color.red()).arg(color.green()).arg(color.blue()).arg(color.alphaF());
}

// Lists direct children only, because the searches recurse themselves. The order is that of the
// child list, not the position on screen; reversing it at every level turns the whole walk round.
QList<QWidget*> subviewsOf(const QWidget* view, bool reversed)
{
    QList<QWidget*> subviews = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (reversed) std::reverse(subviews.begin(), subviews.end());
    return subviews;
}

// The base field does not implement the protocol, so the cast succeeds only for subclasses that
// add it.
bool isBoundField(const TLSimpleTextField* field) { return dynamic_cast<const TLControlProtocol*>(field) != nullptr; }

// Levels from a field inside a box up to the view whose subviews hold the neighbouring boxes.
constexpr int kBoxSearchLevels = 3;

}  // namespace

TLSimpleTextField::TLSimpleTextField(QWidget* parent, TLControlSize size) : QLineEdit(parent), m_controlSize(size) { commonInit(); }

void TLSimpleTextField::commonInit()
{
    setFont(TLThemeFont::fontWithNameSize(QStringLiteral("HelveticaNeue"), m_controlSize == TLControlSize::Regular ? 13 : 11));
    QColor disabledBackground = color::qColor(color::tavloraDarkestGrayColor());
    disabledBackground.setAlphaF(0.5f);
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: 4px; background: %2; color: %3; padding: 0px 2px; }"
                                 "QLineEdit:disabled { border-color: %4; background: %5; }")
                      .arg(cssColor(color::qColor(color::tavloraDarkGrayColor())), cssColor(color::qColor(color::tavloraDarkestGrayColor())),
                           cssColor(color::qColor(color::tavloraLighterGrayColor())), cssColor(QColor::fromRgbF(1, 1, 1, 0.2f)),
                           cssColor(disabledBackground)));
    setAlignment(Qt::AlignCenter);
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

int TLSimpleTextField::contentWidthForTexts(const QStringList& texts) const
{
    const QFontMetricsF metrics(font());
    double widest = 0;
    for (const QString& shown : texts) widest = std::max(widest, metrics.horizontalAdvance(shown));
    // The border and padding of the style sheet, the line edit's own margin on each side, and a
    // caret's room.
    constexpr int kChrome = 2 * (1 + 2 + 2) + 2;
    const QMargins margins = textMargins();
    // Rounding up keeps the last glyph whole: a widest text of 40.3 gives 41 + 12 = 53, plus the
    // text margins. An empty list gives the chrome and margins alone.
    return int(std::ceil(widest)) + kChrome + margins.left() + margins.right();
}

void TLSimpleTextField::setStringValue(const QString& text)
{
    if (text == this->text()) return;
    setText(text);
}

void TLSimpleTextField::endEditing()
{
    // A field without a parent is its own window and cannot hand the focus on, so it just drops
    // it. Either way focusOutEvent does the rest of the ending.
    if (QWidget* top = window(); top != this)
        top->setFocus(Qt::OtherFocusReason);
    else
        clearFocus();
}

void TLSimpleTextField::endEditingInWindow(QWidget* widget)
{
    if (!widget) return;
    // A window remembers its focus widget even while it is inactive, so isEditing() checks that
    // the field really has the focus.
    if (auto* editing = qobject_cast<TLSimpleTextField*>(widget->window()->focusWidget()); editing && editing->isEditing())
        editing->endEditing();
}

void TLSimpleTextField::becomeFirstResponder()
{
    // The Tab search compares names, so an unnamed field falls back to its class name; unnamed
    // fields of one class then share a name.
    if (m_propertyName.isEmpty()) m_propertyName = QString::fromLatin1(metaObject()->className());
    TLEventMonitor::sharedInstance().addTextFieldEventMonitor(this);
}

void TLSimpleTextField::controlTextDidEndEditing()
{
    TLEventMonitor& monitor = TLEventMonitor::sharedInstance();
    // Only the field being monitored may remove the monitor, so one field's ending leaves another
    // field's registration in place.
    if (monitor.textField() == this) monitor.removeTextFieldEventMonitor();
}

QMenu* TLSimpleTextField::textViewMenu(QMenu* menu) { return menu; }

void TLSimpleTextField::focusInEvent(QFocusEvent* event)
{
    becomeFirstResponder();
    QLineEdit::focusInEvent(event);
}

void TLSimpleTextField::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The field's own context menu, and another window coming to the front, leave it editing.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    controlTextDidEndEditing();
}

void TLSimpleTextField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A click selects everything; a drag that selected a range keeps it.
    if (event->button() == Qt::LeftButton && !hasSelectedText()) selectAll();
}

void TLSimpleTextField::contextMenuEvent(QContextMenuEvent* event)
{
    // Editing starts before the menu opens; the popup's focus reason then keeps the field
    // registered.
    setFocus(Qt::MouseFocusReason);
    QMenu* menu = createStandardContextMenu();
    // Typing is no part of any undo: the line edit's own undo and redo leave its menu.
    for (QAction* action : menu->actions()) {
        // Matching by object name works in every interface language, unlike the visible text. The
        // loop runs over its own copy of the action list, so removing from the menu does not
        // disturb it.
        if (action->objectName() == QLatin1String("edit-undo") || action->objectName() == QLatin1String("edit-redo"))
            menu->removeAction(action);
    }
    // With undo and redo gone, the separator that followed them would be left at the top.
    if (const QList<QAction*> rest = menu->actions(); !rest.isEmpty() && rest.first()->isSeparator()) menu->removeAction(rest.first());
    // An override may return another menu but not null, since the result is used at once.
    menu = textViewMenu(menu);
    // popup() returns immediately, so the menu has to delete itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TLSimpleTextField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // An ignored key goes on to the parent widget instead of undoing typing here.
        event->ignore();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// A Tab that arrives as an ordinary key event takes the same search as one from the monitor,
// instead of Qt's own tab chain.
bool TLSimpleTextField::focusNextPrevChild(bool next) { return next ? selectNextKeyView() : selectPreviousKeyView(); }

bool TLSimpleTextField::keyDownWithEvent(QKeyEvent* event)
{
    const bool command = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (TavInputMapping::keyCodeForKey(event->key())) {
    case TavInputMapping::kKeyA:
    case TavInputMapping::kKeyX:
    case TavInputMapping::kKeyC:
    case TavInputMapping::kKeyV: {
        // Shift combinations belong to the menus.
        if (!command || shift) return false;
        const int key = event->key();
        if (key == Qt::Key_A) selectAll();
        if (key == Qt::Key_X) cut();
        if (key == Qt::Key_C) copy();
        if (key == Qt::Key_V) paste();
        // Used up even if nothing was selected, so the key triggers nothing else.
        return true;
    }
    case TavInputMapping::kKeyReturn:
    case TavInputMapping::kKeyEscape:
    case TavInputMapping::kKeyKeypadEnter:
        // The edit is committed here; the key is still the window's to confirm or cancel with.
        endEditing();
        return false;
    case TavInputMapping::kKeyTab:
        // Shift-Tab can arrive as Key_Backtab or as Key_Tab with Shift; both go backwards.
        if (shift || event->key() == Qt::Key_Backtab)
            selectPreviousKeyView();
        else
            selectNextKeyView();
        return true;
    default:
        return false;
    }
}

bool TLSimpleTextField::isBoxClass() const { return dynamic_cast<const TLTextFieldBoxMarker*>(parentWidget()) != nullptr; }

QWidget* TLSimpleTextField::keyViewSearchRoot() const
{
    QWidget* root = parentWidget();
    if (root && isBoxClass()) {
        // The box itself is level 1, so the root climbs at most twice, and stops early when there
        // are fewer ancestors.
        for (int level = 1; level < kBoxSearchLevels && root->parentWidget(); ++level) root = root->parentWidget();
    }
    return root;
}

bool TLSimpleTextField::selectNextKeyView()
{
    const QWidget* root = keyViewSearchRoot();
    return root && selectKeyViewForSubviews(subviewsOf(root, false), false);
}

bool TLSimpleTextField::selectPreviousKeyView()
{
    const QWidget* root = keyViewSearchRoot();
    return root && selectKeyViewForSubviews(subviewsOf(root, true), true);
}

bool TLSimpleTextField::selectKeyViewForSubviews(const QList<QWidget*>& subviews, bool isBack)
{
    m_textField = nullptr;
    bool found = searchNextKeyForSubviews(subviews, isBack);
    // Wraps only if the walk met the starting field and found nothing after it. If that field was
    // never met, the focus stays put.
    if (!found && m_textField) found = backToFirstKeyView(subviews, isBack);
    m_textField = nullptr;
    return found;
}

bool TLSimpleTextField::searchNextKeyForSubviews(const QList<QWidget*>& subviews, bool isBack)
{
    for (QWidget* view : subviews) {
        // Skipping a hidden view leaves out its whole subtree as well.
        if (view->isHidden()) continue;
        if (searchNextKeyForSubviews(subviewsOf(view, isBack), isBack)) return true;
        auto* field = qobject_cast<TLSimpleTextField*>(view);
        if (!field) continue;
        // Only a bound field sets the marker, while the field that then takes the focus need not
        // be bound. With fields A, B and C and a start at B, A is passed over, B sets the marker
        // and C gets the focus; from C the search wraps to A.
        if (isBoundField(field) && field->propertyName() == propertyName()) {
            m_textField = field;
        } else if (m_textField) {
            // With a Tab or Backtab reason the line edit selects its text on gaining the focus.
            field->setFocus(isBack ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

// Going backwards the list is already reversed, so the first match is the last bound field. If the
// starting field is the only bound one, it is found again and the result is true.
bool TLSimpleTextField::backToFirstKeyView(const QList<QWidget*>& subviews, bool isBack)
{
    for (QWidget* view : subviews) {
        if (view->isHidden()) continue;
        if (backToFirstKeyView(subviewsOf(view, isBack), isBack)) return true;
        auto* field = qobject_cast<TLSimpleTextField*>(view);
        if (field && isBoundField(field)) {
            field->setFocus(isBack ? Qt::BacktabFocusReason : Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}
