/*
 * Shows one tool of a pack in the tool bar and turns mouse and key events into tool changes. The
 * look is built from stacked child views whose alphas and tile colour setSelected switches, and
 * followActiveTool keeps tool and look in step with the container. Mouse presses pass through two
 * timers that tell click, long press and double click apart, and the outcome goes to the delegate
 * or the tool. Keys arrive through an application-wide event filter, where keyDown may switch the
 * tool and keyUp may switch back, joined by the flags m_performingEvent and m_isKeyRepeat.
 */
#include "ui/dock/TLToolMacButton2.h"

#include "ui/controls/TLEventMonitor.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavInputMapping.h"
#include "platform/TavModifierFlags.h"
#include "platform/TavNotificationCenter.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageAdditions.h"
#include "util/TavResources.h"
#include "ui/dock/TLToolIconView.h"
#include "ui/dock/TLToolMacButtonDelegate.h"
#include "ui/dock/TLToolTileView.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<TavToolsPresetContainer> toolsContainer() { return TavPresetManager::sharedInstance().toolsContainer(); }

// Null when there is no container, no active tool, or the active item is not a TavTool.
std::shared_ptr<TavTool> activeTool()
{
    const auto tools = toolsContainer();
    return tools ? std::dynamic_pointer_cast<TavTool>(tools->activeTool()) : nullptr;
}

// The key's letter as typed without modifiers: Qt names keys by their unshifted character.
QString charactersIgnoringModifiers(const QKeyEvent& event)
{
    // Qt puts keys without a character, such as Escape and the arrows, above 0xffff, so they give
    // an empty string. The A key is 0x41 and gives "a", in lower case to match the shortcut
    // comparison.
    const int key = event.key();
    if (key <= 0 || key > 0xffff || !QChar(key).isPrint()) return {};
    return QString(QChar(key)).toLower();
}


// Text is being typed into a field: its keys are letters, not tool shortcuts.
bool isTextBeingTyped()
{
    // Qt sets this attribute on widgets that accept text input; with no focus widget, nothing
    // counts as being typed.
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace

TLToolMacButton2::TLToolMacButton2(const QRect& frame, std::shared_ptr<TavTool> tool, bool hasSubTools, QWidget* parent)
    : QAbstractButton(parent), m_tool(std::move(tool)), m_subtools(hasSubTools)
{
    // The geometry comes first because the tile and the icon frames are computed from the button's
    // size.
    setGeometry(frame);
    setFocusPolicy(Qt::NoFocus);
    m_activeToolDidChangeObserver = TavObserver::observeNotificationTargetSelector(
        TavActiveToolDidChange, TavObjectRef(this), [this](const TavNotification& notification) { activeToolDidChange(notification); });
    // Qt stacks later siblings on top, so the tile must be created before the icon views or it
    // would cover them.
    m_bgView = new TLToolTileView(this);
    m_bgView->setGeometry(rect().marginsRemoved(kTileInsets));
    setImage(m_tool ? m_tool->icon() : TavBitmapImage());
    updateToolTip();
    // A pack's remembered tool may not be the active tool of the pack: the button shows the
    // active one then, so that the bar always marks the pack in use.
    followActiveTool();
    m_isKeyRepeat = false;
    // Installed on the application, the filter sees keys whichever widget has the focus. Qt runs
    // the most recently installed filter first.
    qApp->installEventFilter(this);
}

// Defined here because the header only declares TavTimer, and destroying its unique_ptr needs the
// full type. Qt deletes the child views and drops the event filter.
TLToolMacButton2::~TLToolMacButton2() = default;

// Compares with the container directly, by identity, so the answer does not depend on m_selected,
// which is only the look last set.
bool TLToolMacButton2::isToolActive() const
{
    const auto tools = toolsContainer();
    return m_tool && tools && tools->activeTool() == m_tool;
}

void TLToolMacButton2::updateToolTip()
{
    if (m_tool && !m_tool->toolTipName().isEmpty()) setToolTip(TavModifierFlags::displayText(m_tool->toolTipName()));
}

// Rebuilds the icon views, so alphas set earlier are gone: followActiveTool calls setSelected
// after this.
void TLToolMacButton2::setTool(std::shared_ptr<TavTool> tool)
{
    m_tool = std::move(tool);
    setImage(m_tool ? m_tool->icon() : TavBitmapImage());
}

// ---------------------------------------------------------------------------------------------
// Look

void TLToolMacButton2::removeImageViews()
{
    // Goes through the addresses of the members so that each is nulled as well as deleted; the
    // loops over the views rely on null meaning absent.
    for (TLToolIconView** view : {&m_offImageView, &m_onImageView, &m_arrowOffImageView, &m_arrowOnImageView}) {
        delete *view;
        *view = nullptr;
    }
}

TLToolIconView* TLToolMacButton2::addImageView(const TavBitmapImage& image, const TavColor& tint, const QRect& frame)
{
    const TavBitmapImage tinted = exif::zu_imageWithTintColor(image, tint);
    auto* view = new TLToolIconView(tinted.bitmap(), this);
    view->setGeometry(frame);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    view->show();
    return view;
}

// Builds a light and a dark copy of each picture in the same frame, so that selecting only changes
// alphas and needs no new tinting. A null image leaves the two icon views null.
void TLToolMacButton2::setImage(const TavBitmapImage& image)
{
    removeImageViews();
    const TavColor offTint = color::tavloraToolIconColor();
    const TavColor onTint = color::tavloraDarkerGrayColor();
    if (!image.isNull()) {
        const QSizeF size = image.sizeInPoints();
        // The integral rectangle of the centred frame: the smallest whole-point one that holds it.
        const double x = (width() - size.width()) / 2;
        // For example, a 17-point-wide icon in a 40-point-wide button has x = 11.5: left is 11,
        // the right edge is ceil(28.5) = 29, and the frame is 18 wide.
        const double y = (height() - size.height()) / 2;
        const int left = int(std::floor(x));
        const int top = int(std::floor(y));
        const QRect frame(left, top, int(std::ceil(x + size.width())) - left, int(std::ceil(y + size.height())) - top);
        m_offImageView = addImageView(image, offTint, frame);
        m_onImageView = addImageView(image, onTint, frame);
    }
    // The arrow is built only here, so a later setSubtools shows its effect on the arrow at the
    // next setImage.
    if (m_subtools) {
        const TavBitmapImage arrow(TavResources::imageNamed(kArrowImageName));
        if (!arrow.isNull()) {
            const QSize size = arrow.sizeInPoints().toSize();
            // In a 40 by 30 button a 6 by 4 arrow lands at x = 40 - 6 - 7 = 27 and y = 30 - 4 - 3
            // = 23.
            const QRect frame(QPoint(width() - size.width() - kArrowRightMargin, height() - size.height() - kArrowBottomMargin), size);
            m_arrowOffImageView = addImageView(arrow, offTint, frame);
            m_arrowOnImageView = addImageView(arrow, onTint, frame);
        }
    }
    // This sets the icon property of QAbstractButton; it is not drawn, since paintEvent paints
    // nothing.
    setIcon(QIcon(QPixmap::fromImage(image.bitmap())));
}

void TLToolMacButton2::setBackgroundColor(const QColor& color) { m_bgView->setColor(color); }

// Keeps the light and dark views complementary: one set has alpha 1 while the other has 0, and the
// tile takes the opposite tone of the visible icon.
void TLToolMacButton2::setSelected(bool selected)
{
    m_selected = selected;
    setBackgroundColor(color::qColor(selected ? color::tavloraToolIconColor() : color::tavloraDarkerGrayColor()));
    for (TLToolIconView* on : {m_onImageView, m_arrowOnImageView})
        if (on) on->setAlphaValue(selected ? 1 : 0);
    for (TLToolIconView* off : {m_offImageView, m_arrowOffImageView})
        if (off) off->setAlphaValue(selected ? 0 : 1);
}

// Gives all the views the same alpha; the next setSelected separates the light and dark sets
// again.
void TLToolMacButton2::setIconAlpha(double alpha)
{
    for (TLToolIconView* view : {m_offImageView, m_onImageView, m_arrowOffImageView, m_arrowOnImageView})
        if (view) view->setAlphaValue(alpha);
}

void TLToolMacButton2::paintEvent(QPaintEvent*)
{
    // Everything visible is in the subviews.
}

void TLToolMacButton2::activeToolDidChange(const TavNotification&) { followActiveTool(); }

void TLToolMacButton2::followActiveTool()
{
    const auto tools = toolsContainer();
    const auto active = tools ? tools->activeTool() : nullptr;
    // The pack decides whether the button is selected, the tool only what it shows. If the button
    // shows tool A and tool B of the same pack becomes active, it changes to B and is selected; a
    // tool of another pack only deselects it.
    if (!active || !m_tool || active->toolpack() != m_tool->toolpack()) {
        setSelected(false);
        return;
    }
    if (active != m_tool) {
        if (auto tool = std::dynamic_pointer_cast<TavTool>(active)) {
            setTool(std::move(tool));
            updateToolTip();
        }
    }
    setSelected(true);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void TLToolMacButton2::mousePressEvent(QMouseEvent* event)
{
    // The base class is not called here or on release, so these handlers decide what a mouse click
    // does. The second press of a double click arrives here too, because QWidget's default
    // double-click handler forwards it.
    if (event->button() != Qt::LeftButton) return;
    // Kept from the press because the release chooses between single and double click by it.
    m_pressClickCount = TavInputMapping::shared().eventForMouseEvent(*event).clickCount;
    m_mouseLocation = event->globalPosition().toPoint();
    if (!isToolActive()) setIconAlpha(kPressedAlpha);
    m_longPressTimer = TavTimerService::shared().scheduleTimer(kLongPressInterval, true, [this] { mouseLongPressAction(); });
}

void TLToolMacButton2::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton)) return;
    m_mouseLocation = event->globalPosition().toPoint();
    // Stays set until the click is handled, so the delegate can ask during its callbacks whether
    // the mouse moved while the button was held.
    m_isLongPressMouseChanged = true;
}

void TLToolMacButton2::mouseLongPressAction()
{
    // A null timer means the release came first, so the press no longer counts as long.
    if (!m_longPressTimer) return;
    removeLongPressTimer();
    m_isLongPress = true;
    if (m_subtools && m_delegate) m_delegate->buttonLongPressedBegan(*this);
}

void TLToolMacButton2::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) return;
    m_mouseLocation = event->globalPosition().toPoint();
    if (!isToolActive()) {
        setBackgroundColor(color::qColor(color::tavloraDarkerGrayColor()));
        setIconAlpha(1);
    }
    removeLongPressTimer();
    // Cancels the wait started by the first click, so a second click does not also offer the
    // pack's tools.
    removeDoubleClickTimer();
    // Sent after short presses too, and before the click is handled, while m_isLongPress and the
    // mouse location still describe this press.
    if (m_subtools && m_delegate) m_delegate->buttonLongPressedEnded(*this);
    // Only a count of exactly 2 is a double click; a count of 3 takes the single-click path.
    if (m_pressClickCount == 2) {
        removeDoubleClickTimer();
        onDoubleClickAction();
    } else {
        onSingleClickAction(TavModifierFlags::flagsForModifiers(event->modifiers()));
    }
}

void TLToolMacButton2::onSingleClickAction(uint64_t modifierFlags)
{
    const bool active = isToolActive();
    // After a long press the tool is not activated from here: the look is set again, and the
    // delegate hears of it if the tool is inactive and the pack has more tools.
    if (m_isLongPress) {
        if (active) {
            setSelected(true);
        } else {
            setSelected(false);
            if (m_subtools && m_delegate) m_delegate->buttonLongPressedEndedWithoutClick(*this);
        }
    } else if (active && m_subtools) {
        // The click waits because a second one may follow; its release removes this timer before
        // it fires.
        m_doubleClickTimer = TavTimerService::shared().scheduleTimer(kDoubleClickDelay, true, [this] { onDoubleClickTimeout(); });
    } else if (m_delegate) {
        m_delegate->buttonClickedModifierFlags(*this, modifierFlags);
    }
    // Cleared last, since the branches above and the delegate calls may still read them.
    m_isLongPressMouseChanged = false;
    m_isLongPress = false;
}

void TLToolMacButton2::onDoubleClickTimeout()
{
    removeDoubleClickTimer();
    setSelected(true);
    if (m_delegate) m_delegate->buttonLongPressedBegan(*this);
}

void TLToolMacButton2::onDoubleClickAction()
{
    if (m_tool) m_tool->doubleTapAction();
    m_isLongPressMouseChanged = false;
    m_isLongPress = false;
    setIconAlpha(1);
}

// Dropping the timer also makes isLongPressTimerRunning false: the pointer itself is the running
// state.
void TLToolMacButton2::removeLongPressTimer() { m_longPressTimer.reset(); }

void TLToolMacButton2::removeDoubleClickTimer() { m_doubleClickTimer.reset(); }

// ---------------------------------------------------------------------------------------------
// Keys

QVariantMap TLToolMacButton2::rememberedIndexes()
{
    // With nothing stored the map is empty, and each pack falls back to its first tool.
    return TLSettings::dictionaryForKey(TLSettingCurrentIndexInToolPacksKey).value_or(QVariantMap());
}

// In a pack of three, a remembered index of 2 gives the third tool and 3 gives the first; a
// missing entry reads as 0, also the first. The result is null without a container, for an empty
// pack, or when the item is not a TavTool.
std::shared_ptr<TavTool> TLToolMacButton2::currentToolInPackWithIndexes(qint64 pack, const QVariantMap& indexes)
{
    const auto tools = toolsContainer();
    if (!tools) return nullptr;
    const auto inPack = tools->toolsInPack(pack);
    if (inPack.isEmpty()) return nullptr;
    // Negative and missing entries, taken as unsigned, are past the end too.
    const auto index = static_cast<quint64>(indexes.value(QString::number(pack)).toLongLong());
    return std::dynamic_pointer_cast<TavTool>(index < quint64(inPack.size()) ? inPack[qsizetype(index)] : inPack.first());
}

bool TLToolMacButton2::performBasicKeyEquivalent(const QKeyEvent& event)
{
    // keyDown must have stored the letter first. Keys pressed together with a modifier are not
    // shortcuts here.
    if (!m_charactersBeingPressed || m_charactersBeingPressed->isEmpty() || TLEventMonitor::isModifierPressedWithEvent(event)) return false;
    const auto tools = toolsContainer();
    if (!tools) return false;
    const auto matches = [this](const std::shared_ptr<TavTool>& tool) {
        return tool && !tool->shortcut().isEmpty() && tool->shortcut().toLower() == *m_charactersBeingPressed;
    };
    // Most keys name no tool: the library answers that before the packs are looked at.
    const auto library = tools->tools();
    const bool named = std::any_of(library.cbegin(), library.cend(), [&](const auto& item) { return matches(std::dynamic_pointer_cast<TavTool>(item)); });
    if (!named) return false;
    // The tools the packs show, the pack nearest the bottom of the bar first; then the library's.
    const auto packs = tools->toolPacks();
    const QVariantMap indexes = rememberedIndexes();
    // When several tools share a shortcut, one that a pack currently shows wins over one found
    // only in the library.
    for (auto pack = packs.crbegin(); pack != packs.crend(); ++pack) {
        if (const auto tool = currentToolInPackWithIndexes(*pack, indexes); matches(tool)) {
            setShourtcutButtonForTool(tool, event);
            return true;
        }
    }
    for (const auto& item : library) {
        if (const auto tool = std::dynamic_pointer_cast<TavTool>(item); matches(tool)) {
            setShourtcutButtonForTool(tool, event);
            return true;
        }
    }
    return false;
}

void TLToolMacButton2::setShourtcutButtonForTool(const std::shared_ptr<TavTool>& tool, const QKeyEvent& event)
{
    const auto tools = toolsContainer();
    // The first press switches the tool and sets m_performingEvent. While the key is held, its
    // repeats find the tool already active and set m_isKeyRepeat, which tells keyUp that this was
    // a hold.
    if (tools->activeTool() != tool && TavProcessingManager::sharedInstance().canChangeToolUsingKeyShortcut()) {
        tools->setActiveTool(tool);
        m_performingEvent = true;
    } else if (event.isAutoRepeat()) {
        m_isKeyRepeat = true;
    }
}

bool TLToolMacButton2::keyDown(const QKeyEvent& event)
{
    // The processing manager hears of the key before the text checks, so it is told even when the
    // key goes on to a text field.
    TavProcessingManager::sharedInstance().keyDown(event.key());
    m_charactersBeingPressed = charactersIgnoringModifiers(event);
    const auto active = activeTool();
    if ((active && active->isTextFieldActive()) || isTextBeingTyped()) return false;
    // True stops the event before any widget gets it; a matched shortcut is consumed even when the
    // tool could not be changed.
    return performBasicKeyEquivalent(event) || TavInputMapping::keyCodeForKey(event.key()) == TavInputMapping::kKeySpace;
}

void TLToolMacButton2::keyUp(const QKeyEvent& event)
{
    TavProcessingManager::sharedInstance().keyUp(event.key());
    m_charactersBeingPressed.reset();
    // Releases are not consumed, so other buttons' filters see them too; only the one whose press
    // switched the tool has this flag set.
    if (!m_performingEvent) {
        // A repeat seen while the key's tool was active already belongs to that press only.
        m_isKeyRepeat = false;
        return;
    }
    m_performingEvent = false;
    const auto active = activeTool();
    // A quick tap, with no repeat and no events since the tool was activated, keeps the new tool.
    if (!m_isKeyRepeat && !(active && active->eventsSinceActivate())) return;
    m_isKeyRepeat = false;
    const auto tools = toolsContainer();
    const auto previous = tools->previousTool();
    // Nothing is restored if there is no previous tool, it is already active, or tool changes by
    // key are not allowed now.
    if (previous && previous != tools->activeTool() && TavProcessingManager::sharedInstance().canChangeToolUsingKeyShortcut())
        tools->setActiveTool(previous);
}

bool TLToolMacButton2::eventFilter(QObject*, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) return false;
    // A modal window (a file panel, an alert) takes the keyboard for itself: its keys are no tool
    // shortcuts, whichever of its widgets has the focus.
    if (QApplication::activeModalWidget()) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    // Modifier keys only update the flags and pass on, so they never reach the shortcut search.
    if (TLEventMonitor::isModifierKey(key.key())) {
        TavProcessingManager::sharedInstance().keyFlagsChanged(TavModifierFlags::flagsForModifiers(key.modifiers()));
        return false;
    }
    if (event->type() == QEvent::KeyPress) return keyDown(key);
    // The window system repeats a held key as a release and a press: only the last release counts.
    if (!key.isAutoRepeat()) keyUp(key);
    return false;
}
