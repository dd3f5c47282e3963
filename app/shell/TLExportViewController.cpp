/*
 * Turns a chosen format into one prepared file and copies that file to the user's destination. A
 * format click or a changed option starts a request; the request reuses the file already written
 * for that format or schedules a timer that writes it anew, so its completion may run at once or
 * later. A success reported to preparationDidFinish enables Next. The format, extension and busy
 * flag are shared state and must be set before the request starts. applyClicked copies the file
 * out before dismiss deletes the temporary folder.
 */
#include "app/shell/TLExportViewController.h"

#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLExportPanel.h"
#include "app/shell/TLDocumentExporter.h"
#include "engine/gpu/TavProcessingManager.h"
#include "engine/image/TavImage3.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TLSettings.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "platform/TavNotificationQObject.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLTextField.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLExportButtonView.h"
#include "ui/dialogs/TLExportDialogSupport.h"
#include "ui/dialogs/TavExportImage.h"
#include "util/TavColorAdditions.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavURLAdditions.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace exportviewcontroller {
namespace {
const char* const kTable = "TLExportViewController";
const QString kNoSize = QStringLiteral("--");

// The strip, HEIF last.
constexpr std::array<export_dialog::FormatChoice, 6> kFormatChoices{{{export_format::kPNG, "PNG"},
                                                                     {export_format::kJPEG, "JPEG"},
                                                                     {export_format::kTIFF, "TIFF"},
                                                                     {export_format::kPhotoshop, "PSD"},
                                                                     {export_format::kPDF, "PDF"},
                                                                     {export_format::kHEIF, "HEIF"}}};

// Decides whether the quality row shows, whether the quality enters the render options and whether
// a quality change renders again, so the three stay in step.
bool usesQuality(int type) { return type == export_format::kJPEG || type == export_format::kHEIF; }

QString tr(const char* text) { return TavLocalization::tr(kTable, text); }

}  // namespace
}  // namespace exportviewcontroller

TLExportViewController::TLExportViewController() : TLWindowController(kControllerName) {}

TLExportViewController::~TLExportViewController()
{
    // Severs every slot from the dialog's rejected signal while the controller is still whole, so
    // closing the window during destruction cannot call back into it.
    if (isWindowLoaded()) QObject::disconnect(dialog(), &QDialog::rejected, nullptr, nullptr);
    clean();
}

QDialog* TLExportViewController::dialog() { return static_cast<QDialog*>(window()); }

TLExportButtonView* TLExportViewController::buttonViewForType(int type) const
{
    return export_dialog::buttonViewWithFormat(m_buttonViews, type);
}

int TLExportViewController::sizeLabelGap() const { return m_gapView ? m_gapView->height() : 0; }

// ---- Loading -----------------------------------------------------------------------------------

std::unique_ptr<QWidget> TLExportViewController::loadInterface()
{
    using namespace exportviewcontroller;
    std::unique_ptr<QDialog> window = export_dialog::makeDialogWindow(tr("Export"));
    auto* layout = new QVBoxLayout(window.get());

    m_toolbarView = new QWidget(window.get());
    auto* strip = new QHBoxLayout(m_toolbarView);
    strip->setContentsMargins(0, 0, 0, 0);
    export_dialog::addFormatButtons(*strip, m_toolbarView, kFormatChoices, m_buttonViews);
    layout->addWidget(m_toolbarView);

    // The option views sit in the gap above the size label.
    m_gapView = new QWidget(window.get());
    auto* options = new QVBoxLayout(m_gapView);
    options->setContentsMargins(0, 0, 0, 0);
    m_jpegView = new QWidget(m_gapView);
    auto* quality = new QHBoxLayout(m_jpegView);
    quality->setContentsMargins(0, 0, 0, 0);
    quality->addWidget(new QLabel(tr("Quality"), m_jpegView));
    m_qualitySlider = new TLSlider(m_jpegView, TLControlSize::Small);
    m_qualitySlider->setPropertyName(TavExportImage::kCompressionQualityKey);
    quality->addWidget(m_qualitySlider, 1);
    m_qualityTextField = new TLTextField(m_jpegView, TLControlSize::Small);
    m_qualityTextField->setPropertyName(TavExportImage::kCompressionQualityKey);
    m_qualityTextField->setFixedWidth(60);
    quality->addWidget(m_qualityTextField);
    m_tiffView = new QWidget(m_gapView);
    auto* compression = new QHBoxLayout(m_tiffView);
    compression->setContentsMargins(0, 0, 0, 0);
    m_compressionSwitch = new TLBoundCheckBox(m_tiffView);
    m_compressionSwitch->setPropertyName(TavExportImage::kTiffQualityKey);
    m_compressionSwitch->setText(tr("LZW Compression"));
    compression->addWidget(m_compressionSwitch);
    options->addWidget(m_jpegView);
    options->addWidget(m_tiffView);
    layout->addWidget(m_gapView);

    const export_dialog::Foot foot = export_dialog::addFoot(
        *window, *layout, kTable, [this] { cancelClicked(); }, [this] { applyClicked(); }, [this] { return m_runStopped; });
    m_sizeLabel = foot.sizeLabel;
    m_cancelButton = foot.cancelButton;
    m_nextButton = foot.nextButton;
    return window;
}

void TLExportViewController::windowDidLoad()
{
    TLWindowController::windowDidLoad();
    // optionsForType and propertyValueChanged dereference this object unchecked, so it has to
    // exist before a format is chosen and before the property observer below is registered.
    m_exportImage = TavExportImage::create();
    m_exportImage->properties()->configureView(m_jpegView);
    m_exportImage->properties()->configureView(m_tiffView);
    configureSizeLabel();
    configureCancelButton();
    configureNextButton();
    showHideNextButton(false);
    for (TLExportButtonView* view : m_buttonViews) view->setDelegate(this);
    m_uniqueTemporaryDirectory = TavDirectoryUtility::uniqueTemporarySubdirectory();
    // Neither observer is tied to a sender, so each handler first checks that its own slider or
    // property set is meant.
    m_sliderEndDraggingObserver = TavObserver::observeNotificationTargetSelector(
        TLSliderDidEndDragging, TavObjectRef(m_observerToken), [this](const TavNotification& n) { sliderDidEndDragging(n); });
    m_propertyObserver = TavObserver::observeNotificationTargetSelector(
        TavPropertyValueChangedNotification, TavObjectRef(m_observerToken), [this](const TavNotification& n) { propertyValueChanged(n); });
    showOptionViewsForType(m_type);
}

void TLExportViewController::configureSizeLabel()
{
    m_sizeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    export_dialog::useSmallControlSize(*m_sizeLabel);
    setSizeText(exportviewcontroller::kNoSize);
}

void TLExportViewController::configureCancelButton()
{
    export_dialog::configureCancelButton(*m_cancelButton);
}

void TLExportViewController::configureNextButton()
{
    export_dialog::configureNextButton(*m_nextButton);
}

void TLExportViewController::showHideNextButton(bool show) { m_nextButton->setEnabled(show); }

void TLExportViewController::setSizeText(const QString& size) { m_sizeLabel->setText(exportviewcontroller::tr("File size: %1").arg(size)); }

// ---- Choosing a format -------------------------------------------------------------------------

void TLExportViewController::buttonClicked(QPushButton* button)
{
    // Refusing clicks during a render keeps m_selectedViewButton on the button that shows the busy
    // indicator, which is where preparationDidFinish hides it.
    if (m_isProgress || !button) return;
    export_dialog::selectFormatButton(m_selectedViewButton, *button, [this](QPushButton* chosen) { switchView(chosen); });
}

void TLExportViewController::switchView(QPushButton* button)
{
    const int type = TLExportButtonView::tagOf(*button);
    if (type == m_type) return;
    m_type = type;
    showOptionViewsForType(type);
    // fileExtension reads m_type, so this must follow the assignment above; the target path is
    // built from the result.
    m_exportfileExtension = fileExtension();
    // The busy state comes before the request because a reusable file or a missing document
    // finishes inside the call. Set afterwards, m_isProgress would stay true and block later
    // clicks, and Next would be disabled over a ready file.
    m_isProgress = true;
    setSizeText(exportviewcontroller::kNoSize);
    showHideNextButton(false);
    prepareOrUpdateDocumentToExport(false);
}

void TLExportViewController::showOptionViewsForType(int type)
{
    m_jpegView->setVisible(exportviewcontroller::usesQuality(type));
    m_tiffView->setVisible(type == export_format::kTIFF);
    const bool options = exportviewcontroller::usesQuality(type) || type == export_format::kTIFF;
    m_gapView->setFixedHeight(options ? kOptionsGap : kPlainGap);
}

QString TLExportViewController::fileExtension() const { return export_format::extensionForType(m_type); }

QString TLExportViewController::createExportSubdirectory() const
{
    // An empty base would otherwise turn into "/Export" at the root of the file system.
    if (m_uniqueTemporaryDirectory.isEmpty()) return {};
    const QString folder = m_uniqueTemporaryDirectory + QStringLiteral("/Export");
    return QDir().mkpath(folder) && QFileInfo(folder).isDir() ? folder : QString();
}

QString TLExportViewController::exportBaseNameForDocumentURL(const QString& documentURL) { return export_dialog::baseNameForDocumentURL(documentURL); }

TLExportImageWriter::Options TLExportViewController::optionsForType(int type, const QString& title) const
{
    TLExportImageWriter::Options options;
    // Options that do not affect the format get fixed values, so they cannot spoil the comparison
    // with the recorded set. PNG gets quality 0 and no compression: after a quality change under
    // JPEG the PNG file still matches and is reused, while the JPEG file is rendered again.
    options.compressionQuality = exportviewcontroller::usesQuality(type) ? m_exportImage->compressionQuality() : 0;
    options.tiffCompressed = type == export_format::kTIFF && m_exportImage->isTiffCompressed();
    options.title = title;
    return options;
}

// ---- Preparing the file ------------------------------------------------------------------------

void TLExportViewController::prepareOrUpdateDocumentToExport(bool update)
{
    // Without a document nothing can be rendered: the choice ends as a failed one.
    if (m_documentURL.isEmpty()) {
        preparationDidFinish({});
        return;
    }
    prepareImageWithDocumentURLUpdateCompletion(m_documentURL, update,
                                                [this](const QString& fileURL, const std::optional<TavError>&) { preparationDidFinish(fileURL); });
}

// Common end for reused, rendered and failed files; an empty path means failure. Despite its name,
// fileURL is a local path, turned into a URL only for measuring.
void TLExportViewController::preparationDidFinish(const QString& fileURL)
{
    m_isProgress = false;
    const auto size = fileURL.isEmpty() ? std::nullopt : urlexport::calculateFileSize(QUrl::fromLocalFile(fileURL));
    m_fileURL = size ? fileURL : QString();
    if (m_selectedViewButton) m_selectedViewButton->hideProgressIndicator();
    // On failure, or when the size cannot be read, the label keeps its "--" and Next stays
    // disabled, as set before the request. The cleared m_isProgress lets another format be chosen.
    if (!size) return;
    setSizeText(byte_count::fileSizeText(*size));
    showHideNextButton(true);
}

void TLExportViewController::prepareImageWithDocumentURLUpdateCompletion(const QString& documentURL, bool update, Completion completion)
{
    const QString name = exportBaseNameForDocumentURL(documentURL);
    const QString folder = createExportSubdirectory();
    if (folder.isEmpty() || m_exportfileExtension.isEmpty()) {
        completion({}, tlerror::unsupportedFileError(260));
        return;
    }
    // The path depends only on the document name and the extension, so coming back to a format
    // finds its earlier file: base name "Pic" and extension "png" give "Export/Pic.png" in the
    // temporary folder.
    const QString target = folder + QLatin1Char('/') + name + QLatin1Char('.') + m_exportfileExtension;
    // Type, options and target are fixed now and copied into the timer's closure, so the file and
    // the options recorded for it belong together even if the controls change before the timer
    // fires.
    const int type = m_type;
    const TLExportImageWriter::Options options = optionsForType(type, name);
    if (QFileInfo(target).exists() && urlexport::contains(QUrl::fromLocalFile(TavDirectoryUtility::temporaryDirectory()), QUrl::fromLocalFile(target))) {
        // The file prepared earlier for this format, as long as the options it was made with hold.
        const auto rendered = m_renderedOptions.constFind(target);
        // Reuse needs a request that is not an update, a recorded render and equal options. A file
        // without a record, as a failed render may leave, is deleted and written again.
        if (!update && rendered != m_renderedOptions.cend() && *rendered == options) {
            completion(target, std::nullopt);
            return;
        }
        overwrite::removeItemWithoutFollowingLinks(target);
    }
    // The record goes before the render and returns only after success, so a failure cannot leave
    // old options vouching for a missing or partial file.
    m_renderedOptions.remove(target);
    if (m_selectedViewButton) m_selectedViewButton->showProgressIndicator();
    // Assigning the new timer drops one still waiting, so of several quick option changes only the
    // last is rendered.
    m_renderTimer = TavTimerService::shared().scheduleTimer(kRenderDelay, false, [this, target, type, options, completion = std::move(completion)] {
        // The picture is looked up when the timer fires, not when the format was chosen; without
        // an active picture the request ends with an error.
        const auto image = TLDocumentController::sharedDocumentController()->activeImage();
        const auto error = image ? TLExportImageWriter::writeImageOfTypeToPath(*image, type, options, target)
                                 : std::optional(tlerror::unsupportedFileError(260));
        if (error) {
            completion({}, error);
            return;
        }
        m_renderedOptions.insert(target, options);
        completion(target, std::nullopt);
    });
}

void TLExportViewController::sliderDidEndDragging(const TavNotification& notification)
{
    if (notification::qObject(notification) == m_qualitySlider && m_type != 0) renderCurrentFormatAgain();
}

void TLExportViewController::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    if (!property || property->properties() != m_exportImage->properties()) return;
    // A slider drag renders once, when the slider is released.
    if (TavProcessingManager::sharedInstance().hasControlGestureStarted()) return;
    const QString key = property->propertiesKey();
    // A quality change under PNG or TIFF renders nothing now, but the next switch to JPEG finds
    // its recorded options unequal and renders then.
    const bool shapesFile = (key == TavExportImage::kCompressionQualityKey && exportviewcontroller::usesQuality(m_type)) ||
                            (key == TavExportImage::kTiffQualityKey && m_type == export_format::kTIFF);
    if (shapesFile) renderCurrentFormatAgain();
}

void TLExportViewController::renderCurrentFormatAgain()
{
    // Busy as after a format choice: another choice now would leave this render's indicator behind.
    m_isProgress = true;
    setSizeText(exportviewcontroller::kNoSize);
    showHideNextButton(false);
    prepareOrUpdateDocumentToExport(true);
}

// ---- Ending ------------------------------------------------------------------------------------

void TLExportViewController::applyClicked()
{
    using namespace exportviewcontroller;
    if (m_fileURL.isEmpty()) return;
    const QFileInfo prepared(m_fileURL);
    const auto document = TLDocumentController::sharedDocumentController()->documentForURL(m_documentURL);
    const QString destination = export_panel::runForDocument(dialog(), document.get(), prepared.completeBaseName(), prepared.suffix());
    // An empty destination leaves the dialog open and the prepared file ready for another try.
    if (destination.isEmpty()) return;

    // A failed copy keeps the prepared file, so the user can choose another place.
    if (!export_dialog::copyPreparedFilesReportingFailure(dialog(), {{m_fileURL, destination}})) return;
    // Taking the focus away lets an edited field finish first. Should that start another render,
    // dismiss drops its timer through clean.
    if (QWidget* focused = dialog()->focusWidget()) focused->clearFocus();
    // The run ends before the delegate is told, and dismiss comes last, so the temporary folder
    // still exists during the delegate's call.
    stopModalWithCode(1);
    if (const auto delegate = m_delegate.lock()) delegate->exportControllerDidExportFileAtURL(*this, destination);
    dismiss();
    // Counted once the dialog has gone.
    TLDocumentExporter::writeReviewAfterDelay();
}

void TLExportViewController::cancelClicked()
{
    if (QWidget* focused = dialog()->focusWidget()) focused->clearFocus();
    stopModalWithCode(0);
    if (const auto delegate = m_delegate.lock()) delegate->exportControllerWasCancelled(*this);
    dismiss();
}

void TLExportViewController::stopModalWithCode(int code)
{
    if (m_runStopped) return;
    // Raised before done(), which emits accepted or rejected, so a handler that comes back here
    // finds the run already stopped.
    m_runStopped = true;
    dialog()->done(code);
}

void TLExportViewController::dismiss()
{
    clean();
    dialog()->close();
}

void TLExportViewController::clean()
{
    // Dropped first, and even when there is no folder to delete: the waiting closure holds this
    // and would write into the removed folder.
    m_renderTimer.reset();
    // A second call, such as the destructor's after dismiss, ends here because the folder no
    // longer exists.
    if (m_uniqueTemporaryDirectory.isEmpty() || !QFileInfo::exists(m_uniqueTemporaryDirectory)) return;
    overwrite::removeItemWithoutFollowingLinks(m_uniqueTemporaryDirectory);
    m_renderedOptions.clear();
    m_fileURL.clear();
}
