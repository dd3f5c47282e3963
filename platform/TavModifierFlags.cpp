#include "platform/TavModifierFlags.h"

#include <atomic>

namespace {
std::atomic<uint64_t> g_currentFlags{0};
}

uint64_t TavModifierFlags::flagsForModifiers(Qt::KeyboardModifiers modifiers)
{
    uint64_t flags = 0;
    if (modifiers & Qt::ShiftModifier) flags |= kShift;
    if (modifiers & Qt::MetaModifier) flags |= kControl;
    if (modifiers & Qt::AltModifier) flags |= kOption;
    if (modifiers & Qt::ControlModifier) flags |= kCommand;
    return flags;
}

uint64_t TavModifierFlags::currentFlags() { return g_currentFlags.load(std::memory_order_relaxed); }

void TavModifierFlags::setCurrentFlags(uint64_t flags) { g_currentFlags.store(flags, std::memory_order_relaxed); }
