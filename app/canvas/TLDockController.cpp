/*
 * Deletes an unparented dock view; the QPointer turns null if the view died earlier.
 */
#include "app/canvas/TLDockController.h"

TLDockController::~TLDockController()
{
    if (m_view && !m_view->parent()) delete m_view;
}
