#include "ui/controls/TLLayersTextField.h"

#include "platform/TavClock.h"
#include "ui/controls/TLLayersTextFieldDelegate.h"
#include "util/TavColorAdditions.h"

#include <QMouseEvent>

namespace {
// The name is selected a moment after the field takes the focus, once the press that started
// the edit has been handled.
constexpr double kSelectAllDelay = 0.01;
// Outside an edit the name lies on its row, selected or not: the row shows through.
const QColor kRestingBackground(Qt::transparent);
}  // namespace

TLLayersTextField::TLLayersTextField(QWidget* parent) : TLSimpleTextField(parent)
{
    commonInit();
    connect(this, &QLineEdit::editingFinished, this, &TLLayersTextField::endEditing);
}

TLLayersTextField::~TLLayersTextField() = default;

void TLLayersTextField::commonInit()
{
    // The name lies on its row: no box of its own, left aligned.
    setStyleSheet(QString());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Text, color::qColor(color::tavloraLighterGrayColor()));
    setPalette(palette);
    setBackground(kRestingBackground);
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setReadOnly(true);
    setFocusPolicy(Qt::NoFocus);
}

void TLLayersTextField::setBackground(const QColor& color)
{
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, color);
    setPalette(palette);
    setAutoFillBackground(true);
}

void TLLayersTextField::disable(bool flag)
{
    setReadOnly(flag);
    setEnabled(!flag);
}

// A read-only field is the row's: its presses go on to the row and the list.
void TLLayersTextField::mousePressEvent(QMouseEvent* event)
{
    if (isReadOnly()) return event->ignore();
    TLSimpleTextField::mousePressEvent(event);
}

void TLLayersTextField::mouseReleaseEvent(QMouseEvent* event)
{
    if (isReadOnly()) return event->ignore();
    TLSimpleTextField::mouseReleaseEvent(event);
}

void TLLayersTextField::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (isReadOnly()) return event->ignore();
    TLSimpleTextField::mouseDoubleClickEvent(event);
}

void TLLayersTextField::focusInEvent(QFocusEvent* event)
{
    TLSimpleTextField::focusInEvent(event);
    if (isReadOnly() || m_editing) return;
    m_editing = true;
    setBackground(Qt::black);
    m_selectAllTimer = TavTimerService::shared().scheduleTimer(kSelectAllDelay, false, [this] { selectAll(); });
}

// The list may turn the field read-only before it takes the focus away: the rename still ends
// here, once.
void TLLayersTextField::endEditing()
{
    if (!m_editing) return;
    m_editing = false;
    m_selectAllTimer.reset();
    setBackground(kRestingBackground);
    setReadOnly(true);
    if (m_textDelegate) m_textDelegate->textDidEndEditing(this);
    // The window's content takes the focus back, so the keys go to it again.
    if (hasFocus()) window()->setFocus(Qt::OtherFocusReason);
}
