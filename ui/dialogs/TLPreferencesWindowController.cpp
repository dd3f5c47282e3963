/*
 * Runs the preferences window: a bar of clickable items, a container that shows the view of one
 * pane at a time, and a Reset button below. A click on an item ends in
 * setSelectedViewController(), which stores the pane's identifier and, once the window has been
 * shown, takes the old view out, resizes the window and puts the new view in afterwards.
 * Identifiers tie the parts together: they name the bar items and the stored choice, and the items
 * stand in the same order as the panes. The panes own their views, which are lent to the container
 * rather than handed over.
 */
#include "ui/dialogs/TLPreferencesWindowController.h"

#include "model/documentmodel/TLModalRunner.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLSimpleTextField.h"
#include "ui/dialogs/TLPreferencesPanes.h"
#include "util/TavColorAdditions.h"

#include <QCloseEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPainter>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPrefsImageSide = 20;
constexpr int kPrefsImageBottom = 11;
constexpr int kPrefsTitleHeight = 11;
// Room beside a title that is wider than its item.
constexpr int kPrefsTitleInset = 4;
constexpr int kPrefsResetContainerHeight = 44;
// Added to the resize time, so that the new view comes in after the window has reached its size.
constexpr int kPrefsPaneAddDelayMs = 20;
constexpr int kPrefsItemsMargin = 4;
constexpr int kPrefsItemsSpacing = 8;

int durationInMilliseconds(double seconds) { return int(std::lround(seconds * 1000.0)); }

} // namespace

void TLPreferencesWindowControllerProtocol::viewDidAppear()
{
    // Editing is ended and the focus taken away, so that a pane opens with no field active. Focus
    // held by a widget outside this view is left alone.
    TLSimpleTextField::endEditingInWindow(&view());
    if (QWidget* focused = view().window()->focusWidget(); focused && view().isAncestorOf(focused)) focused->clearFocus();
}

// --- TLPreferencesToolbarViewItem ---------------------------------------------------------------------

TLPreferencesToolbarViewItem::TLPreferencesToolbarViewItem(const QRect& frame, QWidget* parent) : QWidget(parent)
{
    setGeometry(frame);
    // The fixed size keeps the row's layout from stretching or squeezing the item; setTitle() may
    // still widen it.
    setFixedSize(frame.size());
}

void TLPreferencesToolbarViewItem::setImage(const QImage& image)
{
    m_image = image;
    update();
}

QRect TLPreferencesToolbarViewItem::imageFrame() const
{
    // The picture is centred directly above the title. The title counts as at least 11 high, and a
    // taller label pushes the picture up instead of overlapping it: with a label of 15 the
    // picture's top is 15 + 20 = 35 above the item's bottom edge.
    const int bottom = std::max(kPrefsImageBottom, m_label ? m_label->height() : 0);
    return {(width() - kPrefsImageSide) / 2, height() - bottom - kPrefsImageSide, kPrefsImageSide, kPrefsImageSide};
}

void TLPreferencesToolbarViewItem::setTitle(const QString& title)
{
    if (!m_label) m_label = new TLLabel(this, TLControlSize::Small);
    // The item grows to show its whole title in the font the label draws with, which on this
    // desktop may be wider and taller than the item's own.
    const QFontMetricsF metrics(m_label->attributedTitleWithColor({}).font);
    // The item only ever grows here: a title 70 wide asks for 78, and an item that is already
    // wider keeps its width. This comes before the label is placed, because the label takes the
    // item's width.
    const int titleWidth = int(std::ceil(metrics.horizontalAdvance(title))) + 2 * kPrefsTitleInset;
    if (titleWidth > width()) setFixedWidth(titleWidth);
    // The label draws from its top: as tall as the font's line, descenders included.
    const int titleHeight = std::max(kPrefsTitleHeight, int(std::ceil(metrics.height())));
    m_label->setGeometry(0, height() - titleHeight, width(), titleHeight);
    m_label->setAlignment(Qt::AlignHCenter);
    m_label->setStringValue(title);
    update();
}

void TLPreferencesToolbarViewItem::selectView()
{
    m_selected = true;
    update();
}

void TLPreferencesToolbarViewItem::deselectView()
{
    m_selected = false;
    update();
}

void TLPreferencesToolbarViewItem::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press on the selected item is swallowed, so the delegate hears only of changes. Otherwise
    // the item marks itself first, and the delegate takes the mark off the previous one.
    if (m_selected) return;
    selectView();
    if (m_delegate) m_delegate->toolbarViewItemDidSelected(*this);
}

void TLPreferencesToolbarViewItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_selected) {
        // The selected pane's item is lifted off the bar.
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 40));
        painter.drawRoundedRect(QRectF(rect()), 2, 2);
    }
    if (!m_image.isNull()) painter.drawImage(imageFrame(), m_image);
}

// --- TLPreferencesWindow ------------------------------------------------------------------------------

void TLPreferencesWindow::keyPressEvent(QKeyEvent* event)
{
    // QDialog would answer Escape with reject(). close() goes through closeEvent() instead, so a
    // value still being typed is stored and the dialog ends with the same code as when its close
    // button is used.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- TLPreferencesWindowController --------------------------------------------------------------------

TLPreferencesWindowController::TLPreferencesWindowController(QWidget* parent) : TLPreferencesWindow(parent)
{
    // The interface has to exist before the panes arrive, because initViewControllers() fills the
    // item row at once. The view of the selected pane waits for the first show.
    buildInterface();
    setupContentViewControllers();
}

TLPreferencesWindowController::TLPreferencesWindowController(QList<Pane> panes, QWidget* parent) : TLPreferencesWindow(parent)
{
    buildInterface();
    initViewControllers(panes);
}

TLPreferencesWindowController::~TLPreferencesWindowController()
{
    // The panes own their views: take them out of the container before it goes.
    for (const Pane& pane : std::as_const(m_viewControllers)) pane->view().setParent(nullptr);
}

void TLPreferencesWindowController::buildInterface()
{
    setObjectName(kControllerName);
    // The dark appearance the themed captions and fields are drawn for.
    QPalette dark = palette();
    dark.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    dark.setColor(QPalette::WindowText, color::qColor(color::tavloraLightGrayColor()));
    setPalette(dark);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolbar = new QToolBar(this);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_toolbar->setMovable(false);
    m_toolbar->setContentsMargins(0, 0, 0, 0);
    m_toolbar->setFixedHeight(TLPreferencesToolbarViewItem::kHeight + 4);
    // The item views sit in one row of their own, so that reusing an item never hands it to a second tool-bar action.
    m_toolbarItemsRow = new QWidget(m_toolbar);
    auto* itemsLayout = new QHBoxLayout(m_toolbarItemsRow);
    itemsLayout->setContentsMargins(kPrefsItemsMargin, 0, kPrefsItemsMargin, 0);
    itemsLayout->setSpacing(kPrefsItemsSpacing);
    m_toolbar->addWidget(m_toolbarItemsRow);
    m_container = new QWidget(this);
    m_resetContainer = new QWidget(this);
    m_resetContainer->setFixedHeight(kPrefsResetContainerHeight);
    auto* resetLayout = new QHBoxLayout(m_resetContainer);
    resetLayout->addStretch();
    auto* reset = new QPushButton(QStringLiteral("Reset"), m_resetContainer);
    // In a dialog an auto-default button answers to Return, so finishing a text field with that
    // key could bring up the reset question.
    reset->setAutoDefault(false);
    resetLayout->addWidget(reset);
    connect(reset, &QPushButton::clicked, this, [this] { requestPreferencesReset(); });
    layout->addWidget(m_toolbar);
    // The stretch gives the container the height left between the bar and the reset strip, both of
    // which are fixed.
    layout->addWidget(m_container, 1);
    layout->addWidget(m_resetContainer);
}

void TLPreferencesWindowController::setupContentViewControllers()
{
    initViewControllers({std::make_shared<TLGeneralPreferencesViewController>(), std::make_shared<TLInterfacePreferencesViewController>()});
}

void TLPreferencesWindowController::initViewControllers(const QList<Pane>& panes)
{
    // Panes are compared as shared pointers: only the very same objects in the same order count as
    // no change, while fresh panes of the same kinds are taken in.
    if (panes == m_viewControllers) return;
    m_viewControllers = panes;
    // The selected pane is no longer listed. The index is one past the end, which
    // setSelectedIndex() clamps to the last pane.
    if (m_selectedViewController && !m_viewControllers.contains(m_selectedViewController))
        setSelectedIndex(int(m_viewControllers.size()));
    if (!m_selectedViewController && !m_viewControllers.isEmpty()) {
        // An identifier that was never stored, or that belongs to none of the panes, finds
        // nothing, and the first pane is taken.
        const Pane stored = viewControllerWithIdentifier(TLSettings::objectForKey(TLSettingPreferencesSelectedItemKey).toString());
        setSelectedViewController(stored ? stored : m_viewControllers.first());
    }
    reloadToolbarItems();
}

double TLPreferencesWindowController::switchDurationForSizes(const QSize& from, const QSize& to)
{
    // The larger of the width and height changes sets the time, at 0.05 s per 100 pixels but never
    // under 0.1 s. A change of 30 would give 0.015 and so takes 0.1; a change of 400 takes 0.2.
    const float change = std::max(std::fabs(float(from.width() - to.width())), std::fabs(float(from.height() - to.height())));
    return std::max(0.1, 0.05 * double(change) / 100.0);
}

// Gives -1 while no pane is selected.
int TLPreferencesWindowController::selectedIndex() const { return int(m_viewControllers.indexOf(m_selectedViewController)); }

void TLPreferencesWindowController::setSelectedIndex(int index)
{
    if (m_viewControllers.isEmpty()) return;
    setSelectedViewController(m_viewControllers.at(std::clamp(index, 0, int(m_viewControllers.size()) - 1)));
}

void TLPreferencesWindowController::setSelectedViewController(const Pane& pane)
{
    // The choice is recorded and stored even before the window is shown; the visible switch is
    // skipped then, and showSelectedPaneForFirstTime() does it later. A null pane clears the
    // selection but leaves the stored identifier, and selecting the current pane again changes
    // nothing on screen.
    const Pane previous = m_selectedViewController;
    m_selectedViewController = pane;
    if (pane) TLSettings::setObjectForKey(pane->identifier(), TLSettingPreferencesSelectedItemKey);
    if (!m_shown || !pane || pane == previous) return;

    // Without a previous pane the new one is compared with its own size, which gives the shortest
    // duration. This is the case after a reset.
    QSize previousSize = pane->view().size();
    if (previous) {
        previous->viewWillDisappear();
        previousSize = previous->view().size();
        previous->view().setParent(nullptr);
    }
    pane->viewWillAppear();
    const double duration = switchDurationForSizes(previousSize, pane->view().size());
    resizeWindowForContentSize(pane->view().size(), duration);
    // A pane chosen in between is not shown: only the one still selected comes in.
    const std::weak_ptr<TLPreferencesWindowControllerProtocol> incoming = pane;
    // Waits for the resize plus 20 ms, so 120 ms for the shortest switch. The weak pointer keeps a
    // waiting timer from holding on to a pane that a reset has dropped, and having the window as
    // context cancels the call if the window is destroyed first.
    QTimer::singleShot(durationInMilliseconds(duration) + kPrefsPaneAddDelayMs, this, [this, incoming] {
        const Pane shown = incoming.lock();
        if (shown && shown == m_selectedViewController) {
            placePaneView(shown);
            shown->viewDidAppear();
        }
    });
    // The bar and the window title follow at once, without waiting for the resize.
    selectToolbarItemOfPane(pane);
}

TLPreferencesWindowController::Pane TLPreferencesWindowController::viewControllerWithIdentifier(const QString& identifier) const
{
    const auto found = std::find_if(m_viewControllers.cbegin(), m_viewControllers.cend(),
                                    [&identifier](const Pane& pane) { return pane->identifier() == identifier; });
    return found == m_viewControllers.cend() ? nullptr : *found;
}

TLPreferencesToolbarViewItem* TLPreferencesWindowController::toolbarViewItemForIdentifier(const QString& identifier) const
{
    // The object name holds the pane's identifier, set when the item is made. Identifiers must
    // differ between panes, since the first match wins.
    const auto found = std::find_if(m_toolbarItems.cbegin(), m_toolbarItems.cend(),
                                    [&identifier](const TLPreferencesToolbarViewItem* item) { return item->objectName() == identifier; });
    return found == m_toolbarItems.cend() ? nullptr : *found;
}

QStringList TLPreferencesWindowController::toolbarItemIdentifiers() const
{
    QStringList identifiers;
    for (const Pane& pane : m_viewControllers) identifiers.append(pane->identifier());
    return identifiers;
}

TLPreferencesToolbarViewItem* TLPreferencesWindowController::newToolbarItemForViewController(const Pane& pane)
{
    // Made without a parent; the row's layout adopts the item when reloadToolbarItems() adds it.
    auto* item = new TLPreferencesToolbarViewItem(QRect(0, 0, TLPreferencesToolbarViewItem::kWidth, TLPreferencesToolbarViewItem::kHeight));
    item->setDelegate(this);
    item->setObjectName(pane->identifier());
    item->setImage(pane->toolbarItemImage());
    item->setTitle(pane->toolbarItemLabel());
    return item;
}

void TLPreferencesWindowController::reloadToolbarItems()
{
    QList<TLPreferencesToolbarViewItem*> items;
    for (const Pane& pane : std::as_const(m_viewControllers)) {
        // An item whose identifier is still in use is kept as it is, with its selection mark; its
        // picture and title are not read again.
        TLPreferencesToolbarViewItem* item = toolbarViewItemForIdentifier(pane->identifier());
        items.append(item ? item : newToolbarItemForViewController(pane));
    }
    for (TLPreferencesToolbarViewItem* old : std::as_const(m_toolbarItems))
        if (!items.contains(old)) old->deleteLater();
    m_toolbarItems = items;
    auto* layout = static_cast<QHBoxLayout*>(m_toolbarItemsRow->layout());
    for (TLPreferencesToolbarViewItem* item : std::as_const(m_toolbarItems)) {
        // Taking each item out and adding it again puts kept and new items in pane order. For a
        // new item the removal does nothing.
        layout->removeWidget(item);
        layout->addWidget(item);
    }
    // The tool bar would squeeze a row it does not know the size of.
    const int count = int(m_toolbarItems.size());
    int itemsWidth = 0;
    for (const TLPreferencesToolbarViewItem* item : std::as_const(m_toolbarItems)) itemsWidth += item->width();
    // Two items of 60 need 2 * 4 + 120 + 8 = 136. The widths are read from the items because a
    // long title may have widened one, and the maximum keeps an empty row from counting a negative
    // gap.
    m_toolbarItemsRow->setFixedSize(2 * kPrefsItemsMargin + itemsWidth + std::max(0, count - 1) * kPrefsItemsSpacing,
                                    TLPreferencesToolbarViewItem::kHeight);
}

void TLPreferencesWindowController::showEvent(QShowEvent* event)
{
    TLPreferencesWindow::showEvent(event);
    // A dialog can be shown more than once; only the first time does the pane have to be put in.
    if (!m_shown) showSelectedPaneForFirstTime();
}

void TLPreferencesWindowController::showSelectedPaneForFirstTime()
{
    // Set even when no pane is selected, so that one chosen later goes through the animated
    // switch.
    m_shown = true;
    if (!m_selectedViewController) return;
    placePaneView(m_selectedViewController);
    resizeWindowForContentSize(m_selectedViewController->view().size(), 0);
    selectToolbarItemOfPane(m_selectedViewController);
    m_selectedViewController->viewDidAppear();
}

void TLPreferencesWindowController::placePaneView(const Pane& pane)
{
    // Changing the parent hides a widget in Qt, hence the explicit show() after the move.
    pane->view().setParent(m_container);
    pane->view().move(0, 0);
    pane->view().show();
}

void TLPreferencesWindowController::selectToolbarItemOfPane(const Pane& pane)
{
    // Goes over the whole row rather than just two items, so the marks also come out right when
    // the pane was selected in code and not by a click.
    for (TLPreferencesToolbarViewItem* item : std::as_const(m_toolbarItems)) {
        if (item->objectName() == pane->identifier())
            item->selectView();
        else
            item->deselectView();
    }
    setWindowTitle(pane->toolbarItemLabel());
}

void TLPreferencesWindowController::resizeWindowForContentSize(const QSize& paneSize, double duration)
{
    const QRect current = geometry();
    const int chrome = m_toolbar->height() + m_resetContainer->height();
    // The top edge stays and the window grows or shrinks evenly to both sides: at x 100 and 640
    // wide, a pane of 480 moves it to x 180. The height is that of the pane plus the bar and the
    // reset strip.
    const QRect target(current.x() + (current.width() - paneSize.width()) / 2, current.y(), paneSize.width(), chrome + paneSize.height());
    // Two animations would both drive the geometry. The running one is stopped, and the new one
    // starts from wherever the window has got to.
    if (m_resizeAnimation) m_resizeAnimation->stop();
    if (duration <= 0 || !isVisible()) {
        setGeometry(target);
        return;
    }
    auto* animation = new QPropertyAnimation(this, "geometry", this);
    animation->setDuration(durationInMilliseconds(duration));
    animation->setStartValue(current);
    animation->setEndValue(target);
    m_resizeAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void TLPreferencesWindowController::toolbarViewItemDidSelected(TLPreferencesToolbarViewItem& item)
{
    // Whatever is being typed in the current pane is stored before the pane goes.
    TLSimpleTextField::endEditingInWindow(this);
    // The old item has to be looked up before setSelectedIndex() replaces the selected pane.
    m_oldSelectedItemView = m_selectedViewController ? toolbarViewItemForIdentifier(m_selectedViewController->identifier()) : nullptr;
    if (m_oldSelectedItemView && m_oldSelectedItemView != &item) m_oldSelectedItemView->deselectView();
    // An item's position is also its pane's index, because reloadToolbarItems() builds the items
    // in pane order.
    setSelectedIndex(int(m_toolbarItems.indexOf(&item)));
}

void TLPreferencesWindowController::requestPreferencesReset()
{
    QMessageBox alert(QMessageBox::Information, QStringLiteral("Tavlora"), QStringLiteral("Reset Rreferences"), QMessageBox::NoButton, this);
    alert.setInformativeText(QStringLiteral("Are you sure you want to reset all preferences to default values?"));
    QPushButton* reset = alert.addButton(QStringLiteral("Reset"), QMessageBox::AcceptRole);
    alert.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    // Blocks until the question is answered. Only the Reset button itself starts the reset; Cancel
    // or closing the box leaves the settings alone.
    TLModalRunner::shared().runModal(alert);
    if (alert.clickedButton() == reset) resetPreferences();
}

void TLPreferencesWindowController::resetPreferences()
{
    // The views leave the container first, since their panes are released below. The bar items
    // stay: the new panes carry the same identifiers, so reloadToolbarItems() finds and reuses
    // them.
    for (const Pane& pane : std::as_const(m_viewControllers)) pane->view().setParent(nullptr);
    setDefaultSettings();
    // The old panes go without the switching steps; the fresh ones read every setting anew, and
    // the kept pane identifier selects the same pane again, shown by the animated switch.
    m_viewControllers.clear();
    m_selectedViewController.reset();
    setupContentViewControllers();
}

void TLPreferencesWindowController::setDefaultSettings()
{
    // The platform table is written second, so its value wins for a key found in both. Keys in
    // neither table keep their current value.
    for (const QVariantMap& table : {TLSettings::commonSettings(), TLSettings::platformSettings()})
        for (auto entry = table.cbegin(); entry != table.cend(); ++entry) TLSettings::setObjectForKey(entry.value(), entry.key());
}

void TLPreferencesWindowController::closeEvent(QCloseEvent* event)
{
    // A value being typed is stored before the window goes.
    TLSimpleTextField::endEditingInWindow(this);
    // Also takes the focus from a control that endEditingInWindow() does not handle, so one that
    // reacts to losing it does so before the dialog ends.
    if (QWidget* focused = focusWidget()) focused->clearFocus();
    event->accept();
    closeModalWithCode(1);
}

void TLPreferencesWindowController::closeModalWithCode(int code)
{
    // Only the first call ends the dialog, and its code stays the result. The flag is set before
    // done(), so a call that comes back here from within it returns at once.
    if (m_modalClosed) return;
    m_modalClosed = true;
    done(code);
}
