/*
 * Edits a gradient through two multi-sliders, one for opacity stops and one for colour stops, with
 * a grid of library gradients above them. Each handle carries its stop, and the selected handle
 * decides what the value boxes show. The boxes are bound to scratch properties of the gradient
 * itself: a change typed there comes back as a preset notification and is applied to the selected
 * stop, while the editor's own writes to those properties are flagged so that they are not applied
 * again. Redrawing a slider's bar is also what tells the delegate that the gradient changed.
 */
#include "ui/presets/TLGradientEditorController.h"

#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavGradientPresetItem.h"
#include "engine/values/TavGradientsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBoxWideBox.h"
#include "ui/controls/TLColorButtonBox.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLSimpleSegmentControl.h"
#include "ui/controls/TLTextFieldBox.h"
#include "ui/presets/TLGradientPreviewImageView.h"
#include "ui/presets/TLMultiSliderHandle.h"
#include "ui/presets/TLPresetPanelViews.h"
#include "util/TavColorAdditions.h"
#include "util/TavResources.h"

#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QWindow>

#include <algorithm>

namespace {
// The window, in points from the top left. In thumbnails-only mode the thumbnails grow down over
// the editing area to the window's bottom edge.
constexpr int kGradientWindowWidth = 320;
constexpr QRect kGradientPreviewFrame(10, 24, 300, 40);
constexpr QRect kGradientThumbnailsFrame(0, 70, kGradientWindowWidth, 290);
constexpr int kGradientWindowHeight = 70 + TLGradientEditorController::kThumbnailsOnlyHeight;
// The container starts one point below the thumbnails, which end at 70 + 290 = 360. The slider and
// box frames that follow are relative to this container, not to the window.
constexpr QRect kGradientContainerFrame(0, 361, kGradientWindowWidth, kGradientWindowHeight - 361);
constexpr QRect kOpacitySliderFrame(10, 6, 300, 36);
constexpr QRect kColorSliderFrame(10, 44, 300, 36);
constexpr QRect kPositionBoxFrame(0, 86, 160, 30);
constexpr QRect kOpacityBoxFrame(160, 86, 160, 30);
constexpr QRect kColorBoxFrame(0, 118, 160, 30);
constexpr QRect kDeleteButtonFrame(220, 121, 80, 24);
constexpr QRect kSmoothBoxFrame(0, 150, 140, 30);
constexpr QRect kPigmentMixingBoxFrame(140, 150, 180, 30);
constexpr int kBoxLabelWidth = 60;
// The header's view segment, left of the "+" button, as in the colour editor.
constexpr int kGradientSegmentViewHeight = 16;
constexpr QRect kGradientSegmentAccessory(kGradientWindowWidth - TLDragAndDropController::kAddAccessoryWidth - 49, 0, 49,
                                          kGradientSegmentViewHeight + 4);
constexpr int kGradientSegmentWidth = 44;
constexpr int kGradientSegmentHeight = 16;

using GradientStop = std::shared_ptr<TavGradientStop>;

// False for a colour stop and also for null, so callers that treat "not opacity" as colour must
// rule out a missing stop first.
bool isOpacityStop(const GradientStop& stop) { return std::dynamic_pointer_cast<TavGradientOpacityStop>(stop) != nullptr; }

TavColor opacityHandleColor(double opacity) { return TavColor::grey(0, opacity); }

TavColor colorHandleColor(const TavColorPresetItem& item)
{
    // The handle shows the colour at full alpha even when the item is translucent; opacity has a
    // slider of its own.
    TavColor color = item.color();
    color.a = 1;
    return color;
}

// The slider's own reference to a handle it reported.
TLMultiSlider::HandlePtr sharedHandle(const TLMultiSlider& slider, const TLMultiSliderHandle& handle)
{
    // The slider's callbacks pass plain references, but selecting a handle takes the shared
    // pointer, so it is looked up by address.
    for (const TLMultiSlider::HandlePtr& candidate : slider.handles())
        if (candidate.get() == &handle) return candidate;
    // Reached when the slider does not hold the handle; both callers' paths stop on null.
    return nullptr;
}

// Registered during static initialisation, so TLGradientEditors can open the editor without
// knowing this class. The editor lives on the stack for one run.
const bool kModalGradientEditorInstalled = [] {
    TLGradientEditors::installModalEditor(
        [](TLGradientEditorDelegate& delegate, const std::shared_ptr<TavGradientPresetItem>& gradient, const TavRect& sourceFrame) {
            TLGradientEditorController editor;
            editor.setSourceFrame(sourceFrame);
            editor.standAboveActiveWindow();
            // The editor keeps this very object and writes stop changes into it. Before loading it
            // is only stored; the views are filled from it later, in awakeFromNib.
            editor.setEditedGradient(gradient);
            editor.setDelegate(&delegate);
            const int code = editor.runModal();
            // The result can be another object than the one passed in, because a tap on a library
            // gradient replaces the edited one with a copy.
            return TLGradientEditors::ModalResult{code, editor.editedGradient()};
        });
    return true;
}();
}  // namespace

TLGradientEditorController::TLGradientEditorController() : TLDragAndDropController(QStringLiteral("TLGradientEditorController")) {}

TLGradientEditorController::~TLGradientEditorController()
{
    // The observer's callback captures this editor, so it must be gone before the editor is. It
    // was registered under the master view, which therefore has to be the key here too.
    if (m_masterView) TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_masterView));
    if (m_presetViewerCollectionView) presetpanel::detachCollectionView(m_presetViewerCollectionView);
}

std::shared_ptr<TavGradientsPresetContainer> TLGradientEditorController::gradientsContainer()
{
    // Null when the manager's container is of another type, which didTapPresetItem checks for.
    return std::dynamic_pointer_cast<TavGradientsPresetContainer>(TavPresetManager::sharedInstance().gradientsContainer());
}

// ---- The edited gradient ---------------------------------------------------------------------------

void TLGradientEditorController::setEditedGradient(const std::shared_ptr<TavGradientPresetItem>& gradient)
{
    m_editedGradient = gradient;
    // Until awakeFromNib has finished, the gradient is only remembered, since there may be no
    // views to fill yet.
    if (!m_loaded) return;
    configure();
    updateCells();
}

// A delegate that was a QObject when it was set counts as gone once m_delegateObject reads null.
// One that is not a QObject is returned as it stands, so its owner has to keep it alive or clear
// it.
TLGradientEditorDelegate* TLGradientEditorController::delegate() const { return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate; }

void TLGradientEditorController::setDelegate(TLGradientEditorDelegate* delegate)
{
    m_delegate = delegate;
    // The cast needs a living delegate, so it is made once here and its outcome is kept in
    // m_delegateIsObject. That flag tells "was never a QObject" apart from "was one and has been
    // deleted".
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void TLGradientEditorController::configureWithUpdatePreview(bool updatePreview)
{
    if (!m_editedGradient) return;
    if (updatePreview) m_gradientPreviewImageView->setGradient(m_editedGradient);
    // The boxes are captioned with their properties' titles.
    for (QWidget* child : m_containerView->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        auto* box = dynamic_cast<TLControlBox*>(child);
        const auto property = box ? m_editedGradient->properties()->propertyForKey(box->propertyName()) : nullptr;
        if (property) box->setLabelString(property->title());
    }
    // Binding fills an empty colour slot of the boxes: that is no edit of a stop.
    m_writingScratchValues = true;
    m_editedGradient->properties()->configureView(m_containerView);
    m_editedGradient->properties()->configureObjectView(m_containerView);
    m_writingScratchValues = false;
}

void TLGradientEditorController::updateCells()
{
    // The handles are rebuilt first, because the value boxes and the delete button both go by the
    // selected handle.
    updateSlidersCell();
    updateStopValuesCells();
    updateDeleteHandleButton();
}

void TLGradientEditorController::tellDelegatePropertyChanged()
{
    // The delegate is fetched through delegate() so that one deleted in the meantime is not
    // called.
    if (TLGradientEditorDelegate* listener = delegate()) listener->gradientPropertyChanged(m_editedGradient);
}

// ---- Loading ---------------------------------------------------------------------------------------

std::unique_ptr<QWidget> TLGradientEditorController::loadInterface()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Gradients"));
    window->resize(kGradientWindowWidth, kGradientWindowHeight);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    // The views below are children of this widget and go with it; the members are plain pointers
    // that own nothing.
    m_masterView = window.get();

    m_gradientPreviewImageView = new TLGradientPreviewImageView(m_masterView);
    m_gradientPreviewImageView->setGeometry(kGradientPreviewFrame);

    const presetpanel::ScrolledViewer thumbnails = presetpanel::makeScrolledViewer(m_masterView);
    m_thumbnailsView = thumbnails.scrollView;
    m_thumbnailsView->setGeometry(kGradientThumbnailsFrame);
    m_presetViewerCollectionView = thumbnails.collectionView;

    m_containerView = new QWidget(m_masterView);
    m_containerView->setGeometry(kGradientContainerFrame);
    m_opacityMultiSlider = new TLMultiSlider(m_containerView);
    m_opacityMultiSlider->setGeometry(kOpacitySliderFrame);
    m_colorMultiSlider = new TLMultiSlider(m_containerView);
    m_colorMultiSlider->setGeometry(kColorSliderFrame);
    m_positionBox = new TLTextFieldBox(kPositionBoxFrame, m_containerView);
    m_positionBox->setLabelWidth(kBoxLabelWidth);
    // This name ties the box to the gradient's scratch property. configureWithUpdatePreview
    // captions and binds the box by it, and applyScratchValue tells the boxes apart by the same
    // key.
    m_positionBox->setPropertyName(TavGradientPresetItem::kActiveHandlePositionKey);
    m_opacityBox = new TLTextFieldBox(kOpacityBoxFrame, m_containerView);
    m_opacityBox->setLabelWidth(kBoxLabelWidth);
    m_opacityBox->setPropertyName(TavGradientPresetItem::kActiveHandleOpacityKey);
    m_colorBox = new TLColorButtonBox(kColorBoxFrame, m_containerView);
    m_colorBox->setPropertyName(TavGradientPresetItem::kActiveHandleColorItemKey);
    m_colorBox->setLabelString(QStringLiteral("Color"));
    m_deleteHandleButton = new TLButton(m_containerView, TLControlSize::Small);
    m_deleteHandleButton->setText(QStringLiteral("Delete"));
    m_deleteHandleButton->setGeometry(kDeleteButtonFrame);
    // The container is the connection's context, so the lambda and the pointer to this editor it
    // holds are dropped when the container is destroyed.
    QObject::connect(m_deleteHandleButton, &QAbstractButton::clicked, m_containerView, [this] { deleteHandleClicked(); });
    // No member is kept for the two check boxes: they are reached as children of the container, by
    // property name.
    auto* smooth = new TLCheckBoxWideBox(kSmoothBoxFrame, m_containerView);
    smooth->setPropertyName(TavGradientPresetItem::kSmoothKey);
    auto* pigmentMixing = new TLCheckBoxWideBox(kPigmentMixingBoxFrame, m_containerView);
    pigmentMixing->setPropertyName(TavGradientPresetItem::kPigmentMixingKey);
    return window;
}

void TLGradientEditorController::awakeFromNib()
{
    TLDragAndDropController::awakeFromNib();
    m_opacityMultiSlider->setDelegate(this);
    m_colorMultiSlider->setDelegate(this);
    m_opacityMultiSlider->setBackgroundPattern(color::tavloraLightCheckersPattern());
    // Works from the sliders' heights, so it comes after loadInterface has given them their
    // frames.
    layoutSliders();
    configure();
    updateCells();
    // Set last: from here on setEditedGradient refreshes the views at once instead of only storing
    // the gradient.
    m_loaded = true;
}

void TLGradientEditorController::windowDidLoad()
{
    TLDragAndDropController::windowDidLoad();
    // The window stands for the editor, which lives exactly as long.
    TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
        TavObjectRef(m_masterView), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);
    configureThumbnails();
    // Taken before setDefaultViewMode, which may stretch the thumbnails; optionsEditorAction
    // returns to this frame.
    m_thumbnailsOriginalFrame = m_thumbnailsView->geometry();
    prepareWindowSegmentControl();
    prepareWindowAddButton();
    // Only an attached editor is a dialog with an answer to give, so it alone gets the OK and
    // Cancel buttons.
    if (!standalone()) {
        addOKCancelButtons();
        hideTopWindowIcons();
        scrollToVisibleItem();
    }
    setDefaultViewMode();
    // The views keep their frames: the window keeps the size they were laid out for.
    window()->setFixedSize(window()->size());
}

TLGenericPresetViewerController& TLGradientEditorController::presetViewerController()
{
    if (!m_presetViewerController) {
        // View mode 1 gives the grid 60 x 60 cells.
        m_presetViewerController = presetpanel::makeViewerController(this, 1);
        // The thumbnails' cells show the gradients' opacity over the checkerboard.
        m_presetViewerController->setCellBackgroundPattern(color::tavloraLightCheckersPattern());
        // The container is handed over once, when the controller is first asked for, and the
        // controller is kept from then on.
        m_presetViewerController->setPresetContainer(gradientsContainer());
    }
    return *m_presetViewerController;
}

void TLGradientEditorController::configureThumbnails()
{
    presetpanel::configureCollectionView(m_presetViewerCollectionView, presetViewerController(), true);
}

void TLGradientEditorController::prepareWindowSegmentControl()
{
    auto* accessory = new QWidget(window());
    accessory->setGeometry(kGradientSegmentAccessory);
    m_viewSegment = new TLSimpleSegmentControl(accessory, TLControlSize::Mini);
    m_viewSegment->setSegmentCount(2);
    m_viewSegment->setImageForSegment(TavResources::imageNamed(QStringLiteral("EditorView")), 0);
    m_viewSegment->setImageForSegment(TavResources::imageNamed(QStringLiteral("EditorValues")), 1);
    m_viewSegment->setToolTip(QStringLiteral("Thumbnails / Editor"));
    // Counted the bottom-left way inside the accessory: 2 points below its bottom edge standalone,
    // 4 attached.
    const TavRect segment(0, standalone() ? -2 : -4, kGradientSegmentWidth, kGradientSegmentHeight);
    // Measured from the top, y becomes 16 - (-2 + 16) = 2 standalone and 4 attached. The accessory
    // is 20 high, which just holds the 16-point control at 4.
    m_viewSegment->setGeometry(flipped::rectInHeight(segment, kGradientSegmentViewHeight).toQRectF().toRect());
    // A stored value other than Editor falls back to the thumbnails, the same choice
    // setDefaultViewMode makes, so the segment and the shown view agree on opening.
    m_viewSegment->setSelectedSegment(int(TLSettings::integerForKey(TLSettingGradientEditorViewKey)) == Editor ? Editor : ThumbnailsOnly);
    m_viewSegment->setAction([this] { segmentClicked(m_viewSegment->selectedSegment()); });
    accessory->show();
}

// ---- Sliders and handles ---------------------------------------------------------------------------

void TLGradientEditorController::layoutSliders()
{
    // The two sliders are laid out as opposites. The opacity bar starts at 0 with its handles one
    // point past its end, while the colour handles start at 0 with the bar behind the room kept
    // for them. Both bars give up the same kHandleRoom of their height.
    const double opacityTrack = m_opacityMultiSlider->height() - kHandleRoom;
    m_opacityMultiSlider->setBackgroundHeight(opacityTrack);
    m_opacityMultiSlider->setBackgroundOriginY(0);
    m_opacityMultiSlider->setHandleOriginY(opacityTrack + 1);
    m_opacityMultiSlider->setAuxHandleOriginY(opacityTrack + 1);
    m_opacityMultiSlider->setMirrorHandles(true);

    m_colorMultiSlider->setBackgroundHeight(m_colorMultiSlider->height() - kHandleRoom);
    m_colorMultiSlider->setBackgroundOriginY(kHandleRoom);
    m_colorMultiSlider->setHandleOriginY(0);
    m_colorMultiSlider->setAuxHandleOriginY(7);
    m_colorMultiSlider->setMirrorHandles(false);
}

TLMultiSlider* TLGradientEditorController::selectedSlider() const
{
    // At most one slider is expected to have a selection, because selectHandleInSlider clears both
    // before it selects. The null checks let this be asked before the views exist.
    if (m_opacityMultiSlider && m_opacityMultiSlider->selectedHandle()) return m_opacityMultiSlider;
    if (m_colorMultiSlider && m_colorMultiSlider->selectedHandle()) return m_colorMultiSlider;
    return nullptr;
}

std::shared_ptr<TavGradientStop> TLGradientEditorController::stopOfHandle(const TLMultiSliderHandle& handle)
{
    // The pointer form of any_cast gives null for a handle that carries nothing or something else,
    // where the reference form would throw.
    const auto* stop = std::any_cast<GradientStop>(&handle.object());
    return stop ? *stop : nullptr;
}

void TLGradientEditorController::addHandleForStop(TLMultiSlider& slider, const GradientStop& stop)
{
    const auto opacityStop = std::dynamic_pointer_cast<TavGradientOpacityStop>(stop);
    const auto colorStop = std::dynamic_pointer_cast<TavGradientColorStop>(stop);
    // A stop must be of one of the two kinds: one that is not an opacity stop is used as a colour
    // stop without a check.
    const TavColor color = opacityStop ? opacityHandleColor(opacityStop->opacity()) : colorHandleColor(*colorStop->colorItem());
    const TLMultiSlider::HandlePtr handle = slider.addHandleWithValue(stop->position(), color);
    // The stop is attached before updateItemsToAddFromHandle, which reads it back from the handle.
    // When a whole gradient is loaded, the last stop of each kind therefore supplies the value for
    // the next stop added.
    handle->setObject(stop);
    updateItemsToAddFromHandle(*handle);
}

void TLGradientEditorController::updateSlidersCell()
{
    if (!m_editedGradient) return;
    updateSlidersBackgroundImages();
    m_opacityMultiSlider->removeAllHandles();
    m_colorMultiSlider->removeAllHandles();
    // The midpoint handles belonged to the handles just removed; keeping the references would let
    // updateMidPointHandles place handles the slider no longer shows.
    m_leftMidPointHandle.reset();
    m_rightMidPointHandle.reset();
    for (const auto& stop : m_editedGradient->opacityStops()) addHandleForStop(*m_opacityMultiSlider, stop);
    for (const auto& stop : m_editedGradient->colorStops()) addHandleForStop(*m_colorMultiSlider, stop);
}

void TLGradientEditorController::selectHandleInSlider(const TLMultiSlider::HandlePtr& handle, TLMultiSlider& slider)
{
    if (!handle) return;
    // Pressing the selected handle again changes nothing, so its midpoint handles are not torn
    // down and rebuilt at the start of a drag.
    if (const TLMultiSlider* selected = selectedSlider(); selected && selected->selectedHandle() == handle) return;
    // Both sliders are cleared, not just the one pressed, so that selectedSlider has a single
    // answer.
    m_opacityMultiSlider->deselectAllHandles();
    m_colorMultiSlider->deselectAllHandles();
    slider.selectHandle(handle);
    // Comes after the selection, as do the updates below, since they look up the selected handle
    // themselves.
    addMidPointHandlesIfNecesaryForSelectedHandle();
    updateStopValuesCells();
    updateDeleteHandleButton();
    updateItemsToAddFromHandle(*handle);
}

void TLGradientEditorController::addMidPointHandlesIfNecesaryForSelectedHandle()
{
    TLMultiSlider* slider = selectedSlider();
    const TLMultiSlider::HandlePtr selected = slider ? slider->selectedHandle() : nullptr;
    // A selected midpoint handle is one of the two that would be removed here, so the pair stays
    // while the user works on it.
    if (selected && selected->aux()) return;
    m_opacityMultiSlider->removeAllAuxHandles();
    m_colorMultiSlider->removeAllAuxHandles();
    m_leftMidPointHandle.reset();
    m_rightMidPointHandle.reset();
    if (!TLSettings::boolForKey(TLSettingShowMidPointsInGradientEditor) || !selected) return;
    // The values 0 and 1 are only starting points; updateMidPointHandles gives both handles their
    // range and place, or hides them.
    m_leftMidPointHandle = slider->addAuxHandleWithValue(0);
    m_rightMidPointHandle = slider->addAuxHandleWithValue(1);
    updateMidPointHandles();
}

void TLGradientEditorController::updateMidPointHandles()
{
    if (!TLSettings::boolForKey(TLSettingShowMidPointsInGradientEditor) || !m_editedGradient) return;
    TLMultiSlider* slider = selectedSlider();
    const TLMultiSlider::HandlePtr selected = slider ? slider->selectedHandle() : nullptr;
    if (!selected || selected->aux() || !m_leftMidPointHandle || !m_rightMidPointHandle) return;
    const GradientStop stop = stopOfHandle(*selected);
    if (!stop) return;
    // A midpoint is stored in the right-hand stop of its pair, so the handle carries "to". Between
    // stops at 0.2 and 0.6 the span is 0.4, and a midpoint of 0.5 puts the handle at 0.2 + 0.4 *
    // 0.5 = 0.4. The limits are fractions of the same span and are set before the value.
    const auto place = [&](TLMultiSliderHandle& handle, const GradientStop& from, const GradientStop& to) {
        const double span = to->position() - from->position();
        handle.setObject(to);
        handle.setMinimumValue(from->position() + kMidPointMinimum * span);
        handle.setMaximumValue(from->position() + kMidPointMaximum * span);
        slider->setValueInHandle(midPointHandleValueFromGradientStop(to), handle, true);
    };
    // The first stop has no left neighbour and the last no right one, so the handle on that side
    // is hidden. It is not removed, because both references must stay valid for the next update.
    if (const GradientStop previous = m_editedGradient->previousStopBeforeStop(stop))
        place(*m_leftMidPointHandle, previous, stop);
    else
        slider->hideHandle(*m_leftMidPointHandle);
    if (const GradientStop next = m_editedGradient->nextStopAfterStop(stop))
        place(*m_rightMidPointHandle, stop, next);
    else
        slider->hideHandle(*m_rightMidPointHandle);
}

void TLGradientEditorController::updateItemsToAddFromHandle(const TLMultiSliderHandle& handle)
{
    const GradientStop stop = stopOfHandle(handle);
    if (const auto opacityStop = std::dynamic_pointer_cast<TavGradientOpacityStop>(stop))
        m_opacityToAdd = opacityStop->opacity();
    else if (const auto colorStop = std::dynamic_pointer_cast<TavGradientColorStop>(stop))
        m_colorItemToAdd = std::static_pointer_cast<TavColorPresetItem>(colorStop->colorItem()->copy());
}

double TLGradientEditorController::midPointHandleValueFromGradientStop(const GradientStop& stop) const
{
    const GradientStop previous = m_editedGradient ? m_editedGradient->previousStopBeforeStop(stop) : nullptr;
    // A first stop has no midpoint; -1 lies outside the slider's range of 0 to 1.
    if (!previous) return -1;
    return previous->position() + (stop->position() - previous->position()) * stop->midPoint();
}

double TLGradientEditorController::midPointPositionFromHandle(const TLMultiSliderHandle& handle) const
{
    const GradientStop stop = stopOfHandle(handle);
    const GradientStop previous = stop && m_editedGradient ? m_editedGradient->previousStopBeforeStop(stop) : nullptr;
    // Two stops at one position leave no span to divide by, so the midpoint is reported as 0.
    if (!previous || stop->position() == previous->position()) return 0;
    // The inverse of midPointHandleValueFromGradientStop: a handle at 0.3 between stops at 0.2 and
    // 0.6 gives 0.1 / 0.4 = 0.25.
    return (handle.value() - previous->position()) / (stop->position() - previous->position());
}

void TLGradientEditorController::setScratchFloat(float value, const QString& key)
{
    // The box has to show the value, but the stop already has it; the flag keeps the resulting
    // notification from writing it to the stop again. The caller must have checked that there is a
    // gradient.
    m_writingScratchValues = true;
    m_editedGradient->properties()->setFloatForKey(value, key);
    m_writingScratchValues = false;
}

void TLGradientEditorController::updateStopValuesCells()
{
    TLMultiSlider* slider = selectedSlider();
    const TLMultiSlider::HandlePtr selected = slider ? slider->selectedHandle() : nullptr;
    const GradientStop stop = selected ? stopOfHandle(*selected) : nullptr;
    // With nothing selected the boxes have no stop to write to, so they are disabled, and midpoint
    // handles left from an earlier selection are removed along with the references to them.
    if (!m_editedGradient || !stop) {
        m_positionBox->setEnabled(false);
        m_opacityBox->setEnabled(false);
        m_colorBox->setEnabled(false);
        m_opacityMultiSlider->removeAllAuxHandles();
        m_colorMultiSlider->removeAllAuxHandles();
        m_leftMidPointHandle.reset();
        m_rightMidPointHandle.reset();
        return;
    }
    m_positionBox->setEnabled(true);
    const std::shared_ptr<TavProperty> position = m_editedGradient->properties()->propertyForKey(TavGradientPresetItem::kActiveHandlePositionKey);
    // One position property serves both kinds of handle. For a midpoint it holds the fraction
    // between two stops, for a stop the place on the gradient, so its default and limits are
    // switched before the value is written.
    if (selected->aux()) {
        position->setDefaultValue(0.5f);
        position->setMinimumValue(float(kMidPointMinimum));
        position->setMaximumValue(float(kMidPointMaximum));
        setScratchFloat(float(midPointPositionFromHandle(*selected)), TavGradientPresetItem::kActiveHandlePositionKey);
        m_opacityBox->setEnabled(false);
        m_colorBox->setEnabled(false);
        return;
    }
    // Resetting the box returns the stop to where it was when it was selected or last refreshed
    // here.
    position->setDefaultValue(stop->position());
    position->setMinimumValue(0);
    position->setMaximumValue(1);
    setScratchFloat(stop->position(), TavGradientPresetItem::kActiveHandlePositionKey);
    if (const auto opacityStop = std::dynamic_pointer_cast<TavGradientOpacityStop>(stop)) {
        m_opacityBox->setEnabled(true);
        m_colorBox->setEnabled(false);
        setScratchFloat(float(opacityStop->opacity()), TavGradientPresetItem::kActiveHandleOpacityKey);
    } else {
        m_colorBox->setEnabled(true);
        m_opacityBox->setEnabled(false);
        // Setting the colour item goes through the gradient rather than setScratchFloat, so it
        // needs the same guard written out.
        m_writingScratchValues = true;
        m_editedGradient->setActiveHandleColorItem(std::static_pointer_cast<TavGradientColorStop>(stop)->colorItem());
        m_writingScratchValues = false;
    }
}

void TLGradientEditorController::updateDeleteHandleButton()
{
    TLMultiSlider* slider = selectedSlider();
    const TLMultiSlider::HandlePtr selected = slider ? slider->selectedHandle() : nullptr;
    // A midpoint handle also carries a stop, but deleting it would mean deleting its neighbour's
    // stop, so it counts as nothing to delete.
    const GradientStop stop = selected && !selected->aux() ? stopOfHandle(*selected) : nullptr;
    bool shown = false;
    if (stop && m_editedGradient)
        shown = (isOpacityStop(stop) ? m_editedGradient->opacityStops().size() : m_editedGradient->colorStops().size()) >= 2;
    m_deleteHandleButton->setVisible(shown);
}

void TLGradientEditorController::deleteHandleClicked()
{
    TLMultiSlider* slider = selectedSlider();
    const TLMultiSlider::HandlePtr selected = slider ? slider->selectedHandle() : nullptr;
    if (!selected || selected->aux() || !m_editedGradient) return;
    const GradientStop stop = stopOfHandle(*selected);
    // The handle goes only with its stop: a kind keeps its last stop.
    const bool deleted = isOpacityStop(stop) ? m_editedGradient->deleteOpacityStop(stop) : m_editedGradient->deleteColorStop(stop);
    if (!deleted) return;
    // The local reference keeps the handle alive while the slider lets go of it. The boxes and the
    // button are refreshed afterwards, when the selection has settled.
    slider->deleteHandle(selected);
    rebuildBarOfStop(stop);
    updateStopValuesCells();
    updateDeleteHandleButton();
}

// ---- Bars ------------------------------------------------------------------------------------------

void TLGradientEditorController::updateSlidersBackgroundImages()
{
    updateOpacitySliderBackgroundImage();
    updateColorSliderBackgroundImage();
}

void TLGradientEditorController::updateOpacitySliderBackgroundImage()
{
    if (!m_editedGradient) return;
    // The opacity bar is asked for in full black, so only the gradient's opacity varies along it,
    // over the checkerboard set in awakeFromNib.
    m_opacityMultiSlider->setBackgroundImage(
        m_editedGradient->imageWithSizeOpaqueColor(TavSize(m_opacityMultiSlider->width(), 1), false, TavColor::grey(0, 1)));
    // The edit paths that end in a redrawn bar need no separate call to the delegate. Redrawing
    // both bars tells it twice.
    tellDelegatePropertyChanged();
}

void TLGradientEditorController::updateColorSliderBackgroundImage()
{
    if (!m_editedGradient) return;
    m_colorMultiSlider->setBackgroundImage(
        m_editedGradient->imageWithSizeOpaqueColor(TavSize(m_colorMultiSlider->width(), kColorBarHeight), true, std::nullopt));
    tellDelegatePropertyChanged();
}

void TLGradientEditorController::rebuildBarOfStop(const GradientStop& stop)
{
    // An opacity change leaves the colour bar as it is and the other way round, so a drag redraws
    // one image per step.
    if (isOpacityStop(stop))
        updateOpacitySliderBackgroundImage();
    else
        updateColorSliderBackgroundImage();
}

// ---- Slider delegate -------------------------------------------------------------------------------

void TLGradientEditorController::multiSliderHandleTouchedDown(TLMultiSlider& slider, TLMultiSliderHandle& handle)
{
    selectHandleInSlider(sharedHandle(slider, handle), slider);
}

void TLGradientEditorController::multiSliderHandleValueChanged(TLMultiSlider&, TLMultiSliderHandle& handle)
{
    const GradientStop stop = stopOfHandle(handle);
    if (!m_editedGradient || !stop) return;
    // A midpoint handle carries the right-hand stop of its pair, so the branch must come from the
    // handle: the stop alone would look like a position change.
    if (handle.aux()) {
        const float midPoint = float(midPointPositionFromHandle(handle));
        m_editedGradient->setMidPointInStop(midPoint, stop);
        setScratchFloat(midPoint, TavGradientPresetItem::kActiveHandlePositionKey);
    } else {
        m_editedGradient->setPositionInStop(float(handle.value()), stop);
        setScratchFloat(float(handle.value()), TavGradientPresetItem::kActiveHandlePositionKey);
        // Needs the new position in the stop already, since the neighbouring midpoints are placed
        // from the stops and not from the handles. Their fractions stay the same while their
        // places move.
        updateMidPointHandles();
    }
    rebuildBarOfStop(stop);
}

void TLGradientEditorController::multiSliderHandleAdded(TLMultiSlider& slider, TLMultiSliderHandle& handle)
{
    const TLMultiSlider::HandlePtr added = sharedHandle(slider, handle);
    if (!m_editedGradient || !added) return;
    // A click in the track's margin lies just outside the range; a stop lies on the gradient.
    const float position = float(std::clamp(handle.value(), 0.0, 1.0));
    // The limited value goes back into the handle so that handle and stop start at the same
    // position.
    slider.setValueInHandle(position, handle, true);
    GradientStop stop;
    if (&slider == m_opacityMultiSlider) {
        slider.setColorInHandle(opacityHandleColor(m_opacityToAdd), handle);
        stop = m_editedGradient->addOpacityStopAtPositionWithOpacity(position, float(m_opacityToAdd));
    } else {
        // Black stands in when no colour stop has been seen yet.
        if (!m_colorItemToAdd) m_colorItemToAdd = TavColorPresetItem::blackColor();
        slider.setColorInHandle(colorHandleColor(*m_colorItemToAdd), handle);
        stop = m_editedGradient->addColorStopAtPositionWithColorItem(position, m_colorItemToAdd);
    }
    // The stop must be attached before selecting, because selection fills the boxes, places the
    // midpoints and picks up the next value to add from it.
    handle.setObject(stop);
    selectHandleInSlider(added, slider);
}

// ---- Changes of the gradient -----------------------------------------------------------------------

void TLGradientEditorController::presetItemChanged(const TavNotification& notification)
{
    if (!m_editedGradient) return;
    const QVariantMap change = notification.objectDictionary();
    const auto item = change.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    if (!item) return;
    // Presets other than the edited one matter only when they are a colour used by one of its
    // stops; then the colour bar is redrawn, and the opacity bar is unaffected.
    if (item.get() != m_editedGradient.get()) {
        if (std::dynamic_pointer_cast<TavColorPresetItem>(item) && m_editedGradient->hasColorStopForColorItem(item.get())) {
            // The gradient drops its table on this notification too, perhaps after the editor hears it.
            m_editedGradient->childObjectOrPropertyChanged();
            updateColorSliderBackgroundImage();
        }
        return;
    }
    const QString key = change.value(QStringLiteral("key")).toString();
    // Both switches change how the whole gradient is blended, not one stop, so both bars are
    // redrawn whatever is selected.
    if (key == TavGradientPresetItem::kSmoothKey || key == TavGradientPresetItem::kPigmentMixingKey) {
        updateOpacitySliderBackgroundImage();
        updateColorSliderBackgroundImage();
    }
    // Only values that did not come from the editor itself, such as an entry in a box, are carried
    // over to the stop.
    if (!m_writingScratchValues) applyScratchValue(key);
}

void TLGradientEditorController::applyScratchValue(const QString& key)
{
    TLMultiSlider* slider = selectedSlider();
    const TLMultiSlider::HandlePtr selected = slider ? slider->selectedHandle() : nullptr;
    const GradientStop stop = selected ? stopOfHandle(*selected) : nullptr;
    // Without a selected handle there is no stop the value could belong to, so it is ignored.
    if (!stop) return;
    TavProperties& set = *m_editedGradient->properties();
    if (key == TavGradientPresetItem::kActiveHandlePositionKey) {
        const float x = set.floatForKey(key);
        if (selected->aux()) {
            m_editedGradient->setMidPointInStop(x, stop);
            // The property holds a fraction but the slider needs a position: 0.25 between stops at
            // 0.2 and 0.6 becomes 0.3.
            slider->setValueInHandle(midPointHandleValueFromGradientStop(stop), *selected, true);
        } else {
            m_editedGradient->setPositionInStop(x, stop);
            slider->setValueInHandle(x, *selected, true);
            updateMidPointHandles();
        }
        rebuildBarOfStop(stop);
    } else if (key == TavGradientPresetItem::kActiveHandleOpacityKey) {
        // A value arriving for the kind of stop that is not selected must not reach it; the colour
        // branch below has the matching check.
        if (!isOpacityStop(stop)) return;
        const float x = set.floatForKey(key);
        slider->setColorInHandle(opacityHandleColor(x), *selected);
        m_editedGradient->setOpacityInOpacityStop(x, stop);
        updateOpacitySliderBackgroundImage();
    } else if (key == TavGradientPresetItem::kActiveHandleColorItemKey) {
        const std::shared_ptr<TavColorPresetItem> color = m_editedGradient->activeHandleColorItem();
        // An opacity handle keeps showing its opacity.
        if (!color || isOpacityStop(stop)) return;
        slider->setColorInHandle(colorHandleColor(*color), *selected);
        m_editedGradient->setColorItemInColorStop(color, stop);
        updateColorSliderBackgroundImage();
    }
}

void TLGradientEditorController::didTapPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    const auto tapped = std::dynamic_pointer_cast<TavGradientPresetItem>(item);
    if (!tapped) return;
    // The library's own item is selected in its group, before the copy is made for editing.
    if (const auto gradients = gradientsContainer())
        if (const auto group = gradients->currentGroup()) group->selectItem(tapped);
    // Editing works on a copy, so moving stops does not change the library's preset. The stored
    // identifier is carried over explicitly so that the copy still refers to the preset it came
    // from.
    auto copy = std::static_pointer_cast<TavGradientPresetItem>(tapped->copy());
    copy->setStoredIdentifier(tapped->storedIdentifier());
    // Once loaded, this redraws the bars, so the delegate hears gradientPropertyChanged for the
    // copy before gradientObjectChanged announces it. A delegate must cope with that order.
    setEditedGradient(copy);
    if (TLGradientEditorDelegate* listener = delegate()) listener->gradientObjectChanged(copy);
}

// ---- View modes and midpoints ----------------------------------------------------------------------

void TLGradientEditorController::optionsEditorAction()
{
    m_viewMode = Editor;
    // Relies on the frame saved in windowDidLoad, so the mode cannot be applied earlier.
    m_thumbnailsView->setGeometry(m_thumbnailsOriginalFrame);
    m_containerView->show();
    m_gradientPreviewImageView->setShowLabel(false);
    // The choice is stored at once and is the mode the next editor opens in.
    TLSettings::setIntegerForKey(Editor, TLSettingGradientEditorViewKey);
}

void TLGradientEditorController::optionsThumbnailsOnlyAction()
{
    m_viewMode = ThumbnailsOnly;
    const QRect thumbnails = m_thumbnailsView->geometry();
    // Only the height changes, so choosing this mode twice gives the same frame. The container is
    // hidden because the thumbnails now cover its area.
    m_thumbnailsView->setGeometry(thumbnails.x(), thumbnails.y(), thumbnails.width(), kThumbnailsOnlyHeight);
    m_containerView->hide();
    m_gradientPreviewImageView->setShowLabel(true);
    TLSettings::setIntegerForKey(ThumbnailsOnly, TLSettingGradientEditorViewKey);
}

void TLGradientEditorController::segmentClicked(int segment)
{
    // Segment 0 is the thumbnails picture set in prepareWindowSegmentControl; the two orders have
    // to match.
    if (segment == 0)
        optionsThumbnailsOnlyAction();
    else
        optionsEditorAction();
}

void TLGradientEditorController::setDefaultViewMode()
{
    if (TLSettings::integerForKey(TLSettingGradientEditorViewKey) == Editor)
        optionsEditorAction();
    else
        optionsThumbnailsOnlyAction();
}

void TLGradientEditorController::optionsShowMidpointsAction()
{
    if (TLSettings::boolForKey(TLSettingShowMidPointsInGradientEditor))
        hideMidPoints();
    else
        showMidPoints();
}

void TLGradientEditorController::showMidPoints()
{
    // The setting is written first, since the call below decides from it whether to add handles.
    TLSettings::setBoolForKey(true, TLSettingShowMidPointsInGradientEditor);
    addMidPointHandlesIfNecesaryForSelectedHandle();
}

void TLGradientEditorController::hideMidPoints()
{
    TLSettings::setBoolForKey(false, TLSettingShowMidPointsInGradientEditor);
    addMidPointHandlesIfNecesaryForSelectedHandle();
    // The boxes and the delete button follow the handles, so they are refreshed after the
    // midpoints were dealt with.
    updateStopValuesCells();
    updateDeleteHandleButton();
}

void TLGradientEditorController::addCustomMenuItemsToMenu(QMenu& menu)
{
    QAction* midpoints = menu.addAction(QStringLiteral("Show Midpoints"), [this] { optionsShowMidpointsAction(); });
    midpoints->setCheckable(true);
    midpoints->setChecked(TLSettings::boolForKey(TLSettingShowMidPointsInGradientEditor));
    // The handles are out of sight in the thumbnails view, so the entry is offered only while the
    // editing area is shown.
    midpoints->setEnabled(m_viewMode == Editor);
    menu.addSeparator();
}

void TLGradientEditorController::closeAction()
{
    // Given before closing, because windowWillClose reports 0 and the run should end with 1 here.
    closeModalWithCode(1);
    window()->close();
}

// Covers a window closed without confirming, which counts as 0.
void TLGradientEditorController::windowWillClose() { closeModalWithCode(0); }

// ---- The base's hooks ------------------------------------------------------------------------------

std::shared_ptr<TavPresetItem> TLGradientEditorController::editedPresetItem() { return m_editedGradient; }

QWidget* TLGradientEditorController::mainView() { return m_masterView; }

// The preview can be dragged out as the edited gradient, but drops are taken by the thumbnails
// only.
QList<QWidget*> TLGradientEditorController::draggableViewsArray() { return {m_presetViewerCollectionView, m_gradientPreviewImageView}; }

QList<QWidget*> TLGradientEditorController::droppableViewsArray() { return {m_presetViewerCollectionView}; }

std::shared_ptr<TavPresetContainer> TLGradientEditorController::droppablePresetContainer() { return gradientsContainer(); }

QAbstractScrollArea* TLGradientEditorController::droppablePresetScrollView() { return m_thumbnailsView; }

void TLGradientEditorController::scrollToVisibleItem()
{
    // The grid is missing until the interface is loaded, and a request to scroll before that does
    // nothing.
    if (m_presetViewerCollectionView) m_presetViewerCollectionView->scrollToSelectedItem();
}

void TLGradientEditorController::modalCleanup()
{
    // Runs ahead of the base's cleanup, while the grid still exists; unlike scrollToVisibleItem it
    // takes a loaded interface for granted.
    m_presetViewerCollectionView->cleanup();
    TLDragAndDropController::modalCleanup();
}
