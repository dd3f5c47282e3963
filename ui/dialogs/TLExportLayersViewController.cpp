/*
 * Runs the dialog that exports a document's root layers as numbered JPEG or PNG files, as the
 * pages of one PDF or as an animated GIF. A click on a format marks the dialog busy and starts a
 * timer; the timer prepares the files in a temporary directory, and preparationDidFinish then
 * shows their size and enables Next. Next copies the prepared files to the chosen folder, and
 * ending the dialog deletes the temporary directory. m_isProgress blocks new work during a
 * preparation, and an empty m_exportedImageURLs makes Next and Browse do nothing.
 */
#include "ui/dialogs/TLExportLayersViewController.h"

#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageImages.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLModalRunner.h"
#include "model/documents/TLFileFormat.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationQObject.h"
#include "platform/TavParallel.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLTextField.h"
#include "ui/dialogs/TLAnimationFrameSequence.h"
#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLExportButtonView.h"
#include "ui/dialogs/TLExportDialogSupport.h"
#include "ui/dialogs/TLExportImageWriter.h"
#include "ui/dialogs/TavExportLayersImage.h"
#include "util/TavColorAdditions.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavImageEncoders.h"
#include "util/TavURLAdditions.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace exportlayersviewcontroller {
namespace {
const char* const kTable = "TLExportLayersViewController";
const QString kNoSize = QStringLiteral("--");
// The gap before the first preparation: the strip and the size label alone.
constexpr int kInitialGap = 10;

constexpr std::array<export_dialog::FormatChoice, 4> kFormatChoices{{{TLExportLayersViewController::kJPEGFiles, "JPEG"},
                                                                     {TLExportLayersViewController::kPNGFiles, "PNG\nFiles"},
                                                                     {TLExportLayersViewController::kPDF, "PDF"},
                                                                     {TLExportLayersViewController::kAnimatedGIF, "GIF"}}};

QString tr(const char* text) { return TavLocalization::tr(kTable, text); }

// A slider and a typed percentage bound to one quality of the option model.
QWidget* makeQualityContainer(const QString& key, QWidget* parent, TLSlider*& slider)
{
    auto* container = new QWidget(parent);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(tr("Quality"), container));
    slider = new TLSlider(container, TLControlSize::Small);
    // Slider and field carry the same key. windowDidLoad later passes the container to
    // configureView of the option model's properties.
    slider->setPropertyName(key);
    row->addWidget(slider, 1);
    auto* field = new TLTextField(container, TLControlSize::Small);
    field->setPropertyName(key);
    field->setFixedWidth(60);
    row->addWidget(field);
    return container;
}

// Every picture encoded, the pictures side by side on the worker pool: they are independent and
// each takes the encoder a good part of a second at full HD.
std::vector<std::optional<QByteArray>> encodedPictures(const QList<QImage>& pictures, const std::function<std::optional<QByteArray>(const TavBitmapImage&)>& encode)
{
    // All slots exist before the workers start and each worker writes only its own, so the results
    // keep the order of the pictures without a lock. encode is called from several threads at once
    // and must not change shared state. The vector is returned right after apply, which therefore
    // has to finish every item first.
    std::vector<std::optional<QByteArray>> encoded(size_t(pictures.size()));
    TavParallel::apply(encoded.size(), [&](size_t i) { encoded[i] = encode(TavBitmapImage(pictures[qsizetype(i)])); });
    return encoded;
}

// Numbers start at 1: base "Pic" with index 0 gives "Pic(1)".
QString numberedName(const QString& base, qsizetype index) { return QStringLiteral("%1(%2)").arg(base).arg(index + 1); }

bool isInsideTemporaryDirectory(const QString& path)
{
    return urlexport::contains(QUrl::fromLocalFile(TavDirectoryUtility::temporaryDirectory()), QUrl::fromLocalFile(path));
}

// A file left from an earlier preparation; only the application's own temporary files are removed.
void removePreparedFile(const QString& path)
{
    // The directory test guards the deletion: a path outside the temporary directory is left alone
    // even if a file exists there.
    if (QFileInfo::exists(path) && isInsideTemporaryDirectory(path)) overwrite::removeItemWithoutFollowingLinks(path);
}

// The folder remembered in the setting, when it still is one.
QString rememberedDirectory()
{
    const QUrl remembered = bookmarkURLFromBase64(TLSettings::objectForKey(TLSettingLayersExportURL).toString());
    // A remembered URL that is not a local file, or a folder that is gone, ends as an empty
    // string, and windowDidLoad then falls back to the downloads directory.
    const QString path = remembered.isLocalFile() ? remembered.toLocalFile() : QString();
    return !path.isEmpty() && QFileInfo(path).isDir() ? path : QString();
}
}  // namespace
}  // namespace exportlayersviewcontroller

TLExportLayersViewController::TLExportLayersViewController() : TLWindowController(kControllerName) {}

TLExportLayersViewController::~TLExportLayersViewController()
{
    // The rejected handler captures this object, so it is cut off before teardown; a late
    // rejection of the window could otherwise call cancelClicked on a half-destroyed controller.
    if (isWindowLoaded()) QObject::disconnect(dialog(), &QDialog::rejected, nullptr, nullptr);
    clean();
}

// The cast holds because loadInterface returns a QDialog as the window.
QDialog* TLExportLayersViewController::dialog() { return static_cast<QDialog*>(window()); }

int TLExportLayersViewController::gapForFormat(int format)
{
    // PNG has only the destination row to show, while JPEG and PDF share the default height, which
    // also has room for a quality row.
    switch (format) {
    case kPNGFiles: return 90;
    case kAnimatedGIF: return 180;
    default: return 140;
    }
}

TLExportButtonView* TLExportLayersViewController::buttonViewForFormat(int format) const
{
    return export_dialog::buttonViewWithFormat(m_buttonViews, format);
}

int TLExportLayersViewController::sizeLabelGap() const { return m_gapView ? m_gapView->height() : 0; }

// ---- Loading -----------------------------------------------------------------------------------

std::unique_ptr<QWidget> TLExportLayersViewController::loadInterface()
{
    using namespace exportlayersviewcontroller;
    std::unique_ptr<QDialog> window = export_dialog::makeDialogWindow(tr("Export Layers"));
    auto* layout = new QVBoxLayout(window.get());

    auto* strip = new QHBoxLayout;
    // Fills m_buttonViews in the order of kFormatChoices, so the array needs a slot for each
    // choice.
    export_dialog::addFormatButtons(*strip, window.get(), kFormatChoices, m_buttonViews);
    strip->addStretch(1);
    layout->addLayout(strip);

    // The option rows and the destination sit in the gap above the size label.
    m_gapView = new QWidget(window.get());
    auto* options = new QVBoxLayout(m_gapView);
    options->setContentsMargins(0, 0, 0, 0);
    // Both quality rows are built once and share the same place in the layout; afterwards they are
    // only shown or hidden, at most one at a time.
    m_JPGQualityContainerView = makeQualityContainer(TavExportLayersImage::kJPGQualityKey, m_gapView, m_JPGQualitySlider);
    m_PDFQualityContainerView = makeQualityContainer(TavExportLayersImage::kPDFQualityKey, m_gapView, m_PDFQualitySlider);
    m_directoryContainerView = new QWidget(m_gapView);
    auto* destination = new QHBoxLayout(m_directoryContainerView);
    destination->setContentsMargins(0, 0, 0, 0);
    m_exportDirectoryTextField = new QLineEdit(m_directoryContainerView);
    m_browseButton = new QPushButton(tr("Browse..."), m_directoryContainerView);
    destination->addWidget(m_exportDirectoryTextField, 1);
    destination->addWidget(m_browseButton);
    options->addWidget(m_JPGQualityContainerView);
    options->addWidget(m_PDFQualityContainerView);
    options->addWidget(m_directoryContainerView);
    options->addStretch(1);
    layout->addWidget(m_gapView);

    // m_runStopped is read when the window is rejected, not when the foot is built, so the handler
    // sees whether the run has ended by then.
    const export_dialog::Foot foot = export_dialog::addFoot(
        *window, *layout, kTable, [this] { cancelClicked(); }, [this] { applyClicked(); }, [this] { return m_runStopped; });
    m_sizeLabel = foot.sizeLabel;
    m_cancelButton = foot.cancelButton;
    m_nextButton = foot.nextButton;
    // The window is the context object, so the connection ends with it.
    QObject::connect(m_browseButton, &QPushButton::clicked, window.get(), [this] { chooseDirectory(); });
    return window;
}

void TLExportLayersViewController::windowDidLoad()
{
    TLWindowController::windowDidLoad();
    // The option model has to exist before the quality rows are configured from its properties and
    // before the observers below are registered, since propertyValueChanged compares against those
    // properties.
    m_exportImage = TavExportLayersImage::create();
    m_exportImage->properties()->configureView(m_JPGQualityContainerView);
    m_exportImage->properties()->configureView(m_PDFQualityContainerView);
    configureSizeLabel();
    configureCancelButton();
    configureNextButton();
    configureBrowseButton();
    showHideNextButton(false);
    for (TLExportButtonView* view : m_buttonViews) view->setDelegate(this);
    // The prepared files of this dialog get a directory of their own, which clean() can delete as
    // a whole.
    m_uniqueTemporaryDirectory = TavDirectoryUtility::uniqueTemporarySubdirectory();
    m_sliderEndDraggingObserver = TavObserver::observeNotificationTargetSelector(
        TLSliderDidEndDragging, TavObjectRef(m_observerToken), [this](const TavNotification& n) { sliderDidEndDragging(n); });
    m_propertyObserver = TavObserver::observeNotificationTargetSelector(
        TavPropertyValueChangedNotification, TavObjectRef(m_observerToken), [this](const TavNotification& n) { propertyValueChanged(n); });
    // -1 stands for no format chosen yet; it has to differ from every format number so that the
    // first click passes the same-format check in switchView.
    m_formatType = -1;
    // The document is picked once, at load. Activating another document later does not change what
    // this dialog exports.
    m_documentToExport = TLDocumentController::sharedDocumentController()->activeDocument();
    const QString remembered = exportlayersviewcontroller::rememberedDirectory();
    m_exportDirectoryURL = remembered.isEmpty() ? TavDirectoryUtility::downloadsDirectory() : remembered;
    // editingFinished comes on Return and also when the field loses focus, so directoryTyped has
    // to cope with text nobody changed.
    QObject::connect(m_exportDirectoryTextField, &QLineEdit::editingFinished, dialog(), [this] { directoryTyped(); });
    showExportDirectory();
    m_JPGQualityContainerView->hide();
    m_PDFQualityContainerView->hide();
    m_directoryContainerView->hide();
    // Until the first preparation succeeds, the option rows stay hidden and the gap is only 10
    // high; preparationDidFinish then sets the height for the format.
    m_gapView->setFixedHeight(exportlayersviewcontroller::kInitialGap);
}

void TLExportLayersViewController::showExportDirectory()
{
    // canonicalFilePath is empty for a folder that does not exist, in which case the path is shown
    // as it was given.
    const QString canonical = QFileInfo(m_exportDirectoryURL).canonicalFilePath();
    m_exportDirectoryTextField->setText(canonical.isEmpty() ? m_exportDirectoryURL : canonical);
    // The tooltip doubles as a record of the text last shown: directoryTyped compares the field
    // with it to tell an edit from an untouched path.
    m_exportDirectoryTextField->setToolTip(m_exportDirectoryTextField->text());
    // Shows the start of a path that is longer than the field.
    m_exportDirectoryTextField->setCursorPosition(0);
}

void TLExportLayersViewController::configureSizeLabel()
{
    m_sizeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    export_dialog::useSmallControlSize(*m_sizeLabel);
    setSizeText(exportlayersviewcontroller::tr("File size: %1").arg(exportlayersviewcontroller::kNoSize));
}

void TLExportLayersViewController::configureCancelButton()
{
    export_dialog::configureCancelButton(*m_cancelButton);
}

void TLExportLayersViewController::configureNextButton()
{
    export_dialog::configureNextButton(*m_nextButton);
}

void TLExportLayersViewController::configureBrowseButton()
{
    // Otherwise the button would take over Return from Next while it has the focus.
    m_browseButton->setAutoDefault(false);
    export_dialog::useSmallControlSize(*m_browseButton);
}

// Next stays visible in both cases; only its enabled state changes.
void TLExportLayersViewController::showHideNextButton(bool show) { m_nextButton->setEnabled(show); }

void TLExportLayersViewController::setSizeText(const QString& text) { m_sizeLabel->setText(text); }

// ---- Choosing a format -------------------------------------------------------------------------

void TLExportLayersViewController::buttonClicked(QPushButton* button)
{
    // A format view ignores clicks only while it is busy itself, so this check is what blocks the
    // other formats during a preparation.
    if (m_isProgress || !button) return;
    export_dialog::selectFormatButton(m_selectedViewButton, *button, [this](QPushButton* chosen) { switchView(chosen); });
}

void TLExportLayersViewController::switchView(QPushButton* button)
{
    const int format = TLExportButtonView::tagOf(*button);
    // Clicking the current format again keeps the files already prepared for it.
    if (format == m_formatType) return;
    m_formatType = format;
    m_JPGQualityContainerView->hide();
    m_PDFQualityContainerView->hide();
    m_directoryContainerView->hide();
    // Used twice: for the prepared files and again for their names at the destination.
    m_exportfileExtension = TLFileFormat::extensionForExportLayersFormatType(format);
    // Set before the timer starts, so no second click can schedule another preparation during the
    // delay.
    m_isProgress = true;
    setSizeText(exportlayersviewcontroller::tr("File size: %1").arg(exportlayersviewcontroller::kNoSize));
    showHideNextButton(false);
    // selectFormatButton has already moved m_selectedViewButton to the clicked view, so the
    // spinner appears on the new choice.
    if (m_selectedViewButton) m_selectedViewButton->showProgressIndicator();
    // The work runs inside the timer callback on this thread, so the delay gives control back to
    // the event loop before the long encoding begins. The handle is kept because clean() resets it
    // when the dialog ends.
    m_renderTimer = TavTimerService::shared().scheduleTimer(kRenderDelay, false, [this] { updateFileToExport(); });
}

void TLExportLayersViewController::updateFileToExport()
{
    prepareLayersToExportCompletion(m_documentURL, [this](const std::optional<TavError>& error) { preparationDidFinish(error); });
}

void TLExportLayersViewController::preparationDidFinish(const std::optional<TavError>& error)
{
    if (m_selectedViewButton) m_selectedViewButton->hideProgressIndicator();
    // Cleared before the error is looked at, so another format can be chosen after a failure. An
    // error leaves Next disabled and the size at "--".
    m_isProgress = false;
    if (error) return;
    showHideNextButton(true);
    // A preparation that succeeds without files leaves the size text and the option rows as they
    // were.
    if (m_exportedImageURLs.isEmpty()) return;
    // Added up as the dialog always has, in single precision.
    float total = 0;
    // A file whose size cannot be read counts as 0. Above 16,777,216 bytes a float no longer holds
    // every whole number: 16,777,217 is stored as 16,777,216, so the total is approximate.
    for (const QString& file : m_exportedImageURLs) total += float(urlexport::calculateFileSize(QUrl::fromLocalFile(file)).value_or(0));
    setSizeText(byte_count::fileSizeText(quint64(total)));
    m_JPGQualityContainerView->setVisible(m_formatType == kJPEGFiles);
    m_PDFQualityContainerView->setVisible(m_formatType == kPDF);
    m_directoryContainerView->show();
    m_gapView->setFixedHeight(gapForFormat(m_formatType));
}

// ---- Preparing the files -----------------------------------------------------------------------

void TLExportLayersViewController::prepareLayersToExportCompletion(const QString& documentURL, Completion completion)
{
    // Emptied before the work starts, so a failed preparation cannot leave the files of the
    // previous format ready for Next.
    m_exportedImageURLs.clear();
    m_exportError.reset();
    prepareImageWithDocumentURLCompletion(documentURL, [this, completion = std::move(completion)](const QStringList& files, const std::optional<TavError>& error) {
        // The members are set before completion runs, because preparationDidFinish reads
        // m_exportedImageURLs.
        m_exportError = error;
        if (!error && !files.isEmpty()) m_exportedImageURLs = files;
        completion(error);
    });
}

QString TLExportLayersViewController::createExportSubdirectory() const
{
    // An empty result, here or when the folder cannot be made, is turned into an error by the
    // caller.
    if (m_uniqueTemporaryDirectory.isEmpty()) return {};
    const QString folder = m_uniqueTemporaryDirectory + QStringLiteral("/Export");
    return QDir().mkpath(folder) && QFileInfo(folder).isDir() ? folder : QString();
}

void TLExportLayersViewController::prepareImageWithDocumentURLCompletion(const QString& documentURL, FilesCompletion completion)
{
    const QString name = export_dialog::baseNameForDocumentURL(documentURL);
    const QString folder = createExportSubdirectory();
    // Without a document file there is no name to give the files.
    if (folder.isEmpty() || name.isEmpty() || m_exportfileExtension.isEmpty()) {
        completion({}, tlerror::unsupportedFileError(260));
        return;
    }
    // With the name "Pic" and the extension "png" this is Export/Pic.png inside the temporary
    // directory. PDF and GIF are written to exactly this path; for PNG and JPEG it only supplies
    // the folder, base name and extension of the numbered files.
    const QString target = folder + QLatin1Char('/') + name + QLatin1Char('.') + m_exportfileExtension;
    switch (m_formatType) {
    case kPDF:
        // PDF and GIF clear their single target here, whereas the numbered formats remove each old
        // file just before writing its successor.
        exportlayersviewcontroller::removePreparedFile(target);
        preparePDFWithDestinationURLCompletion(target, std::move(completion));
        return;
    case kPNGFiles: preparePNGsWithDestinationURLCompletion(target, std::move(completion)); return;
    case kJPEGFiles: prepareJPGsWithDestinationURLCompletion(target, std::move(completion)); return;
    case kAnimatedGIF:
        exportlayersviewcontroller::removePreparedFile(target);
        prepareGIFWithDestinationURLCompletion(target, std::move(completion));
        return;
    }
    completion({}, tlerror::unsupportedFileError(260));
}

QList<QImage> TLExportLayersViewController::framePictures() const
{
    QList<QImage> pictures;
    const auto image = m_documentToExport ? m_documentToExport->image() : nullptr;
    if (!image) return pictures;
    // No document, no image or no rendered frames all give an empty list, and the callers decide
    // what that means.
    const auto frames = image->renders().rootLayersStoragesIncludingAlwaysVisibleLayers();
    if (!frames) return pictures;
    for (const auto& storage : *frames) {
        // Each frame becomes a plain picture here, before the encoding starts, so the workers in
        // encodedPictures never touch a storage. The storage is cleaned up right after its
        // conversion and must not be used again.
        pictures.append(TavStorageImages::getOSImageWithColorProfileName(*storage, image->colorProfile()));
        storage->cleanup();
    }
    return pictures;
}

void TLExportLayersViewController::preparePNGsWithDestinationURLCompletion(const QString& target, FilesCompletion completion)
{
    prepareNumberedFilesWithDestinationURLCompletion(target, true, std::move(completion));
}

void TLExportLayersViewController::prepareJPGsWithDestinationURLCompletion(const QString& target, FilesCompletion completion)
{
    prepareNumberedFilesWithDestinationURLCompletion(target, false, std::move(completion));
}

void TLExportLayersViewController::prepareNumberedFilesWithDestinationURLCompletion(const QString& target, bool png, FilesCompletion completion)
{
    const QFileInfo targetInfo(target);
    // completeBaseName cuts only the last extension, so a name containing dots survives:
    // "My.Pic.png" gives "My.Pic", and the first file becomes "My.Pic(1).png".
    const QString base = targetInfo.completeBaseName();
    // Read once before the encoding and captured by value, so the workers do not access the
    // properties. PNG does not use it.
    const double quality = m_exportImage->properties()->floatForKey(TavExportLayersImage::kJPGQualityKey);
    const auto encoded = exportlayersviewcontroller::encodedPictures(framePictures(), [png, quality](const TavBitmapImage& picture) {
        return png ? TavPNGDataFromImage(picture) : TavJPEGDataFromImage(picture, quality);
    });
    QStringList files;
    for (size_t i = 0; i < encoded.size(); ++i) {
        const QString file = targetInfo.path() + QLatin1Char('/') + exportlayersviewcontroller::numberedName(base, qsizetype(i)) + QLatin1Char('.') + targetInfo.suffix();
        exportlayersviewcontroller::removePreparedFile(file);
        const auto error = encoded[i] ? TLExportImageWriter::writeDataToPath(*encoded[i], file)
                                      : std::optional(TLExportImageWriter::writeError(file, QStringLiteral("The picture could not be encoded.")));
        // The first failure ends the preparation with an empty list. Files written before it stay
        // in the temporary directory, but they are not offered for export.
        if (error) {
            completion({}, error);
            return;
        }
        files.append(file);
    }
    completion(files, std::nullopt);
}

void TLExportLayersViewController::preparePDFWithDestinationURLCompletion(const QString& target, FilesCompletion completion)
{
    const auto image = m_documentToExport ? m_documentToExport->image() : nullptr;
    const double quality = m_exportImage->properties()->floatForKey(TavExportLayersImage::kPDFQualityKey);
    // Each page carries the frame as a JPEG-compressed picture.
    QList<TavBitmapImage> pages;
    // Each frame is encoded as JPEG at the chosen quality and decoded again, so the quality
    // setting affects the look and size of the pages. A frame that fails to encode or decode
    // becomes a null page, which keeps the failure visible to the check below.
    for (const auto& jpeg : exportlayersviewcontroller::encodedPictures(framePictures(), [quality](const TavBitmapImage& picture) {
             return TavJPEGDataFromImage(picture, quality);
         }))
        pages.append(TavBitmapImage(jpeg ? QImage::fromData(*jpeg, "JPG") : QImage()));
    const QVariantMap info{{QStringLiteral("Title"), QFileInfo(target).completeBaseName()}, {QStringLiteral("Creator"), QStringLiteral("Tavlora")}};
    const int resolution = image ? image->properties()->integerForKey(QStringLiteral("resolution")) : 0;
    // One null page stops the whole PDF rather than giving a document that lacks a frame. none_of
    // is also true for an empty list, which is why pages.isEmpty() is tested separately.
    const bool pagesEncoded = std::none_of(pages.cbegin(), pages.cend(), [](const TavBitmapImage& page) { return page.isNull(); });
    const auto pdf = pages.isEmpty() || !pagesEncoded ? std::nullopt : TavPDFDataFromImages(pages, resolution, info);
    // A value from writeDataToPath is an error, so this branch covers both a PDF that could not be
    // made and one that could not be written.
    if (!pdf || TLExportImageWriter::writeDataToPath(*pdf, target)) {
        completion({}, tlerror::unsupportedFileError(512));
        return;
    }
    completion({target}, std::nullopt);
}

void TLExportLayersViewController::prepareGIFWithDestinationURLCompletion(const QString& target, FilesCompletion completion)
{
    const auto image = m_documentToExport ? m_documentToExport->image() : nullptr;
    auto entries = image ? image->renders().rootLayersStoragesIncludingDuplicates() : std::nullopt;
    // value_or copies the list out of entries, so the same storages can still be reached through
    // entries for the cleanup below.
    const TLAnimationFrameSequence sequence = TLAnimationFrameSequence::withAnimationSettings(entries.value_or(QList<std::shared_ptr<TavStorage2>>{}),
                                                                                             image ? image->colorProfile() : QString(), false);
    const auto error = sequence.writeAnimatedImageOfKindToPathFramesPerSecond(TLAnimationFrameSequence::ImageKind::AnimatedGIF, target,
                                                                              TLAnimationFrameSequence::framesPerSecondSetting());
    // The storages are cleaned up only after the animation is written, since the sequence was
    // built from them, and before the error check, so that a failed write releases them too.
    if (entries)
        for (const auto& storage : *entries) storage->cleanup();
    if (error) {
        completion({}, error);
        return;
    }
    completion({target}, std::nullopt);
}

// ---- Options -----------------------------------------------------------------------------------

void TLExportLayersViewController::sliderDidEndDragging(const TavNotification& notification)
{
    const QObject* slider = notification::qObject(notification);
    // Only the slider that belongs to the current format counts; with PNG or GIF chosen, no slider
    // starts a new preparation.
    const bool shapesFiles = (slider == m_JPGQualitySlider && m_formatType == kJPEGFiles) || (slider == m_PDFQualitySlider && m_formatType == kPDF);
    if (shapesFiles && !m_isProgress) renderCurrentFormatAgain();
}

void TLExportLayersViewController::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    // The notification is observed without regard to its sender, so properties of other models
    // arrive here as well and are dropped. Changes during a preparation are ignored.
    if (!property || property->properties() != m_exportImage->properties() || m_isProgress) return;
    // A slider drag renders once, when the slider is released.
    if (TavProcessingManager::sharedInstance().hasControlGestureStarted()) return;
    const QString key = property->propertiesKey();
    const bool shapesFiles = (key == TavExportLayersImage::kJPGQualityKey && m_formatType == kJPEGFiles) ||
                             (key == TavExportLayersImage::kPDFQualityKey && m_formatType == kPDF);
    // This is the way a typed percentage reaches the files, as no slider release follows it.
    if (shapesFiles) renderCurrentFormatAgain();
}

void TLExportLayersViewController::renderCurrentFormatAgain()
{
    // Unlike switchView, this starts no spinner and no timer: the files are prepared before the
    // call returns. The option rows stay visible, and preparationDidFinish clears the busy flag.
    m_isProgress = true;
    setSizeText(exportlayersviewcontroller::tr("File size: %1").arg(exportlayersviewcontroller::kNoSize));
    showHideNextButton(false);
    updateFileToExport();
}

// ---- Destination and ending ----------------------------------------------------------------------

void TLExportLayersViewController::chooseDirectory()
{
    if (m_exportedImageURLs.isEmpty()) return;
    QFileDialog panel(dialog());
    panel.setOption(QFileDialog::DontUseNativeDialog);
    panel.setFileMode(QFileDialog::Directory);
    panel.setOption(QFileDialog::ShowDirsOnly);
    panel.setDirectory(m_exportDirectoryURL);
    // Cancelling the panel leaves both the folder and the remembered setting unchanged.
    if (TLModalRunner::shared().runModal(panel) != QDialog::Accepted || panel.selectedFiles().isEmpty()) return;
    setExportDirectory(panel.selectedFiles().first());
}

void TLExportLayersViewController::directoryTyped()
{
    QString typed = m_exportDirectoryTextField->text().trimmed();
    // An untouched field must not be taken as a new choice. The field shows the resolved path, so
    // for a folder chosen through a symbolic link, accepting the text would replace the link by
    // its target. Empty input brings the current folder back.
    if (typed.isEmpty() || typed == m_exportDirectoryTextField->toolTip()) {
        showExportDirectory();
        return;
    }
    // With the home directory /home/me, "~/Pictures" becomes "/home/me" + "/Pictures". A form such
    // as "~name" is not expanded.
    if (typed == QStringLiteral("~") || typed.startsWith(QStringLiteral("~/"))) typed = QDir::homePath() + typed.mid(1);
    // A relative entry is taken from the home directory, so "Pictures" also gives
    // /home/me/Pictures; an absolute path is kept. cleanPath then resolves "." and "..".
    setExportDirectory(QDir::cleanPath(QDir::home().absoluteFilePath(typed)));
}

void TLExportLayersViewController::setExportDirectory(const QString& folder)
{
    // The folder is not required to exist: applyClicked tries to create it, and
    // rememberedDirectory checks it when the setting is next read.
    m_exportDirectoryURL = folder;
    showExportDirectory();
    TLSettings::setObjectForKey(bookmarkBase64FromURL(QUrl::fromLocalFile(m_exportDirectoryURL)), TLSettingLayersExportURL);
}

void TLExportLayersViewController::applyClicked()
{
    if (m_exportedImageURLs.isEmpty()) return;
    // Takes over a path that is still being edited when Next is triggered, so the copies go to the
    // folder the field shows.
    directoryTyped();
    // A destination that does not exist yet (a fresh home has no Downloads) is made; one that
    // cannot be made fails the first copy, which says so.
    QDir().mkpath(m_exportDirectoryURL);
    const QString base = export_dialog::baseNameForDocumentURL(m_documentURL);
    QList<export_dialog::Copy> copies;
    for (qsizetype i = 0; i < m_exportedImageURLs.size(); ++i) {
        // A single file drops its number: one frame prepared as Pic(1) is delivered as Pic, while
        // three arrive as Pic(1), Pic(2) and Pic(3).
        const QString name = m_exportedImageURLs.size() == 1 ? base : exportlayersviewcontroller::numberedName(base, i);
        copies.append({m_exportedImageURLs[i], m_exportDirectoryURL + QLatin1Char('/') + name + QLatin1Char('.') + m_exportfileExtension});
    }
    // After a failed copy the dialog stays open with its prepared files intact, so the user can
    // pick another folder and press Next again.
    if (!export_dialog::copyPreparedFilesReportingFailure(dialog(), copies)) return;
    // Losing the focus can make the path field emit editingFinished, so this happens while the
    // dialog is still running.
    if (QWidget* focused = dialog()->focusWidget()) focused->clearFocus();
    stopModalWithCode(1);
    dismiss();
}

void TLExportLayersViewController::cancelClicked()
{
    // As in applyClicked, a pending edit of the path may be finished here, in which case the
    // folder is remembered even though the export is cancelled.
    if (QWidget* focused = dialog()->focusWidget()) focused->clearFocus();
    stopModalWithCode(0);
    dismiss();
}

void TLExportLayersViewController::stopModalWithCode(int code)
{
    if (m_runStopped) return;
    // Set before done(), because done(0) emits rejected at once and the foot's handler asks for
    // this flag. With the order reversed, that handler would call cancelClicked again from inside
    // this call.
    m_runStopped = true;
    dialog()->done(code);
}

void TLExportLayersViewController::dismiss()
{
    // Nothing needs the prepared files any more: they have either been copied or the export was
    // cancelled.
    clean();
    dialog()->close();
}

void TLExportLayersViewController::clean()
{
    // Runs from dismiss() and again from the destructor, so it must tolerate repetition: the
    // second time the directory no longer exists and the method returns early.
    m_renderTimer.reset();
    m_exportedImageURLs.clear();
    if (m_uniqueTemporaryDirectory.isEmpty() || !QFileInfo::exists(m_uniqueTemporaryDirectory)) return;
    // Removes only the directory made for this dialog, along with every file prepared in it.
    overwrite::removeItemWithoutFollowingLinks(m_uniqueTemporaryDirectory);
}
