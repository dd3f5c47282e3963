/*
 * Builds the popover's view on the first request and applies the curve commands to whichever curve
 * currentCurve picks at that moment from the control bits and the selected segment. Edits go
 * straight into the shared curve items and are followed by a repaint; a change of segment instead
 * binds the editor to the other item. The snapping switch and the copied points live in the
 * settings store, not in the controller. The curves and the control value must be set before view
 * is called, because their setters do not refresh a view that is already built.
 */
#include "ui/presets/TLPressureCurvePopoverController.h"

#include "engine/values/TavCurvePointPresetItem.h"
#include "engine/values/TavCurvePresetItem.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLBackgroundColorView.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCurveEditorView.h"
#include "ui/controls/TLSimpleSegmentControl.h"
#include "util/TavColorAdditions.h"

#include <QCursor>
#include <QMenu>

namespace curvepopover {

// The view, in points from the top left: the segment control, the plot, two rows of buttons.
constexpr QSize kViewSize(260, 306);
constexpr QRect kSegmentFrame(30, 10, 200, 20);
constexpr QRect kCurveEditorFrame(30, 40, 200, 200);
// The second row starts at 250 + 20 + 8 = 278 and ends at 298, 8 points above the view's bottom
// edge, so a third row would need a taller view.
constexpr int kFirstButtonRowY = 250;
constexpr int kButtonsPerRow = 3;
constexpr int kButtonWidth = 72;
constexpr int kButtonHeight = 20;
constexpr int kButtonSpacing = 8;
// Centres a full row: 260 - 3 * 72 - 2 * 8 leaves 28, so the buttons start at x = 14 and end at
// 246.
constexpr int kButtonRowsX = (kViewSize.width() - kButtonsPerRow * kButtonWidth - (kButtonsPerRow - 1) * kButtonSpacing) / 2;
// Stored as the Snap entry's data, so that validateMenuItem recognises the entry without comparing
// its title.
const QString kSwapSnapAction = QStringLiteral("swapSnap");

}  // namespace curvepopover

TLPressureCurvePopoverController::TLPressureCurvePopoverController() = default;

// A view that has a parent is left to that parent, and one already destroyed reads as null, so
// nothing is deleted twice. The buttons call back into this controller, so it has to stay alive as
// long as the view can be clicked.
TLPressureCurvePopoverController::~TLPressureCurvePopoverController()
{
    // A view no popover took is still this controller's.
    if (m_view && !m_view->parent()) delete m_view.data();
}

QWidget* TLPressureCurvePopoverController::view()
{
    // Also true once a popover has destroyed the view: the next request then builds a new one. The
    // widgets must exist before viewDidLoad sets them up.
    if (!m_view) {
        loadView();
        viewDidLoad();
    }
    return m_view;
}

TLSimpleSegmentControl* TLPressureCurvePopoverController::curveSegment() const { return m_curveSegment; }
TLCurveEditorView* TLPressureCurvePopoverController::curveEditorView() const { return m_curveEditorView; }
TLBackgroundColorView* TLPressureCurvePopoverController::backgroundView() const { return m_backgroundView; }
TLButton* TLPressureCurvePopoverController::optionsButton() const { return m_optionsButton; }

void TLPressureCurvePopoverController::loadView()
{
    using namespace curvepopover;
    m_view = new QWidget;
    m_view->resize(kViewSize);
    // Created first so that the later siblings are stacked above it.
    m_backgroundView = new TLBackgroundColorView(m_view);
    m_backgroundView->setGeometry(QRect(QPoint(0, 0), kViewSize));

    // Both curves until the control value says otherwise.
    m_curveSegment = new TLSimpleSegmentControl(m_view, TLControlSize::Small);
    m_curveSegment->setGeometry(kSegmentFrame);
    m_curveSegment->setSegmentCount(2);
    m_curveSegment->setLabelForSegment(QStringLiteral("Pressure"), 0);
    m_curveSegment->setLabelForSegment(QStringLiteral("Tilt"), 1);
    m_curveSegment->setAction([this] { didClickSegnent(); });

    m_curveEditorView = new TLCurveEditorView(m_view);
    m_curveEditorView->setGeometry(kCurveEditorFrame);

    // The order here is the order on screen: Reset, Flip and Snap fill the first row, and Copy and
    // Paste begin the second.
    const struct {
        const char* title;
        void (TLPressureCurvePopoverController::*action)();
    } buttons[] = {
        {"Reset", &TLPressureCurvePopoverController::didClickResetButton}, {"Flip", &TLPressureCurvePopoverController::didClickFlipButton},
        {"Snap", &TLPressureCurvePopoverController::didClickSnapButton},   {"Copy", &TLPressureCurvePopoverController::didClickCopyButton},
        {"Paste", &TLPressureCurvePopoverController::didClickPasteButton},
    };
    int placed = 0;
    const auto addButton = [&](const char* title) {
        auto* button = new TLButton(m_view, TLControlSize::Small);
        button->setText(QString::fromLatin1(title));
        // Slots fill from left to right, then downwards. Paste is placed when the count is 4,
        // which gives column 1 and row 1, so it sits at x = 14 + 80 = 94 and y = 250 + 28 = 278.
        const int column = placed % kButtonsPerRow, row = placed / kButtonsPerRow;
        button->setGeometry(kButtonRowsX + column * (kButtonWidth + kButtonSpacing), kFirstButtonRowY + row * (kButtonHeight + kButtonSpacing),
                            kButtonWidth, kButtonHeight);
        ++placed;
        return button;
    };
    for (const auto& entry : buttons) {
        // Copied out of the table because the click handler outlives this function. The view is
        // the connection's context, so the connection ends with the view.
        const auto action = entry.action;
        QObject::connect(addButton(entry.title), &QAbstractButton::clicked, m_view, [this, action] { (this->*action)(); });
    }
    // Takes the sixth slot and is connected on its own because its handler needs the button to
    // place the menu.
    m_optionsButton = addButton("Options");
    QObject::connect(m_optionsButton, &QAbstractButton::clicked, m_view, [this] { didClickOptionsButton(m_optionsButton); });
}

void TLPressureCurvePopoverController::viewDidLoad()
{
    // Comes before the editor is configured, since currentCurve reads the selected segment.
    udpateCurveSegment();
    configureCurveEditor();
    m_backgroundView->setBackgroundColor(color::qColor(TavColor::grey(kBackgroundWhite, 1)));
}

// ---- The edited curve ------------------------------------------------------------------------------

void TLPressureCurvePopoverController::udpateCurveSegment()
{
    if (!m_curveSegment) return;
    // Only these two bits count: 3 shows both segments, 1 or 2 shows one, and with neither bit the
    // segments stay as loadView made them.
    const bool pressure = m_dynamicControl & kPressureBit, tilt = m_dynamicControl & kTiltBit;
    if (pressure && tilt) {
        m_curveSegment->setSegmentCount(2);
        m_curveSegment->setLabelForSegment(QStringLiteral("Pressure"), 0);
        m_curveSegment->setLabelForSegment(QStringLiteral("Tilt"), 1);
    } else if (pressure || tilt) {
        m_curveSegment->setSegmentCount(1);
        // A lone "Tilt" sits at index 0, where "Pressure" is otherwise, so the index alone does
        // not identify the curve and currentCurve has to test the bits too.
        m_curveSegment->setLabelForSegment(pressure ? QStringLiteral("Pressure") : QStringLiteral("Tilt"), 0);
    }
    m_curveSegment->setSelectedSegment(0);
}

std::shared_ptr<TavCurvePresetItem> TLPressureCurvePopoverController::currentCurve() const
{
    // Tests isHidden rather than visibility because the first call comes while the view is being
    // set up, before it is on screen; a child that is merely not shown yet does not count as
    // hidden.
    if (m_curveSegment && !m_curveSegment->isHidden()) {
        const bool pressure = m_dynamicControl & kPressureBit, tilt = m_dynamicControl & kTiltBit;
        // With a control value of 3, segment 1 gives the tilt curve and segment 0 falls through to
        // m_curve. With 2, the next test gives the tilt curve at segment 0. The result is null
        // when the chosen curve was not set, so callers check it.
        if (pressure && tilt && m_curveSegment->selectedSegment() == 1) return m_tiltCurve;
        if (tilt && !pressure) return m_tiltCurve;
    }
    return m_curve;
}

void TLPressureCurvePopoverController::configureCurveEditor()
{
    if (!m_curveEditorView) return;
    const std::shared_ptr<TavCurvePresetItem> current = currentCurve();
    m_curveEditorView->setCurvePresetItem(current);
    m_curveEditorView->setSingleCurveMode(true);
    m_curveEditorView->setMargin(kCurveEditorMargin);
    // Curves are compared by identity. Null is tested first, because a null current curve would
    // otherwise equal an unset m_curve and show the pressure indicator.
    const qint64 indicator = !current                  ? TLCurveEditorView::kNoIndicator
                             : current == m_curve     ? TLCurveEditorView::kPressureIndicator
                             : current == m_tiltCurve ? TLCurveEditorView::kTiltIndicator
                                                      : TLCurveEditorView::kNoIndicator;
    m_curveEditorView->setCurveIndicatorMode(indicator);
    redrawCurveEditor();
}

void TLPressureCurvePopoverController::redrawCurveEditor()
{
    if (m_curveEditorView) m_curveEditorView->update();
}

// ---- Commands --------------------------------------------------------------------------------------

void TLPressureCurvePopoverController::resetCurve()
{
    const std::shared_ptr<TavCurvePresetItem> current = currentCurve();
    if (!current) return;
    // Replaces the points inside the existing item, so the editor and the other holders of the
    // item keep the same object.
    current->updateWithPoints({TavCurvePointPresetItem::createWithPoint(TavPoint(0, 0)), TavCurvePointPresetItem::createWithPoint(TavPoint(1, 1))});
    redrawCurveEditor();
}

void TLPressureCurvePopoverController::flipCurve()
{
    const std::shared_ptr<TavCurvePresetItem> current = currentCurve();
    if (!current) return;
    current->flipY();
    redrawCurveEditor();
}

void TLPressureCurvePopoverController::swapSnap()
{
    // The value comes first and the key second.
    TLSettings::setBoolForKey(!TLSettings::boolForKey(TLSettingCurveSnappingKey), TLSettingCurveSnappingKey);
}

void TLPressureCurvePopoverController::didClickCopyButton()
{
    const std::shared_ptr<TavCurvePresetItem> current = currentCurve();
    if (!current) return;
    // The clipboard holds plain point values rather than the item, so a later paste changes the
    // target curve without tying it to the source.
    const QVariantList points = current->JSONPoints();
    if (!points.isEmpty()) TLSettings::setArrayForKey(points, TLSettingCurveClipboardKey);
}

void TLPressureCurvePopoverController::didClickPasteButton()
{
    const std::shared_ptr<TavCurvePresetItem> current = currentCurve();
    const std::optional<QVariantList> points = TLSettings::arrayForKey(TLSettingCurveClipboardKey);
    if (!current || !points) return;
    current->updateWithJSONPoints(*points);
    redrawCurveEditor();
}

// ---- Options menu ----------------------------------------------------------------------------------

std::unique_ptr<QMenu> TLPressureCurvePopoverController::optionsMenu()
{
    auto menu = std::make_unique<QMenu>(QStringLiteral("Options"));
    menu->addAction(QStringLiteral("Reset"), [this] { resetCurve(); });
    QAction* snap = menu->addAction(QStringLiteral("Snap"), [this] { swapSnap(); });
    // Must be set before the loop below, where validateMenuItem reads it.
    snap->setData(curvepopover::kSwapSnapAction);
    snap->setCheckable(true);
    for (QAction* item : menu->actions()) item->setEnabled(validateMenuItem(*item));
    return menu;
}

bool TLPressureCurvePopoverController::validateMenuItem(QAction& item) const
{
    // The check mark is read from the settings because the Snap button can change the setting too.
    // The menu is built anew for each popup, so the mark is current when it opens.
    if (item.data().toString() == curvepopover::kSwapSnapAction) item.setChecked(TLSettings::boolForKey(TLSettingCurveSnappingKey));
    return true;
}

void TLPressureCurvePopoverController::didClickOptionsButton(QWidget* sender)
{
    // popup returns at once, so the menu is kept in a member to outlive this call; assigning the
    // new one destroys the previous menu.
    m_poppedUpMenu = optionsMenu();
    // The menu's corner goes to the sender's bottom left, or to the mouse position without a
    // sender.
    m_poppedUpMenu->popup(sender ? sender->mapToGlobal(QPoint(0, sender->height())) : QCursor::pos());
}
