/*
 * Keeps one flag for the whole process, which release() clears with a notification and cancel()
 * clears silently.
 */
#include "ui/presets/TLDeferredPresetPictures.h"

#include "platform/TavNotificationCenter.h"

namespace {
bool g_held = false;
}  // namespace

bool TLDeferredPresetPictures::held()
{
    return g_held;
}

void TLDeferredPresetPictures::hold()
{
    g_held = true;
}

void TLDeferredPresetPictures::release()
{
    if (!g_held) return;
    // Cleared before posting, so observers asking held() already get false.
    g_held = false;
    TavNotificationCenter::defaultCenter()->postNotificationName(kReleasedNotification);
}

void TLDeferredPresetPictures::cancel()
{
    g_held = false;
}
