/*
 * Ties one undo step to a scope: the constructor opens it, and finalizeWithTitleAuxData or else
 * the destructor closes it, so an early return still balances the nesting counter.
 */
#include "engine/image/TavUndoStepGuard.h"

#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "platform/TavBreadcrumbs.h"
#include "platform/TavUndoManager.h"

// The manager is read from m_image because the parameter has been moved from; m_image must
// therefore be declared before m_undoManager.
TavUndoStepGuard::TavUndoStepGuard(std::shared_ptr<TavImage3> image, const char* groupingFrom)
    : m_image(std::move(image)), m_undoManager(m_image->undoManager()), m_groupingFrom(groupingFrom)
{
    details::prepareToUndo(*m_undoManager, m_image);
    if (m_groupingFrom) m_undoManager->beginUndoGrouping();
}

TavUndoStepGuard::~TavUndoStepGuard()
{
    if (!m_open) return;
    // The null title leaves "title" out of the step's JSON.
    details::finalizeUndoWithTitleImageAuxData(*m_undoManager, QString(), m_image, std::nullopt);
    endGrouping();
}

void TavUndoStepGuard::finalizeWithTitleAuxData(const QString& title, const std::optional<QVariantMap>& auxData)
{
    if (!m_open) return;
    // Cleared first so that the destructor does not close the step a second time.
    m_open = false;
    details::finalizeUndoWithTitleImageAuxData(*m_undoManager, title, m_image, auxData);
    endGrouping();
}

void TavUndoStepGuard::endGrouping()
{
    if (!m_groupingFrom) return;
    TavBreadcrumbs::leave(QStringLiteral("endUndoGrouping from: %1").arg(QLatin1String(m_groupingFrom)));
    m_undoManager->endUndoGrouping();
}
