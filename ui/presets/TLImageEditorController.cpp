/*
 * Builds and runs the image editor window, in which one image item is previewed and a library
 * strip offers others to pick. Loading goes from loadInterface(), which creates the views, to
 * awakeFromNib(), which fills them from the edited item, and windowDidLoad(), which connects the
 * strip and adds the header controls. An item set before loading is only stored; afterwards
 * configure() runs on every setEditedImage(). A tap in the strip replaces the edited item with a
 * copy and reports it to the delegate. A static initialiser also registers a function that runs
 * such an editor modally and returns its result code and edited item.
 */
#include "ui/presets/TLImageEditorController.h"

#include "engine/image/TavPasteboard.h"
#include "engine/image/storedform/TavImageClipboard.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavStorage2.h"
#include "engine/storage/TavStorageBitmapCodec.h"
#include "engine/storage/TavStorageImages.h"
#include "engine/values/TavImagePresetItem.h"
#include "engine/values/TavImagesPresetContainer.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLSimpleSegmentControl.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerController.h"
#include "ui/presets/TLGenericPresetViewerLayout.h"
#include "ui/presets/TLImagePreviewImageView.h"
#include "ui/presets/TLPatternEditorController.h"
#include "ui/presets/TLPresetGroupsPopUpButton.h"
#include "ui/presets/TLPresetPanelViews.h"
#include "util/TavColorAdditions.h"
#include "util/TavImageEncoders.h"
#include "util/TavResources.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QWindow>

namespace imageeditor {

// The window, in points from the top left. In thumbnails-only mode the strip keeps its bottom
// edge and grows over the parameters to kThumbnailsOnlyHeight.
constexpr int kWindowWidth = 260;
// The top row fills the window's 260 points: 10 of margin, the pop-up up to 166, a gap of 6, the
// button from 172 to 250, and 10 of margin again. Changing one width means moving its neighbour.
constexpr QRect kGroupsFrame(10, 22, 156, 20);
constexpr QRect kOptionsFrame(172, 22, 78, 20);
constexpr QRect kPreviewFrame(10, 46, 240, 160);
constexpr QRect kInfoFrame(0, 210, kWindowWidth, 16);
// Image items carry no parameters of their own beyond the base ones, which nothing edits here:
// the area stays a narrow band.
constexpr QRect kContainerFrame(0, 230, kWindowWidth, 16);
// The strip ends at 250 + 334 = 584, the window height. The assertion below ties its frame to the
// parameters' band: 584 - 354 = 230, the band's top. Changing any of these frames or
// kThumbnailsOnlyHeight alone breaks the build.
constexpr QRect kThumbnailsFrame(0, 250, kWindowWidth, 334);
constexpr int kWindowHeight = 584;
static_assert(kThumbnailsFrame.y() + kThumbnailsFrame.height() - TLImageEditorController::kThumbnailsOnlyHeight == kContainerFrame.y(),
              "thumbnails only, the strip covers exactly the parameters");
// The header's view segment, left of the "+" button: a 49 x 16 view, with room below it for the
// segment, which reaches up to 4 points lower.
constexpr int kSegmentViewHeight = 16;
// The accessory is 20 high although the view it stands for is 16, because the attached segment is
// placed 4 points lower and would otherwise be clipped by its parent.
constexpr QRect kSegmentAccessory(kWindowWidth - TLDragAndDropController::kAddAccessoryWidth - 49, 0, 49, kSegmentViewHeight + 4);
constexpr int kSegmentWidth = 44;
constexpr int kSegmentHeight = 16;

// Unlisted formats give "?", including the 0 that infoText() passes for an item without storage.
QString modeName(int64_t format)
{
    switch (format) {
    case 5: return QStringLiteral("RGBA");
    case 1: return QStringLiteral("BW");
    default: return QStringLiteral("?");
    }
}

// The constant exists for its initialiser, which installs the modal opener during static
// initialisation, so no setup call is needed.
const bool kModalImageEditorInstalled = [] {
    TLImageEditors::installModalEditor(
        [](TLImageEditorDelegate& delegate, const std::shared_ptr<TavImagePresetItem>& image, const TLImageEditors::ModalRequest& request) {
            // The editor lives only for this call. runModal() blocks until the run ends, and the
            // edited item is fetched before the editor is destroyed. The caller gets it with
            // either result code and has to look at the code to tell OK from Cancel.
            const std::unique_ptr<TLImageEditorController> editor = TLImageEditorController::createForPattern(request.pattern);
            editor->setSourceFrame(request.sourceFrame);
            editor->standAboveActiveWindow();
            editor->setEditedImage(image);
            editor->setDelegate(&delegate);
            editor->setInvert(request.invert);
            const int code = editor->runModal();
            return TLImageEditors::ModalResult{code, editor->editedImage()};
        });
    return true;
}();

}  // namespace imageeditor

TLImageEditorController::TLImageEditorController() : TLImageEditorController(QStringLiteral("TLImageEditorController")) {}

TLImageEditorController::TLImageEditorController(QString className) : TLDragAndDropController(std::move(className)) {}

TLImageEditorController::~TLImageEditorController()
{
    // The destructor body runs before the members are destroyed, so the collection view is
    // detached while m_presetViewerController still exists. The pointer is null if the interface
    // was never loaded.
    if (m_presetViewerCollectionView) presetpanel::detachCollectionView(m_presetViewerCollectionView);
}

std::unique_ptr<TLImageEditorController> TLImageEditorController::createForPattern(bool pattern)
{
    if (pattern) return std::make_unique<TLPatternEditorController>();
    return std::make_unique<TLImageEditorController>();
}

std::shared_ptr<TavImagesPresetContainer> TLImageEditorController::presetContainer() const
{
    // Gives null when the manager's container is of another type, so the paste and tap handlers
    // test the result before using it.
    return std::dynamic_pointer_cast<TavImagesPresetContainer>(TavPresetManager::sharedInstance().imagesContainer());
}

// ---- The edited item -------------------------------------------------------------------------------

void TLImageEditorController::setEditedImage(const std::shared_ptr<TavImagePresetItem>& image)
{
    m_editedImage = image;
    // Before loading, the views configure() writes to do not exist yet. The item is only kept, and
    // awakeFromNib() shows it later.
    if (m_loaded) configure();
}

// A delegate that is a QObject reads as null once it has been destroyed. Any other delegate comes
// back as the raw pointer, so its owner has to call setDelegate(nullptr) before it goes away.
TLImageEditorDelegate* TLImageEditorController::delegate() const { return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate; }

void TLImageEditorController::setDelegate(TLImageEditorDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    // Remembered separately because an empty QPointer is ambiguous: the delegate may never have
    // been a QObject, or it may have been one that is now destroyed.
    m_delegateIsObject = m_delegateObject != nullptr;
}

QString TLImageEditorController::infoText(const TavImagePresetItem& image)
{
    // An item without storage is a valid input and reads "Size: 0x0    Mode: ?".
    const TavStorage2* storage = image.storage().get();
    const int width = storage ? storage->width() : 0, height = storage ? storage->height() : 0;
    return QStringLiteral("Size: %1x%2    Mode: %3").arg(width).arg(height).arg(imageeditor::modeName(storage ? storage->format() : 0));
}

void TLImageEditorController::configure()
{
    if (!m_editedImage) return;
    // The preview gets the invert flag before the image. setInvert() on the editor only stores the
    // flag, so a change becomes visible at the next configure().
    m_imagePreviewImageView->setInvert(m_invert);
    m_imagePreviewImageView->setImage(m_editedImage);
    const std::shared_ptr<TavProperties> properties = m_editedImage->properties();
    properties->configureView(m_containerView);
    properties->configureObjectView(m_containerView);
    m_infoLabel->setStringValue(infoText(*m_editedImage));
}

// ---- Loading ---------------------------------------------------------------------------------------

std::unique_ptr<QWidget> TLImageEditorController::loadInterface()
{
    using namespace imageeditor;
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Images"));
    window->resize(kWindowWidth, kWindowHeight);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    // A plain pointer beside the owning one: the window is handed to the caller at the end, and
    // the view members stay valid only as long as that window lives.
    m_masterView = window.get();

    m_presetGroupsButton = new TLPresetGroupsPopUpButton(m_masterView);
    m_presetGroupsButton->setGeometry(kGroupsFrame);
    m_optionsButton = new TLButton(m_masterView, TLControlSize::Small);
    m_optionsButton->setText(QStringLiteral("Options"));
    m_optionsButton->setGeometry(kOptionsFrame);
    // The window's widget is the connection's context, so the connection ends with it, while the
    // lambda works on the controller.
    QObject::connect(m_optionsButton, &QAbstractButton::clicked, m_masterView, [this] { optionsAction(m_optionsButton); });

    m_imagePreviewImageView = new TLImagePreviewImageView(m_masterView);
    m_imagePreviewImageView->setGeometry(kPreviewFrame);
    m_infoLabel = new TLLabel(m_masterView, TLControlSize::Small);
    m_infoLabel->setAlignment(Qt::AlignCenter);
    m_infoLabel->setGeometry(kInfoFrame);

    m_containerView = new QWidget(m_masterView);
    m_containerView->setGeometry(kContainerFrame);

    const presetpanel::ScrolledViewer strip = presetpanel::makeScrolledViewer(m_masterView);
    m_thumbnailsView = strip.scrollView;
    m_thumbnailsView->setGeometry(kThumbnailsFrame);
    m_presetViewerCollectionView = strip.collectionView;
    return window;
}

void TLImageEditorController::awakeFromNib()
{
    TLDragAndDropController::awakeFromNib();
    // Called directly because m_loaded is still false here, so an item set earlier has not reached
    // the views. Once the flag is set, setEditedImage() refreshes them itself.
    configure();
    m_loaded = true;
}

void TLImageEditorController::windowDidLoad()
{
    TLDragAndDropController::windowDidLoad();
    configureStrip();
    // Taken while the strip still has its editor frame; optionsEditorAction() restores exactly
    // this rectangle.
    m_thumbnailsOriginalFrame = m_thumbnailsView->geometry();
    m_presetGroupsButton->setContainerName(containerName());
    showInfo();
    prepareWindowSegmentControl();
    prepareWindowAddButton();
    // Only an attached editor gets the OK and Cancel strip and scrolls to the selected item.
    // Fixing the size comes after these steps, so it freezes whatever size they leave.
    if (!standalone()) {
        addOKCancelButtons();
        hideTopWindowIcons();
        scrollToVisibleItem();
    }
    // The views keep their frames: the window keeps the size they were laid out for.
    window()->setFixedSize(window()->size());
}

// Created on first use and owned by the editor. Doing this in the constructor would call the base
// version of the virtual presetContainer(), not a derived editor's override.
TLGenericPresetViewerController& TLImageEditorController::presetViewerController()
{
    if (!m_presetViewerController) {
        m_presetViewerController = presetpanel::makeViewerController(this, 1);
        m_presetViewerController->setCellBackgroundColor(QColor(Qt::black));
        m_presetViewerController->setPresetContainer(presetContainer());
    }
    return *m_presetViewerController;
}

void TLImageEditorController::configureStrip()
{
    presetpanel::configureCollectionView(m_presetViewerCollectionView, presetViewerController(), true);
    if (TLGenericPresetViewerLayout* layout = m_presetViewerCollectionView->collectionViewLayout()) layout->setFitSize(true);
}

void TLImageEditorController::prepareWindowSegmentControl()
{
    using namespace imageeditor;
    auto* accessory = new QWidget(window());
    accessory->setGeometry(kSegmentAccessory);
    m_viewSegment = new TLSimpleSegmentControl(accessory, TLControlSize::Mini);
    m_viewSegment->setSegmentCount(2);
    m_viewSegment->setImageForSegment(TavResources::imageNamed(QStringLiteral("EditorView")), 0);
    m_viewSegment->setImageForSegment(TavResources::imageNamed(QStringLiteral("EditorValues")), 1);
    // Counted the bottom-left way inside the accessory: 2 points below its bottom edge standalone,
    // 4 attached.
    const TavRect segment(0, standalone() ? -2 : -4, kSegmentWidth, kSegmentHeight);
    // With a view height of 16, a standalone y of -2 flips to 16 + 2 - 16 = 2, so the segment
    // covers 2 to 18. Attached, -4 flips to 4 and it covers 4 to 20, the accessory's full height.
    m_viewSegment->setGeometry(flipped::rectInHeight(segment, kSegmentViewHeight).toQRectF().toRect());
    // The image editor keeps no view mode of its own.
    m_viewSegment->setSelectedSegment(TLSettings::integerForKey(TLSettingColorEditorViewKey));
    // Installed after the stored selection is applied, so that selection cannot switch the layout;
    // the window opens in editor mode whichever segment is marked.
    m_viewSegment->setAction([this] { segmentClicked(m_viewSegment->selectedSegment()); });
    // Qt does not show a child that is added to an already visible parent, so the accessory is
    // shown explicitly.
    accessory->show();
}

// ---- View modes ------------------------------------------------------------------------------------

void TLImageEditorController::optionsEditorAction()
{
    m_viewMode = Editor;
    m_thumbnailsView->setGeometry(m_thumbnailsOriginalFrame);
    m_containerView->show();
    m_imagePreviewImageView->setShowLabel(false);
}

void TLImageEditorController::optionsThumbnailsOnlyAction()
{
    m_viewMode = ThumbnailsOnly;
    const QRect frame = m_thumbnailsView->geometry();
    // The bottom edge stays put: from y = 250 and height 334 the new top is 250 + 334 - 354 = 230.
    // A second call computes 230 + 354 - 354 = 230, so repeating it changes nothing.
    m_thumbnailsView->setGeometry(frame.x(), frame.y() + frame.height() - kThumbnailsOnlyHeight, frame.width(), kThumbnailsOnlyHeight);
    m_containerView->hide();
    m_imagePreviewImageView->setShowLabel(true);
}

void TLImageEditorController::segmentClicked(int segment)
{
    // Segment 0 selects thumbnails only; any other index selects the editor layout.
    if (segment == 0)
        optionsThumbnailsOnlyAction();
    else
        optionsEditorAction();
}

// ---- Clipboard -------------------------------------------------------------------------------------

void TLImageEditorController::optionsCopyAction()
{
    const std::shared_ptr<TavPasteboard>& pasteboard = TavPasteboard::shared();
    if (!pasteboard) return;
    // Copies what the preview currently shows, which need not be m_editedImage. Before loading
    // there is no preview, and that case ends like a missing picture, with an emptied clipboard.
    const std::shared_ptr<TavImagePresetItem> image = m_imagePreviewImageView ? m_imagePreviewImageView->currentImage() : nullptr;
    if (!image || !image->storage()) {
        pasteboard->writeRepresentations({});
        return;
    }
    // Encoded now: the library item may change or let go of its pixels before a paste.
    TavStorage2& storage = *image->storage();
    const QByteArray bmp = TavStorageBitmapCodec::BMPData(storage);
    // If the PNG encoding fails, the PNG entry is still offered, with empty data.
    const QByteArray png = TavPNGDataFromImage(TavBitmapImage(TavStorageImages::getOSImage(storage))).value_or(QByteArray());
    // The providers capture the byte arrays by value, so they stay usable after this method
    // returns and after the editor is gone.
    pasteboard->writeRepresentations({
        {TavPasteboard::kPNGType, [png] { return png; }},
        {TavPasteboard::kBMPType, [bmp] { return bmp; }},
    });
}

void TLImageEditorController::optionsPasteAction()
{
    if (const auto container = presetContainer()) container->pasteImageFromClipboard();
}

bool TLImageEditorController::canPasteImage() { return TavImageClipboard::clipoardContainsImage(); }

void TLImageEditorController::addCustomMenuItemsToMenu(QMenu& menu)
{
    menu.addAction(QStringLiteral("Copy Image To Clipboard"), [this] { optionsCopyAction(); });
    // Whether the entry is enabled is decided once, when the menu is filled; a later clipboard
    // change does not update it.
    menu.addAction(QStringLiteral("Paste Image From Clipboard"), [this] { optionsPasteAction(); })->setEnabled(canPasteImage());
    menu.addSeparator();
}

// ---- Picking and closing ---------------------------------------------------------------------------

void TLImageEditorController::didTapPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    const auto tapped = std::dynamic_pointer_cast<TavImagePresetItem>(item);
    if (!tapped) return;
    // Cleared before setEditedImage(), whose configure() passes the flag on to the preview.
    m_invert = false;
    if (const auto container = presetContainer())
        if (const auto group = container->currentGroup()) group->selectItem(tapped);
    // The selection above stays on the library's own item, while the editor works on this copy, so
    // edits do not reach the library entry. The identifier is carried over explicitly to keep the
    // link to the picked item.
    const auto copy = std::static_pointer_cast<TavImagePresetItem>(tapped->copy());
    copy->setStoredIdentifier(tapped->storedIdentifier());
    setEditedImage(copy);
    // The delegate receives the same object the editor now holds, not a further copy, and only
    // after the views show it.
    if (TLImageEditorDelegate* listener = delegate()) listener->imageObjectChanged(copy);
}

void TLImageEditorController::closeAction()
{
    // The run is ended with the OK code before the window closes, because closing alone counts as
    // Cancel.
    closeModalWithCode(1);
    window()->close();
}

// ---- The base's hooks ------------------------------------------------------------------------------

std::shared_ptr<TavPresetItem> TLImageEditorController::editedPresetItem() { return m_editedImage; }

QWidget* TLImageEditorController::mainView() { return m_masterView; }

// The strip is both a source and a target of drags, whereas the preview is only a source: dropping
// onto it does not replace the edited image.
QList<QWidget*> TLImageEditorController::draggableViewsArray() { return {m_presetViewerCollectionView, m_imagePreviewImageView}; }

QList<QWidget*> TLImageEditorController::droppableViewsArray() { return {m_presetViewerCollectionView}; }

std::shared_ptr<TavPresetContainer> TLImageEditorController::droppablePresetContainer() { return presetContainer(); }

QAbstractScrollArea* TLImageEditorController::droppablePresetScrollView() { return m_thumbnailsView; }

void TLImageEditorController::scrollToVisibleItem()
{
    if (m_presetViewerCollectionView) m_presetViewerCollectionView->scrollToSelectedItem();
}

void TLImageEditorController::modalCleanup()
{
    // The strip's views are cleaned up before the base class does its own modal cleanup.
    m_presetViewerCollectionView->cleanup();
    TLDragAndDropController::modalCleanup();
}
