/*
 * Makes a whole row clickable around a check box. The check box alone is bound to the property; a
 * release inside the row goes to the delegate. A click doesn't select the row by itself:
 * setSelected has to be called, which stores the flag and redraws the background.
 */
#include "ui/controls/TLClickableCheckBoxBox.h"

#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLClickableCheckBoxBoxDelegate.h"
#include "ui/controls/TLLabel.h"
#include "util/TavColorAdditions.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
const bool kTLClickableCheckBoxBoxRegistered = TLViewRegistry::registerClass<TLClickableCheckBoxBox>(QStringLiteral("TLClickableCheckBoxBox"));
}  // namespace

TLClickableCheckBoxBox::TLClickableCheckBoxBox(const QRect& frame, QWidget* parent) : TLControlBox(frame, kBoxHeight, parent) { commonInit(); }

void TLClickableCheckBoxBox::commonInit()
{
    const int W = boxWidth();
    auto* caption = addCaption<TLLabel>(W - 38);
    caption->setAlignment(Qt::AlignLeft);
    // Replaces the place addCaption gave it. The caption ends at W - 28, just where the check box
    // starts: in a row of 300 it spans 10 to 272.
    place(caption, {10, double(centred(16)), double(W - 38), 16});
    m_checkbox = new TLCheckBox(this, TLControlSize::Small);
    place(m_checkbox, {double(W - 28), double(centred(18)), 18, 18}, Sizing::WidthSizable);
    forwardPropertyNameTo(m_checkbox);
}

void TLClickableCheckBoxBox::setPropertyName(const QString& name)
{
    // An empty but non-null name passes.
    if (!name.isNull()) TLControlBox::setPropertyName(name);
}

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
    // A release outside the row, after dragging off it, is no click. The delegate is called last,
    // with nothing of the row used afterwards.
    if (rect().contains(event->position().toPoint()) && m_delegate) m_delegate->boxClicked(this);
}

void TLClickableCheckBoxBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const TavColor fill = m_selected ? color::tavloraDarkGrayColor() : color::tavloraDarkestGrayColor();
    painter.fillRect(event->rect(), color::qColor(fill));
}
