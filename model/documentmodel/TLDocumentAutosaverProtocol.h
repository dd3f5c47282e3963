#pragma once
// What the periodic autosaver asks of its document: to autosave if it may, and whether an edit
// or the time-lapse video keeps it busy.

class TLDocumentAutosaverProtocol {
public:
    virtual ~TLDocumentAutosaverProtocol() = default;
    // The document decides and, when nothing holds it back, autosaves.
    virtual void documentShouldAutosave() = 0;
    // An interactive edit (filter, transform, feature, adjustment, typing) runs on the picture.
    virtual bool isDocumentApplyingAnEffectInProgress() const = 0;
    virtual bool isDocumentVideoProcessingInProgress() const = 0;
};
