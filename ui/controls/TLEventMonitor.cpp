#include "ui/controls/TLEventMonitor.h"

#include "ui/controls/TLKeyDownHandler.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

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
    m_textField = textField;
    m_offered.reset();
}

void TLEventMonitor::removeTextFieldEventMonitor() { m_textField = nullptr; }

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
