// Modifier keys named in the texts the user reads.

#include "platform/TavModifierFlags.h"

#include <gtest/gtest.h>

// Modifier glyphs become key names and everything else stays, arrows and tags included. A plus is
// put in only where a glyph directly meets another glyph or a key: "⌘Z" gives "Ctrl+Z" and "⇧⌥"
// gives "Shift+Alt". Before a space none is added, and "⌘+L" keeps the single plus it has.
TEST(TavModifierFlags, GlyphsInTextsAreNamedAsTheDesktopNamesTheKeys)
{
    struct Case {
        const char* text;
        const char* shown;
    };
    const Case cases[] = {
        {"⌥ or Long Click to use Eyedropper.  [ to decrease brush size.", "Alt or Long Click to use Eyedropper.  [ to decrease brush size."},
        {"⇧ to Angle/Ratio snapping or line drawing. ⌃ to disable snapping.", "Shift to Angle/Ratio snapping or line drawing. Meta to disable snapping."},
        {"⌘ to show layer bounds.  ←↓→↑ to move.  ⇧+←↓→↑ to move more.", "Ctrl to show layer bounds.  ←↓→↑ to move.  Shift+←↓→↑ to move more."},
        {"⇧⌥ to change combine mode.", "Shift+Alt to change combine mode."},
        {"⌘+L to load paint.", "Ctrl+L to load paint."},
        {"Undo ⌘Z", "Undo Ctrl+Z"},
        // A hint's markup: the bold runs keep their tags around the names.
        {"<b style=\"color:#ffffff\">⇧</b>+<b style=\"color:#ffffff\">←↓→↑</b> &amp; <b>⌃⌘</b>",
         "<b style=\"color:#ffffff\">Shift</b>+<b style=\"color:#ffffff\">←↓→↑</b> &amp; <b>Meta+Ctrl</b>"},
        {"Drag right to zoom in.", "Drag right to zoom in."},
        {"", ""},
    };
    // Both sides are decoded from UTF-8 explicitly, because the glyphs and arrows lie outside
    // ASCII.
    for (const Case& c : cases) EXPECT_EQ(TavModifierFlags::displayText(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

// Qt's Control sets kCommand and its Meta sets kControl, which agrees with ⌘ being shown as Ctrl
// and ⌃ as Meta above.
TEST(TavModifierFlags, QtModifiersSetTheirFlags)
{
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::ShiftModifier | Qt::ControlModifier), TavModifierFlags::kShift | TavModifierFlags::kCommand);
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::MetaModifier | Qt::AltModifier), TavModifierFlags::kControl | TavModifierFlags::kOption);
    // A Qt modifier without a flag is dropped rather than reported.
    EXPECT_EQ(TavModifierFlags::flagsForModifiers(Qt::KeypadModifier), 0u);
}
