#pragma once
// The image editor on the patterns library, titled "Patterns": the editor of pattern buttons and
// the application's standalone pattern editor.

#include "ui/presets/TLImageEditorController.h"

class TLPatternEditorController : public TLImageEditorController {
public:
    TLPatternEditorController();

    std::shared_ptr<TavImagesPresetContainer> presetContainer() const override;
    QString containerName() const override { return QStringLiteral("patternsContainer"); }

protected:
    void windowDidLoad() override;
};
