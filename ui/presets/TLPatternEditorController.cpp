/*
 * Points the shared image editor at the patterns library and titles its window.
 */
#include "ui/presets/TLPatternEditorController.h"

#include "engine/presets/TavPresetManager.h"
#include "engine/values/TavImagesPresetContainer.h"

#include <QWidget>

TLPatternEditorController::TLPatternEditorController() : TLImageEditorController(QStringLiteral("TLPatternEditorController")) {}

std::shared_ptr<TavImagesPresetContainer> TLPatternEditorController::presetContainer() const
{
    // The cast gives null when the patterns container is not an images container, so callers must
    // expect null.
    return std::dynamic_pointer_cast<TavImagesPresetContainer>(TavPresetManager::sharedInstance().patternsContainer());
}

void TLPatternEditorController::windowDidLoad()
{
    window()->setWindowTitle(QStringLiteral("Patterns"));
    TLImageEditorController::windowDidLoad();
}
