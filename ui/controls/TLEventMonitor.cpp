#include "ui/controls/TLEventMonitor.h"

#include "engine/presets/TavBrushKeys.h"
#include "ui/controls/TLKeyDownHandler.h"

#include "engine/canvas/TavCanvas.h"
#include "engine/canvasview/TLCanvasView.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavProperties.h"
#include "engine/tools/TavTool.h"
#include "model/documentmodel/TLDocumentController.h"
#include "platform/TavClock.h"
#include "platform/TavModifierFlags.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include <cmath>

namespace {

constexpr uint64_t kAnyModifierMask = TavModifierFlags::kShift | TavModifierFlags::kControl | TavModifierFlags::kOption | TavModifierFlags::kCommand;
// X11 key codes of the digit row, 1 … 9 then 0 (also Wayland's compatibility codes).
constexpr quint32 kFirstDigitRowScanCode = 10;
constexpr quint32 kLastDigitRowScanCode = 19;
const QString kFractionDigits = QStringLiteral("123456789");

// What the digit keys set: the current brush of a tool that paints with one, else the last
// selected layer of the active picture.
struct DigitTarget {
    std::shared_ptr<TavProperties> properties;
    bool brush = false;
};

std::shared_ptr<TavTool> activeTool()
{
    const auto tools = TavPresetManager::sharedInstance().toolsContainer();
    return tools ? std::dynamic_pointer_cast<TavTool>(tools->activeTool()) : nullptr;
}

std::optional<DigitTarget> digitTarget()
{
    const auto tool = activeTool();
    if (tool && tool->needsBrush()) {
        if (const auto brush = tool->brushItem(); brush && brush->properties()) return DigitTarget{brush->properties(), true};
    }
    const auto image = TLDocumentController::sharedDocumentController()->activeImage();
    const auto layer = image ? image->layers().lastSelectedLayer() : nullptr;
    if (layer && layer->properties()) return DigitTarget{layer->properties(), false};
    return std::nullopt;
}

// Digits typed into a text input, or into a window that holds the keyboard for itself, are text.
bool keysAreText()
{
    if (QApplication::activeModalWidget()) return true;
    const QWidget* focus = QApplication::focusWidget();
    return focus && focus->testAttribute(Qt::WA_InputMethodEnabled);
}

}  // namespace

TLEventMonitor& TLEventMonitor::sharedInstance()
{
    // A child of the application, so it goes with it; made again for a later application.
    static QPointer<TLEventMonitor> shared;
    if (!shared) shared = new TLEventMonitor(QCoreApplication::instance());
    return *shared;
}

TLEventMonitor::TLEventMonitor(QObject* parent) : QObject(parent)
{
    // The press of a used key may arrive after the field stopped editing (Tab moves the focus at
    // the override): the filter stays, and does nothing while no key is pending and no field edits.
    if (parent) parent->installEventFilter(this);
}

void TLEventMonitor::addTextFieldEventMonitor(QWidget* textField)
{
    removeTextFieldEventMonitor();
    m_textField = textField;
    m_offered.reset();
    setActiveToolTextFieldActive(true);
}

void TLEventMonitor::removeTextFieldEventMonitor()
{
    if (!m_textField) return;
    m_textField = nullptr;
    setActiveToolTextFieldActive(false);
}

void TLEventMonitor::setActiveToolTextFieldActive(bool active)
{
    if (const auto tool = activeTool()) tool->setTextFieldActive(active);
}

// ---- The application-wide monitors ----------------------------------------------------------

bool TLEventMonitor::monitorApplicationEvent(QEvent* event)
{
    const bool press = event->type() == QEvent::KeyPress;
    if (!press && event->type() != QEvent::KeyRelease) return false;
    const auto& key = static_cast<const QKeyEvent&>(*event);
    if (isModifierKey(key.key())) {
        if (m_flagsMonitorInstalled) flagsChanged(key);
        return false;
    }
    if (!m_keysMonitorInstalled) return false;
    TavProcessingManager& manager = TavProcessingManager::sharedInstance();
    // The window system repeats a held key as a release and a press: the key stays down.
    if (!key.isAutoRepeat()) {
        if (press) manager.keyDown(key.key());
        else manager.keyUp(key.key());
    }
    manager.updateLastInputEvent();
    return press && !m_textField && !keysAreText() && updateOpacityIfNecessaryWithEvent(key);
}

void TLEventMonitor::flagsChanged(const QKeyEvent& event)
{
    const uint64_t flags = TavModifierFlags::flagsForModifiers(event.modifiers());
    TavProcessingManager::sharedInstance().keyFlagsChanged(flags);
    if (m_textField) return;
    const auto canvas = TLDocumentController::sharedDocumentController()->activeCanvas();
    const auto* view = canvas ? dynamic_cast<const TLCanvasView*>(canvas->canvasView()) : nullptr;
    if (auto* delegate = view ? view->touchDelegate() : nullptr) delegate->flagsChanged(flags);
}

// ---- Digit shortcuts -------------------------------------------------------------------------

std::optional<TLEventMonitor::Digit> TLEventMonitor::digitOfEvent(const QKeyEvent& event)
{
    if (!isModifierPressedWithEvent(event) && event.key() >= Qt::Key_0 && event.key() <= Qt::Key_9) return Digit{event.key() - Qt::Key_0, false};
    if (!isShiftModifierPressedWithEvent(event)) return std::nullopt;
    // The key's place on the digit row holds on every layout; without it, the US characters.
    const quint32 scanCode = event.nativeScanCode();
    if (scanCode >= kFirstDigitRowScanCode && scanCode <= kLastDigitRowScanCode) return Digit{int(scanCode - kFirstDigitRowScanCode + 1) % 10, true};
    const qsizetype index = event.text().size() == 1 ? kShiftedDigits.indexOf(event.text().front()) : -1;
    if (index < 0) return std::nullopt;
    return Digit{int(index), true};
}

bool TLEventMonitor::updateOpacityIfNecessaryWithEvent(const QKeyEvent& event)
{
    const std::optional<DigitTarget> target = digitTarget();
    if (!target) return false;
    const std::optional<Digit> digit = digitOfEvent(event);
    if (!digit) return false;
    const QString key = digit->shifted && target->brush ? TavBrushKeys::kFlow : QStringLiteral("opacity");
    float value = digit->value == 0 ? 1.0f : float(digit->value) / 10.0f;
    if (m_pressKeyTimer) {
        // The digit is appended to the decimals the value has: 0.3 then 5 is 0.35.
        const unsigned digits = getFractionDigitsFromString(QString::asprintf("%f", double(target->properties->floatForKey(key))));
        const double written = (QString::number(digits) + QString::number(digit->value)).toDouble() / 100.0;
        value = digits == 0 ? 0.0f : float(written - std::floor(written));
    }
    target->properties->setFloatForKey(value, key);
    startPressTimer();
    return true;
}

unsigned TLEventMonitor::getFractionDigitsFromString(const QString& text)
{
    const QString fraction = text.split(QLatin1Char('.')).last();
    qsizetype start = 0;
    while (start < fraction.size() && !kFractionDigits.contains(fraction[start])) ++start;
    qsizetype end = start;
    while (end < fraction.size() && kFractionDigits.contains(fraction[end])) ++end;
    return fraction.mid(start, end - start).toUInt();
}

void TLEventMonitor::startPressTimer()
{
    m_pressKeyTimer = TavTimerService::shared().scheduleTimer(kDigitWindow, false, [this] { pressTimeout(); });
}

void TLEventMonitor::finishPressTimer() { m_pressKeyTimer.reset(); }

bool TLEventMonitor::isModifierPressedWithEvent(const QKeyEvent& event)
{
    return (TavModifierFlags::flagsForModifiers(event.modifiers()) & kAnyModifierMask) != 0;
}

bool TLEventMonitor::isShiftModifierPressedWithEvent(const QKeyEvent& event)
{
    return (TavModifierFlags::flagsForModifiers(event.modifiers()) & TavModifierFlags::kShift) != 0;
}

bool TLEventMonitor::isModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta || key == Qt::Key_Alt;
}

bool TLEventMonitor::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        return m_textField && watched == m_textField && shortcutOverride(static_cast<QKeyEvent*>(event));
    case QEvent::KeyPress:
        // A window passes its key presses on to its focus widget, where they are judged.
        return watched->isWidgetType() && keyPress(watched, static_cast<QKeyEvent*>(event));
    default:
        return false;
    }
}

bool TLEventMonitor::shortcutOverride(QKeyEvent* event)
{
    const bool used = view::keyDownWithEvent(m_textField, event);
    m_offered = OfferedKey{event->key(), event->modifiers(), used};
    if (used) {
        // Accepted: no shortcut runs, and the press follows (to be dropped).
        event->accept();
        return true;
    }
    if (event->modifiers() & Qt::ControlModifier) {
        // Not claimed by the line edit either: the menus try the key first.
        event->ignore();
        return true;
    }
    return false;
}

bool TLEventMonitor::keyPress(QObject* watched, QKeyEvent* event)
{
    if (m_offered) {
        const OfferedKey offered = *m_offered;
        m_offered.reset();
        if (offered.key == event->key() && offered.modifiers == event->modifiers()) return offered.used;
    }
    // A press that came without an override (a key of a partly typed shortcut sequence).
    return m_textField && watched == m_textField && view::keyDownWithEvent(m_textField, event);
}
