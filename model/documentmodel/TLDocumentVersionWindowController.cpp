/*
 * Shows a flattened preview of one version of a document over a checkerboard. Loading runs as a
 * chain of completions: find the listed version that matches the window's file, get its preview,
 * fit it into the label, size the checkerboard to it and hide the busy indicator. A preview that
 * must be read from disk is decoded on a worker and handed back to the main thread, where the
 * widgets are touched. Each step also accepts an empty result, so the chain reaches its end when
 * no version or no preview is found.
 */
#include "model/documentmodel/TLDocumentVersionWindowController.h"

#include "engine/storage/TavPackageLayout.h"
#include "util/TavImageAdditions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr double kMaximumCheckerboardScale = 99999;
// One cell of the light checkerboard behind transparent parts of a preview, in pixels.
constexpr double kLightCheckerSize = 8;

// The tile is drawn at scale 1 in white and light grey, and as a texture brush it repeats over
// whatever area it fills.
QBrush lightCheckersPattern()
{
    const TavBitmapImage tile = exif::imageWithCheckersSizeColor1Color2(kLightCheckerSize, TavColor(1, 1, 1, 1), TavColor(0.85, 0.85, 0.85, 1), 1);
    return QBrush(tile.bitmap());
}

// Makes two spellings of a path comparable by resolving links and relative parts. Qt gives an
// empty canonical path for a file that does not exist; the path is then only tidied, so "a/../b"
// becomes "b". Both sides of a comparison must pass through here.
QString comparableFilePath(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// Queues the block on the application object, so it runs on that object's thread once the event
// loop gets to it, whichever thread asked. A completion sent this way does not run inside the call
// that requested it.
void runLaterOnMainThread(std::function<void()> block)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(block), Qt::QueuedConnection);
}

}  // namespace

TLDocumentVersionWindowController::TLDocumentVersionWindowController(std::optional<VersionDocument> document, TLDocumentVersionStore store, QWidget* parent)
    : QDialog(parent), m_document(std::move(document)), m_store(std::move(store))
{
    auto* layout = new QVBoxLayout(this);
    m_containerView = new QWidget(this);
    layout->addWidget(m_containerView);
    auto* stack = new QGridLayout(m_containerView);
    stack->setContentsMargins(0, 0, 0, 0);
    m_checkerboardView = new QWidget(m_containerView);
    m_checkerboardView->setAutoFillBackground(true);
    // Without a size until an image is shown, so no checkerboard appears while the preview loads.
    m_checkerboardView->setFixedSize(0, 0);
    m_previewView = new QLabel(m_containerView);
    m_previewView->setAlignment(Qt::AlignCenter);
    // The label ignores its pixmap's size. Otherwise a large preview would push the layout, and
    // with it the window, to grow.
    m_previewView->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_progressIndicator = new QProgressBar(m_containerView);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->hide();
    // The three share the container: the checkerboard behind the preview, the indicator above.
    stack->addWidget(m_checkerboardView, 0, 0, Qt::AlignCenter);
    stack->addWidget(m_previewView, 0, 0);
    stack->addWidget(m_progressIndicator, 0, 0, Qt::AlignCenter);
    resize(640, 480);
}

// Asks about visibility relative to this window, so the answer is also right while the window
// itself is not on screen.
bool TLDocumentVersionWindowController::isProgressIndicatorAnimating() const { return m_progressIndicator->isVisibleTo(this); }

void TLDocumentVersionWindowController::stopProgressIndicator() { m_progressIndicator->hide(); }

void TLDocumentVersionWindowController::windowDidLoad()
{
    // A range of 0 to 0 is Qt's busy indicator.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->show();
    // The window can be deleted while either step is pending; the guarded pointer then turns null
    // and the callbacks return without touching it.
    const QPointer<TLDocumentVersionWindowController> window(this);
    getFileVersion([window](std::optional<TLDocumentVersionStore::Version> version) {
        if (!window) return;
        // Without a version the path is empty, and the preview step then answers with the
        // document's own preview or a null image, so the indicator is still stopped.
        window->getPreviewForURLCompletion(version ? version->path : QString(), [window](const QImage& image) {
            if (!window) return;
            aspectFitImageIntoImageView(image, window->m_previewView);
            window->applyCheckerboardPatternForImage(image);
            window->stopProgressIndicator();
        });
    });
}

void TLDocumentVersionWindowController::getFileVersion(std::function<void(std::optional<TLDocumentVersionStore::Version>)> completion) const
{
    if (!m_document) {
        // Answered later and not inside this call, so a caller meets the same order of events with
        // or without a document.
        runLaterOnMainThread([completion = std::move(completion)] { completion(std::nullopt); });
        return;
    }
    const QString shown = comparableFilePath(m_document->fileURL);
    m_store.getVersionsOfItemAtURLCompletionHandler(m_document->activeDocumentFileURL, [shown, completion = std::move(completion)](const QList<TLDocumentVersionStore::Version>& versions) {
        // Searches from the end of the list, so of several entries for the same file the last one
        // wins: in a list A, B, C where A and C resolve to the shown file, C is returned.
        const auto found = std::find_if(versions.rbegin(), versions.rend(), [&](const auto& version) { return comparableFilePath(version.path) == shown; });
        if (found == versions.rend()) completion(std::nullopt);
        else completion(*found);
    });
}

void TLDocumentVersionWindowController::getPreviewForURLCompletion(const QString& path, std::function<void(QImage)> completion) const
{
    const QImage preview = m_document ? m_document->preview : QImage();
    // A preview the document already has wins over the path, and nothing is read from disk. An
    // empty path without a preview delivers the null image.
    if (!preview.isNull() || path.isEmpty()) {
        runLaterOnMainThread([preview, completion = std::move(completion)] { completion(preview); });
        return;
    }
    // Decoding a full-size preview takes long enough to stall the window: it is read on a worker
    // and handed back by value.
    QThreadPool::globalInstance()->start([path, completion = std::move(completion)]() mutable {
        QImage image;
        if (QFileInfo(path).isDir()) image = QImage(path + QLatin1Char('/') + TavPackageLayout::previewsFolder + QLatin1Char('/') + TavPackageLayout::previewBaseName
                                                    + QStringLiteral(".png"));
        runLaterOnMainThread([image = std::move(image), completion = std::move(completion)] { completion(image); });
    });
}

void TLDocumentVersionWindowController::aspectFitImageIntoImageView(const QImage& image, QLabel* view)
{
    if (!view) return;
    if (image.isNull()) {
        // Clears the label so that a picture set earlier does not stay behind.
        view->clear();
        return;
    }
    // Fitted to the label's size at this moment; a later resize does not scale it again. The
    // pixmap is made here and not on the worker, because QPixmap belongs to the GUI thread.
    const TavBitmapImage fitted = exif::imageScaledToFitToSizeAllowUpscaleInterpolation(TavBitmapImage(image), QSizeF(view->size()), true, false, 1);
    view->setPixmap(QPixmap::fromImage(fitted.bitmap()));
}

void TLDocumentVersionWindowController::applyCheckerboardPatternForImage(const QImage& image)
{
    const double w = image.width(), h = image.height();
    const double cw = m_containerView ? m_containerView->width() : 0, ch = m_containerView ? m_containerView->height() : 0;
    double scale = 0;
    // A 2000 by 1000 image in a 600 by 400 container has ratio 2 against 1.5, so the width
    // decides: scale 0.3, giving 600 by 300. A 500 by 1000 image is limited by height: scale 0.4,
    // giving 200 by 400. With a side of 0 the division is skipped, the scale stays 0 and the
    // checkerboard disappears.
    if (w > 0 && h > 0 && cw > 0 && ch > 0) scale = std::min(w / h > cw / ch ? cw / w : ch / h, kMaximumCheckerboardScale);
    m_checkerboardView->setFixedSize(qRound(w * scale), qRound(h * scale));
    QPalette palette = m_checkerboardView->palette();
    // The Window role is the one that automatic background filling paints with, which the
    // constructor turned on for this view.
    palette.setBrush(QPalette::Window, lightCheckersPattern());
    m_checkerboardView->setPalette(palette);
}
