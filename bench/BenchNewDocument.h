#pragma once
// A new untitled document made as a painter makes one: through the new-image sheet, its offered
// size taken. The sheet is answered at once instead of waiting for a painter in an event loop of
// its own; the caller has the modal runner recording (TLModalRunner::startRecording).

#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

inline void benchNewDocumentThroughSheet(TLDocumentController& documents)
{
    TLModalRunner::shared().scriptAnswer([](QDialog& sheet) {
        for (QDialogButtonBox* buttons : sheet.findChildren<QDialogButtonBox*>())
            for (QAbstractButton* button : buttons->buttons())
                if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) {
                    button->click();
                    return;
                }
    });
    documents.newDocument();
}
