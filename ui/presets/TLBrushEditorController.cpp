/*
 * Builds and runs the brush editor window: seven pages of property rows, a preview and a strip of
 * brush thumbnails, all working on one edited brush. loadInterface makes the widgets from a
 * default brush's keys, awakeFromNib binds them to the edited brush, and windowDidLoad then
 * subscribes to changes and restores the stored view modes, in that order. An edit comes back as a
 * property notification, which may swap the tip, supply a pattern or refresh visibility, while
 * preset item changes are passed on to the delegate. The page that sits in the container decides
 * whether the tip type concerns the main or the second tip.
 */
#include "ui/presets/TLBrushEditorController.h"

#include "engine/brushes/TavBrushPresetItem.h"
#include "engine/brushes/TavBrushPropertyTable.h"
#include "engine/brushes/TavCircleStamp.h"
#include "engine/brushes/TavStamp.h"
#include "engine/presets/TavBrushKeys.h"
#include "engine/presets/TavPresetContainer.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetItemClass.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "engine/values/TavPatternPresetItem.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLBitmaskCheckBoxBox.h"
#include "ui/controls/TLCheckBoxBox.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLControlBox.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLPopover.h"
#include "ui/controls/TLPatternButtonBox.h"
#include "ui/controls/TLSimpleSegmentControl.h"
#include "ui/controls/TLTextFieldBox.h"
#include "ui/dialogs/TLPropertyRows.h"
#include "ui/presets/TLBrushPreviewImageView.h"
#include "ui/presets/TLGenericPresetViewerCollectionView.h"
#include "ui/presets/TLGenericPresetViewerController.h"
#include "ui/presets/TLGenericPresetViewerLayout.h"
#include "ui/presets/TLPresetPanelViews.h"
#include "ui/presets/TLPressureCurvePopoverController.h"
#include "util/TavColorAdditions.h"
#include "util/TavResources.h"

#include <QPushButton>
#include <QScrollArea>

namespace brush_editor {
namespace {

// Frames counted the bottom-left way in the window's content, as the window was designed.
constexpr double kContentHeight = TLBrushEditorController::kWindowHeight;
// The frames share edges counted from below: the page switcher covers 526 to 548, the preview
// starts at 551, and the strip covers 8 to 318, just under the general page at 322.
const TavRect kPreviewFrame(0, 551, 300, 120);
const TavRect kPageSwitcherFrame(4, 526, 292, 22);
const TavRect kThumbnailsFrame(0, 8, 300, 310);
// Both page sizes end at the same top edge, 322 + 199 = 37 + 484 = 521, so a change of page moves
// the bottom edge alone. The strip at full height reaches that edge too: 8 + 513 = 521.
constexpr double kGeneralPageY = 322;
constexpr double kGeneralPageHeight = 199;
constexpr double kOtherPageY = 37;
constexpr double kOtherPageHeight = 484;
constexpr double kThumbnailsOnlyHeight = 513;
// The title-bar segment: a 49 x 12 view with the control 2 points below its bottom edge.
const QRect kSegmentAccessory(8, 4, 49, 12);
constexpr double kSegmentViewHeight = 12;
// Width of a row and of the columns that hold rows. Curve buttons are placed from its right end,
// so rows and buttons must go on sharing this value.
constexpr int kRowWidth = 280;
// The string table of the rows' captions.
constexpr const char* kCaptionTable = "BrushEditor";
constexpr int kCurveButtonSize = 20;

// View modes as the strip's controller and layout take them; setThumbnailMode translates the
// editor's own thumbnail mode into one of these two.
constexpr int kStripModeStamps = 1;
constexpr int kStripModeStrokes = 2;

// Turns a bottom-left frame into Qt's top-left one within the content height. toRect rounds to
// whole pixels, so fractional frames may shift slightly.
QRect qtFrame(const TavRect& frame) { return flipped::rectInHeight(frame, kContentHeight).toQRectF().toRect(); }

using Table = TavBrushPropertyTable;
using Group = Table::Group;
// Every preset item's keyboard unit is no parameter of the brush or its tips: nothing reads it.
const QString kKeyboardUnitKey = QStringLiteral("iosKeyboardUnit");

// Several groups can share a page: the three second-tip groups land on AuxStamp, the three jitter
// groups on Jitter. buildPage still keeps them apart, because some of them sit in views that are
// shown alternately.
int pageOfGroup(Group group)
{
    switch (group) {
    case Group::General: return TLBrushEditorController::General;
    case Group::Tip: return TLBrushEditorController::Stamp;
    case Group::Pattern: return TLBrushEditorController::Pattern;
    case Group::SecondTip:
    case Group::SecondTipSeparate:
    case Group::SecondTipMutating: return TLBrushEditorController::AuxStamp;
    case Group::Jitter:
    case Group::JitterColorPerStamp:
    case Group::JitterColorPerStroke: return TLBrushEditorController::Jitter;
    case Group::Wetness: return TLBrushEditorController::Wetness;
    case Group::Dynamics:
    case Group::DynamicsColor: return TLBrushEditorController::Dynamics;
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // that checks enum switches can point out a newly added group.
    return TLBrushEditorController::General;
}

// The rows that have a box of their own, which a mode of the editor enables.
bool hasOwnBox(const QString& key) { return key == TavBrushKeys::kFlatHotspot || key == TavBrushKeys::kPatternOverrideStampBriCon; }

// The keys of a group's rows in table order, without the page's switch and the rows with boxes of
// their own.
QStringList keysOfGroup(Group group)
{
    // The order in the property table is the order on screen, since addRows appends the keys one
    // after another.
    QStringList keys;
    for (const Table::Row& row : Table::rows())
        if (const QString key = QString::fromLatin1(row.key); row.group == group && !row.pageSwitch && !hasOwnBox(key)) keys.append(key);
    return keys;
}

// The switch that shows the rest of a page; empty for pages without one.
QString switchOfPage(int page)
{
    // The first switch row found for the page wins, so the table should hold at most one switch
    // per page.
    for (const Table::Row& row : Table::rows())
        if (row.pageSwitch && pageOfGroup(row.group) == page) return QString::fromLatin1(row.key);
    return {};
}

// A column of rows from the top: each widget added goes under the last.
class RowColumn : public QWidget {
public:
    // Starts with no height; the height doubles as the position for the next row.
    explicit RowColumn(QWidget* parent) : QWidget(parent) { resize(kRowWidth, 0); }
    void append(QWidget* row)
    {
        // The new row goes at the current height, and the column then grows by the row's height at
        // this moment. With rows of 30 and 20 the second sits at 30 and the column ends at 50. A
        // row that grows later moves nothing, so nested columns must be filled before they are
        // appended, and a row hidden later leaves its space empty.
        row->setParent(this);
        row->move(0, height());
        resize(kRowWidth, height() + row->height());
        row->show();
    }
};

// An unchecked cast: the view must have been created as a RowColumn, although the members that
// hold such columns are used as plain widgets.
RowColumn* column(QWidget* view) { return static_cast<RowColumn*>(view); }

// The three marker views of a tip side, stacked on one another: only one is visible at a time.
class TipMarkers : public QWidget {
public:
    // Starts without a useful size; add() widens it to the row width and to the tallest marker.
    explicit TipMarkers(QWidget* parent) : QWidget(parent) {}
    void add(QWidget* marker)
    {
        marker->setParent(this);
        marker->move(0, 0);
        // The height is the maximum and not the sum, because the markers overlap. The rows below
        // therefore stay put whichever marker is visible.
        resize(kRowWidth, std::max(height(), marker->height()));
    }
};

// Callers check the result for null before they use its groups.
std::shared_ptr<TavPresetContainer> brushesContainer() { return TavPresetManager::sharedInstance().brushesContainer(); }

std::shared_ptr<TavStamp> newStampOfType(qint64 type)
{
    // Gives null for a type without a class, and also when the created item is not a tip.
    // swapTipToType relies on this to leave the brush as it is.
    const TavPresetItemClass* kind = TavStamp::classFromType(type);
    return kind ? std::dynamic_pointer_cast<TavStamp>(kind->create()) : nullptr;
}

}  // namespace
}  // namespace brush_editor

namespace be = brush_editor;

// ---- Dynamics with curves --------------------------------------------------------------------------

const std::array<TLBrushEditorController::CurveDynamic, 17>& TLBrushEditorController::curveDynamics()
{
    using Slot = TavBrushCurveSlots::Slot;
    // Static storage matters here: the click handlers made in buildCurveButtons keep references to
    // these entries for the life of the buttons. The angle control is the one entry without a tilt
    // curve.
    static const std::array<CurveDynamic, 17> dynamics = {{
        {TavBrushKeys::kDynamicsSizeControl, Slot::StylusSizeCurve, Slot::StylusSizeTiltCurve},
        {TavBrushKeys::kDynamicsOpacityControl, Slot::StylusOpacityCurve, Slot::StylusOpacityTiltCurve},
        {TavBrushKeys::kDynamicsFlowControl, Slot::StylusFlowCurve, Slot::StylusFlowTiltCurve},
        {TavBrushKeys::kDynamicsLeakControl, Slot::StylusLeakCurve, Slot::StylusLeakTiltCurve},
        {TavBrushKeys::kDynamicsSqueezeControl, Slot::StylusSqueezeCurve, Slot::StylusSqueezeTiltCurve},
        {TavBrushKeys::kDynamicsScatterControl, Slot::StylusScatterCurve, Slot::StylusScatterTiltCurve},
        {TavBrushKeys::kDynamicsPatternOpacityControl, Slot::StylusPatternOpacityCurve, Slot::StylusPatternOpacityTiltCurve},
        {TavBrushKeys::kDynamicsPaintAmountControl, Slot::StylusConstantPaintCurve, Slot::StylusConstantPaintTiltCurve},
        {TavBrushKeys::kDynamicsWetnessControl, Slot::StylusWetnessCurve, Slot::StylusWetnessTiltCurve},
        {TavBrushKeys::kDynamicsAngleControl, Slot::StylusAngleCurve, std::nullopt},
        {TavBrushKeys::kDynamicsColorControl, Slot::StylusAuxColorCurve, Slot::StylusAuxColorTiltCurve},
        {TavBrushKeys::kDynamicsHueControl, Slot::StylusHueCurve, Slot::StylusHueTiltCurve},
        {TavBrushKeys::kDynamicsSaturationControl, Slot::StylusSaturationCurve, Slot::StylusSaturationTiltCurve},
        {TavBrushKeys::kDynamicsBrightnessControl, Slot::StylusBrightnessCurve, Slot::StylusBrightnessTiltCurve},
        {TavBrushKeys::kDynamicsLabLControl, Slot::StylusLabLCurve, Slot::StylusLabLTiltCurve},
        {TavBrushKeys::kDynamicsLabAControl, Slot::StylusLabACurve, Slot::StylusLabATiltCurve},
        {TavBrushKeys::kDynamicsLabBControl, Slot::StylusLabBCurve, Slot::StylusLabBTiltCurve},
    }};
    return dynamics;
}

// ---- Life --------------------------------------------------------------------------------------------

void TLBrushEditorController::StoredTips::clear()
{
    // Each remembered tip is cleaned up before its pointer is dropped, and the emptied slots can
    // be filled again for the next brush.
    for (auto& tip : byType) {
        if (tip) tip->cleanup();
        tip.reset();
    }
}

TLBrushEditorController::TLBrushEditorController() : TLDragAndDropController(QStringLiteral("TLBrushEditorController")) {}

TLBrushEditorController::~TLBrushEditorController()
{
    // The observers were registered under the window and their handlers capture this editor, so
    // they must be gone before its members are.
    if (m_masterView) TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_masterView));
    if (m_presetViewerCollectionView) presetpanel::detachCollectionView(m_presetViewerCollectionView);
    // The pages out of the container have no parent to take them.
    for (QPointer<QWidget>& page : m_pages) delete page.data();
    // The remembered tips need their cleanup call, which the destruction of the array alone would
    // not make.
    m_storedStamps.clear();
    m_storedAuxStamps.clear();
}

void TLBrushEditorController::setEditedBrush(const std::shared_ptr<TavBrushPresetItem>& brush)
{
    // The same object again is no change, and returning here keeps the remembered tips. For
    // another brush they are dropped first, since a tip kept from the old brush would otherwise
    // turn up in the new one at the next change of type. Before loading there are no widgets to
    // configure; awakeFromNib catches up.
    if (brush == m_editedBrush) return;
    m_storedStamps.clear();
    m_storedAuxStamps.clear();
    m_editedBrush = brush;
    if (m_loaded) configure();
}

// For a delegate that was a QObject when set, the answer is null once m_delegateObject has become
// null. Other delegates are returned as they were set, so they must be replaced or cleared before
// they die.
TLBrushEditorDelegate* TLBrushEditorController::delegate() const { return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate; }

void TLBrushEditorController::setDelegate(TLBrushEditorDelegate* delegate)
{
    m_delegate = delegate;
    // The cast finds the QObject side of a delegate that inherits both. A null delegate gives null
    // and a false flag, so delegate() then returns null as well.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

// ---- Configuring ---------------------------------------------------------------------------------

bool TLBrushEditorController::isAuxStampPageShown() const
{
    // Parentage is the test because updateContainerView takes the outgoing page out of the
    // container instead of merely hiding it. The result picks which tip the type property, the
    // rows and the remembered tips refer to.
    return m_pages[AuxStamp] && m_pages[AuxStamp]->parentWidget() == m_containerView;
}

// Binds the rows to the brush and its current tip, then sets what is visible from the values. The
// order matters: the tip type property is first brought in line with the tip of the shown page,
// and the choice of marker reads it afterwards. Does nothing without a brush.
void TLBrushEditorController::configureWithUpdatePreview(bool updatePreview)
{
    if (!m_editedBrush) return;
    if (updatePreview) m_brushPreviewImageView->setBrush(m_editedBrush);
    // One type property serves both tips, so it has to be rewritten from the tip whose page is
    // shown before any row displays it.
    const bool auxShown = isAuxStampPageShown();
    if (auxShown)
        m_editedBrush->updateStampTypePropertyForSecondStamp();
    else
        m_editedBrush->updateStampTypeProperty();
    TavProperties& brushSet = *m_editedBrush->properties();
    // The whole array is bound, including pages outside the container, so a page already has its
    // values when it is brought in.
    for (const auto& page : m_pages) {
        brushSet.configureView(page);
        brushSet.configureObjectView(page);
    }
    // Stays null if no tip was bound, and the choice of marker is then skipped.
    QWidget* tipMarkers = nullptr;
    // The tip's own properties are a separate set from the brush's, hence the second binding on
    // the pages with tip rows.
    if (auxShown && m_editedBrush->secondStamp()) {
        const auto& tipSet = m_editedBrush->secondStamp()->properties();
        tipSet->configureView(m_pages[AuxStamp]);
        tipSet->configureObjectView(m_pages[AuxStamp]);
        tipMarkers = m_auxTipMarkers;
    } else if (m_editedBrush->stamp()) {
        // The general page shows the main tip's size as well.
        const auto& tipSet = m_editedBrush->stamp()->properties();
        for (QWidget* view : {m_pages[Stamp].data(), m_pages[General].data()}) {
            tipSet->configureView(view);
            tipSet->configureObjectView(view);
        }
        tipMarkers = m_stampTipMarkers;
    }
    const qint64 tipType = brushSet.integerForKey(TavBrushKeys::kStampType);
    const auto showMarkersOf = [tipType](QWidget* markers) {
        // The child list holds QObjects of any kind, so others than widgets are skipped. The class
        // of the marker is matched against the type: for Square the TLSquareStampView is shown and
        // the other two are hidden, and an unknown type hides all three.
        for (QObject* child : markers->children()) {
            auto* view = qobject_cast<QWidget*>(child);
            if (!view) continue;
            const bool matches = (tipType == TavStamp::Circle && dynamic_cast<TLCircleStampView*>(view)) ||
                                 (tipType == TavStamp::Square && dynamic_cast<TLSquareStampView*>(view)) ||
                                 (tipType == TavStamp::Image && dynamic_cast<TLImageStampView*>(view));
            view->setVisible(matches);
        }
    };
    if (tipMarkers) showMarkersOf(tipMarkers);
    // The general page shows the main tip's size. While the second tip's page is shown the type
    // describes the second tip, so these markers are left alone.
    if (!auxShown && m_editedBrush->stamp()) showMarkersOf(m_generalTipMarkers);

    // Mode 1 shows the separate rows, modes 2 and 3 the mutating rows, and any other mode hides
    // both.
    const qint64 auxMode = brushSet.integerForKey(TavBrushKeys::kAuxMode);
    m_auxModeSeparateView->setVisible(auxMode == 1);
    m_auxModeMutatingView->setVisible(auxMode == 2 || auxMode == 3);
    // Each page's switch stays outside the view hidden here, so a page that is switched off can be
    // switched on again.
    m_patternSettingsView->setVisible(brushSet.boolForKey(TavBrushKeys::kPatternEnabled));
    m_auxStampSettingsView->setVisible(brushSet.boolForKey(TavBrushKeys::kAuxStampEnabled));
    m_jitterSettingsView->setVisible(brushSet.boolForKey(TavBrushKeys::kJitterEnabled));
    m_dynamicsSettingsView->setVisible(brushSet.boolForKey(TavBrushKeys::kDynamicsEnabled));
    updateCurveButtons();
    updateFlatAndEachStampModes();
}

void TLBrushEditorController::updateFlatAndEachStampModes()
{
    TavProperties& brushSet = *m_editedBrush->properties();
    const auto wetBlur = brushSet.propertyForKey(TavBrushKeys::kWetBlurRadius);
    // Flat mode means that the wet blur radius stands exactly at its maximum; one step below turns
    // it off. A brush without the property is not flat.
    m_flatMode = wetBlur && wetBlur->value() == wetBlur->maximumValue();
    m_eachStampMode = brushSet.boolForKey(TavBrushKeys::kPatternEachStroke);
    // These two boxes are disabled instead of hidden, which is why they were kept out of the
    // generic rows and have members of their own.
    m_flatHotspotBox->setEnabled(m_flatMode);
    m_overrideBriConBox->setEnabled(m_eachStampMode);
}

void TLBrushEditorController::updateCurveButtons()
{
    // A control without a button, or one the brush lacks, is skipped inside the call.
    for (const CurveDynamic& dynamic : curveDynamics()) updateCurveButtonFromProperty(QString::fromLatin1(dynamic.controlKey));
}

void TLBrushEditorController::updateCurveButtonFromProperty(const QString& controlKey)
{
    // value() gives null for a key without a button, for instance when its row was not built.
    QAbstractButton* button = m_curveButtons.value(controlKey);
    if (!button || !m_editedBrush || !m_editedBrush->properties()->hasPropertyForKey(controlKey)) return;
    constexpr quint64 kPressure = 1, kTilt = 2;
    // The control is a set of bits. Values 1, 2 and 3 enable the button, as would 5 (5 & 3 = 1),
    // while 4 gives 4 & 3 = 0 and disables it, since neither pressure nor tilt then drives the
    // control.
    const auto control = quint64(m_editedBrush->properties()->integerForKey(controlKey));
    button->setEnabled((control & (kPressure | kTilt)) != 0);
}

// Opens the curve popover for one control of the edited brush. A control without a tilt curve
// passes an empty key, which becomes a null tilt curve in the popover.
void TLBrushEditorController::didPressCurveButton(const CurveDynamic& dynamic)
{
    if (!m_editedBrush) return;
    const QString pressureKey = TavBrushCurveSlots::nameOf(dynamic.pressureCurve);
    const QString tiltKey = dynamic.tiltCurve ? TavBrushCurveSlots::nameOf(*dynamic.tiltCurve) : QString();
    const qint64 control = m_editedBrush->properties()->integerForKey(QString::fromLatin1(dynamic.controlKey));
    // The curves are attached before curveNamed asks for them below, so that the popover edits
    // curves belonging to this brush.
    m_editedBrush->forceAttachCurve(pressureKey);
    if (!tiltKey.isEmpty()) m_editedBrush->forceAttachCurve(tiltKey);
    showPopoverFromButton(m_curveButtons.value(QString::fromLatin1(dynamic.controlKey)), m_editedBrush->curveNamed(pressureKey),
                          tiltKey.isEmpty() ? nullptr : m_editedBrush->curveNamed(tiltKey), control);
}

void TLBrushEditorController::showPopoverFromButton(QWidget* button, const std::shared_ptr<TavCurvePresetItem>& curve,
                                                    const std::shared_ptr<TavCurvePresetItem>& tiltCurve, qint64 dynamicControl)
{
    // The previous popover is closed first, because its pointer is about to be replaced and only
    // one curve popover is tracked.
    if (m_pressureCurvePopover) m_pressureCurvePopover->closePopover();
    auto content = std::make_unique<TLPressureCurvePopoverController>();
    content->setCurve(curve);
    content->setTiltCurve(tiltCurve);
    content->setDynamicControl(std::uint64_t(dynamicControl));
    // The view must be taken before the controller is moved into the member, as the move leaves
    // content empty. Storing the controller keeps it alive after this method returns and releases
    // the one used before.
    m_pressureCurvePopover = TLPopover::createWithContentView(content->view());
    m_pressureCurveController = std::move(content);
    m_pressureCurvePopover->setPosition(TLPopoverPositionLeft);
    m_pressureCurvePopover->setBackgroundColor(color::qColor(color::tavloraDarkerGrayColor()));
    // The anchor is the middle of the button's right edge in window coordinates; for a 20 x 20
    // button that is the local point (20, 10). Without a button the popover is created but not
    // displayed.
    if (button) m_pressureCurvePopover->displayPopoverInWindowAtPoint(button->window(), button->mapTo(button->window(), QPoint(button->width(), button->height() / 2)));
}

// ---- Reactions -----------------------------------------------------------------------------------

bool TLBrushEditorController::isBrushProperty(const TavNotification& notification, const QString& key) const
{
    // Compares the property object and not just its key, so a change to the same key in another
    // brush does not match. The null check comes first, otherwise a missing object would equal a
    // key the brush does not have. The edited brush must be set.
    const auto property = notification.object<TavProperty>();
    return property && property == m_editedBrush->properties()->propertyForKey(key);
}

// Reacts to changes of the edited brush's own properties; objects belonging to others fall through
// each comparison without effect. Changes that alter which rows are visible end in a full
// configure, while the two modes and the curve buttons get a narrower update.
void TLBrushEditorController::propertyValueChanged(const TavNotification& notification)
{
    if (!m_editedBrush) return;
    const auto property = notification.object<TavProperty>();
    if (!property) return;
    const auto is = [&](const char* key) { return isBrushProperty(notification, QString::fromLatin1(key)); };
    TavProperties& brushSet = *m_editedBrush->properties();
    if (is(TavBrushKeys::kWetBlurRadius) || is(TavBrushKeys::kPatternEachStroke)) {
        updateFlatAndEachStampModes();
    } else if (is(TavBrushKeys::kStampType)) {
        // The tip is exchanged before configuring, so that the rows are bound to the new tip's
        // properties and not to those of the outgoing one.
        swapTipToType(brushSet.integerForKey(TavBrushKeys::kStampType));
        configure();
    } else if (is(TavBrushKeys::kPatternEnabled)) {
        // The pattern is supplied on switching on only, and before configuring, so the rows
        // already show its settings.
        if (brushSet.boolForKey(TavBrushKeys::kPatternEnabled)) giveDefaultPatternIfMissing();
        configure();
    } else if (is(TavBrushKeys::kAuxStampEnabled)) {
        // A second tip is made only if the brush has none. Switching off leaves the tip in place
        // here, so switching on again brings back its settings.
        if (brushSet.boolForKey(TavBrushKeys::kAuxStampEnabled) && !m_editedBrush->secondStamp())
            m_editedBrush->setSecondStamp(be::newStampOfType(TavStamp::Circle));
        configure();
    } else if (is(TavBrushKeys::kJitterEnabled) || is(TavBrushKeys::kDynamicsEnabled)) {
        configure();
    } else {
        // The remaining case of interest is a control with a curve: only the button belonging to
        // it needs a new enabled state.
        for (const CurveDynamic& dynamic : curveDynamics())
            if (is(dynamic.controlKey)) updateCurveButtonFromProperty(QString::fromLatin1(dynamic.controlKey));
    }
}

void TLBrushEditorController::giveDefaultPatternIfMissing()
{
    // An existing pattern is kept together with its settings. The values below are written only
    // along with a new default pattern, so leftovers from an earlier one do not apply to it.
    if (m_editedBrush->pattern()) return;
    m_editedBrush->setPattern(TavPatternPresetItem::defaultPattern());
    TavProperties& set = *m_editedBrush->properties();
    set.setBoolForKey(false, TavBrushKeys::kPatternEachStroke);
    set.setBoolForKey(false, TavBrushKeys::kPatternInvert);
    set.setFloatForKey(1.0f, TavBrushKeys::kPatternScale);
    set.setFloatForKey(0, TavBrushKeys::kPatternAngle);
    set.setIntegerForKey(2, TavBrushKeys::kPatternFiltering);
    set.setFloatForKey(0, TavBrushKeys::kPatternBrightness);
    set.setFloatForKey(0, TavBrushKeys::kPatternContrast);
    set.setFloatForKey(1.0f, TavBrushKeys::kPatternOpacity);
}

// Replaces the tip of the shown page by one of another type and remembers the outgoing settings.
// Going from circle to square stores a copy of the circle and creates a square; going back stores
// the square and returns the stored circle, settings included. The main and the second tip have
// separate stores.
void TLBrushEditorController::swapTipToType(qint64 type)
{
    const bool aux = isAuxStampPageShown();
    const std::shared_ptr<TavStamp> outgoing = aux ? m_editedBrush->secondStamp() : m_editedBrush->stamp();
    // The property may report the type the tip already has. Returning here keeps the tip object
    // and leaves the store untouched.
    if (outgoing && outgoing->type() == type) return;
    StoredTips& stored = aux ? m_storedAuxStamps : m_storedStamps;
    // The type is used as an index into byType, so the range must be checked before either access.
    // Types outside it are neither stored nor looked up.
    const auto isRemembered = [](qint64 kind) { return kind >= TavStamp::Circle && kind <= TavStamp::Image; };
    if (outgoing && isRemembered(outgoing->type())) {
        std::shared_ptr<TavStamp>& slot = stored.byType[size_t(outgoing->type())];
        // An older copy of the same type is cleaned up before the pointer to it is overwritten.
        if (slot) slot->cleanup();
        slot = std::dynamic_pointer_cast<TavStamp>(outgoing->copy());
    }
    std::shared_ptr<TavStamp> incoming;
    // The tip is taken out of the store, not shared with it: the slot becomes null, so a later
    // clear() cannot clean up a tip that the brush is using.
    if (isRemembered(type)) incoming = std::exchange(stored.byType[size_t(type)], nullptr);
    if (!incoming) incoming = be::newStampOfType(type);
    // With no tip for this type the brush keeps its present one.
    if (!incoming) return;
    if (aux)
        m_editedBrush->setSecondStamp(incoming);
    else
        m_editedBrush->setStamp(incoming);
}

// Passes changes of the edited brush on to the delegate. Notifications about other items, or with
// a change code other than 0, are ignored; the item is compared by identity.
void TLBrushEditorController::presetItemChanged(const TavNotification& notification)
{
    if (!m_editedBrush) return;
    const QVariantMap change = notification.objectDictionary();
    const auto item = change.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    if (change.value(QStringLiteral("change")).toInt() != 0 || item.get() != m_editedBrush.get()) return;
    if (TLBrushEditorDelegate* listener = delegate()) listener->brushPropertyChanged(m_editedBrush);
    // The mode decides which of the two groups of second-tip rows is visible, so the page is
    // configured anew. The delegate has been told by then.
    if (change.value(QStringLiteral("key")).toString() == TavBrushKeys::kAuxMode) configure();
}

// Selects the tapped brush in its group but edits a copy, so changes made here do not write into
// the tapped item. Items that are not brushes are ignored.
void TLBrushEditorController::didTapPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    const auto tapped = std::dynamic_pointer_cast<TavBrushPresetItem>(item);
    if (!tapped) return;
    if (const auto brushes = be::brushesContainer())
        if (const auto group = brushes->currentGroup()) group->selectItem(tapped);
    // The static cast relies on copy() returning the same class as its source, which is known to
    // be a brush here.
    const auto copy = std::static_pointer_cast<TavBrushPresetItem>(tapped->copy());
    setEditedBrush(copy);
    // The copy takes over the tapped brush's stored identifier before the delegate hears of it, so
    // the delegate can relate the two.
    copy->setStoredIdentifier(tapped->storedIdentifier());
    if (TLBrushEditorDelegate* listener = delegate()) listener->brushObjectChanged(copy);
}

// ---- Pages and view modes ------------------------------------------------------------------------

void TLBrushEditorController::brushEditorViewModeAction(int segment)
{
    // The segment is used as an index into the pages, so a value outside them is ignored.
    if (segment < 0 || segment >= PageCount) return;
    updateContainerView(m_pages[segment]);
}

// Puts one page into the container and takes the previous one out. A page taken out has no parent
// and is no longer deleted with the window, which is why the destructor deletes the pages. The
// page passed in must not be null.
void TLBrushEditorController::updateContainerView(QWidget* page)
{
    for (QObject* child : m_containerView->children())
        if (auto* view = qobject_cast<QWidget*>(child)) {
            view->hide();
            view->setParent(nullptr);
        }
    const bool general = page == m_pages[General];
    const QRect current = m_containerView->geometry();
    // Only the vertical extent depends on the page; x and width are carried over. Both variants
    // keep the top edge at 521 from below.
    const TavRect frame(current.x(), general ? be::kGeneralPageY : be::kOtherPageY, current.width(),
                        general ? be::kGeneralPageHeight : be::kOtherPageHeight);
    m_containerView->setGeometry(be::qtFrame(frame));
    // The other pages reach down to 37 and would lie over the strip, which covers 8 to 318, so the
    // strip is visible on the general page alone.
    m_thumbnailsView->setVisible(general);
    // Setting a parent hides a widget and changes what its position refers to, so the geometry and
    // show() have to follow.
    page->setParent(m_containerView);
    page->setGeometry(m_containerView->rect());
    page->show();
    // Comes after the page has its new parent, because configuring asks isAuxStampPageShown which
    // tip to bind. The brush itself is unchanged, so the preview is left alone.
    configureWithUpdatePreview(false);
}

// Returns to the strip's short frame and brings the pages back. The frame must have been recorded
// in windowDidLoad beforehand. The general page is the one in the container if the thumbnails view
// was active before.
void TLBrushEditorController::optionsEditorAction()
{
    m_viewMode = Editor;
    m_thumbnailsView->setGeometry(m_thumbnailsOriginalFrame);
    m_containerView->show();
    m_panelSegmentControl->show();
    m_brushPreviewImageView->setShowLabel(false);
    TLSettings::setIntegerForKey(Editor, TLSettingBrushEditorViewKey);
}

void TLBrushEditorController::optionsThumbnailsOnlyAction()
{
    // The general page is put in first because it is the one that shows the strip; from any other
    // page the strip would still be hidden.
    updateContainerView(m_pages[General]);
    // updateContainerView does not touch the switcher, so its selection is moved to the first
    // segment here to agree with the page.
    for (int segment = 0; segment < m_panelSegmentControl->segmentCount(); ++segment)
        m_panelSegmentControl->setSelectedForSegment(segment == 0, segment);
    m_viewMode = ThumbnailsOnly;
    // The strip keeps its top and grows downwards over the pages.
    const QRect strip = m_thumbnailsView->geometry();
    // In Qt's coordinates y + height is the lower edge, and the new y is measured back from it.
    // Growing from 310 to 513 thus moves y up by 203, and repeating the action gives the same
    // frame.
    const int bottom = strip.y() + strip.height();
    m_thumbnailsView->setGeometry(strip.x(), bottom - int(be::kThumbnailsOnlyHeight), strip.width(), int(be::kThumbnailsOnlyHeight));
    m_containerView->hide();
    m_panelSegmentControl->hide();
    m_brushPreviewImageView->setShowLabel(true);
    TLSettings::setIntegerForKey(ThumbnailsOnly, TLSettingBrushEditorViewKey);
}

// Stores the mode and hands it to both the controller and the layout before reloading, so that
// cells and their arrangement agree. The collection view must exist by now.
void TLBrushEditorController::setThumbnailMode(int mode)
{
    m_thumbnailMode = mode;
    TLSettings::setIntegerForKey(mode, TLSettingBrushEditorThumbnailKey);
    // Any mode other than StrokeThumbnails, including an unexpected stored number, is shown as
    // stamps.
    const int viewerMode = mode == StrokeThumbnails ? be::kStripModeStrokes : be::kStripModeStamps;
    presetViewerController().setViewMode(viewerMode);
    if (TLGenericPresetViewerLayout* layout = m_presetViewerCollectionView->collectionViewLayout()) {
        layout->setViewMode(viewerMode);
        m_brushPreviewImageView->setViewerLayout(layout);
    }
    m_presetViewerCollectionView->reloadData();
}

// Segment 0 is the thumbnails view and anything else the editor. prepareWindowSegmentControl
// depends on the same numbering.
void TLBrushEditorController::segmentClicked(int segment)
{
    if (segment == 0)
        optionsThumbnailsOnlyAction();
    else
        optionsEditorAction();
}

void TLBrushEditorController::dynamicsMainColorSegmentAction(int segment)
{
    // The two columns occupy the same place, so one is shown as the other is hidden: 0 shows the
    // main controls, 1 the colour controls.
    m_dynamicsMainView->setVisible(segment != 1);
    m_dynamicsColorView->setVisible(segment != 0);
}

void TLBrushEditorController::jitterColorSegmentAction(int segment)
{
    // Works like the dynamics segment: 0 shows the colour rows per stamp, 1 those per stroke, both
    // at the same position.
    m_jitterColorStampView->setVisible(segment != 1);
    m_jitterColorStrokeView->setVisible(segment != 0);
}

void TLBrushEditorController::closeAction() { window()->close(); }

// ---- The base's hooks ----------------------------------------------------------------------------

std::shared_ptr<TavPresetItem> TLBrushEditorController::editedPresetItem() { return m_editedBrush; }

QWidget* TLBrushEditorController::mainView() { return m_masterView; }

QList<QWidget*> TLBrushEditorController::draggableViewsArray() { return {m_presetViewerCollectionView, m_brushPreviewImageView}; }

// Items can be dragged from the strip and from the preview, but dropped on the strip alone.
QList<QWidget*> TLBrushEditorController::droppableViewsArray() { return {m_presetViewerCollectionView}; }

std::shared_ptr<TavPresetContainer> TLBrushEditorController::droppablePresetContainer() { return be::brushesContainer(); }

QAbstractScrollArea* TLBrushEditorController::droppablePresetScrollView() { return m_thumbnailsView; }

void TLBrushEditorController::scrollToVisibleItem()
{
    // The check allows a call before the interface is loaded.
    if (m_presetViewerCollectionView) m_presetViewerCollectionView->scrollToSelectedItem();
}

bool TLBrushEditorController::canShowInfo()
{
    // Reads the stored view mode, which both view actions write. isHidden looks at the strip's own
    // flag, so it is true on the pages other than the general one but not merely because the
    // window is off screen.
    return TLSettings::integerForKey(TLSettingBrushEditorViewKey) == Editor && m_thumbnailsView && !m_thumbnailsView->isHidden();
}

// ---- Loading -------------------------------------------------------------------------------------

TLGenericPresetViewerController& TLBrushEditorController::presetViewerController()
{
    // Made on first use, since both windowDidLoad and setThumbnailMode go through this method. It
    // starts in strokes mode until setThumbnailMode sets the stored one.
    if (!m_presetViewerController) {
        m_presetViewerController = presetpanel::makeViewerController(this, be::kStripModeStrokes);
        m_presetViewerController->setPresetContainer(be::brushesContainer());
    }
    return *m_presetViewerController;
}

// Appends one box per key in the order given; keys the set does not have are skipped without a
// gap. The view must be a RowColumn. The values shown are bound later, when the editor is
// configured.
void TLBrushEditorController::addRows(QWidget* view, const TavProperties& set, const QStringList& keys)
{
    for (const QString& key : keys)
        if (const auto property = set.propertyForKey(key); property && key != be::kKeyboardUnitKey)
            be::column(view)->append(propertyrows::makeBoxForProperty(key, *property, be::kRowWidth, view, be::kCaptionTable));
}

// Builds one marker per tip type and stacks them. With sizeOnly each holds just the row of its
// tip's size, as the general page needs; otherwise it holds rows for the whole property set.
QWidget* TLBrushEditorController::buildTipMarkers(QWidget* parent, bool sizeOnly)
{
    auto* markers = new be::TipMarkers(parent);
    for (qint64 type : {TavStamp::Circle, TavStamp::Square, TavStamp::Image}) {
        // A temporary tip, used only to learn which properties its type has. The pointer is not
        // checked, so the three types listed must have classes that can be created.
        const auto tip = be::newStampOfType(type);
        // The casts give the branches of the conditional a common type, since the three marker
        // classes are distinct.
        QWidget* marker = type == TavStamp::Circle ? static_cast<QWidget*>(new TLCircleStampView(markers))
                          : type == TavStamp::Square ? static_cast<QWidget*>(new TLSquareStampView(markers))
                                                     : static_cast<QWidget*>(new TLImageStampView(markers));
        auto* rows = new be::RowColumn(marker);
        const QStringList keys = sizeOnly ? QStringList{tip->sizePropertyName()} : tip->properties()->allKeys();
        addRows(rows, *tip->properties(), keys);
        // The marker is no RowColumn and does not grow with its rows, so it takes their size
        // before add() measures it.
        marker->resize(rows->size());
        markers->add(marker);
    }
    return markers;
}

// Makes one page as a scroll area without a parent; m_pages holds it until updateContainerView
// brings it in. The prototype supplies keys, titles and property kinds, and along the way the
// members needed for showing and enabling parts of the page are filled in.
QWidget* TLBrushEditorController::buildPage(int page, const TavBrushPresetItem& prototype)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* rows = new be::RowColumn(scroll);
    const TavProperties& set = *prototype.properties();
    const QString switchKey = be::switchOfPage(page);
    // On a page with a switch the rest goes into a nested column, which can be hidden while the
    // switch stays visible. On other pages both names refer to the same column.
    QWidget* settings = rows;
    if (!switchKey.isEmpty()) {
        addRows(rows, set, {switchKey});
        settings = new be::RowColumn(rows);
    }
    switch (page) {
    case General:
        addRows(settings, set, be::keysOfGroup(be::Group::General));
        m_generalTipMarkers = buildTipMarkers(settings, true);
        be::column(settings)->append(m_generalTipMarkers);
        break;
    case Stamp:
        addRows(settings, set, be::keysOfGroup(be::Group::Tip));
        m_stampTipMarkers = buildTipMarkers(settings, false);
        be::column(settings)->append(m_stampTipMarkers);
        break;
    case Pattern: {
        m_patternSettingsView = settings;
        auto* patternBox = new TLPatternButtonBox(QRect(0, 0, be::kRowWidth, int(TLPatternButtonBox::kBoxHeight)), settings);
        patternBox->setPropertyName(QStringLiteral("pattern"));
        be::column(settings)->append(patternBox);
        addRows(settings, set, be::keysOfGroup(be::Group::Pattern));
        // keysOfGroup leaves this row out, so it is made here and kept in a member that
        // updateFlatAndEachStampModes can enable. The prototype must have the property, as its
        // title is read without a check.
        m_overrideBriConBox = new TLCheckBoxBox(QRect(0, 0, be::kRowWidth, int(TLCheckBoxBox::kBoxHeight)), settings);
        m_overrideBriConBox->setPropertyName(TavBrushKeys::kPatternOverrideStampBriCon);
        m_overrideBriConBox->setLabelString(set.propertyForKey(TavBrushKeys::kPatternOverrideStampBriCon)->title());
        be::column(settings)->append(m_overrideBriConBox);
        break;
    }
    case AuxStamp: {
        m_auxStampSettingsView = settings;
        addRows(settings, set, be::keysOfGroup(be::Group::SecondTip));
        m_auxTipMarkers = buildTipMarkers(settings, false);
        be::column(settings)->append(m_auxTipMarkers);
        // Each mode's rows get a view of their own so that configuring can show one and hide the
        // other. They are filled before being appended, because append reads their height.
        m_auxModeSeparateView = new be::RowColumn(settings);
        m_auxModeMutatingView = new be::RowColumn(settings);
        addRows(m_auxModeSeparateView, set, be::keysOfGroup(be::Group::SecondTipSeparate));
        addRows(m_auxModeMutatingView, set, be::keysOfGroup(be::Group::SecondTipMutating));
        be::column(settings)->append(m_auxModeSeparateView);
        be::column(settings)->append(m_auxModeMutatingView);
        break;
    }
    case Jitter: {
        m_jitterSettingsView = settings;
        addRows(settings, set, be::keysOfGroup(be::Group::Jitter));
        auto* segment = new TLSimpleSegmentControl(settings, TLControlSize::Small);
        segment->setSegmentCount(2);
        segment->setLabelForSegment(QStringLiteral("Stamp"), 0);
        segment->setLabelForSegment(QStringLiteral("Stroke"), 1);
        // The initial selection agrees with the view hidden further down; the action does not have
        // to run to bring them into line.
        segment->setSelectedForSegment(true, 0);
        segment->resize(be::kRowWidth, 22);
        segment->setAction([this, segment] { jitterColorSegmentAction(segment->selectedSegment()); });
        be::column(settings)->append(segment);
        m_jitterColorStampView = new be::RowColumn(settings);
        m_jitterColorStrokeView = new be::RowColumn(settings);
        addRows(m_jitterColorStampView, set, be::keysOfGroup(be::Group::JitterColorPerStamp));
        addRows(m_jitterColorStrokeView, set, be::keysOfGroup(be::Group::JitterColorPerStroke));
        // Taken before the first colour view is appended, because appending raises the height. The
        // second view is moved to the same top instead of being appended, which would put it
        // underneath.
        const int top = settings->height();
        be::column(settings)->append(m_jitterColorStampView);
        m_jitterColorStrokeView->move(0, top);
        m_jitterColorStrokeView->hide();
        break;
    }
    case Wetness:
        addRows(settings, set, be::keysOfGroup(be::Group::Wetness));
        // Like the override box of the pattern page, this row is left out of the table's rows and
        // built by hand, so that flat mode can enable it.
        m_flatHotspotBox = new TLTextFieldBox(QRect(0, 0, be::kRowWidth, int(TLTextFieldBox::kBoxHeight)), settings);
        m_flatHotspotBox->setPropertyName(TavBrushKeys::kFlatHotspot);
        m_flatHotspotBox->setLabelString(set.propertyForKey(TavBrushKeys::kFlatHotspot)->title());
        be::column(settings)->append(m_flatHotspotBox);
        break;
    case Dynamics: {
        m_dynamicsSettingsView = settings;
        auto* segment = new TLSimpleSegmentControl(settings, TLControlSize::Small);
        segment->setSegmentCount(2);
        segment->setLabelForSegment(QStringLiteral("Main"), 0);
        segment->setLabelForSegment(QStringLiteral("Color"), 1);
        segment->setSelectedForSegment(true, 0);
        segment->resize(be::kRowWidth, 22);
        segment->setAction([this, segment] { dynamicsMainColorSegmentAction(segment->selectedSegment()); });
        be::column(settings)->append(segment);
        m_dynamicsMainView = new be::RowColumn(settings);
        m_dynamicsColorView = new be::RowColumn(settings);
        addRows(m_dynamicsMainView, set, be::keysOfGroup(be::Group::Dynamics));
        addRows(m_dynamicsColorView, set, be::keysOfGroup(be::Group::DynamicsColor));
        // The colour box is added only if the prototype has a dynamic colour and a box can be made
        // for it.
        if (const auto dynamicColor = prototype.dynamicColor())
            if (TLControlBox* box =
                    propertyrows::makeBoxForObject(QStringLiteral("dynamicColor"), dynamicColor, be::kRowWidth, m_dynamicsColorView, be::kCaptionTable))
                be::column(m_dynamicsColorView)->append(box);
        // The buttons take their position from the rows, so these must already be in place. They
        // are laid over the rows and do not add to the column's height.
        buildCurveButtons(m_dynamicsMainView);
        buildCurveButtons(m_dynamicsColorView);
        // Same arrangement as on the jitter page: both views start at this height and one is
        // hidden.
        const int top = settings->height();
        be::column(settings)->append(m_dynamicsMainView);
        m_dynamicsColorView->move(0, top);
        m_dynamicsColorView->hide();
        break;
    }
    default: break;
    }
    // Comes last because the outer column reads the nested one's height once, on appending; rows
    // added afterwards would lie outside it.
    if (settings != rows) be::column(rows)->append(settings);
    // The scroll area takes ownership of the column. It is handed over once its size is final, as
    // the area does not resize its widget unless told to.
    scroll->setWidget(rows);
    return scroll;
}

// Called once for the main and once for the colour column; each call finds the rows of its own
// column and skips the remaining controls. The rows must be direct children of the view.
void TLBrushEditorController::buildCurveButtons(QWidget* view)
{
    // A curve button stands at the right end of its control's caption line (every control is a
    // bit set).
    for (const CurveDynamic& dynamic : curveDynamics()) {
        const QString key = QString::fromLatin1(dynamic.controlKey);
        QWidget* row = nullptr;
        for (QObject* child : view->children())
            if (auto* box = dynamic_cast<TLControlBox*>(child); box && box->propertyName() == key) row = box;
        // This control's row is in the other column or was not built, and then it gets no button
        // here.
        if (!row) continue;
        auto* button = new QPushButton(QStringLiteral("~"), view);
        button->setToolTip(QStringLiteral("Pressure Curve"));
        // x is 280 - 20 = 260, flush with the row's right end. Vertically the button is centred on
        // the caption line, not on the whole row, which may be taller.
        button->setGeometry(be::kRowWidth - be::kCurveButtonSize, row->y() + (TLBitmaskCheckBoxBox::kCaptionLineHeight - be::kCurveButtonSize) / 2,
                            be::kCurveButtonSize,
                            be::kCurveButtonSize);
        // The view is the connection's context, so the connection ends with it. The captured entry
        // belongs to the static table and outlives the loop variable.
        QObject::connect(button, &QPushButton::clicked, view, [this, &dynamic] { didPressCurveButton(dynamic); });
        m_curveButtons.insert(key, button);
    }
}

// Builds the window and passes its ownership to the caller, keeping plain access through
// m_masterView. Nothing is bound to a brush yet; that is left to awakeFromNib.
std::unique_ptr<QWidget> TLBrushEditorController::loadInterface()
{
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Brushes"));
    window->resize(kWindowWidth, kWindowHeight);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    m_masterView = window.get();

    m_brushPreviewImageView = new TLBrushPreviewImageView(m_masterView);
    m_brushPreviewImageView->setGeometry(be::qtFrame(be::kPreviewFrame));

    m_panelSegmentControl = new TLSimpleSegmentControl(m_masterView, TLControlSize::Small);
    m_panelSegmentControl->setGeometry(be::qtFrame(be::kPageSwitcherFrame));
    // The titles are in the order of the page numbers, since a segment's index is used directly as
    // the page index.
    static const char* const kPageTitles[PageCount] = {"Gen", "Tip", "Pat", "Aux", "Jit", "Wet", "Dyn"};
    m_panelSegmentControl->setSegmentCount(PageCount);
    for (int page = 0; page < PageCount; ++page) m_panelSegmentControl->setLabelForSegment(QString::fromLatin1(kPageTitles[page]), page);
    m_panelSegmentControl->setSelectedForSegment(true, General);
    m_panelSegmentControl->setAction([this] { brushEditorViewModeAction(m_panelSegmentControl->selectedSegment()); });

    m_containerView = new QWidget(m_masterView);
    m_containerView->setGeometry(be::qtFrame({0, be::kGeneralPageY, double(kWindowWidth), be::kGeneralPageHeight}));
    // The pages are made from the keys of a brush; every brush has them all.
    const auto prototype = TavBrushPresetItem::defaultBrush();
    // The pages have no parent yet; the first enters the container in windowDidLoad.
    for (int page = 0; page < PageCount; ++page) m_pages[page] = buildPage(page, *prototype);

    const presetpanel::ScrolledViewer strip = presetpanel::makeScrolledViewer(m_masterView);
    m_thumbnailsView = strip.scrollView;
    m_thumbnailsView->setGeometry(be::qtFrame(be::kThumbnailsFrame));
    m_presetViewerCollectionView = strip.collectionView;
    return window;
}

void TLBrushEditorController::awakeFromNib()
{
    TLDragAndDropController::awakeFromNib();
    // The flag is set after this first configuring, and from then on setEditedBrush refreshes the
    // widgets by itself.
    configure();
    m_loaded = true;
}

// Finishes the set-up once the widgets exist. Later steps depend on earlier ones: the strip's
// frame is recorded before a view mode changes it, and the collection view is configured before
// its mode is set.
void TLBrushEditorController::windowDidLoad()
{
    TLDragAndDropController::windowDidLoad();
    // The window stands for the editor, which lives exactly as long.
    const auto center = TavNotificationCenter::defaultCenter();
    // No particular object is named on subscribing, so the handlers themselves pick out what
    // belongs to the edited brush. That also lets the brush change without subscribing again.
    center->addObserverSelectorNameObject(TavObjectRef(m_masterView), [this](const TavNotification& n) { propertyValueChanged(n); },
                                          TavPropertyValueChangedNotification);
    center->addObserverSelectorNameObject(TavObjectRef(m_masterView), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);
    updateContainerView(m_pages[General]);
    presetpanel::configureCollectionView(m_presetViewerCollectionView, presetViewerController(), true);
    // Must be read before optionsThumbnailsOnlyAction enlarges the strip; optionsEditorAction
    // returns to this frame.
    m_thumbnailsOriginalFrame = m_thumbnailsView->geometry();
    for (QWidget* view : m_masterView->findChildren<QWidget*>())
        if (auto* colorButton = dynamic_cast<TLColorButton*>(view)) colorButton->setModalEditor(true);
    // Any stored value other than Editor opens the thumbnails view. The action also writes the
    // setting back.
    if (TLSettings::integerForKey(TLSettingBrushEditorViewKey) == Editor)
        optionsEditorAction();
    else
        optionsThumbnailsOnlyAction();
    setThumbnailMode(int(TLSettings::integerForKey(TLSettingBrushEditorThumbnailKey)));
    // Comes after the view mode is restored, because the segment takes its selection from
    // m_viewMode.
    prepareWindowSegmentControl();
    prepareWindowAddButton();
    // The frames are fixed numbers with no layout behind them, so the window is held at its size.
    window()->setFixedSize(window()->size());
}

void TLBrushEditorController::prepareWindowSegmentControl()
{
    auto* accessory = new QWidget(window());
    accessory->setGeometry(be::kSegmentAccessory);
    m_viewSegment = new TLSimpleSegmentControl(accessory, TLControlSize::Mini);
    m_viewSegment->setSegmentCount(2);
    m_viewSegment->setImageForSegment(TavResources::imageNamed(QStringLiteral("EditorView")), 0);
    m_viewSegment->setImageForSegment(TavResources::imageNamed(QStringLiteral("EditorValues")), 1);
    m_viewSegment->setToolTip(QStringLiteral("Thumbnails / Editor"));
    // Counted from below, y = -2 puts the control two points under the accessory's bottom edge.
    // Converted in a height of 12 the top is 12 - (-2) - 12 = 2, so the control covers 2 to 14 in
    // Qt's coordinates.
    const TavRect segment(0, -2, 44, 12);
    m_viewSegment->setGeometry(flipped::rectInHeight(segment, be::kSegmentViewHeight).toQRectF().toRect());
    // The view mode serves directly as the segment index, so its values must agree with
    // segmentClicked: 0 for the thumbnails, 1 for the editor.
    m_viewSegment->setSelectedForSegment(true, m_viewMode);
    m_viewSegment->setAction([this] { segmentClicked(m_viewSegment->selectedSegment()); });
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    accessory->show();
}
