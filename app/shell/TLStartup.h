#pragma once
// The application's start-up, as main() runs it: what the process prepares once before its main
// window (setting defaults, the recovery of an interrupted save, the input filter, the engine's
// context, the controller that answers the engine's progress requests, the tools' gesture hook),
// and the main window shown at its first size with the document layer's requests going to it.

class TLMainWindow;

namespace TLStartup {

// Once per process; later calls do nothing.
void prepareApplication();
void showMainWindow(TLMainWindow& window);

}  // namespace TLStartup
