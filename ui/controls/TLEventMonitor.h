#pragma once
// The application's key monitor. While a text field edits, every key press is first offered to
// the field's key-down hook (TLKeyDownHandler), ahead of the menus' shortcuts and of the line
// edit's own key handling; a key the hook uses goes no further. A Control combination the hook
// leaves alone goes to the menus first, as any other key press outside a field would.
//
// Qt asks the focus widget about a key (ShortcutOverride) before it tries the shortcuts, and
// delivers the press afterwards, possibly to another widget when the hook moved the focus: the
// hook runs once, at the first of the two that arrives, and the press of a used key is dropped
// wherever it goes. At most one field holds the monitor; adding another takes it over, and a
// field that is destroyed lets it go.

#include <QObject>
#include <QPointer>

#include <optional>

class QKeyEvent;
class QWidget;

class TLEventMonitor : public QObject {
    Q_OBJECT

public:
    // The monitor of the application, made on first use.
    static TLEventMonitor& sharedInstance();

    // The field must implement TLKeyDownHandler to be offered keys.
    void addTextFieldEventMonitor(QWidget* textField);
    void removeTextFieldEventMonitor();
    QWidget* textField() const { return m_textField; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TLEventMonitor(QObject* parent);
    bool shortcutOverride(QKeyEvent* event);
    bool keyPress(QObject* watched, QKeyEvent* event);

    // The key the hook already answered for at its shortcut override, and the answer.
    struct OfferedKey {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool used;
    };

    QPointer<QWidget> m_textField;
    std::optional<OfferedKey> m_offered;
};
