#pragma once
// The application's key monitor. It sees every key event of the application's windows before
// any window or filter does (the application object hands them over): the processing manager
// learns each pressed and released key, the modifier flags and the time of the last input; the
// active canvas learns modifier changes; and the digit keys set the opacity (with Shift the flow)
// of the current brush, or of the last selected layer when the tool paints with no brush: 1 … 9
// give 10 … 90 %, 0 gives 100 %, and a digit within 0.3 s of the last one adds a decimal (2 then
// 5 gives 25 %).
//
// While a text field edits, every key press is first offered to
// the field's key-down hook (TLKeyDownHandler), ahead of the menus' shortcuts and of the line
// edit's own key handling; a key the hook uses goes no further. A Control combination the hook
// leaves alone goes to the menus first, as any other key press outside a field would.
//
// Qt asks the focus widget about a key (ShortcutOverride) before it tries the shortcuts, and
// delivers the press afterwards, possibly to another widget when the hook moved the focus: the
// hook runs once, at the first of the two that arrives, and the press of a used key is dropped
// wherever it goes. At most one field holds the monitor; adding another takes it over, and a
// field that is destroyed lets it go.

#include "platform/TavClock.h"

#include <QObject>
#include <QPointer>

#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;

class TLEventMonitor : public QObject {
    Q_OBJECT

public:
    // The monitor of the application, made on first use.
    static TLEventMonitor& sharedInstance();

    // Seconds within which a digit adds a decimal to the one before.
    static constexpr float kDigitWindow = 0.3f;
    // The characters of Shift with 0 … 9 on the digit row, by digit.
    static inline const QString kShiftedDigits = QStringLiteral(")!@#$%^&*(");

    // The application-wide monitors, installed once at start-up; until then events pass unseen.
    void addFlagsEventMonitor() { m_flagsMonitorInstalled = true; }
    void addKeysEventMonitor() { m_keysMonitorInstalled = true; }
    // One key event as it enters the application, before any receiver: answers YES when it is
    // consumed (a digit shortcut).
    bool monitorApplicationEvent(QEvent* event);

    // The field must implement TLKeyDownHandler to be offered keys. The active tool is told that
    // a field edits, and digits go into the field while it does.
    void addTextFieldEventMonitor(QWidget* textField);
    void removeTextFieldEventMonitor();
    QWidget* textField() const { return m_textField; }

    // A digit key: sets the opacity or flow of the brush or layer; YES when it did.
    bool updateOpacityIfNecessaryWithEvent(const QKeyEvent& event);
    // The digits 1 … 9 that open the fraction of a number written with "%f": "0.350000" → 35,
    // "0.050000" → 5, "1.000000" → 0.
    static unsigned getFractionDigitsFromString(const QString& text);
    void startPressTimer();
    void finishPressTimer();
    void pressTimeout() { finishPressTimer(); }
    bool pressTimerRunning() const { return m_pressKeyTimer != nullptr; }

    // Shift, Control, Option or Command held (Caps Lock and the keypad do not count).
    static bool isModifierPressedWithEvent(const QKeyEvent& event);
    static bool isShiftModifierPressedWithEvent(const QKeyEvent& event);
    // Shift, Control, Alt or Meta itself: its press and release change the modifier flags.
    static bool isModifierKey(int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TLEventMonitor(QObject* parent);
    bool shortcutOverride(QKeyEvent* event);
    bool keyPress(QObject* watched, QKeyEvent* event);
    void flagsChanged(const QKeyEvent& event);
    static void setActiveToolTextFieldActive(bool active);
    // The digit of the key, with whether Shift made it; nothing for other keys.
    struct Digit {
        int value;
        bool shifted;
    };
    static std::optional<Digit> digitOfEvent(const QKeyEvent& event);

    // The key the hook already answered for at its shortcut override, and the answer.
    struct OfferedKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool used;
    };

    QPointer<QWidget> m_textField;
    std::optional<OfferedKey> m_offered;
    bool m_flagsMonitorInstalled = false;
    bool m_keysMonitorInstalled = false;
    std::unique_ptr<TavTimer> m_pressKeyTimer;
};
