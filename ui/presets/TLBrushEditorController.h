#pragma once
// The brush editor: a floating window that edits one brush on seven pages (general, tip, pattern,
// second tip, jitter, wetness, dynamics) while a live sample stroke follows every change, lists
// the brushes library in a thumbnail strip in which a tap picks a brush, and saves the brush by
// dragging its sample stroke down into the strip or through the "+" menu.
//
// Every page's rows are made from the brush parameters of its groups (TavBrushPropertyTable), in
// table order, and bound by name, so each edits the brush object itself: an edit is live in the
// brush the caller handed in. The tip pages also hold one marker view per tip kind with the rows
// of that kind's own parameters; only the marker of the tip on screen is visible. Switching the
// tip kind remembers the tip switched away from, per kind and side, until another brush is
// edited, so switching back restores it as it was edited.
//
// The view mode (0 thumbnails only, 1 editor) and the strip's thumbnail mode (0 tips, 1 strokes)
// persist in "TLSettingBrushEditorViewKey" and "TLSettingBrushEditorThumbnailKey". Main thread only.

#include "engine/brushes/TavBrushCurveSlots.h"
#include "ui/controls/TLBrushEditorDelegate.h"
#include "ui/presets/TLDragAndDropController.h"
#include "ui/presets/TLGenericPresetViewerDelegate.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QScrollArea;
class TavBrushPresetItem;
class TavCurvePresetItem;
class TavNotification;
class TavProperties;
class TavStamp;
class TLBrushPreviewImageView;
class TLPopover;
class TLPressureCurvePopoverController;
class TLCheckBoxBox;
class TLControlBox;
class TLGenericPresetViewerCollectionView;
class TLGenericPresetViewerController;
class TLSimpleSegmentControl;
class TLTextFieldBox;

// The tip-kind markers of the tip pages: plain views, each holding the rows of its kind.
class TLCircleStampView : public QWidget {
public:
    using QWidget::QWidget;
};
class TLSquareStampView : public QWidget {
public:
    using QWidget::QWidget;
};
class TLImageStampView : public QWidget {
public:
    using QWidget::QWidget;
};

class TLBrushEditorController : public TLDragAndDropController, public TLGenericPresetViewerDelegate {
public:
    enum ViewMode { ThumbnailsOnly = 0, Editor = 1 };
    enum ThumbnailMode { StampThumbnails = 0, StrokeThumbnails = 1 };
    enum Page { General = 0, Stamp, Pattern, AuxStamp, Jitter, Wetness, Dynamics, PageCount };
    static constexpr int kWindowWidth = 300;
    static constexpr int kWindowHeight = 671;

    // One dynamic with a curve: its control property and its curve slots (the angle has no tilt
    // curve).
    struct CurveDynamic {
        const char* controlKey;
        TavBrushCurveSlots::Slot pressureCurve;
        std::optional<TavBrushCurveSlots::Slot> tiltCurve;
    };
    static const std::array<CurveDynamic, 17>& curveDynamics();


    TLBrushEditorController();
    ~TLBrushEditorController() override;

    const std::shared_ptr<TavBrushPresetItem>& editedBrush() const { return m_editedBrush; }
    // A different brush empties the tip memory and, once loaded, configures the window.
    void setEditedBrush(const std::shared_ptr<TavBrushPresetItem>& brush);
    // None once a delegate that is a widget has gone.
    TLBrushEditorDelegate* delegate() const;
    void setDelegate(TLBrushEditorDelegate* delegate);
    bool isLoaded() const { return m_loaded; }
    TLBrushPreviewImageView* brushPreviewImageView() const { return m_brushPreviewImageView; }

    void configure() { configureWithUpdatePreview(true); }
    void configureWithUpdatePreview(bool updatePreview);

    // ---- Pages and view modes --------------------------------------------------------------------
    void brushEditorViewModeAction(int segment);
    void updateContainerView(QWidget* page);
    int viewMode() const { return m_viewMode; }
    int thumbnailMode() const { return m_thumbnailMode; }
    void optionsEditorAction();
    void optionsThumbnailsOnlyAction();
    void optionsStampThumbnailsAction() { setThumbnailMode(StampThumbnails); }
    void optionsStrokeThumbnailsAction() { setThumbnailMode(StrokeThumbnails); }
    void setThumbnailMode(int mode);
    void segmentClicked(int segment);
    void dynamicsMainColorSegmentAction(int segment);
    void jitterColorSegmentAction(int segment);
    void closeAction();

    // ---- Reactions -------------------------------------------------------------------------------
    void propertyValueChanged(const TavNotification& notification);
    void presetItemChanged(const TavNotification& notification);
    void didTapPresetItem(const std::shared_ptr<TavPresetItem>& item) override;
    // A curve button was pressed: the dynamic's curves are attached when missing, pressure first,
    // and the popover is asked for with them.
    void didPressCurveButton(const CurveDynamic& dynamic);
    // A new curve popover for the dynamic's curves, the brush's own objects edited in place, on
    // the right edge of the pressed button; it replaces the popover opened last.
    void showPopoverFromButton(QWidget* button, const std::shared_ptr<TavCurvePresetItem>& curve,
                               const std::shared_ptr<TavCurvePresetItem>& tiltCurve, qint64 dynamicControl);
    // The popover opened last and its content; none before the first curve button press.
    TLPopover* pressureCurvePopover() const { return m_pressureCurvePopover.get(); }
    TLPressureCurvePopoverController* pressureCurvePopoverController() const { return m_pressureCurveController.get(); }
    void updateCurveButtons();

    // ---- The base's hooks ------------------------------------------------------------------------
    std::shared_ptr<TavPresetItem> editedPresetItem() override;
    QWidget* mainView() override;
    QList<QWidget*> draggableViewsArray() override;
    QList<QWidget*> droppableViewsArray() override;
    std::shared_ptr<TavPresetContainer> droppablePresetContainer() override;
    QAbstractScrollArea* droppablePresetScrollView() override;
    void scrollToVisibleItem() override;
    bool canShowInfo() override;

    // ---- Outlets ---------------------------------------------------------------------------------
    QWidget* containerView() const { return m_containerView; }
    QWidget* page(int page) const { return m_pages[page]; }
    QWidget* patternSettingsView() const { return m_patternSettingsView; }
    QWidget* auxStampSettingsView() const { return m_auxStampSettingsView; }
    QWidget* jitterSettingsView() const { return m_jitterSettingsView; }
    QWidget* dynamicsSettingsView() const { return m_dynamicsSettingsView; }
    QWidget* auxModeSeparateView() const { return m_auxModeSeparateView; }
    QWidget* auxModeMutatingView() const { return m_auxModeMutatingView; }
    QWidget* jitterColorStampView() const { return m_jitterColorStampView; }
    QWidget* jitterColorStrokeView() const { return m_jitterColorStrokeView; }
    QWidget* dynamicsMainView() const { return m_dynamicsMainView; }
    QWidget* dynamicsColorView() const { return m_dynamicsColorView; }
    TLTextFieldBox* flatHotspotBox() const { return m_flatHotspotBox; }
    TLCheckBoxBox* overrideBriConBox() const { return m_overrideBriConBox; }
    QAbstractButton* curveButton(const QString& controlKey) const { return m_curveButtons.value(controlKey); }
    TLGenericPresetViewerCollectionView* presetViewerCollectionView() const { return m_presetViewerCollectionView; }
    QScrollArea* thumbnailsView() const { return m_thumbnailsView; }
    TLSimpleSegmentControl* panelSegmentControl() const { return m_panelSegmentControl; }
    TLSimpleSegmentControl* viewSegment() const { return m_viewSegment; }

protected:
    std::unique_ptr<QWidget> loadInterface() override;
    void awakeFromNib() override;
    void windowDidLoad() override;

private:
    struct StoredTips {
        std::array<std::shared_ptr<TavStamp>, 4> byType;  // indexed by tip kind 1 to 3
        void clear();
    };
    TLGenericPresetViewerController& presetViewerController();
    QWidget* buildPage(int page, const TavBrushPresetItem& prototype);
    // Rows of the keys into the view, one under the other from the top.
    void addRows(QWidget* view, const TavProperties& set, const QStringList& keys);
    // The three tip-kind markers, each with its kind's parameter rows (or its size row alone).
    QWidget* buildTipMarkers(QWidget* parent, bool sizeOnly);
    void buildCurveButtons(QWidget* parent);
    void prepareWindowSegmentControl();
    bool isAuxStampPageShown() const;
    // Exchanges the tip on screen for the remembered (or a new) tip of the kind.
    void swapTipToType(qint64 type);
    void giveDefaultPatternIfMissing();
    void updateCurveButtonFromProperty(const QString& controlKey);
    void updateFlatAndEachStampModes();
    bool isBrushProperty(const TavNotification& notification, const QString& key) const;

    bool m_loaded = false;
    int m_viewMode = Editor;
    int m_thumbnailMode = StrokeThumbnails;
    bool m_flatMode = false;
    bool m_eachStampMode = false;
    QRect m_thumbnailsOriginalFrame;
    StoredTips m_storedStamps;
    StoredTips m_storedAuxStamps;
    std::shared_ptr<TavBrushPresetItem> m_editedBrush;
    TLBrushEditorDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    std::unique_ptr<TLGenericPresetViewerController> m_presetViewerController;

    QWidget* m_masterView = nullptr;
    QWidget* m_containerView = nullptr;
    std::array<QPointer<QWidget>, PageCount> m_pages{};
    QWidget* m_patternSettingsView = nullptr;
    QWidget* m_auxStampSettingsView = nullptr;
    QWidget* m_jitterSettingsView = nullptr;
    QWidget* m_dynamicsSettingsView = nullptr;
    QWidget* m_auxModeSeparateView = nullptr;
    QWidget* m_auxModeMutatingView = nullptr;
    QWidget* m_jitterColorStampView = nullptr;
    QWidget* m_jitterColorStrokeView = nullptr;
    QWidget* m_dynamicsMainView = nullptr;
    QWidget* m_dynamicsColorView = nullptr;
    QWidget* m_generalTipMarkers = nullptr;
    QWidget* m_stampTipMarkers = nullptr;
    QWidget* m_auxTipMarkers = nullptr;
    TLTextFieldBox* m_flatHotspotBox = nullptr;
    TLCheckBoxBox* m_overrideBriConBox = nullptr;
    QHash<QString, QAbstractButton*> m_curveButtons;
    // The content goes after the popover, whose window holds the content's view.
    std::unique_ptr<TLPressureCurvePopoverController> m_pressureCurveController;
    std::shared_ptr<TLPopover> m_pressureCurvePopover;
    TLBrushPreviewImageView* m_brushPreviewImageView = nullptr;
    TLGenericPresetViewerCollectionView* m_presetViewerCollectionView = nullptr;
    QScrollArea* m_thumbnailsView = nullptr;
    TLSimpleSegmentControl* m_panelSegmentControl = nullptr;
    TLSimpleSegmentControl* m_viewSegment = nullptr;
};
