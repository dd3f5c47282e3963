#pragma once
// A new untitled document made as a painter makes one: through the new-image sheet, its offered
// size taken. The sheet is answered at once instead of waiting for a painter in an event loop of
// its own; the caller has the modal runner recording (TLModalRunner::startRecording).

#include "app/shell/TLNewImageController.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"

#include <QDialog>

inline void benchNewDocumentThroughSheet(TLDocumentController& documents)
{
    TLModalRunner::shared().scriptAnswer([](QDialog& sheet) {
        if (auto* form = dynamic_cast<TLNewImageController*>(&sheet)) form->applyClicked();
    });
    documents.newDocument();
}
