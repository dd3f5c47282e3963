/*
 * Opens an undo step on construction and closes it once, by an explicit finalize or else in the
 * destructor.
 */
#include "engine/properties/TavUndoStepGuard.h"

#include "engine/properties/TavPropertiesImage.h"

TavUndoStepGuard::TavUndoStepGuard(std::shared_ptr<TavPropertiesImage> image, const char* groupingFrom) : m_image(std::move(image))
{
    m_image->prepareToUndo();
    if (groupingFrom) m_grouping.emplace(m_image->undoManager(), groupingFrom);
}

TavUndoStepGuard::~TavUndoStepGuard()
{
    finalizeWithTitleAuxData(QString());
}

void TavUndoStepGuard::finalizeWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData)
{
    if (!m_open) return;
    // Cleared first, so that the destructor does not close the level again.
    m_open = false;
    m_image->finalizeUndoWithTitleAuxData(title, auxData);
    m_grouping.reset();
}
