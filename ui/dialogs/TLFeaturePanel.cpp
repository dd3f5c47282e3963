#include "ui/dialogs/TLFeaturePanel.h"

#include "ui/dialogs/TLTabKeyFilter.h"

#include <QKeyEvent>

void TLFeaturePanel::keyPressEvent(QKeyEvent* event)
{
    if (tabkey::isDroppedTabKey(*event)) return event->accept();
    QDialog::keyPressEvent(event);
}

// A field's Tab asks its window to move the focus: answering that it was handled drops the key.
bool TLFeaturePanel::focusNextPrevChild(bool next)
{
    (void)next;
    return true;
}
