#include "ui/dialogs/TLNotCenteredPanel.h"

#include "ui/dialogs/TLTabKeyFilter.h"

#include <QKeyEvent>

void TLNotCenteredPanel::windowDidResignKey()
{
    if (QWidget* focused = focusWidget()) focused->clearFocus();
}

void TLNotCenteredPanel::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) windowDidResignKey();
}

void TLNotCenteredPanel::keyPressEvent(QKeyEvent* event)
{
    if (tabkey::isDroppedTabKey(*event)) return event->accept();
    QDialog::keyPressEvent(event);
}

// A field's Tab asks its window to move the focus: answering that it was handled drops the key.
bool TLNotCenteredPanel::focusNextPrevChild(bool next)
{
    (void)next;
    return true;
}
