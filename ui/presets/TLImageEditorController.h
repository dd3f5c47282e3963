#pragma once
// The image editor: a window that shows one image item (a stamp image or a pattern) in a large
// preview with its size and pixel mode, the controls bound to the item's own parameters, and the
// library strip of the editor's picture library, whose current group the pop-up above the preview
// switches. Picking an item in the strip edits a copy of it (keeping its stored identifier) and
// tells the delegate; dragging the preview down into the strip saves the item. The Options menu
// adds "Copy Image To Clipboard" (the shown picture as PNG and BMP) and "Paste Image From
// Clipboard" (a new item of the current group, selected), enabled only while the clipboard holds
// a picture.
//
// TLImageEditorController works on the stamp images, TLPatternEditorController on the patterns.
// Modal, an image or pattern button opens an editor of its own next to itself, with an OK and
// Cancel strip; the close action ends the run as OK, any other closing as Cancel. Standalone, the
// application keeps one pattern editor above the main window. The view mode (0 thumbnails only,
// 1 editor) is kept only in memory: each window opens in the editor layout, and the header's
// segment starts at the colour editor's stored view mode. Main thread only.

#include "ui/controls/TLImageEditorDelegate.h"
#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLGenericPresetViewerDelegate.h"

#include <QPointer>
#include <QRect>

#include <memory>

class QScrollArea;
class TavImagePresetItem;
class TavImagesPresetContainer;
class TLButton;
class TLGenericPresetViewerCollectionView;
class TLGenericPresetViewerController;
class TLImagePreviewImageView;
class TLLabel;
class TLPresetGroupsPopUpButton;
class TLSimpleSegmentControl;

class TLImageEditorController : public TLDragAndDropController, public TLGenericPresetViewerDelegate {
public:
    enum ViewMode { ThumbnailsOnly = 0, Editor = 1 };
    // The strip's height in thumbnails-only mode.
    static constexpr int kThumbnailsOnlyHeight = 354;

    TLImageEditorController();
    ~TLImageEditorController() override;

    // A modal editor of the kind a button opens: the pattern editor for a pattern button.
    static std::unique_ptr<TLImageEditorController> createForPattern(bool pattern);

    const std::shared_ptr<TavImagePresetItem>& editedImage() const { return m_editedImage; }
    // Reconfigures once loaded, also for the item already edited.
    void setEditedImage(const std::shared_ptr<TavImagePresetItem>& image);
    // None once a delegate that is a widget has gone.
    TLImageEditorDelegate* delegate() const;
    void setDelegate(TLImageEditorDelegate* delegate);
    // Handed to the preview; a picked strip item clears it.
    bool invert() const { return m_invert; }
    void setInvert(bool invert) { m_invert = invert; }
    bool isLoaded() const { return m_loaded; }

    // The editor's picture library and its name among the preset manager's getters.
    virtual std::shared_ptr<TavImagesPresetContainer> presetContainer() const;
    virtual QString containerName() const { return QStringLiteral("imagesContainer"); }

    void configure();
    // "Size: <w>x<h>    Mode: <mode>", the mode "RGBA" for RGBA 8-bit, "BW" for mono 8-bit, else "?".
    static QString infoText(const TavImagePresetItem& image);

    // ---- View modes and commands ---------------------------------------------------------------
    int viewMode() const { return m_viewMode; }
    void optionsEditorAction();
    void optionsThumbnailsOnlyAction();
    void segmentClicked(int segment);
    // The shown picture onto the clipboard as PNG and BMP; without one the clipboard is emptied.
    void optionsCopyAction();
    // The clipboard's picture as a new item of the library's current group, selected.
    void optionsPasteAction();
    // Whether the clipboard holds a picture the paste entry can take.
    static bool canPasteImage();
    // Keeps the edited item, as OK does, and closes the window.
    void closeAction();

    // ---- The base's hooks ----------------------------------------------------------------------
    std::shared_ptr<TavPresetItem> editedPresetItem() override;
    QWidget* mainView() override;
    QList<QWidget*> draggableViewsArray() override;
    QList<QWidget*> droppableViewsArray() override;
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override;
    QAbstractScrollArea* droppablePresetScrollView() override;
    void scrollToVisibleItem() override;
    void addCustomMenuItemsToMenu(QMenu& menu) override;
    void modalCleanup() override;
    void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) override;

    // ---- Outlets -------------------------------------------------------------------------------
    TLImagePreviewImageView* imagePreviewImageView() const { return m_imagePreviewImageView; }
    QWidget* containerView() const { return m_containerView; }
    TLPresetGroupsPopUpButton* presetGroupsButton() const { return m_presetGroupsButton; }
    TLGenericPresetViewerCollectionView* presetViewerCollectionView() const { return m_presetViewerCollectionView; }
    // The strip's scroll view, which is also the area that grows in thumbnails-only mode.
    QScrollArea* presetViewerCollectionScrollView() const { return m_thumbnailsView; }
    QScrollArea* thumbnailsView() const { return m_thumbnailsView; }
    const QRect& thumbnailsOriginalFrame() const { return m_thumbnailsOriginalFrame; }
    TLLabel* infoLabel() const { return m_infoLabel; }
    TLSimpleSegmentControl* viewSegment() const { return m_viewSegment; }
    TLButton* optionsButton() const { return m_optionsButton; }

protected:
    // className: the concrete class's name, under which a standalone frame is remembered.
    explicit TLImageEditorController(QString className);
    std::unique_ptr<QWidget> loadInterface() override;
    void awakeFromNib() override;
    void windowDidLoad() override;

private:
    TLGenericPresetViewerController& presetViewerController();
    void configureStrip();
    void prepareWindowSegmentControl();

    bool m_loaded = false;
    std::unique_ptr<TLGenericPresetViewerController> m_presetViewerController;
    int m_viewMode = Editor;
    QRect m_thumbnailsOriginalFrame;
    bool m_invert = false;
    TLImageEditorDelegate* m_delegate = nullptr;
    // Guards a delegate that is a widget, which may go while the editor stays.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    std::shared_ptr<TavImagePresetItem> m_editedImage;

    QWidget* m_masterView = nullptr;
    TLImagePreviewImageView* m_imagePreviewImageView = nullptr;
    QWidget* m_containerView = nullptr;
    TLPresetGroupsPopUpButton* m_presetGroupsButton = nullptr;
    TLButton* m_optionsButton = nullptr;
    TLGenericPresetViewerCollectionView* m_presetViewerCollectionView = nullptr;
    QScrollArea* m_thumbnailsView = nullptr;
    TLLabel* m_infoLabel = nullptr;
    TLSimpleSegmentControl* m_viewSegment = nullptr;
};
