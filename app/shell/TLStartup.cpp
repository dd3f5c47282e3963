#include "app/shell/TLStartup.h"

#include "app/documentmodel/TLDocumentHost.h"
#include "app/documents/TLItemReplacement.h"
#include "app/shell/TLAppController.h"
#include "app/shell/TLMainWindow.h"
#include "app/shell/TLMainWindowHost.h"
#include "engine/gpu/TavGPUContext.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/storage/TavStorageManager.h"
#include "platform/TLSettings.h"
#include "platform/TavApplicationInputFilter.h"
#include "platform/TavSettings.h"

#include <memory>

namespace {
constexpr int kInitialWindowWidth = 1200;
constexpr int kInitialWindowHeight = 850;
}  // namespace

void TLStartup::prepareApplication()
{
    static bool prepared = false;
    if (prepared) return;
    prepared = true;
    // Defaults are registered once, before anything reads a setting.
    TLSettings::registerDefaults();
    TavSettings::registerDefaults();
    // A document save cut off between its two renames left its old package as a backup.
    TLItemReplacement().recoverInterruptedReplacements();
    // The instance folders of processes that ended without cleaning up (killed, crashed) hold
    // their swap files and unpacked documents: removed unless their owner still runs.
    TavStorageManager::sharedInstance().deleteTempFiles();
    TavApplicationInputFilter::installWithProximityHandler({});
    TavGPUContext::useContext();
    // Answers the engine's progress requests, whose work (commits of the editing sessions) runs
    // inside them.
    TLAppController::sharedInstance();
    TavPresetManager::sharedInstance().installToolGestureEndedHook(TavProcessingManager::sharedInstance());
}

void TLStartup::showMainWindow(TLMainWindow& window)
{
    TLDocumentHost::setShared(std::make_shared<TLMainWindowHost>(&window));
    window.resize(kInitialWindowWidth, kInitialWindowHeight);
    window.show();
}
