#include "platform/TavModifierFlags.h"

#include <QGuiApplication>

uint64_t TavModifierFlags::flagsForModifiers(Qt::KeyboardModifiers modifiers)
{
    uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= kShift;
    if (modifiers & Qt::MetaModifier) flags |= kControl;
    if (modifiers & Qt::AltModifier) flags |= kOption;
    if (modifiers & Qt::ControlModifier) flags |= kCommand;
    return flags;
}

uint64_t TavModifierFlags::currentFlags()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 0;
    return flagsForModifiers(QGuiApplication::queryKeyboardModifiers());
}
