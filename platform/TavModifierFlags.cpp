/*
 * Translates Qt's modifiers into the engine's flag bits and modifier glyphs into key names, both
 * from one table, so a key's flag and its shown name agree. The flags of the current event sit
 * apart in one process-wide atomic that is simply stored and read back.
 */
#include "platform/TavModifierFlags.h"

#include <QKeySequence>
#include <QStringList>

#include <atomic>

namespace {
// Relaxed order is enough because no other data is published through this value.
std::atomic<uint64_t> g_currentFlags{0};

struct ModifierKey {
    uint64_t flag;
    Qt::KeyboardModifier qtModifier;
    char16_t glyph;
};

// The glyph ⌃ pairs with Qt's Meta and ⌘ with Qt's Control, so a pressed Ctrl as Qt reports it
// sets kCommand.
constexpr ModifierKey kModifierKeys[] = {
    {TavModifierFlags::kShift, Qt::ShiftModifier, u'⇧'},
    {TavModifierFlags::kControl, Qt::MetaModifier, u'⌃'},
    {TavModifierFlags::kOption, Qt::AltModifier, u'⌥'},
    {TavModifierFlags::kCommand, Qt::ControlModifier, u'⌘'},
};

const ModifierKey* modifierKeyForGlyph(QChar character)
{
    for (const ModifierKey& key : kModifierKeys)
        if (character == QChar(key.glyph)) return &key;
    return nullptr;
}

// The desktop's name of the key: Qt spells a modifier alone with its separator ("Ctrl+").
QString nameOfModifier(Qt::KeyboardModifier modifier)
{
    QString name = QKeySequence(QKeyCombination(modifier, Qt::Key(0))).toString(QKeySequence::NativeText);
    if (name.endsWith(QLatin1Char('+'))) name.chop(1);
    return name;
}
}  // namespace

uint64_t TavModifierFlags::flagsForModifiers(Qt::KeyboardModifiers modifiers)
{
    uint64_t flags = 0;
    for (const ModifierKey& key : kModifierKeys)
        if (modifiers & key.qtModifier) flags |= key.flag;
    return flags;
}

uint64_t TavModifierFlags::currentFlags() { return g_currentFlags.load(std::memory_order_relaxed); }

void TavModifierFlags::setCurrentFlags(uint64_t flags) { g_currentFlags.store(flags, std::memory_order_relaxed); }

QString TavModifierFlags::displayText(const QString& text)
{
    QString shown;
    shown.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size();) {
        if (!modifierKeyForGlyph(text[i])) {
            shown += text[i++];
            continue;
        }
        // A run of glyphs is one combination of keys.
        QStringList names;
        for (; i < text.size(); ++i) {
            const ModifierKey* key = modifierKeyForGlyph(text[i]);
            if (!key) break;
            names.append(nameOfModifier(key->qtModifier));
        }
        shown += names.join(QLatin1Char('+'));
        // For "⌘⇧Z" the run yields "Ctrl+Shift", the Z adds "+", and the next round of the outer
        // loop appends the Z itself. Before a space no "+" is added.
        if (i < text.size() && text[i].isLetterOrNumber()) shown += QLatin1Char('+');
    }
    return shown;
}
