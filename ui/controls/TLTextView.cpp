/*
 * Edits an attributed string that is laid out on demand: a change drops the cached layout, and the
 * next use builds it again. Typing, deleting, cutting and pasting meet in replaceRangeWith, which
 * tells the delegate of the text and then of the selection. The selection is an anchor and a
 * caret, in either order. Layout works in unscaled points, and the unit scale converts between
 * them and the widget's coordinates for hit tests, the caret and painting. Clipboard commands and
 * Escape are handled in keyDownWithEvent, typing and caret keys in keyPressEvent.
 */
#include "ui/controls/TLTextView.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/text/TavLayoutManagerDelegate.h"
#include "engine/text/TavTextLayout.h"
#include "engine/tools/TavTextTool.h"
#include "platform/TavInputMapping.h"
#include "ui/controls/TLEventMonitor.h"
#include "ui/controls/TLTextViewDelegate.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QPointer>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace {

const QColor kSelectionColor(64, 128, 255, 90);

// On macOS Qt reports the Command key as ControlModifier, so one test serves there too.
bool isCommand(const QKeyEvent* event) { return event->modifiers() & Qt::ControlModifier; }

// A text an input method or a key press types: printable characters, no control codes.
bool isTypedText(const QString& text)
{
    // A tab is not printable to QChar, so it is let in by name. A press that carries no text, such
    // as a bare modifier, is not typing.
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == QLatin1Char('\t'); });
}

}  // namespace

TLTextView::TLTextView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::StrongFocus);
    // Moves without a pressed button have to arrive, since mouseMoveEvent passes them on to the
    // parent.
    setMouseTracking(true);
    setCursor(Qt::IBeamCursor);
    // eventFilter hands the focus back when the parent takes it.
    if (parent) parent->installEventFilter(this);
}

TLTextView::~TLTextView()
{
    TLEventMonitor& monitor = TLEventMonitor::sharedInstance();
    // Another view may have taken the monitor over by now, and its registration must stay.
    if (monitor.textField() == this) monitor.removeTextFieldEventMonitor();
}

// ---------------------------------------------------------------------------------------------
// Text, selection and layout

void TLTextView::setAttributedString(const TavAttributedString& string)
{
    // Text set from here is not reported to the delegate, unlike an edit. The caret goes to the
    // end, and typing goes on in the last character's attributes.
    m_string = string;
    m_preedit.clear();
    invalidateLayout();
    m_anchor = m_caret = m_string.length();
    takeTypingAttributesFromCaret();
}

void TLTextView::setTextContainerWidth(double width)
{
    if (width == m_containerWidth) return;
    m_containerWidth = width;
    invalidateLayout();
}

const TavTextLayout& TLTextView::layout() const
{
    // Built on first use after a change. The returned reference dies with the next
    // invalidateLayout, so it must not be held across an edit.
    if (!m_layout) {
        m_layout = std::make_unique<TavTextLayout>(m_string, m_containerWidth, &TavLayoutManagerDelegate::sharedInstance());
        ++m_layoutCount;
    }
    return *m_layout;
}

void TLTextView::invalidateLayout()
{
    m_layout.reset();
    update();
}

TavSize TLTextView::usedSizeInPoints() const
{
    // An empty text still measures one line high in the typing font, so the editor doesn't
    // collapse. Without a positive container width, the width is that of the laid-out text.
    const TavRect used = layout().usedRect();
    const double lineHeight = TavTextLayout::defaultLineHeightForFont(
        m_typingAttributes.value(TavAttributedString::fontAttributeName).value<TavFont>());
    const double width = m_containerWidth > 0 ? m_containerWidth : (used.isNull() ? 0 : used.maxX());
    return TavSize(width, used.isNull() ? lineHeight : std::max(used.maxY(), lineHeight));
}

TavTextRange TLTextView::selectedRange() const
{
    // An anchor of 7 and a caret of 3 give location 3 and length 4.
    return TavTextRange(std::min(m_anchor, m_caret), std::abs(m_caret - m_anchor));
}

void TLTextView::setSelectedRange(TavTextRange range)
{
    const TavTextRange clipped = range.clippedTo(m_string.length());
    // Taken before the selection changes, so the delegate finds matching typing attributes when it
    // is told.
    takeTypingAttributesAt(clipped.location);
    selectFromTo(clipped.location, clipped.end());
}

void TLTextView::selectFromTo(qint64 anchor, qint64 caret)
{
    anchor = std::clamp<qint64>(anchor, 0, m_string.length());
    caret = std::clamp<qint64>(caret, 0, m_string.length());
    // Setting the same selection again repaints but isn't reported.
    const bool changed = anchor != m_anchor || caret != m_caret;
    m_anchor = anchor;
    m_caret = caret;
    update();
    if (changed && m_textDelegate) m_textDelegate->textSelectionDidChange(selectedRange());
}

// Without extend the anchor goes along and the selection is empty; with extend it stays. Extending
// from anchor 5 to index 2 takes the attributes for position 2, those of character 1.
void TLTextView::moveCaretTo(qint64 index, bool extend)
{
    // The delegate hears of the new selection with the typing attributes already taken from it.
    const qint64 anchor = extend ? m_anchor : index;
    takeTypingAttributesAt(std::clamp<qint64>(std::min(anchor, index), 0, m_string.length()));
    selectFromTo(anchor, index);
}

void TLTextView::takeTypingAttributesFromCaret() { takeTypingAttributesAt(selectedRange().location); }

void TLTextView::takeTypingAttributesAt(qint64 start)
{
    // An emptied text has no attributes to take, so the last ones stay in use for the next typing.
    if (m_string.length() == 0) return;
    // New text continues the style of the character before it: position 4 reads character 3, and
    // position 0 reads the first character.
    m_typingAttributes = m_string.attributesAtIndex(start > 0 ? start - 1 : 0);
}

// Affects text typed from now on, not the string. The next caret move takes the attributes from
// the text again and drops this choice.
void TLTextView::updateValueForTypingAttribute(const QVariant& value, const QString& name) { m_typingAttributes.insert(name, value); }

void TLTextView::replaceSelectionWith(const TavAttributedString& text) { replaceRangeWith(selectedRange(), text); }

// Replacing 3 characters at 2 with 4 new ones leaves the caret at 6. The typing attributes are not
// taken anew here, so a style chosen for typing lasts from one character to the next.
void TLTextView::replaceRangeWith(TavTextRange range, const TavAttributedString& text)
{
    const TavTextRange replaced = range.clippedTo(m_string.length());
    m_string = m_string.stringWithReplacedCharactersInRange(replaced, text);
    invalidateLayout();
    // The host learns of the text with the selection after the change in place, then of the selection.
    const qint64 caret = replaced.location + text.length();
    // Compared before both are overwritten below; otherwise no move could be seen.
    const bool selectionMoved = m_anchor != caret || m_caret != caret;
    m_anchor = m_caret = caret;
    if (m_textDelegate) m_textDelegate->textDidChange(m_string);
    if (selectionMoved && m_textDelegate) m_textDelegate->textSelectionDidChange(selectedRange());
}

void TLTextView::insertText(const QString& text)
{
    // An empty text still deletes a selection, but with nothing selected it would report a change
    // that isn't one.
    if (text.isEmpty() && selectedRange().isEmpty()) return;
    replaceSelectionWith(TavAttributedString(text, m_typingAttributes));
}

qint64 TLTextView::characterIndexForViewPoint(const QPointF& point) const
{
    // At a scale of 2, x 30 in the view is 15 in the layout. Neither part of the scale may be 0.
    return layout().characterIndexForPoint(TavPoint(point.x() / m_unitScale.width, point.y() / m_unitScale.height));
}

// Forward stops at the end of a word, backward at its start. In "ab cd", forward from 2 passes the
// boundary at 3 and returns 5, and backward from 3 passes 2 and returns 0. Running out of
// boundaries gives the end or the start of the text.
qint64 TLTextView::wordBoundary(qint64 from, bool forward) const
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, m_string.string());
    finder.setPosition(int(from));
    // Skip the boundaries that only end white space, as moving by word does in text fields.
    for (;;) {
        const qint64 next = forward ? finder.toNextBoundary() : finder.toPreviousBoundary();
        if (next < 0) return forward ? m_string.length() : 0;
        const bool wordEdge = forward ? finder.boundaryReasons().testFlag(QTextBoundaryFinder::EndOfItem)
                                      : finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
        if (wordEdge) return next;
    }
}

// Finds the line above or below by a hit test one point outside the caret's rectangle: a caret
// from y 14 to 28 probes 13 or 29. On the first line going up gives the start of the text, and on
// the last going down gives its end.
qint64 TLTextView::lineNeighbour(qint64 index, bool below) const
{
    const TavRect caret = layout().caretRectForCharacterIndex(index);
    if (below && caret.maxY() >= layout().usedRect().maxY()) return m_string.length();
    if (!below && caret.minY() <= 0) return 0;
    return layout().characterIndexForPoint(TavPoint(caret.minX(), below ? caret.maxY() + 1 : caret.minY() - 1));
}

qint64 TLTextView::lineEdge(qint64 index, bool end) const
{
    const TavTextRange line = layout().wholeLinesRangeFromRange({index, 0});
    if (!end) return line.location;
    // The end of a line stops before its line break.
    const qint64 stop = line.end();
    // In "ab\ncd" the first line runs from 0 to 3 and its break is character 2, so the result is
    // 2. The last line has no break and ends at 5. The range tests keep the lookup inside the text
    // and off the line before.
    return stop > line.location && stop <= m_string.length() && m_string.string().at(stop - 1) == QLatin1Char('\n') ? stop - 1 : stop;
}

// Deleting goes by what the user sees as one character: an emoji stored as two UTF-16 units goes
// as a whole.
qint64 TLTextView::graphemeBoundary(qint64 from, bool forward) const
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, m_string.string());
    graphemes.setPosition(int(from));
    const qint64 next = forward ? graphemes.toNextBoundary() : graphemes.toPreviousBoundary();
    return next < 0 ? (forward ? m_string.length() : 0) : next;
}

void TLTextView::deleteBackward(bool word)
{
    // A selection is deleted as it is, whether or not a word was asked for.
    if (!selectedRange().isEmpty()) {
        replaceSelectionWith(TavAttributedString());
        return;
    }
    if (m_caret == 0) return;
    // In "ab cd" with the caret at 5, deleting a word starts from 3 and removes "cd".
    const qint64 from = word ? wordBoundary(m_caret, false) : graphemeBoundary(m_caret, false);
    replaceRangeWith({from, m_caret - from}, TavAttributedString());
}

void TLTextView::deleteForward(bool word)
{
    if (!selectedRange().isEmpty()) {
        replaceSelectionWith(TavAttributedString());
        return;
    }
    // At the end of the text nothing is replaced, so the delegate hears nothing.
    if (m_caret == m_string.length()) return;
    const qint64 to = word ? wordBoundary(m_caret, true) : graphemeBoundary(m_caret, true);
    replaceRangeWith({m_caret, to - m_caret}, TavAttributedString());
}

// ---------------------------------------------------------------------------------------------
// Placement

void TLTextView::updateFrameAndUnitScale(const QRect& frame, const TavSize& unitScale)
{
    // An unchanged placement causes neither a new layout nor a repaint.
    if (frame == geometry() && unitScale.width == m_unitScale.width && unitScale.height == m_unitScale.height) return;
    // Moving or resizing the frame alone keeps the layout, whose width comes from
    // setTextContainerWidth.
    if (unitScale.width != m_unitScale.width || unitScale.height != m_unitScale.height) {
        m_unitScale = unitScale;
        invalidateLayout();
    }
    setGeometry(frame);
    update();
}

// ---------------------------------------------------------------------------------------------
// Commands

void TLTextView::selectAll() { selectFromTo(0, m_string.length()); }

void TLTextView::copy()
{
    const TavTextRange selection = selectedRange();
    if (selection.isEmpty()) return;
    const TavAttributedString part = m_string.attributedSubstringFromRange(selection);
    // The clipboard takes ownership of this object. It carries plain text for other programs and
    // the attributes as JSON for paste.
    auto* data = new QMimeData;
    data->setText(part.string());
    data->setData(kAttributedStringMimeType, QJsonDocument(QJsonObject::fromVariantMap(part.jsonDict())).toJson(QJsonDocument::Compact));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TLTextView::cut()
{
    if (selectedRange().isEmpty()) return;
    // The copy has to come first, since the replacement removes the selected text.
    copy();
    replaceSelectionWith(TavAttributedString());
}

void TLTextView::paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Data that doesn't parse to an object, or that yields an empty string, falls through to the
    // plain text.
    if (data && data->hasFormat(kAttributedStringMimeType)) {
        const QJsonDocument json = QJsonDocument::fromJson(data->data(kAttributedStringMimeType));
        if (json.isObject()) {
            const TavAttributedString pasted = TavAttributedString::createWithJSONDict(json.object().toVariantMap());
            if (pasted.length() > 0) {
                replaceSelectionWith(pasted);
                return;
            }
        }
    }
    pasteAsPlainText();
}

void TLTextView::pasteAsPlainText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Plain text takes on the current typing attributes.
    if (data && data->hasText() && !data->text().isEmpty()) insertText(data->text());
}

void TLTextView::textEditCancel()
{
    if (m_textDelegate) m_textDelegate->textEditCancel();
}

// True means the key is used up. The letters need the command modifier and otherwise give false,
// so that they can still be typed.
bool TLTextView::keyDownWithEvent(QKeyEvent* event)
{
    const bool command = isCommand(event);
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool option = event->modifiers() & Qt::AltModifier;
    switch (TavInputMapping::keyCodeForKey(event->key())) {
    case TavInputMapping::kKeyA:
        if (!command || shift) return false;
        selectAll();
        return true;
    case TavInputMapping::kKeyX:
        if (!command || shift) return false;
        cut();
        return true;
    case TavInputMapping::kKeyC:
        if (!command || shift) return false;
        copy();
        return true;
    case TavInputMapping::kKeyV:
        if (command && !shift) {
            paste();
            return true;
        }
        // Pasting without attributes needs all three modifiers; with command and shift alone the
        // key is left unused.
        if (command && shift && option) {
            pasteAsPlainText();
            return true;
        }
        return false;
    case TavInputMapping::kKeyEscape:
        // Escape counts as used even when no delegate is there to hear of it.
        textEditCancel();
        return true;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Events

bool TLTextView::event(QEvent* event)
{
    // Tab and Backtab are typed here, not used to move the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::event(event);
}

bool TLTextView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::FocusIn && isVisible()) {
        // After the press that took it, once the focus change is over.
        QMetaObject::invokeMethod(
            this, [self = QPointer<TLTextView>(this)] {
                // The call runs later, when the view may be gone or hidden, so both are tested
                // again.
                if (self && self->isVisible()) self->setFocus(Qt::OtherFocusReason);
            },
            Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TLTextView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Either modifier makes the arrows and the delete keys work by word.
    const bool word = isCommand(event) || (event->modifiers() & Qt::AltModifier);
    switch (event->key()) {
    case Qt::Key_Left:
        // A plain arrow with a selection goes to that edge and no further: with 3 to 7 selected,
        // Left gives 3 and Right gives 7.
        if (!shift && !selectedRange().isEmpty())
            moveCaretTo(selectedRange().location, false);
        else
            moveCaretTo(word ? wordBoundary(m_caret, false) : std::max<qint64>(0, m_caret - 1), shift);
        return;
    case Qt::Key_Right:
        if (!shift && !selectedRange().isEmpty())
            moveCaretTo(selectedRange().end(), false);
        else
            moveCaretTo(word ? wordBoundary(m_caret, true) : std::min(m_string.length(), m_caret + 1), shift);
        return;
    case Qt::Key_Up: moveCaretTo(lineNeighbour(m_caret, false), shift); return;
    case Qt::Key_Down: moveCaretTo(lineNeighbour(m_caret, true), shift); return;
    case Qt::Key_Home: moveCaretTo(isCommand(event) ? 0 : lineEdge(m_caret, false), shift); return;
    case Qt::Key_End: moveCaretTo(isCommand(event) ? m_string.length() : lineEdge(m_caret, true), shift); return;
    case Qt::Key_Backspace: deleteBackward(word); return;
    case Qt::Key_Delete: deleteForward(word); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: insertText(QStringLiteral("\n")); return;
    case Qt::Key_Tab: insertText(QStringLiteral("\t")); return;
    default: break;
    }
    // Alt is not excluded, so characters typed with it are inserted, while command combinations
    // fall through.
    if (!isCommand(event) && isTypedText(event->text())) {
        insertText(event->text());
        return;
    }
    // Shortcuts of the menus and everything else go on to the window.
    event->ignore();
}

void TLTextView::inputMethodEvent(QInputMethodEvent* event)
{
    // Committed text goes in like typed text. The text still being composed is kept apart from the
    // string, so the delegate doesn't see it until it commits.
    if (!event->commitString().isEmpty()) insertText(event->commitString());
    m_preedit = event->preeditString();
    update();
    event->accept();
}

QVariant TLTextView::inputMethodQuery(Qt::InputMethodQuery query) const
{
    switch (query) {
    case Qt::ImEnabled: return true;
    case Qt::ImCursorRectangle: return caretRectInView();
    case Qt::ImFont: return m_typingAttributes.value(TavAttributedString::fontAttributeName).value<TavFont>().qFont();
    // The surrounding text is the whole string, so caret and anchor can be given as plain indexes
    // into it.
    case Qt::ImCursorPosition: return int(m_caret);
    case Qt::ImAnchorPosition: return int(m_anchor);
    case Qt::ImSurroundingText: return m_string.string();
    case Qt::ImCurrentSelection: return m_string.string().mid(selectedRange().location, selectedRange().length);
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return QWidget::inputMethodQuery(query);
    }
}

void TLTextView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    // Any button takes the focus, but a right click leaves the caret and the selection where they
    // are.
    if (event->button() != Qt::LeftButton) return;
    moveCaretTo(characterIndexForViewPoint(event->position()), event->modifiers() & Qt::ShiftModifier);
}

void TLTextView::mouseMoveEvent(QMouseEvent* event)
{
    // Dragging extends from the anchor that the press set.
    if (event->buttons() & Qt::LeftButton) {
        moveCaretTo(characterIndexForViewPoint(event->position()), true);
        return;
    }
    // Outside the editor the canvas goes on tracking the pointer for the text tool.
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    // Forwarding needs the pointer outside the view, a parent and an active text tool.
    if (m_mouseInside || !parentWidget() || !tools || !std::dynamic_pointer_cast<TavTextTool>(tools->activeTool())) return;
    const QPointF inParent = mapToParent(event->position());
    // The position is in the parent's coordinates, as the parent expects of its own events.
    // sendEvent returns after delivery, so an event on the stack will do.
    QMouseEvent forwarded(QEvent::MouseMove, inParent, event->globalPosition(), Qt::NoButton, event->buttons(), event->modifiers());
    QCoreApplication::sendEvent(parentWidget(), &forwarded);
}

void TLTextView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    const qint64 at = characterIndexForViewPoint(event->position());
    // The backward search starts one past the character hit, so its own word is found. In "ab cd",
    // a hit on 3 searches from 4 and selects 3 to 5; starting from 3 it would run back to 0.
    selectFromTo(wordBoundary(std::min(m_string.length(), at + 1), false), wordBoundary(at, true));
}

void TLTextView::enterEvent(QEnterEvent* event)
{
    m_mouseInside = true;
    QWidget::enterEvent(event);
}

void TLTextView::leaveEvent(QEvent* event)
{
    m_mouseInside = false;
    QWidget::leaveEvent(event);
}

void TLTextView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // From here on the monitor's text field is this view, until focusOutEvent or the destructor
    // removes it.
    TLEventMonitor::sharedInstance().addTextFieldEventMonitor(this);
    update();
}

void TLTextView::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // The editor's own context menu and another window coming to the front leave it editing.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason) return;
    TLEventMonitor& monitor = TLEventMonitor::sharedInstance();
    // If another field already took the monitor over on gaining the focus, its registration is
    // left alone.
    if (monitor.textField() == this) monitor.removeTextFieldEventMonitor();
    update();
}

// ---------------------------------------------------------------------------------------------
// Drawing

QRectF TLTextView::caretRectInView() const
{
    TavRect caret = layout().caretRectForCharacterIndex(m_caret);
    // A caret without a height of its own gets one line of the typing font.
    if (caret.height() <= 0)
        caret.size.height = TavTextLayout::defaultLineHeightForFont(m_typingAttributes.value(TavAttributedString::fontAttributeName).value<TavFont>());
    // Position and height follow the scale, so 14 points at a scale of 2 are 28 high, but the
    // width stays 1.
    return QRectF(caret.minX() * m_unitScale.width, caret.minY() * m_unitScale.height, 1, caret.height() * m_unitScale.height);
}

void TLTextView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Selection, text and composed text are drawn in layout points from here on.
    painter.scale(m_unitScale.width, m_unitScale.height);
    // Selection rectangles go under the text. One without width still shows as a strip one point
    // wide.
    for (const TavRect& rect : layout().selectionRectsForRange(selectedRange()))
        painter.fillRect(QRectF(rect.minX(), rect.minY(), std::max(rect.width(), 1.0), rect.height()), kSelectionColor);
    layout().draw(painter);
    const TavRect caret = layout().caretRectForCharacterIndex(m_caret);
    if (!m_preedit.isEmpty()) {
        // What the input method composes shows at the caret, underlined, until it commits.
        QFont font = m_typingAttributes.value(TavAttributedString::fontAttributeName).value<TavFont>().qFont();
        font.setUnderline(true);
        painter.setFont(font);
        painter.setPen(Qt::black);
        // drawText places the baseline at the point, so the ascent is added to the caret's top.
        painter.drawText(QPointF(caret.minX(), caret.minY() + QFontMetricsF(font).ascent()), m_preedit);
    }
    if (hasFocus() && selectedRange().isEmpty()) {
        // The caret is always black, whatever the text's colour.
        painter.resetTransform();
        // caretRectInView has the unit scale applied already, so the painter's own scale is reset
        // first; otherwise a scale of 2 would count twice.
        painter.fillRect(caretRectInView(), Qt::black);
    }
}
