/*
 * Keeps one shared flag and posts a notification when a release ends a hold.
 */
#include "ui/controls/TLDeferredPictures.h"

#include "platform/TavNotificationCenter.h"

namespace {
bool g_held = false;
}  // namespace

bool TLDeferredPictures::held()
{
    return g_held;
}

void TLDeferredPictures::hold()
{
    g_held = true;
}

void TLDeferredPictures::release()
{
    if (!g_held) return;
    // Cleared before posting, so observers asking held() get false.
    g_held = false;
    TavNotificationCenter::defaultCenter()->postNotificationName(kReleasedNotification);
}

void TLDeferredPictures::cancel()
{
    g_held = false;
}
