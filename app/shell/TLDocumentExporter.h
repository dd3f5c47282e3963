#pragma once
// The quick exports of the active document: its flattened picture as a PNG or JPEG file chosen in
// the "Export" panel, or on the clipboard. Every confirmed file export counts for the review
// prompt, also when its write failed; the failure is shown as an alert and leaves no partial
// file. Main thread only.

#include <QString>

class TLDocument;

class TLDocumentExporter {
public:
    // Quick JPEG exports are written at this quality whatever the export dialog's setting says.
    static constexpr double kQuickJPEGQuality = 0.75;
    // Seconds between a finished export and its count.
    static constexpr double kWriteReviewDelay = 0.01;

    static TLDocumentExporter& sharedDocumentExporter();

    void exportDocumentAsPNG(const TLDocument& document);
    void exportDocumentAsJPEG(const TLDocument& document);
    // The "Export" panel proposes the document's name with the one extension; a cancelled panel
    // does nothing. An extension other than PNG or JPEG writes nothing, yet counts.
    void exportDocumentInFileFormat(const TLDocument& document, const QString& extension);
    // Behind the "Exporting to Clipboard..." sheet; not counted.
    void exportDocumentToClipboard(const TLDocument& document);

    // Asks the review manager whether its prompt is due, then counts one export.
    static void writeReview();
    // writeReview once kWriteReviewDelay has passed, when the export's window has gone.
    static void writeReviewAfterDelay();

private:
    TLDocumentExporter() = default;
};
