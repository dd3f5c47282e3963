#pragma once
// The application controller's isActive as the floors below the shell ask it: whether the user is
// working in this application's main window rather than in another application. The shell may
// install its own answer; without one a window of this application being the active window
// answers true (an editor window over the main window counts as the main window's).

#include <functional>

namespace TLAppControllerActivity {
bool isActive();
// An empty query restores the default.
void setIsActiveQuery(std::function<bool()> query);
}  // namespace TLAppControllerActivity
