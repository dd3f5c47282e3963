/*
 * Opens and closes the favourites popover from mouse presses, with a timer for the held press.
 * m_popoverWasDisplayed, taken at the press, tells onSingleClickAction whether to close or open.
 * When a press on a closed list is held, the timer opens it and sets that flag, so the release
 * picks the row under the pointer if the mouse moved, and then closes the list. The controller
 * reports an activated favourite through favToolChanged.
 */
#include "ui/dock/TLFavToolsButton.h"

#include "platform/TavClock.h"
#include "ui/controls/TLDisabledView.h"
#include "ui/controls/TLFirstMouseImageView.h"
#include "ui/controls/TLPopover.h"
#include "ui/controls/TLPopoverWindowFrame.h"
#include "ui/dock/TLFavToolsController.h"
#include "ui/dock/TLFavToolsTableView.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"
#include "util/TavResources.h"

#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

#include <cmath>

namespace {
const TavColor kOffTint = TavColor::grey(0.7, 1);

void setAlpha(QWidget* view, double alpha)
{
    if (!view) return;
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    // An effect already on the view is reused, so a change of alpha does not allocate a new one.
    if (!effect) view->setGraphicsEffect(effect = new QGraphicsOpacityEffect(view));
    effect->setOpacity(alpha);
}
}  // namespace

TLFavToolsButton::TLFavToolsButton(QWidget* parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setToolTip(QStringLiteral("Favorite Tools"));
    m_bgView = new TLDisabledView(this);
    m_bgView->setAttribute(Qt::WA_StyledBackground);
    setImage(TavBitmapImage(TavResources::imageNamed(kImageName)));
    setSelected(false);

    m_favToolController = std::make_unique<TLFavToolsController>();
    m_favToolController->setDelegate(this);
    m_favToolsPopover = TLPopover::createWithContentView(m_favToolController->view());
    m_favToolsPopover->setPosition(TLPopoverPositionLeft);
    m_favToolsPopover->setDistance(width() * 0.5);
    m_favToolsPopover->setBackgroundColor(color::qColor(color::tavloraDarkerGrayColor()));
    // The list grows and shrinks as favourites are added and deleted; the popover follows.
    connect(m_favToolController->favToolsTableView()->model(), &QAbstractItemModel::modelReset, this, [this] { fitPopoverToList(); });
}

void TLFavToolsButton::fitPopoverToList()
{
    const QSize size = m_favToolController->preferredViewSize();
    m_favToolsPopover->updateContentWithSize(TavSize(size.width(), size.height()));
}

// Defined here, where the types held by unique_ptr are complete; the header only declares them.
TLFavToolsButton::~TLFavToolsButton() = default;

// Rebuilds the two tinted copies of the icon, which lie on top of each other in the same frame;
// their alphas decide which one is seen.
void TLFavToolsButton::setImage(const TavBitmapImage& image)
{
    m_image = image;
    delete m_offImageView;
    delete m_onImageView;
    m_offImageView = m_onImageView = nullptr;
    if (!image.isNull()) {
        const QSizeF size = image.sizeInPoints();
        const double x = (width() - size.width()) / 2;
        const double y = (height() - size.height()) / 2;
        // The origin is rounded down and the size up to whole pixels: an image 15.5 high in a
        // button 32 high has y 8.25, which gives top 8 and height 16.
        const QRect frame(int(std::floor(x)), int(std::floor(y)), int(std::ceil(size.width())), int(std::ceil(size.height())));
        const auto makeView = [&](const TavColor& tint) {
            auto* view = new TLFirstMouseImageView(this);
            view->setPixmap(QPixmap::fromImage(exif::zu_imageWithTintColor(image, tint).bitmap()));
            view->setGeometry(frame);
            // Presses on the icon have to reach the button beneath it.
            view->setAttribute(Qt::WA_TransparentForMouseEvents);
            view->show();
            return view;
        };
        m_offImageView = makeView(kOffTint);
        m_onImageView = makeView(color::tavloraDarkerGrayColor());
    }
    setIcon(QIcon(QPixmap::fromImage(image.bitmap())));
    // New views start without an opacity effect, so the dark copy would cover the other one until
    // this hides it.
    setSelected(false);
}

void TLFavToolsButton::resizeEvent(QResizeEvent*)
{
    m_bgView->setGeometry(rect().marginsRemoved(kBackgroundInsets));
    // The image views are centred for one button size, so they are made again for the new one.
    setImage(m_image);
    m_favToolsPopover->setDistance(width() * 0.5);
}

void TLFavToolsButton::setBackgroundColor(const QColor& color)
{
    // HexArgb keeps the colour's alpha in the style sheet.
    m_bgView->setStyleSheet(QStringLiteral("background-color: %1; border-radius: %2px;").arg(color.name(QColor::HexArgb)).arg(kCornerRadius));
}

// The button is never shown selected: the list, not the button, marks the favourite in use.
void TLFavToolsButton::setSelected(bool)
{
    setBackgroundColor(color::qColor(color::tavloraDarkerGrayColor()));
    setAlpha(m_offImageView, 1);
    setAlpha(m_onImageView, 0);
}

void TLFavToolsButton::setIconAlpha(double alpha)
{
    setAlpha(m_offImageView, alpha);
    setAlpha(m_onImageView, alpha);
}

void TLFavToolsButton::paintEvent(QPaintEvent*)
{
    // Everything visible is in the subviews.
}

void TLFavToolsButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    // Taken before the click acts on the popover. A popover flagged as closed counts as shown too,
    // so that the release takes the closing path and does not open the list again.
    m_popoverWasDisplayed = m_favToolsPopover->isVisible() || m_favToolsPopover->popoverWasClosed();
    setIconAlpha(0.5);
    m_longPressTimer = TavTimerService::shared().scheduleTimer(kLongPressInterval, true, [this] { mouseLongPressAction(); });
}

void TLFavToolsButton::mouseMoveEvent(QMouseEvent* event)
{
    // Tells a drag onto a row from a press held in place; buttonLongPressedEnded reads it.
    if (event->buttons() & Qt::LeftButton) m_isLongPressMouseChanged = true;
}

void TLFavToolsButton::mouseLongPressAction()
{
    // Once the release has dropped the timer, a late call does nothing.
    if (!m_longPressTimer) return;
    m_isLongPress = true;
    removeLongPressTimer();
    onSingleClickAction();
}

void TLFavToolsButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    setIconAlpha(1);
    // setIconAlpha sets both copies to 1, so setSelected has to follow it to hide the dark one
    // again.
    setSelected(false);
    removeLongPressTimer();
    // The row is picked before onSingleClickAction, which closes a list opened by the held press.
    buttonLongPressedEnded();
    onSingleClickAction();
}

// A click toggles the list; opening it forgets the last multi-selection.
void TLFavToolsButton::onSingleClickAction()
{
    if (m_popoverWasDisplayed) {
        closePopover();
        return;
    }
    m_favToolsPopover->setPopoverWasClosed(false);
    // Cleared before the reload, so that the rows are selected by the active tool and not by the
    // remembered selection.
    m_favToolController->clearTemporarySelection();
    m_favToolController->reloadData();
    fitPopoverToList();
    m_favToolsPopover->displayPopoverInWindowAtPoint(window(), mapTo(window(), QPoint(width() / 2, height() / 2)));
    // The delete button depends on the selection that the reload has just made.
    m_favToolController->updateToolbarButtons();
    m_popoverWasDisplayed = true;
    // Movement before the list opened does not count as dragging onto a row.
    m_isLongPressMouseChanged = false;
}

void TLFavToolsButton::buttonLongPressedEnded()
{
    if (m_popoverWasDisplayed && m_isLongPressMouseChanged) m_favToolController->selectToolWithMousePosition(QCursor::pos());
    m_isLongPress = false;
}

void TLFavToolsButton::closePopover()
{
    m_favToolsPopover->closePopover();
    // Left set, the flag would make the next press take the list for shown and close it instead of
    // opening it.
    m_favToolsPopover->setPopoverWasClosed(false);
    m_popoverWasDisplayed = false;
}

void TLFavToolsButton::favToolChanged()
{
    // During a held press the list stays open here; the release closes it.
    if (!m_isLongPress) closePopover();
}
