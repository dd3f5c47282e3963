/*
 * Lets a push button and a spinning indicator take turns in one cell. A click passes through
 * buttonAction to the delegate, unless progress is showing or no delegate is set. The two
 * indicator methods change flags, visibility and background together, and the static helpers keep
 * a button's tag and selected state in dynamic properties on the button itself, so its receiver
 * needs nothing else to read them.
 */
#include "ui/dialogs/TLExportButtonView.h"

#include "ui/dialogs/TLExportButtonViewDelegate.h"
#include "ui/dialogs/TLSpinningProgressIndicator.h"
#include "util/TavColorAdditions.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QGridLayout>

namespace exportbuttonview {
namespace {
const char* const kTagProperty = "tag";
const char* const kSelectedProperty = "selected";
constexpr int kMargin = 4;
}  // namespace
}  // namespace exportbuttonview

TLExportButtonView::TLExportButtonView(const QString& title, int tag, QWidget* parent) : QWidget(parent)
{
    using namespace exportbuttonview;
    m_button = new QPushButton(title, this);
    m_button->setProperty(kTagProperty, tag);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_progressIndicator = new TLSpinningProgressIndicator(this);
    m_progressIndicator->hide();
    // Both in one cell: the indicator takes the button's place.
    auto* layout = new QGridLayout(this);
    // The same margins are added to the fixed size: a button with a size hint of 80 by 24 gives a
    // view of 88 by 32.
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->addWidget(m_button, 0, 0);
    layout->addWidget(m_progressIndicator, 0, 0, Qt::AlignCenter);
    // The view keeps its size while the button is hidden.
    setFixedSize(m_button->sizeHint().grownBy(QMargins(kMargin, kMargin, kMargin, kMargin)));
    connect(m_button, &QPushButton::clicked, this, [this] { buttonAction(m_button); });
}

void TLExportButtonView::buttonAction(QPushButton* sender)
{
    // Hiding the button does not stop a click made from code, so the flag is tested as well.
    if (m_isProgress || !m_delegate) return;
    m_delegate->buttonClicked(sender);
}

void TLExportButtonView::showProgressIndicator()
{
    m_selected = true;
    m_isProgress = true;
    m_button->hide();
    m_progressIndicator->show();
    m_progressIndicator->startAnimation();
    // Paints immediately, so the change is visible even if the caller goes on to block the event
    // loop.
    repaint();
}

void TLExportButtonView::hideProgressIndicator()
{
    m_selected = false;
    m_isProgress = false;
    m_button->show();
    m_progressIndicator->stopAnimation();
    m_progressIndicator->hide();
    repaint();
}

// A button without the property reads as tag 0.
int TLExportButtonView::tagOf(const QPushButton& button) { return button.property(exportbuttonview::kTagProperty).toInt(); }

void TLExportButtonView::setButtonSelected(QPushButton& button, bool selected)
{
    button.setProperty(exportbuttonview::kSelectedProperty, selected);
    QPalette palette = button.palette();
    // A default QPalette carries the application's colours, so deselecting returns to the standard
    // button colour without having saved it.
    palette.setColor(QPalette::Button, selected ? color::qColor(color::tavloraOrangeColor()) : QPalette().color(QPalette::Button));
    button.setPalette(palette);
    button.update();
}

bool TLExportButtonView::isButtonSelected(const QPushButton& button) { return button.property(exportbuttonview::kSelectedProperty).toBool(); }

void TLExportButtonView::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath background;
    background.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
    painter.fillPath(background, color::qColor(m_selected ? color::tavloraLightGrayColor() : color::tavloraDarkGrayColor()));
}
