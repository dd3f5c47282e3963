/*
 * Splits a row between two click targets. The bound check box is a child widget and handles the
 * mouse over its own square, while presses and releases elsewhere reach the row and end in a call
 * to the delegate. A click does not select the row: selection is a painting state that changes
 * through setSelected.
 */
#include "ui/dialogs/TLClickableCheckBoxBox.h"

#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLClickableCheckBoxBoxDelegate.h"
#include "util/TavColorAdditions.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {
// Centres an element of the height in the row.
int centred(int height) { return (TLClickableCheckBoxBox::kBoxHeight - height) / 2; }
}  // namespace

TLClickableCheckBoxBox::TLClickableCheckBoxBox(QWidget* parent)
    : QWidget(parent), m_label(new QLabel(this)), m_checkbox(new TLBoundCheckBox(this))
{
    setFixedHeight(kBoxHeight);
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, color::qColor(color::tavloraLightGrayColor()));
    m_label->setPalette(labelPalette);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TLClickableCheckBoxBox::setPropertyName(const QString& name)
{
    if (name.isNull()) return;
    m_propertyName = name;
    m_checkbox->setPropertyName(name);
}

void TLClickableCheckBoxBox::setLabelString(const QString& text) { m_label->setText(text); }

void TLClickableCheckBoxBox::configureFromProperty(const TLControlConfiguration& configuration) { m_checkbox->configureFromProperty(configuration); }

void TLClickableCheckBoxBox::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

// The press is taken so that the release comes back to the row.
void TLClickableCheckBoxBox::mousePressEvent(QMouseEvent* event) { event->accept(); }

void TLClickableCheckBoxBox::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so dragging off the row before letting go cancels the click.
    if (rect().contains(event->position().toPoint()) && m_delegate) m_delegate->boxClicked(this);
}

void TLClickableCheckBoxBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const TavColor fill = m_selected ? color::tavloraDarkGrayColor() : color::tavloraDarkestGrayColor();
    painter.fillRect(event->rect(), color::qColor(fill));
}

void TLClickableCheckBoxBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // In a row 200 wide the caption runs from 10 to 172, where the check box starts, and the box
    // ends at 190. The max keeps the caption's width from going negative in rows narrower than 38.
    m_label->setGeometry(10, centred(16), std::max(0, width() - 38), 16);
    m_checkbox->setGeometry(width() - 28, centred(18), 18, 18);
}
