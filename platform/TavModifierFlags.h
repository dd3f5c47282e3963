#pragma once
// Modifier-key flags in the engine's own bit layout: shift, control, option and command at bits
// 17 to 20. Qt's Shift, Meta, Alt and Control modifiers map onto them in that order.

#include <QString>
#include <QtCore/qnamespace.h>

#include <cstdint>

class TavModifierFlags {
public:
    static constexpr uint64_t kShift = uint64_t(1) << 17;
    static constexpr uint64_t kControl = uint64_t(1) << 18;
    static constexpr uint64_t kOption = uint64_t(1) << 19;
    static constexpr uint64_t kCommand = uint64_t(1) << 20;

    static uint64_t flagsForModifiers(Qt::KeyboardModifiers modifiers);
    // The modifiers of the application's current event: those of the last input event the
    // application's input filter saw (TavApplicationInputFilter), 0 before any. Synthetic events
    // count like real ones, which the window system's own key state would not.
    static uint64_t currentFlags();
    static void setCurrentFlags(uint64_t flags);

    // A text of the system's own (a hint, a menu item, a tool tip) as shown to the user: every
    // modifier glyph in it (⇧ shift, ⌃ control, ⌥ option, ⌘ command) named by the key that carries
    // its flag on this desktop, in the desktop's own words ("Shift", "Meta", "Alt", "Ctrl"). Glyphs
    // side by side join with "+" ("⇧⌥" is "Shift+Alt"), and so does a run followed at once by a
    // letter or digit ("⌘L" is "Ctrl+L"). Marked-up text keeps its tags: only the glyphs change.
    static QString displayText(const QString& text);
};
