/*
 * Keeps each button's edge and distance in m_placements and works out its geometry from them, once
 * when the button is added and again at each resize.
 */
#include "ui/dialogs/TLDialogStrip.h"

#include "ui/controls/TLButton.h"
#include "ui/controls/TLDarkGrayView.h"
#include "ui/controls/TLLightMoreGrayView.h"

TLDialogStrip::TLDialogStrip(QWidget* parent)
    : QWidget(parent), m_separator(new TLDarkGrayView(this)), m_optionsView(new TLLightMoreGrayView(this))
{
    setFixedHeight(kStripHeight + 1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TLButton* TLDialogStrip::addButton(const QString& title, Edge edge, int x, int width)
{
    auto* button = new TLButton(m_optionsView, TLControlSize::Small);
    button->setText(title);
    button->setBezelStyle(TLButton::BezelStyle::RegularSquare);
    m_placements.append({button, edge, x, width});
    // Placed at once, since a button added after the last resize would otherwise wait for the next
    // one.
    place(m_placements.back());
    return button;
}

void TLDialogStrip::place(const Placement& placement) const
{
    // With a strip 400 wide, a right-hand button with x = 90 and width 80 covers 310 to 390.
    const int x = placement.edge == Edge::Left ? placement.x : width() - placement.x;
    // Bottom-up, the buttons stand 10 points above the strip's bottom: 36 - 10 - 16 from its top.
    placement.button->setGeometry(x, kStripHeight - kButtonTop - kButtonHeight, placement.width, kButtonHeight);
}

void TLDialogStrip::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_separator->setGeometry(0, 0, width(), 1);
    m_optionsView->setGeometry(0, 1, width(), kStripHeight);
    for (const Placement& placement : std::as_const(m_placements)) place(placement);
}
