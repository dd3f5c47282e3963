#pragma once
// The colour editor: a floating window that edits one colour item on a square area slider over two
// components and a vertical one over the third (red, green, blue, hue, saturation or value), as
// six hexadecimal digits, and in the fields of its editing area bound to the colour's properties.
// It shows the new colour beside the one used before (a click on either swaps them for the
// current tool's colour), lists the colours library as swatches in which a click picks a colour,
// and saves the colour by dragging its preview into the swatches or through the "+" menu.
//
// Standalone, the application keeps one editor above the main window, editing the current tool's
// colour (or a control's) live. Attached, a colour button runs an editor of its own modally with
// an OK and Cancel strip: closing it any other way ends the run with 0. Either way every change
// is live on the edited item; picking a swatch makes a copy of it the edited item in a modal
// editor, and puts the swatch into the tools in the standalone one.
//
// The view mode (0 swatches only, 1 editor) and the slider mode persist in
// "TLSettingColorEditorViewKey" and "TLSettingColorEditorSlidersKey". Main thread only.

#include "platform/TavColor.h"
#include "ui/controls/TLColorEditorDelegate.h"
#include "ui/presets/TLAreaSlider.h"
#include "ui/presets/TLColorEditorView.h"
#include "ui/presets/TLColorPreviewView.h"
#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLGenericPresetViewerDelegate.h"

#include <QList>
#include <QPointer>

#include <array>
#include <cstdint>
#include <memory>

class QScrollArea;
class TavColorPresetItem;
class TavColorsPresetContainer;
class TavNotification;
class TLCheckBox;
class TLGenericPresetViewerCollectionView;
class TLGenericPresetViewerController;
class TLLabel;
class TLSimpleSegmentControl;
class TLStringTextField;

class TLColorEditorController : public TLDragAndDropController,
                                public TLGenericPresetViewerDelegate,
                                public TLAreaSliderDelegate,
                                public TLColorPreviewDelegate {
public:
    enum ViewMode { SwatchesOnly = 0, Editor = 1 };
    enum SlidersMode { Red = 0, Green, Blue, Hue, Saturation, Value };
    static constexpr int kSquareBackgroundSize = 100;
    static constexpr double kSliderMargin = 10;

    TLColorEditorController();
    ~TLColorEditorController() override;

    const std::shared_ptr<TavColorPresetItem>& editedColor() const { return m_editedColor; }
    // Every new colour is shared with the other tools on its first change (standalone).
    void setEditedColor(const std::shared_ptr<TavColorPresetItem>& color);
    // None once a delegate that is a widget has gone.
    TLColorEditorDelegate* delegate() const;
    void setDelegate(TLColorEditorDelegate* delegate);
    bool isLoaded() const { return m_loaded; }

    void configure() { configureWithUpdatePreview(true); }
    void configureWithUpdatePreview(bool updatePreview);

    // ---- Sliders, hexadecimal text and the RGB line ------------------------------------------
    int slidersMode() const { return m_slidersMode; }
    void changeSlidersModeTo(int mode);
    void updateSlidersValues();
    void updateSlidersBackgrounds();
    void updateSquareSliderBackground();
    void updateRectSliderBackground();
    void updateHexField();
    void updateFromHexField();
    void updateRGBInfo();
    // The colour of the text: "0x" removed, other characters than hexadecimal digits dropped, three
    // digits doubled, then read as an unsigned 32-bit number (saturating; none: 0).
    static std::uint32_t hexValueFromText(const QString& text);
    // Six lower-case digits; components rounded with halves away from zero.
    static QString hexTextForColor(double red, double green, double blue);
    static QString rgbInfoText(double red, double green, double blue);

    // ---- Old and new colour --------------------------------------------------------------------
    void updateOldColor();
    void updateColorPreview();
    void setRecentColor();
    void setPresetItemColor(const TavColor& color);

    // ---- View modes and the "+" menu -------------------------------------------------------------
    int viewMode() const { return m_viewMode; }
    void optionsEditorAction();
    void optionsThumbnailsOnlyAction();
    void segmentClicked(int segment);
    void setDefaultViewMode();
    void setDefaultSlidersMode();
    // "Add New Color", "Add New Color From Photo", "Overwrite Selected Color".
    std::unique_ptr<QMenu> colorAddMenu();
    void addAction(QWidget* sender) override;
    // Starts the palette feature on the picture as a modal sheet.
    void optionsAddNewFromPhotoAction();
    void closeAction();
    // Ends a modal run with 0 and nothing else.
    void windowWillClose() override;

    // ---- Delegates -----------------------------------------------------------------------------
    void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) override;
    void sliderDraggingStarted(TLAreaSlider& slider) override;
    void sliderDraggingEnded(TLAreaSlider& slider) override;
    void sliderValueChanged(TLAreaSlider& slider) override;
    void colorPreviewTapped(TLColorPreviewView& view) override;
    void controlTextDidChange();
    void controlTextDidEndEditing();
    void presetItemChanged(const TavNotification& notification);

    // ---- The base's hooks ----------------------------------------------------------------------
    std::shared_ptr<TavPresetItem> editedPresetItem() override;
    QWidget* mainView() override;
    QList<QWidget*> draggableViewsArray() override;
    QList<QWidget*> droppableViewsArray() override;
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override;
    QAbstractScrollArea* droppablePresetScrollView() override;
    void scrollToVisibleItem() override;
    bool canShowInfo() override;
    void modalCleanup() override;

    // ---- Outlets -------------------------------------------------------------------------------
    TLColorPreviewView* previewView() const { return m_previewView; }
    TLColorPreviewView* oldPreviewView() const { return m_oldPreviewView; }
    TLGenericPresetViewerCollectionView* presetViewerCollectionView() const { return m_presetViewerCollectionView; }
    QScrollArea* swatchesMasterView() const { return m_swatchesMasterView; }
    QWidget* previewMasterView() const { return m_previewMasterView; }
    QWidget* containerView() const { return m_containerView; }
    TLAreaSlider* squareSlider() const { return m_squareSlider; }
    TLAreaSlider* rectSlider() const { return m_rectSlider; }
    TLCheckBox* slidersModeButton(int mode) const { return m_slidersModeButtons[mode]; }
    TLStringTextField* hexTextField() const { return m_hexTextField; }
    TLLabel* rgbInfoLabel() const { return m_rgbInfoLabel; }
    TLSimpleSegmentControl* viewSegment() const { return m_viewSegment; }
    bool isDraggingSquareSlider() const { return m_draggingSquareSlider; }
    bool isDraggingRectSlider() const { return m_draggingRectSlider; }

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void awakeFromNib() override;
    void windowDidLoad() override;

private:
    static std::shared_ptr<TavColorsPresetContainer> colorsContainer();
    TLGenericPresetViewerController& presetViewerController();
    // Every named control of the editing area edits the edited colour's property of its name.
    void bindContainer();
    void configureSwatches();
    void prepareWindowSegmentControl();
    float component(const QString& key) const;
    void setComponent(const QString& key, double value);
    // The active document's colours of the pixels, as a background of the size.
    static TavBitmapImage backgroundImage(const QList<TavColor>& colors, int width, int height);

    bool m_loaded = false;
    std::unique_ptr<TLGenericPresetViewerController> m_presetViewerController;
    int m_viewMode = SwatchesOnly;
    int m_slidersMode = Hue;
    bool m_draggingSquareSlider = false;
    bool m_draggingRectSlider = false;
    bool m_hexTextEditing = false;
    bool m_updateEditedColorInTools = false;
    TLColorEditorDelegate* m_delegate = nullptr;
    // Guards a delegate that is a widget, which may go while the editor stays.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    std::shared_ptr<TavColorPresetItem> m_editedColor;
    std::unique_ptr<QMenu> m_poppedUpColorAddMenu;

    TLColorPreviewView* m_previewView = nullptr;
    TLColorPreviewView* m_oldPreviewView = nullptr;
    TLGenericPresetViewerCollectionView* m_presetViewerCollectionView = nullptr;
    QScrollArea* m_swatchesMasterView = nullptr;
    QWidget* m_masterView = nullptr;
    QWidget* m_previewMasterView = nullptr;
    TLColorEditorView* m_containerView = nullptr;
    TLAreaSlider* m_squareSlider = nullptr;
    TLAreaSlider* m_rectSlider = nullptr;
    std::array<TLCheckBox*, 6> m_slidersModeButtons{};
    TLStringTextField* m_hexTextField = nullptr;
    TLLabel* m_rgbInfoLabel = nullptr;
    TLSimpleSegmentControl* m_viewSegment = nullptr;
};
