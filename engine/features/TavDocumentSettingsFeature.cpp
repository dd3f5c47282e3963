/*
 * Keeps one pause of the document's undo registration balanced by one resume; m_undoPaused tells
 * both methods whether a pause is open.
 */
#include "engine/features/TavDocumentSettingsFeature.h"

#include "engine/image/TavImage3.h"
#include "platform/TavUndoManager.h"

std::shared_ptr<TavProperties> TavDocumentSettingsFeature::properties() const
{
    const auto document = image();
    return document ? document->properties() : TavFeaturable::properties();
}

void TavDocumentSettingsFeature::pauseUndoRegistration()
{
    const auto document = image();
    if (m_undoPaused || !document || !document->undoManager()) return;
    document->undoManager()->disableUndoRegistration();
    m_undoPaused = true;
}

void TavDocumentSettingsFeature::resumeUndoRegistration()
{
    const auto document = image();
    if (!m_undoPaused) return;
    // The flag is cleared even when the document is gone, so a later cancel or cleanup can't
    // enable registration a second time.
    m_undoPaused = false;
    if (document && document->undoManager()) document->undoManager()->enableUndoRegistration();
}

void TavDocumentSettingsFeature::cleanup()
{
    resumeUndoRegistration();
    TavFeaturable::cleanup();
}
