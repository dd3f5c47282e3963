#pragma once
// The window of an earlier version of a document, shown while the version is browsed: a flattened
// preview of the version over the light checkerboard, with a busy indicator until the preview is
// there.

#include "model/documents/TLDocumentVersionStore.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;

class TLDocumentVersionWindowController : public QDialog {
public:
    // What the window knows of its document: the version file it shows, the file of the document
    // being browsed (whose versions are listed) and the version's own full-size preview, if any.
    struct VersionDocument {
        QString fileURL;
        QString activeDocumentFileURL;
        QImage preview;
    };
    // Without a document, no version is found and only the indicator stops.
    explicit TLDocumentVersionWindowController(std::optional<VersionDocument> document, TLDocumentVersionStore store = TLDocumentVersionStore(),
                                               QWidget* parent = nullptr);

    // Starts the indicator, finds the version, loads its preview and shows it fitted over the
    // checkerboard; the indicator stops once the preview is set, also when there is none.
    void windowDidLoad();
    // The listed version whose path is the document's file, walking from the oldest; nothing
    // without a document or a match. The completion runs on the main thread.
    void getFileVersion(std::function<void(std::optional<TLDocumentVersionStore::Version>)> completion) const;
    // The document's own preview, else the package's "QuickLook/Preview.png" at the path (none for
    // an empty path or a zipped version). The completion runs later on the main thread.
    void getPreviewForURLCompletion(const QString& path, std::function<void(QImage)> completion) const;
    // Sets the view's image scaled to fit its bounds, upscaling allowed, keeping its proportions.
    static void aspectFitImageIntoImageView(const QImage& image, QLabel* view);
    // Sizes the checkerboard to the image fitted into the container: to the container's width
    // when the image is relatively wider, else to its height.
    void applyCheckerboardPatternForImage(const QImage& image);

    QWidget* containerView() const { return m_containerView; }
    QWidget* checkerboardView() const { return m_checkerboardView; }
    QLabel* previewView() const { return m_previewView; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    bool isProgressIndicatorAnimating() const;

private:
    void stopProgressIndicator();

    std::optional<VersionDocument> m_document;
    TLDocumentVersionStore m_store;
    QWidget* m_containerView = nullptr;
    QWidget* m_checkerboardView = nullptr;
    QLabel* m_previewView = nullptr;
    QProgressBar* m_progressIndicator = nullptr;
};
