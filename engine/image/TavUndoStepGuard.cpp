#include "engine/image/TavUndoStepGuard.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "platform/TavUndoManager.h"

TavUndoStepGuard::TavUndoStepGuard(std::shared_ptr<TavImage3> image)
    : m_image(std::move(image)), m_undoManager(m_image->undoManager())
{
    details::prepareToUndo(*m_undoManager, m_image);
}

TavUndoStepGuard::~TavUndoStepGuard()
{
    if (m_open) details::finalizeUndoWithTitleImageAuxData(*m_undoManager, QString(), m_image, std::nullopt);
}

void TavUndoStepGuard::finalizeWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData)
{
    if (!m_open) return;
    m_open = false;
    details::finalizeUndoWithTitleImageAuxData(*m_undoManager, title, m_image, auxData);
}
