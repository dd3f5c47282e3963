#pragma once
// The base of the features that edit the document's own settings in a sheet (the guide layout
// and the grid): the dialog binds to the document's property set, and the image records no undo
// step of its own while the sheet is open, so that Done can make the one step the feature names.
// Undo registration comes back on at Done, Cancel and when the feature ends, whichever is first.

#include "engine/features/TavFeaturable.h"

class TavDocumentSettingsFeature : public TavFeaturable {
public:
    std::shared_ptr<TavProperties> properties() const override;
    bool usesBigDock() const override { return true; }
    void cleanup() override;

protected:
    TavDocumentSettingsFeature() = default;
    void pauseUndoRegistration();
    void resumeUndoRegistration();

private:
    bool m_undoPaused = false;
};
