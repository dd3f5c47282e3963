#pragma once
// The gradient editor: a floating window that edits one gradient. The opacity stops sit on one
// multi-handle slider above a bar of the gradient's opacity (black over the checkerboard), the
// colour stops on a second slider below a bar of its colours; the two midpoint handles around the
// selected stop shape the transitions either side of it. Three boxes edit the selected stop's
// position (or the selected midpoint), opacity or colour through the gradient's scratch values
// "activeHandlePosition", "activeHandleOpacity" and "activeHandleColorItem"; a button deletes the
// selected stop while two or more of its kind remain. A click on empty track adds a stop with the
// values of the stop of that kind selected last; dragging a stop off the track stops it at the end.
// The gradients library is listed as thumbnails in which a click makes a copy of a gradient the
// edited one, and the strip at the top saves the gradient when it is dragged down into them.
//
// Standalone, the application keeps one editor above the main window, editing the current tool's
// gradient (or a control's) live. Attached, a gradient button runs an editor of its own modally
// with an OK and Cancel strip: the editor's close action ends the run with 1, its close box with 0.
//
// The view mode (0 thumbnails only, 1 editor) persists in "TLSettingGradientEditorViewKey", the
// midpoint handles' visibility in "TLSettingShowMidPointsInGradientEditor". Main thread only.

#include "ui/controls/TLGradientEditorDelegate.h"
#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLGenericPresetViewerDelegate.h"
#include "ui/presets/TLMultiSlider.h"

#include <QPointer>
#include <QRect>

#include <memory>

class QScrollArea;
class TavColorPresetItem;
class TavGradientPresetItem;
class TavGradientStop;
class TavGradientsPresetContainer;
class TavNotification;
class TLButton;
class TLColorButtonBox;
class TLGenericPresetViewerCollectionView;
class TLGenericPresetViewerController;
class TLGradientPreviewImageView;
class TLSimpleSegmentControl;
class TLTextFieldBox;

class TLGradientEditorController : public TLDragAndDropController, public TLGenericPresetViewerDelegate, public TavMultiSliderDelegate {
public:
    enum ViewMode { ThumbnailsOnly = 0, Editor = 1 };
    static constexpr int kThumbnailsOnlyHeight = 479;
    // The sliders' tracks leave this much of their height to the handles.
    static constexpr double kHandleRoom = 16;
    static constexpr double kColorBarHeight = 10;
    static constexpr double kMidPointMinimum = 0.05;
    static constexpr double kMidPointMaximum = 0.95;

    TLGradientEditorController();
    ~TLGradientEditorController() override;

    const std::shared_ptr<TavGradientPresetItem>& editedGradient() const { return m_editedGradient; }
    // Rebuilds the handles: the selection and the midpoint handles go.
    void setEditedGradient(const std::shared_ptr<TavGradientPresetItem>& gradient);
    // None once a delegate that is a widget has gone.
    TLGradientEditorDelegate* delegate() const;
    void setDelegate(TLGradientEditorDelegate* delegate);
    bool isLoaded() const { return m_loaded; }

    void configure() { configureWithUpdatePreview(true); }
    void configureWithUpdatePreview(bool updatePreview);
    void updateCells();

    // ---- Sliders and handles -------------------------------------------------------------------
    void layoutSliders();
    // The slider holding the selected handle; none without a selection.
    TLMultiSlider* selectedSlider() const;
    void selectHandleInSlider(const TLMultiSlider::HandlePtr& handle, TLMultiSlider& slider);
    void updateSlidersCell();
    void addMidPointHandlesIfNecesaryForSelectedHandle();
    void updateMidPointHandles();
    void updateItemsToAddFromHandle(const TLMultiSliderHandle& handle);
    // Where the stop's midpoint lies on the slider; -1 for a first stop.
    double midPointHandleValueFromGradientStop(const std::shared_ptr<TavGradientStop>& stop) const;
    // The fraction of its segment at which a midpoint handle stands.
    double midPointPositionFromHandle(const TLMultiSliderHandle& handle) const;
    void updateStopValuesCells();
    void updateDeleteHandleButton();
    void deleteHandleClicked();
    const TLMultiSlider::HandlePtr& leftMidPointHandle() const { return m_leftMidPointHandle; }
    const TLMultiSlider::HandlePtr& rightMidPointHandle() const { return m_rightMidPointHandle; }
    const std::shared_ptr<TavColorPresetItem>& colorItemToAdd() const { return m_colorItemToAdd; }
    double opacityToAdd() const { return m_opacityToAdd; }
    // The stop a handle stands for (a midpoint handle: the stop whose midpoint it shows).
    static std::shared_ptr<TavGradientStop> stopOfHandle(const TLMultiSliderHandle& handle);

    // ---- Bars ----------------------------------------------------------------------------------
    void updateSlidersBackgroundImages();
    void updateOpacitySliderBackgroundImage();
    void updateColorSliderBackgroundImage();

    // ---- View modes, midpoints and the Options menu --------------------------------------------
    int viewMode() const { return m_viewMode; }
    void optionsEditorAction();
    void optionsThumbnailsOnlyAction();
    void segmentClicked(int segment);
    void setDefaultViewMode();
    void optionsShowMidpointsAction();
    void showMidPoints();
    void hideMidPoints();
    // "Show Midpoints", ticked as the setting says and enabled only in editor mode, then a rule.
    void addCustomMenuItemsToMenu(QMenu& menu) override;
    void closeAction();
    // Ends a modal run with 0 and nothing else.
    void windowWillClose() override;

    // ---- Delegates -----------------------------------------------------------------------------
    void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) override;
    void multiSliderHandleTouchedDown(TLMultiSlider& slider, TLMultiSliderHandle& handle) override;
    void multiSliderHandleValueChanged(TLMultiSlider& slider, TLMultiSliderHandle& handle) override;
    void multiSliderHandleAdded(TLMultiSlider& slider, TLMultiSliderHandle& handle) override;
    void presetItemChanged(const TavNotification& notification);

    // ---- The base's hooks ----------------------------------------------------------------------
    std::shared_ptr<TavPresetItem> editedPresetItem() override;
    QWidget* mainView() override;
    QList<QWidget*> draggableViewsArray() override;
    QList<QWidget*> droppableViewsArray() override;
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override;
    QAbstractScrollArea* droppablePresetScrollView() override;
    void scrollToVisibleItem() override;
    void modalCleanup() override;

    // ---- Outlets -------------------------------------------------------------------------------
    TLGradientPreviewImageView* gradientPreviewImageView() const { return m_gradientPreviewImageView; }
    QWidget* containerView() const { return m_containerView; }
    TLGenericPresetViewerCollectionView* presetViewerCollectionView() const { return m_presetViewerCollectionView; }
    QScrollArea* thumbnailsView() const { return m_thumbnailsView; }
    TLTextFieldBox* positionBox() const { return m_positionBox; }
    TLTextFieldBox* opacityBox() const { return m_opacityBox; }
    TLColorButtonBox* colorBox() const { return m_colorBox; }
    TLButton* deleteHandleButton() const { return m_deleteHandleButton; }
    TLMultiSlider* opacityMultiSlider() const { return m_opacityMultiSlider; }
    TLMultiSlider* colorMultiSlider() const { return m_colorMultiSlider; }
    TLSimpleSegmentControl* viewSegment() const { return m_viewSegment; }

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void awakeFromNib() override;
    void windowDidLoad() override;

private:
    static std::shared_ptr<TavGradientsPresetContainer> gradientsContainer();
    TLGenericPresetViewerController& presetViewerController();
    void configureThumbnails();
    void prepareWindowSegmentControl();
    void rebuildBarOfStop(const std::shared_ptr<TavGradientStop>& stop);
    // A handle of the stop on its slider, coloured as the stop shows there.
    void addHandleForStop(TLMultiSlider& slider, const std::shared_ptr<TavGradientStop>& stop);
    // Writes a scratch value without having the change applied back to the stops.
    void setScratchFloat(float value, const QString& key);
    void applyScratchValue(const QString& key);
    void tellDelegatePropertyChanged();

    bool m_loaded = false;
    std::unique_ptr<TLGenericPresetViewerController> m_presetViewerController;
    int m_viewMode = ThumbnailsOnly;
    QRect m_thumbnailsOriginalFrame;
    std::shared_ptr<TavColorPresetItem> m_colorItemToAdd;
    double m_opacityToAdd = 1;
    TLMultiSlider::HandlePtr m_leftMidPointHandle;
    TLMultiSlider::HandlePtr m_rightMidPointHandle;
    // Set while the editor writes the scratch values itself: their change notes are not edits.
    bool m_writingScratchValues = false;
    TLGradientEditorDelegate* m_delegate = nullptr;
    // Guards a delegate that is a widget, which may go while the editor stays.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    std::shared_ptr<TavGradientPresetItem> m_editedGradient;

    TLGradientPreviewImageView* m_gradientPreviewImageView = nullptr;
    QWidget* m_containerView = nullptr;
    TLGenericPresetViewerCollectionView* m_presetViewerCollectionView = nullptr;
    QScrollArea* m_thumbnailsView = nullptr;
    QWidget* m_masterView = nullptr;
    TLTextFieldBox* m_positionBox = nullptr;
    TLTextFieldBox* m_opacityBox = nullptr;
    TLColorButtonBox* m_colorBox = nullptr;
    TLButton* m_deleteHandleButton = nullptr;
    TLMultiSlider* m_opacityMultiSlider = nullptr;
    TLMultiSlider* m_colorMultiSlider = nullptr;
    TLSimpleSegmentControl* m_viewSegment = nullptr;
};
