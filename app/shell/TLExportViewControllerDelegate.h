#pragma once
// Told how the document export dialog ended.

#include <QString>

class TLExportViewController;

class TLExportViewControllerDelegate {
public:
    virtual ~TLExportViewControllerDelegate() = default;
    // The prepared file was copied to the destination the user chose.
    virtual void exportControllerDidExportFileAtURL(TLExportViewController& controller, const QString& url) { (void)controller, (void)url; }
    virtual void exportControllerWasCancelled(TLExportViewController& controller) { (void)controller; }
};
