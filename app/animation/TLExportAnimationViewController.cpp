/*
 * Runs the dialog that exports the animation as APNG, MP4, MOV or GIF. Choosing a format or
 * changing an option first renders a temporary file, so that its real size can be shown; the next
 * button then only copies that file to the chosen place. Control goes from the click through a
 * one-shot timer to the writer for the format, and back through completions: at once for APNG and
 * GIF, when the writer finishes for movies. m_isProgress shuts out format clicks meanwhile, and
 * m_exportedURL names the prepared file. Temporary folders are collected along the way and removed
 * when the dialog ends.
 */
#include "app/animation/TLExportAnimationViewController.h"

#include "engine/image/TavImage3.h"
#include "engine/image/renders/TavImageRenders.h"
#include "engine/properties/TavObserver.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documentmodel/TLExportPanel.h"
#include "model/documents/TLVideoDirectory.h"
#include "model/documents/TLVideoManager.h"
#include "platform/TavClock.h"
#include "platform/TavLocalization.h"
#include "ui/dialogs/TLAnimationFrameSequence.h"
#include "ui/dialogs/TLBoundControls.h"
#include "ui/dialogs/TLByteCountFormatter.h"
#include "ui/dialogs/TLExportButtonView.h"
#include "ui/dialogs/TLExportDialogSupport.h"
#include "util/TavColorAdditions.h"
#include "util/TavDirectoryUtility.h"
#include "util/TavErrorAdditions.h"
#include "util/TavFileManagerAdditions.h"
#include "util/TavURLAdditions.h"

#include <QColorSpace>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUuid>
#include <QVBoxLayout>

namespace exportanimationviewcontroller {
namespace {
const char* const kTable = "TLExportAnimationViewController";
const QString kNoSize = QStringLiteral("--");

constexpr std::array<export_dialog::FormatChoice, 4> kFormatChoices{{{TLExportAnimationViewController::kAnimatedPNG, "APNG"},
                                                                     {TLExportAnimationViewController::kMPEG4Movie, "MP4"},
                                                                     {TLExportAnimationViewController::kQuickTimeMovie, "MOV"},
                                                                     {TLExportAnimationViewController::kAnimatedGIF, "GIF"}}};

QString tr(const char* text) { return TavLocalization::tr(kTable, text); }

// Makes one option row and hands its check box back through the reference. The key becomes the
// box's property name and must match a key added in buildProperties. Qt parenting owns all the
// widgets.
QWidget* makeOptionContainer(const QString& key, const char* title, QWidget* parent, TLBoundCheckBox*& checkBox)
{
    auto* container = new QWidget(parent);
    auto* row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    checkBox = new TLBoundCheckBox(container);
    checkBox->setPropertyName(key);
    checkBox->setText(tr(title));
    row->addWidget(checkBox);
    row->addStretch(1);
    return container;
}
}  // namespace
}  // namespace exportanimationviewcontroller

TLExportAnimationViewController::TLExportAnimationViewController() : TLWindowController(kControllerName) {}

TLExportAnimationViewController::~TLExportAnimationViewController()
{
    // The rejected signal is cut off first, so that closing the dialog during destruction cannot
    // call back into a half-destroyed controller. A window that was not loaded has no connection
    // to cut.
    if (isWindowLoaded()) QObject::disconnect(dialog(), &QDialog::rejected, nullptr, nullptr);
    clean();
}

// The cast holds because loadInterface hands over a QDialog as the window.
QDialog* TLExportAnimationViewController::dialog() { return static_cast<QDialog*>(window()); }

TLExportButtonView* TLExportAnimationViewController::buttonViewForFormat(int format) const
{
    return export_dialog::buttonViewWithFormat(m_buttonViews, format);
}

// Gives 0 until loadInterface has made the gap view.
int TLExportAnimationViewController::sizeLabelGap() const { return m_gapView ? m_gapView->height() : 0; }

// ---- Loading -----------------------------------------------------------------------------------

std::unique_ptr<QWidget> TLExportAnimationViewController::loadInterface()
{
    using namespace exportanimationviewcontroller;
    std::unique_ptr<QDialog> window = export_dialog::makeDialogWindow(tr("Export Animation"));
    auto* layout = new QVBoxLayout(window.get());

    auto* strip = new QHBoxLayout;
    export_dialog::addFormatButtons(*strip, window.get(), kFormatChoices, m_buttonViews);
    strip->addStretch(1);
    layout->addLayout(strip);

    // The two options sit in the gap above the size label.
    m_gapView = new QWidget(window.get());
    auto* options = new QVBoxLayout(m_gapView);
    options->setContentsMargins(0, 0, 0, 0);
    m_webResolutionContainerView = makeOptionContainer(kWebResolutionKey, "Web Resolution", m_gapView, m_webResolutionCheckBox);
    m_transparencyContainerView = makeOptionContainer(kTransparencyKey, "Transparency", m_gapView, m_HVECTransparencyCheckBox);
    options->addWidget(m_webResolutionContainerView);
    options->addWidget(m_transparencyContainerView);
    options->addStretch(1);
    layout->addWidget(m_gapView);

    // The callbacks capture this, and the last one lets the foot ask whether the modal run has
    // already ended.
    const export_dialog::Foot foot = export_dialog::addFoot(
        *window, *layout, kTable, [this] { cancelClicked(); }, [this] { applyClicked(); }, [this] { return m_runStopped; });
    m_sizeLabel = foot.sizeLabel;
    m_cancelButton = foot.cancelButton;
    m_nextButton = foot.nextButton;
    return window;
}

void TLExportAnimationViewController::windowDidLoad()
{
    TLWindowController::windowDidLoad();
    // The properties must exist before configureView ties the option rows to them.
    buildProperties();
    m_properties->configureView(m_webResolutionContainerView);
    m_properties->configureView(m_transparencyContainerView);
    configureSizeLabel();
    configureCancelButton();
    configureNextButton();
    showHideNextButton(false);
    for (TLExportButtonView* view : m_buttonViews) view->setDelegate(this);
    // The observer is not limited to one property object, so propertyValueChanged has to sort out
    // notifications from other property sets.
    m_propertyObserver = TavObserver::observeNotificationTargetSelector(
        TavPropertyValueChangedNotification, TavObjectRef(m_aliveToken), [this](const TavNotification& n) { propertyValueChanged(n); });
    // -1 means that no format is chosen yet. The first click on any format therefore differs from
    // it and starts a preparation.
    m_formatType = -1;
    // One identifier serves all movies of this controller: both the temporary video directory and
    // the video manager get it.
    m_runtimeIdentifier = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    // The options show once a file is prepared.
    m_webResolutionContainerView->hide();
    m_transparencyContainerView->hide();
    setSizeLabelConstraintAccordingToFormat(m_formatType);
}

void TLExportAnimationViewController::buildProperties()
{
    m_properties = TavProperties::properties();
    m_properties->addRangedPropertyWithKey(kWebResolutionKey, QStringLiteral("Web Resolution"), 0, 1, 0, 1);
    m_properties->addRangedPropertyWithKey(kTransparencyKey, QStringLiteral("Transparency"), 0, 1, 0, 1);
}

void TLExportAnimationViewController::configureSizeLabel()
{
    m_sizeLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    export_dialog::useSmallControlSize(*m_sizeLabel);
    m_sizeLabel->setText(exportanimationviewcontroller::tr("File size: %1").arg(exportanimationviewcontroller::kNoSize));
}

void TLExportAnimationViewController::configureCancelButton()
{
    export_dialog::configureCancelButton(*m_cancelButton);
}

void TLExportAnimationViewController::configureNextButton()
{
    export_dialog::configureNextButton(*m_nextButton);
}

// The button stays visible in both cases; only its enabled state changes.
void TLExportAnimationViewController::showHideNextButton(bool show) { m_nextButton->setEnabled(show); }

void TLExportAnimationViewController::setSizeLabelConstraintAccordingToFormat(int format)
{
    // Only QuickTime gets the taller gap, because only it shows the second option row. With no
    // format chosen (-1) the plain gap applies.
    m_gapView->setFixedHeight(format == kQuickTimeMovie ? kTransparencyGap : kPlainGap);
}

// ---- Choosing a format and options -------------------------------------------------------------

void TLExportAnimationViewController::buttonClicked(QPushButton* button)
{
    // A click during a preparation is dropped, not queued, so two renders do not run over the same
    // m_exportedURL and m_videoManager.
    if (m_isProgress || !button) return;
    export_dialog::selectFormatButton(m_selectedViewButton, *button, [this](QPushButton* chosen) { switchView(chosen); });
}

void TLExportAnimationViewController::switchView(QPushButton* button)
{
    const int format = TLExportButtonView::tagOf(*button);
    // Choosing the current format again keeps the prepared file instead of rendering it anew.
    if (format == m_formatType) return;
    m_formatType = format;
    beginPreparation();
}

// Reacts to the two options of this dialog only. Properties are compared by their owning set as
// well as by key, since another set could use the same key. Before a format is chosen there is
// nothing to render.
void TLExportAnimationViewController::propertyValueChanged(const TavNotification& notification)
{
    const auto property = notification.object<TavProperty>();
    if (!property || property->properties() != m_properties) return;
    const QString key = property->propertiesKey();
    // Every format renders again: the size of any of them may change.
    if ((key == kWebResolutionKey || key == kTransparencyKey) && m_formatType >= 0) beginPreparation();
}

// Puts the dialog into its busy state and schedules the render. The state set here is undone by
// preparationDidFinish, so each path of the preparation has to call its completion.
void TLExportAnimationViewController::beginPreparation()
{
    m_isProgress = true;
    m_sizeLabel->setText(exportanimationviewcontroller::tr("File size: %1").arg(exportanimationviewcontroller::kNoSize));
    showHideNextButton(false);
    // An option ticked while a movie completes would not reach the file being made.
    m_gapView->setEnabled(false);
    if (m_selectedViewButton) m_selectedViewButton->showProgressIndicator();
    // APNG and GIF are written entirely inside the timer's callback, which blocks the main thread.
    // Going through the timer gives the event loop a chance to paint the progress indicator and
    // the cleared size first.
    m_renderTimer = TavTimerService::shared().scheduleTimer(kRenderDelay, false, [this] { updateFileToExport(); });
}

void TLExportAnimationViewController::updateFileToExport()
{
    prepareAnimationToExportCompletion(m_documentURL, [this](const std::optional<TavError>& error) { preparationDidFinish(error); });
}

// Ends the busy state on success and failure alike. After an error the next button stays disabled
// and the size keeps its placeholder, but another format can be chosen.
void TLExportAnimationViewController::preparationDidFinish(const std::optional<TavError>& error)
{
    if (m_selectedViewButton) m_selectedViewButton->hideProgressIndicator();
    m_isProgress = false;
    m_gapView->setEnabled(true);
    if (error) return;
    showHideNextButton(true);
    // A movie without frames ends with neither an error nor a file, so there is no size to show.
    if (m_exportedURL.isEmpty()) return;
    // A size that cannot be read is shown as zero.
    const auto size = urlexport::calculateFileSize(QUrl::fromLocalFile(m_exportedURL));
    m_sizeLabel->setText(byte_count::fileSizeText(size.value_or(0)));
    m_webResolutionContainerView->show();
    m_transparencyContainerView->setVisible(m_formatType == kQuickTimeMovie);
    setSizeLabelConstraintAccordingToFormat(m_formatType);
}

// ---- Preparing the file ------------------------------------------------------------------------

void TLExportAnimationViewController::prepareAnimationToExportCompletion(const QString& documentURL, Completion completion)
{
    // The file prepared before is no longer offered: it goes, so that the next one takes its name.
    if (!m_exportedURL.isEmpty()) overwrite::removeItemWithoutFollowingLinks(m_exportedURL);
    // The old path and error are dropped before rendering, so a failed run leaves no stale file on
    // offer.
    m_exportedURL.clear();
    m_exportError.reset();
    // The result is stored before the caller's completion runs, because preparationDidFinish reads
    // m_exportedURL. For a movie this happens after the function has returned.
    prepareImageWithDocumentURLCompletion(documentURL, [this, completion = std::move(completion)](const QString& url, const std::optional<TavError>& error) {
        m_exportError = error;
        if (!error) m_exportedURL = url;
        completion(error);
    });
}

// Makes a fresh folder and picks the writer by format. Only APNG and GIF use the target path built
// here; for a movie the video manager reports the path itself.
void TLExportAnimationViewController::prepareImageWithDocumentURLCompletion(const QString& documentURL, URLCompletion completion)
{
    const QString name = export_dialog::baseNameForDocumentURL(documentURL);
    const QString folder = urlexport::createExportSubdirectory();
    // The parent is recorded, not the folder itself: for a folder X/Y, clean later removes X and Y
    // with it. This comes before the name check so that an early return leaves no folder behind.
    if (!folder.isEmpty()) m_workingFolders.append(QFileInfo(folder).path());
    // Without a document file there is no name to give the file.
    if (folder.isEmpty() || name.isEmpty()) {
        completion({}, tlerror::unsupportedFileError(260));
        return;
    }
    const QString target = folder + QLatin1Char('/') + name;
    switch (m_formatType) {
    case kAnimatedPNG: prepareAnimatedPNGWithDestinationURLCompletion(target + QStringLiteral(".png"), std::move(completion)); return;
    case kMPEG4Movie: exportAnimationWithCodecFileTypeCompletion(TLVideoManager::videoCodecTypeH264, TavMovieContainer::MPEG4, std::move(completion)); return;
    case kQuickTimeMovie:
        // With Transparency ticked the movie uses ProRes 4444, which can carry an alpha channel;
        // otherwise it uses HEVC. The option has no effect on the other formats.
        exportAnimationWithCodecFileTypeCompletion(m_properties->boolForKey(kTransparencyKey) ? TLVideoManager::videoCodecTypeProRes4444
                                                                                              : TLVideoManager::videoCodecTypeHEVC,
                                                   TavMovieContainer::QuickTime, std::move(completion));
        return;
    case kAnimatedGIF: prepareGIFWithDestinationURLCompletion(target + QStringLiteral(".gif"), std::move(completion)); return;
    }
    // Reached only for a format without a case, such as -1. The cases above return because they
    // have moved the completion away.
    completion({}, tlerror::unsupportedFileError(260));
}

// Fetches the root storages on first use and keeps them, so later formats and options render the
// same list. An empty result, as without an active image, is kept too.
const QList<std::shared_ptr<TavStorage2>>& TLExportAnimationViewController::rootStorages()
{
    if (!m_rootStorages) {
        const auto image = TLDocumentController::sharedDocumentController()->activeImage();
        m_rootStorages = (image ? image->renders().rootLayersStoragesIncludingDuplicates() : std::nullopt).value_or(QList<std::shared_ptr<TavStorage2>>{});
    }
    return *m_rootStorages;
}

// Builds a new sequence on each call, so the Web Resolution value is the one set at that moment,
// while the storages come from the cache.
TLAnimationFrameSequence TLExportAnimationViewController::frameSequence()
{
    const auto image = TLDocumentController::sharedDocumentController()->activeImage();
    return TLAnimationFrameSequence::withAnimationSettings(rootStorages(), image ? image->colorProfile() : QString(),
                                                           m_properties->boolForKey(kWebResolutionKey));
}

void TLExportAnimationViewController::enumerateRootStoragesWithBlock(const std::function<void(const QImage& image, int index)>& block)
{
    frameSequence().enumerateWithBlock(block);
}

// Writes the whole file before returning and calls the completion from within this call. On an
// error the path is passed on empty, so the partial target is not offered.
void TLExportAnimationViewController::prepareAnimatedPNGWithDestinationURLCompletion(const QString& target, URLCompletion completion)
{
    const auto error = frameSequence().writeAnimatedImageOfKindToPathFramesPerSecond(TLAnimationFrameSequence::ImageKind::AnimatedPNG, target,
                                                                                     TLAnimationFrameSequence::framesPerSecondSetting());
    completion(error ? QString() : target, error);
}

void TLExportAnimationViewController::prepareGIFWithDestinationURLCompletion(const QString& target, URLCompletion completion)
{
    const auto error = frameSequence().writeAnimatedImageOfKindToPathFramesPerSecond(TLAnimationFrameSequence::ImageKind::AnimatedGIF, target,
                                                                                     TLAnimationFrameSequence::framesPerSecondSetting());
    completion(error ? QString() : target, error);
}

// Feeds the frames to a movie writer made for the first one. m_videoManager must be null on entry,
// since its being null after the loop is what tells that there were no frames.
void TLExportAnimationViewController::exportAnimationWithCodecFileTypeCompletion(const QString& codec, TavMovieContainer fileType, URLCompletion completion)
{
    const QColorSpace sRGB(QColorSpace::SRgb);
    m_workingFolders.append(TLVideoDirectory::createDocumentVideoTemporaryDirectoryWithDocId(m_runtimeIdentifier));
    // The lambda captures locals by reference, so the enumeration has to finish before this
    // function returns. With three frames, index 0 creates the writer and starts the movie, and 1
    // and 2 are added to it.
    enumerateRootStoragesWithBlock([&](const QImage& image, int index) {
        if (index == 0) {
            // The first frame's size becomes the size of the movie.
            m_videoManager = TLVideoManager::setupVideoManegerWithCodecFileTypeSizeDocId(codec, fileType, TavSize(image.width(), image.height()),
                                                                                        m_runtimeIdentifier);
            m_videoManager->startVideoWithImageImageColorSpace(image, sRGB);
            return;
        }
        // ProRes may take longer for a frame than a recording waits: no frame may be dropped.
        m_videoManager->addImageToVideoWaitingForRoomImageColorSpace(image, sRGB);
    });
    // Without frames there is no writer and no movie.
    if (!m_videoManager) {
        completion({}, std::nullopt);
        return;
    }
    // The writer may finish after the controller is gone. The weak token is checked before this is
    // touched, and a movie that nobody will collect is deleted.
    m_videoManager->finishVideoWithCompletion([this, alive = std::weak_ptr<int>(m_aliveToken), completion = std::move(completion)](const QString& movie) {
        if (alive.expired()) {
            if (!movie.isEmpty()) QFile::remove(movie);
            return;
        }
        // Released before the completion runs, so that the next movie starts with a null manager.
        m_videoManager.reset();
        completion(movie, std::nullopt);
    });
}

// ---- Ending ------------------------------------------------------------------------------------

void TLExportAnimationViewController::applyClicked()
{
    if (m_exportedURL.isEmpty()) return;
    // The suggested name keeps inner dots: for "a.b.png" the panel gets "a.b" and "png".
    const QFileInfo prepared(m_exportedURL);
    const auto document = TLDocumentController::sharedDocumentController()->documentForURL(m_documentURL);
    const QString destination = export_panel::runForDocument(dialog(), document.get(), prepared.completeBaseName(), prepared.suffix());
    // Without a destination the dialog stays open and the prepared file stays ready for another
    // try; the same holds after a failed copy.
    if (destination.isEmpty()) return;
    if (!export_dialog::copyPreparedFilesReportingFailure(dialog(), {{m_exportedURL, destination}})) return;
    if (QWidget* focused = dialog()->focusWidget()) focused->clearFocus();
    // The code must be set before dismiss closes the dialog, or the close would count as a
    // rejection. The copy comes earlier still, because dismiss deletes the prepared file.
    stopModalWithCode(1);
    dismiss();
}

void TLExportAnimationViewController::cancelClicked()
{
    if (QWidget* focused = dialog()->focusWidget()) focused->clearFocus();
    // Code 0 is a rejection to QDialog; a completed export ends with 1.
    stopModalWithCode(0);
    dismiss();
}

// Ends the modal run once: the first code stands and later calls do nothing. The flag is set
// before done(), since done() emits signals, rejected among them for code 0, whose handlers may
// come back here.
void TLExportAnimationViewController::stopModalWithCode(int code)
{
    if (m_runStopped) return;
    m_runStopped = true;
    dialog()->done(code);
}

void TLExportAnimationViewController::dismiss()
{
    clean();
    dialog()->close();
}

// Runs from dismiss and again from the destructor. The second run finds the path and the folder
// list empty and removes nothing.
void TLExportAnimationViewController::clean()
{
    // Dropped first, so that no render starts once the files are being removed.
    m_renderTimer.reset();
    // A movie still being completed is left to its writer, which removes it once done (above).
    m_videoManager.reset();
    if (!m_exportedURL.isEmpty()) overwrite::removeItemWithoutFollowingLinks(m_exportedURL);
    m_exportedURL.clear();
    // Folders that are already gone are passed over, so a path listed twice does no harm.
    for (const QString& folder : std::as_const(m_workingFolders))
        if (QFileInfo::exists(folder)) overwrite::removeItemWithoutFollowingLinks(folder);
    m_workingFolders.clear();
}
