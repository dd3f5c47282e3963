/*
 * Edits one colour through several linked views: a square and a strip slider, bound RGB and HSV
 * fields, a hex field and a grid of swatches. Slider drags and typed hex digits write components
 * into the edited item's properties; the change notification then reaches presetItemChanged(),
 * which tells the delegate and refreshes the views, except those the flags mark as the source of
 * the change. loadInterface() builds the views, awakeFromNib() configures them and restores the
 * saved modes, and windowDidLoad() adds the observers and the swatches. Standalone, the editor
 * shares its colour with the tools; run modally, it hands the colour back with a result code.
 */
#include "ui/presets/TLColorEditorController.h"

#include "engine/image/TavImageAppController.h"
#include "engine/presets/TavPresetGroup.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/properties/TavProperties.h"
#include "engine/storage/TavColorSpaces.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/values/TavColorsPresetContainer.h"
#include "platform/TLSettings.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLShownColor.h"
#include "ui/controls/TLSimpleSegmentControl.h"
#include "ui/controls/TLStringTextField.h"
#include "ui/controls/TLTextField.h"
#include "ui/presets/TLColorEditorView.h"
#include "ui/presets/TLPresetPanelViews.h"
#include "util/TavImageAdditions.h"
#include "util/TavResources.h"

#include "model/documentmodel/TLDocumentController.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QScrollArea>
#include <QWindow>

#include <cctype>
#include <cmath>

namespace {
// These strings are the property names of the edited colour. The sliders, the bound fields and the
// hex field all go through them, so one component has one name everywhere.
const QString kEditorRed = QStringLiteral("red"), kEditorGreen = QStringLiteral("green"), kEditorBlue = QStringLiteral("blue");
const QString kEditorHue = QStringLiteral("hue"), kEditorSaturation = QStringLiteral("saturation"), kEditorValue = QStringLiteral("value");

// Which components each slider mode puts on the sliders, and how the backgrounds are made: the
// mode's space (RGB or HSB), the place of each slider's component in it, and the order in which
// a square drag sets its two components.
struct SlidersModeRow {
    // The three keys name the components shown on the strip, across the square and up the square.
    const QString* vertical;
    const QString* squareX;
    const QString* squareY;
    bool hsb;
    // Positions in the three-element arrays that the background methods fill, in the order red,
    // green, blue or hue, saturation, value. The three are distinct in each row, so together they
    // cover the whole colour.
    int verticalIndex, xIndex, yIndex;
    bool setYFirst;
    const char* title;
};
// The slider mode is the index into this table and is also the number saved in the settings, so
// moving a row changes what a saved setting selects. In row 0 red is on the strip (index 0), blue
// runs across the square (index 2) and green up it (index 1).
const SlidersModeRow kSlidersModes[] = {
    {&kEditorRed, &kEditorBlue, &kEditorGreen, false, 0, 2, 1, true, "R"},
    {&kEditorGreen, &kEditorBlue, &kEditorRed, false, 1, 2, 0, true, "G"},
    {&kEditorBlue, &kEditorRed, &kEditorGreen, false, 2, 0, 1, false, "B"},
    {&kEditorHue, &kEditorSaturation, &kEditorValue, true, 0, 1, 2, false, "H"},
    {&kEditorSaturation, &kEditorHue, &kEditorValue, true, 1, 0, 2, false, "S"},
    {&kEditorValue, &kEditorHue, &kEditorSaturation, true, 2, 0, 1, false, "V"},
};
constexpr int kModeCount = int(std::size(kSlidersModes));

// The window, in points from the top left.
constexpr int kWindowWidth = 260;
// The blocks are stacked with one free point between them: the previews end at 20 + 44 = 64 and
// the container starts at 65; it ends at 65 + 322 = 387 and the swatches start at 388, reaching
// 388 + 160 = 548, the window's height. The view mode actions work out the same positions from the
// live frames, so a change here must keep the stacking.
constexpr QRect kPreviewMasterFrame(0, 20, kWindowWidth, 44);
// Placed inside the preview master view: 10 points of margin on either side, and 134 - 126 = 8
// points between the two previews.
constexpr QRect kPreviewFrame(10, 7, 116, 30);
constexpr QRect kOldPreviewFrame(134, 7, 116, 30);
constexpr QRect kContainerFrame(0, 65, kWindowWidth, 322);
// From here to the RGB line, positions count from the container's top left, not the window's.
constexpr QRect kSquareSliderFrame(5, 0, 200, 200);
constexpr QRect kRectSliderFrame(200, 0, 50, 200);
constexpr int kModeRowY = 204;
constexpr int kHexRowY = 228;
constexpr int kComponentRowsY = 252;
constexpr int kRGBInfoY = 302;
constexpr QRect kSwatchesFrame(0, 388, kWindowWidth, 160);
constexpr int kWindowHeight = 548;
// The header's view segment, left of the "+" button: a 49 x 16 view, with room below it for the
// segment, which reaches up to 4 points lower.
constexpr int kSegmentViewHeight = 16;
constexpr QRect kSegmentAccessory(kWindowWidth - TLDragAndDropController::kAddAccessoryWidth - 49, 0, 49, kSegmentViewHeight + 4);
constexpr int kSegmentWidth = 44;
constexpr int kSegmentHeight = 16;

// Halves round away from zero, so a component of 0.5 gives 127.5 and then 128.
int roundedByte(double component) { return int(std::round(component * 255)); }

TavColor hsbColor(double h, double s, double v)
{
    double r = 0, g = 0, b = 0;
    TavHSBToRGB(h, s, v, &r, &g, &b);
    return {r, g, b, 1};
}

// The array is read as hue, saturation, value or as red, green, blue according to the flag; the
// result is an opaque RGB colour in both cases.
TavColor modeColor(bool hsb, const std::array<double, 3>& c) { return hsb ? hsbColor(c[0], c[1], c[2]) : TavColor(c[0], c[1], c[2], 1); }

// A row of bound numeric fields with their captions.
template<class Panel>
Panel* componentPanel(QWidget* parent, int y, const std::array<std::pair<const char*, const QString*>, 3>& fields)
{
    // The panel type decides which kind of bound view holds the fields; the layout is the same for
    // all. Columns are 82 points apart, so the last field spans 28 + 164 = 192 to 246, inside the
    // 260 point window.
    auto* panel = new Panel(parent);
    panel->setGeometry(0, y, kWindowWidth, 22);
    for (int i = 0; i < 3; ++i) {
        auto* caption = new TLLabel(panel, TLControlSize::Small);
        caption->setStringValue(QString::fromLatin1(fields[i].first));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(8 + i * 82, 3, 16, 16);
        auto* field = new TLTextField(panel, TLControlSize::Small);
        // The property name is what ties the field to a component; no value is set here, as the
        // fields are filled when bindContainer() configures the container.
        field->setPropertyName(*fields[i].second);
        field->setGeometry(28 + i * 82, 1, 54, 20);
    }
    return panel;
}

// Runs during static initialisation, so the modal editor is registered by the mere presence of
// this code in the program. The constant exists only to trigger the call.
const bool kModalColorEditorInstalled = [] {
    TLColorEditors::installModalEditor([](TLColorEditorDelegate& delegate, const std::shared_ptr<TavColorPresetItem>& color, const TavRect& sourceFrame) {
        // The editor lives on the stack for one run, and its destructor removes the observers
        // again.
        TLColorEditorController editor;
        editor.setSourceFrame(sourceFrame);
        editor.standAboveActiveWindow();
        editor.setEditedColor(color);
        editor.setDelegate(&delegate);
        const int code = editor.runModal();
        // The colour is read back from the editor, not taken from the argument, because a swatch
        // tapped during the run replaces the edited object with a copy.
        return TLColorEditors::ModalResult{code, editor.editedColor()};
    });
    return true;
}();
}  // namespace

TLColorEditorController::TLColorEditorController() : TLDragAndDropController(QStringLiteral("TLColorEditorController")) {}

// The observers were registered under the master view's identity in windowDidLoad() and their
// callbacks hold a bare pointer to this editor, so they must go before it does. The checks cover
// an editor destroyed before its interface was loaded.
TLColorEditorController::~TLColorEditorController()
{
    if (m_masterView) TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_masterView));
    if (m_presetViewerCollectionView) presetpanel::detachCollectionView(m_presetViewerCollectionView);
}

std::shared_ptr<TavColorsPresetContainer> TLColorEditorController::colorsContainer()
{
    // Null when the manager's container is of another type, hence the tests before the colour
    // history or the tools are updated.
    return std::dynamic_pointer_cast<TavColorsPresetContainer>(TavPresetManager::sharedInstance().colorsContainer());
}

// ---- The edited colour -----------------------------------------------------------------------------

void TLColorEditorController::setEditedColor(const std::shared_ptr<TavColorPresetItem>& color)
{
    m_editedColor = color;
    // Arms one sharing with the other tools: the first change of this colour uses it up in
    // presetItemChanged().
    m_updateEditedColorInTools = true;
    // Before loading there are no views to fill. The colour is just stored then, and
    // awakeFromNib() configures the views with it.
    if (m_loaded) configure();
    updateColorPreview();
}

// A delegate that is a QObject is watched, and once it has been destroyed this returns null
// instead of a stale pointer. A delegate of another kind cannot be watched, so its owner must
// reset it before it dies.
TLColorEditorDelegate* TLColorEditorController::delegate() const { return m_delegateIsObject && !m_delegateObject ? nullptr : m_delegate; }

void TLColorEditorController::setDelegate(TLColorEditorDelegate* delegate)
{
    m_delegate = delegate;
    // The cast is a cross-cast from the interface to a possible QObject side of the same object.
    // The flag set next tells "never was a QObject" from "was one and has died", which a null
    // pointer alone could not.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void TLColorEditorController::configureWithUpdatePreview(bool updatePreview)
{
    // Without a colour the views keep what they show.
    if (!m_editedColor) return;
    if (updatePreview) m_previewView->setEditedColor(m_editedColor);
    bindContainer();
    updateSlidersBackgrounds();
    updateSlidersValues();
    updateHexField();
    updateRGBInfo();
}

void TLColorEditorController::bindContainer()
{
    // Needed again whenever m_editedColor points to another object; otherwise the fields would go
    // on editing the old one.
    m_containerView->setEditedColor(m_editedColor);
    m_editedColor->properties()->configureObjectView(m_containerView);
}

float TLColorEditorController::component(const QString& key) const { return m_editedColor->properties()->floatForKey(key); }

// Always the edited colour of the moment: a change may replace it (presetItemChanged).
void TLColorEditorController::setComponent(const QString& key, double value) { m_editedColor->properties()->setFloatForKey(float(value), key); }

// ---- Loading ---------------------------------------------------------------------------------------

std::unique_ptr<QWidget> TLColorEditorController::loadInterface()
{
    // The returned window owns all the views made below through Qt's parent links. The members
    // keep plain references to them, valid only while the window lives.
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Colors"));
    window->resize(kWindowWidth, kWindowHeight);
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, color::qColor(color::tavloraDarkerGrayColor()));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    m_masterView = window.get();

    m_previewMasterView = new QWidget(m_masterView);
    m_previewMasterView->setGeometry(kPreviewMasterFrame);
    m_previewView = new TLColorPreviewView(m_previewMasterView);
    m_previewView->setGeometry(kPreviewFrame);
    m_previewView->setToolTip(QStringLiteral("New"));
    m_oldPreviewView = new TLColorPreviewView(m_previewMasterView);
    m_oldPreviewView->setGeometry(kOldPreviewFrame);
    m_oldPreviewView->setToolTip(QStringLiteral("Old"));

    m_containerView = new TLColorEditorView(m_masterView);
    m_containerView->setGeometry(kContainerFrame);
    m_squareSlider = new TLAreaSlider(m_containerView);
    m_squareSlider->setGeometry(kSquareSliderFrame);
    m_rectSlider = new TLAreaSlider(m_containerView);
    m_rectSlider->setGeometry(kRectSliderFrame);
    for (int mode = 0; mode < kModeCount; ++mode) {
        auto* box = new TLCheckBox(m_containerView, TLControlSize::Small);
        box->setGeometry(QRect(QPoint(8 + mode * 40, kModeRowY - 2), box->sizeHint()));
        // The signal is clicked, which setChecked() does not emit, so changeSlidersModeTo() can
        // set the boxes without calling itself again. The mode is captured by value, since the
        // loop variable moves on.
        QObject::connect(box, &QAbstractButton::clicked, m_containerView, [this, mode] { changeSlidersModeTo(mode); });
        m_slidersModeButtons[mode] = box;
        auto* caption = new TLLabel(m_containerView, TLControlSize::Small);
        caption->setStringValue(QString::fromLatin1(kSlidersModes[mode].title));
        caption->setGeometry(30 + mode * 40, kModeRowY + 1, 12, 16);
    }
    m_hexTextField = new TLStringTextField(m_containerView, TLControlSize::Small);
    m_hexTextField->setGeometry(10, kHexRowY, 80, 20);
    m_hexTextField->setToolTip(QStringLiteral("Hex"));
    // textEdited comes from the user's typing only. Text written by updateHexField() does not
    // raise it and so is not parsed back into the colour.
    QObject::connect(m_hexTextField, &QLineEdit::textEdited, m_containerView, [this] { controlTextDidChange(); });
    QObject::connect(m_hexTextField, &QLineEdit::editingFinished, m_containerView, [this] { controlTextDidEndEditing(); });
    m_rgbInfoLabel = new TLLabel(m_containerView, TLControlSize::Small);
    m_rgbInfoLabel->setAlignment(Qt::AlignCenter);
    m_rgbInfoLabel->setGeometry(0, kRGBInfoY, kWindowWidth, 16);
    // The returned panels need no member: the container owns them and reaches their fields through
    // the binding. The rows start at 252 and 276 and are 22 high, so the second ends at 298, above
    // the RGB line at 302.
    componentPanel<TLRGBColorEditorView>(m_containerView, kComponentRowsY, {{{"R", &kEditorRed}, {"G", &kEditorGreen}, {"B", &kEditorBlue}}});
    componentPanel<TLHSVColorEditorView>(m_containerView, kComponentRowsY + 24, {{{"H", &kEditorHue}, {"S", &kEditorSaturation}, {"V", &kEditorValue}}});

    const presetpanel::ScrolledViewer swatches = presetpanel::makeScrolledViewer(m_masterView);
    m_swatchesMasterView = swatches.scrollView;
    m_swatchesMasterView->setGeometry(kSwatchesFrame);
    m_presetViewerCollectionView = swatches.collectionView;
    return window;
}

void TLColorEditorController::awakeFromNib()
{
    TLDragAndDropController::awakeFromNib();
    configure();
    // From here on setEditedColor() and updateColorPreview() may touch the views.
    m_loaded = true;
    m_squareSlider->setBackgroundMargin(kSliderMargin);
    m_squareSlider->setDelegate(this);
    m_rectSlider->setBackgroundMargin(kSliderMargin);
    // The strip carries one component, so its x value has no meaning; updateSlidersValues() passes
    // 0 for it.
    m_rectSlider->setDirections(TLAreaSlider::VerticalOnly);
    m_rectSlider->setDelegate(this);
    m_hexTextField->setEndEditingAfterEnterPressed(true);
    m_oldPreviewView->setUpdateDisabled(true);
    m_oldPreviewView->setDelegate(this);
    m_previewView->setDelegate(this);
    setDefaultViewMode();
    // Done last, because it redraws both slider backgrounds and values once the margins and
    // directions above are set.
    setDefaultSlidersMode();
}

void TLColorEditorController::windowDidLoad()
{
    TLDragAndDropController::windowDidLoad();
    // The window stands for the editor, which lives exactly as long.
    const auto center = TavNotificationCenter::defaultCenter();
    // Changes of other preset items arrive here as well; presetItemChanged() picks out those of
    // the edited colour.
    center->addObserverSelectorNameObject(TavObjectRef(m_masterView), [this](const TavNotification& n) { presetItemChanged(n); }, TavPresetItemDidChange);
    center->addObserverSelectorNameObject(
        TavObjectRef(m_masterView), [this](const TavNotification&) { updateColorPreview(); }, TLDocumentController::TavColorProfileChangedNotification);
    configureSwatches();
    prepareWindowSegmentControl();
    prepareWindowAddButton();
    // Only the attached, modal form has buttons to accept or reject, and it starts with the
    // selected swatch in view.
    if (!standalone()) {
        addOKCancelButtons();
        hideTopWindowIcons();
        updateOldColor();
        scrollToVisibleItem();
    }
    // The views keep their frames: the window keeps the size they were laid out for.
    window()->setFixedSize(window()->size());
}

TLGenericPresetViewerController& TLColorEditorController::presetViewerController()
{
    // Made on first use with the container fixed at that moment; later calls return the same
    // controller.
    if (!m_presetViewerController) {
        m_presetViewerController = presetpanel::makeViewerController(this, 0);
        m_presetViewerController->setCellBackgroundColor(color::qColor(color::tavloraDarkerGrayColor()));
        m_presetViewerController->setPresetContainer(colorsContainer());
    }
    return *m_presetViewerController;
}

void TLColorEditorController::configureSwatches()
{
    presetpanel::configureCollectionView(m_presetViewerCollectionView, presetViewerController(), true);
}

void TLColorEditorController::prepareWindowSegmentControl()
{
    auto* accessory = new QWidget(window());
    accessory->setGeometry(kSegmentAccessory);
    m_viewSegment = new TLSimpleSegmentControl(accessory, TLControlSize::Mini);
    m_viewSegment->setSegmentCount(2);
    m_viewSegment->setImageForSegment(TavResources::imageNamed(QStringLiteral("EditorView")), 0);
    m_viewSegment->setImageForSegment(TavResources::imageNamed(QStringLiteral("EditorValues")), 1);
    m_viewSegment->setToolTip(QStringLiteral("Swatches / Editor"));
    // Counted the bottom-left way inside the accessory: 2 points below its bottom edge standalone,
    // 4 attached.
    const TavRect segment(0, standalone() ? -2 : -4, kSegmentWidth, kSegmentHeight);
    // Turns the bottom-left frame into Qt's top-left one: standalone, y = 16 - (-2) - 16 = 2,
    // attached 4. The segment then ends at 18 or 20, within the accessory's height of 20.
    m_viewSegment->setGeometry(flipped::rectInHeight(segment, kSegmentViewHeight).toQRectF().toRect());
    // View mode numbers double as segment indexes: segmentClicked() takes 0 as swatches only and
    // anything else as the editor.
    m_viewSegment->setSelectedSegment(m_viewMode);
    m_viewSegment->setAction([this] { segmentClicked(m_viewSegment->selectedSegment()); });
    // Qt leaves a child hidden when it is added to a window that is already visible, so it is
    // shown explicitly.
    accessory->show();
}

// ---- Sliders ---------------------------------------------------------------------------------------

void TLColorEditorController::changeSlidersModeTo(int mode)
{
    // Also catches a saved number that is outside the table, which would otherwise index past it.
    // The corrected mode is what gets saved below.
    if (mode < 0 || mode >= kModeCount) mode = Hue;
    m_slidersMode = mode;
    TLSettings::setIntegerForKey(mode, TLSettingColorEditorSlidersKey);
    // The boxes act as a group with one choice. A click on the box already checked unchecks it in
    // Qt, and this loop checks it again.
    for (int i = 0; i < kModeCount; ++i) m_slidersModeButtons[i]->setChecked(i == mode);
    updateSlidersBackgrounds();
    updateSlidersValues();
    updateHexField();
    updateRGBInfo();
}

void TLColorEditorController::updateSlidersValues()
{
    if (!m_editedColor) return;
    const SlidersModeRow& row = kSlidersModes[m_slidersMode];
    // In hue mode, for example, x is the saturation and y the value, while the strip below takes
    // the hue.
    m_squareSlider->setValue(TavPoint(component(*row.squareX), component(*row.squareY)));
    m_rectSlider->setValue(TavPoint(0, component(*row.vertical)));
}

void TLColorEditorController::updateSlidersBackgrounds()
{
    updateSquareSliderBackground();
    updateRectSliderBackground();
}

TavBitmapImage TLColorEditorController::backgroundImage(const QList<TavColor>& colors, int width, int height)
{
    // The colours are listed row by row from the top, width times height of them, and are made in
    // the active document's colour space.
    return exif::imageWithColorsWidthHeightColorSpace(colors, width, height, shown::activeDocumentColorSpace(), 1);
}

void TLColorEditorController::updateSquareSliderBackground()
{
    if (!m_editedColor) return;
    const SlidersModeRow& row = kSlidersModes[m_slidersMode];
    // Starts from the present colour in the mode's own space. The loops overwrite the two square
    // components, and the third keeps its current value throughout, so the square is a slice of
    // the space at the strip's position.
    std::array<double, 3> c = row.hsb ? std::array<double, 3>{component(kEditorHue), component(kEditorSaturation), component(kEditorValue)}
                                      : std::array<double, 3>{component(kEditorRed), component(kEditorGreen), component(kEditorBlue)};
    constexpr int n = kSquareBackgroundSize;
    QList<TavColor> colors(n * n);
    for (int i = 0; i < n; ++i) {
        // Row 0 is the top of the picture, so it gets 1 and the last row gets 0; dividing by n - 1
        // makes both ends exact. Columns run the other way, from 0 at the left to 1 at the right.
        c[row.yIndex] = 1 - double(i) / (n - 1);
        for (int j = 0; j < n; ++j) {
            c[row.xIndex] = double(j) / (n - 1);
            colors[i * n + j] = modeColor(row.hsb, c);
        }
    }
    m_squareSlider->setBackgroundImage(backgroundImage(colors, n, n));
}

void TLColorEditorController::updateRectSliderBackground()
{
    if (!m_editedColor) return;
    const SlidersModeRow& row = kSlidersModes[m_slidersMode];
    // The two components left alone by the loop stay as they are in the edited colour, so the
    // strip shows what moving its knob would give.
    std::array<double, 3> c = row.hsb ? std::array<double, 3>{component(kEditorHue), component(kEditorSaturation), component(kEditorValue)}
                                      : std::array<double, 3>{component(kEditorRed), component(kEditorGreen), component(kEditorBlue)};
    // The hue strip runs the whole circle at full saturation and brightness.
    if (m_slidersMode == Hue) c = {0, 1, 1};
    constexpr int n = kSquareBackgroundSize;
    QList<TavColor> colors(n);
    for (int i = 0; i < n; ++i) {
        c[row.verticalIndex] = 1 - double(i) / (n - 1);
        colors[i] = modeColor(row.hsb, c);
    }
    // One pixel wide and n high, since the colour varies only downwards.
    m_rectSlider->setBackgroundImage(backgroundImage(colors, 1, n));
}

// While either flag is set, presetItemChanged() leaves both sliders alone, so the knob is not
// reset from the stored colour under the pointer. Any slider other than the square counts as the
// strip.
void TLColorEditorController::sliderDraggingStarted(TLAreaSlider& slider)
{
    (&slider == m_squareSlider ? m_draggingSquareSlider : m_draggingRectSlider) = true;
}

// Ending a drag refreshes nothing by itself; it lets the next change of the colour update the
// sliders again.
void TLColorEditorController::sliderDraggingEnded(TLAreaSlider& slider)
{
    (&slider == m_squareSlider ? m_draggingSquareSlider : m_draggingRectSlider) = false;
}

void TLColorEditorController::sliderValueChanged(TLAreaSlider& slider)
{
    if (!m_editedColor) return;
    const SlidersModeRow& row = kSlidersModes[m_slidersMode];
    const TavPoint value = slider.value();
    if (&slider == m_squareSlider) {
        if (row.setYFirst) {
            // The order of the two writes comes from the table. Each write can raise a change
            // notification of its own, so for a moment the colour holds one new component and one
            // old.
            setComponent(*row.squareY, value.y);
            setComponent(*row.squareX, value.x);
        } else {
            setComponent(*row.squareX, value.x);
            setComponent(*row.squareY, value.y);
        }
        // A drag in the square changes the colours along the strip, but not the square's own
        // picture, which depends on the strip's component alone. The notification handler skips
        // both during a drag, so the other slider's background is remade here.
        updateRectSliderBackground();
    } else {
        setComponent(*row.vertical, value.y);
        updateSquareSliderBackground();
    }
}

// ---- Hexadecimal text and the RGB line -------------------------------------------------------------

std::uint32_t TLColorEditorController::hexValueFromText(const QString& text)
{
    // Only the lower-case prefix goes: "0X" leaves its zero among the digits.
    const QString unprefixed = QString(text).remove(QStringLiteral("0x"));
    QString digits;
    for (const QChar c : unprefixed)
        if (c.unicode() < 128 && std::isxdigit(int(c.unicode()))) digits.append(c);
    // Three digits are the short form, each doubled: "f80" becomes "ff8800". Other lengths are
    // read as they stand, so "1234" is 0x001234 and has no red, and text without digits gives 0,
    // black.
    if (digits.size() == 3) digits = QString(digits[0]).repeated(2) + QString(digits[1]).repeated(2) + QString(digits[2]).repeated(2);
    std::uint64_t value = 0;
    for (const QChar c : digits) {
        value = value * 16 + std::uint64_t(QString(c).toUInt(nullptr, 16));
        // Stops at the first value beyond 32 bits, before the 64-bit total could overflow on a
        // long paste. The result has all bits set, which updateFromHexField() reads as white.
        if (value > UINT32_MAX) return UINT32_MAX;
    }
    return std::uint32_t(value);
}

// Two lower-case digits for each component and no prefix: 1, 0.5, 0 gives "ff8000".
QString TLColorEditorController::hexTextForColor(double red, double green, double blue)
{
    return QString::asprintf("%02x%02x%02x", roundedByte(red), roundedByte(green), roundedByte(blue));
}

// The bytes come first, then the fractions: 1, 0.5, 0 gives 255 128 0 and 1.00 0.50 0.00.
QString TLColorEditorController::rgbInfoText(double red, double green, double blue)
{
    // asprintf formats in the C locale whatever the user's.
    return QString::asprintf("%d %d %d      %.2f %.2f %.2f", roundedByte(red), roundedByte(green), roundedByte(blue), red, green, blue);
}

void TLColorEditorController::updateHexField()
{
    if (!m_editedColor) return;
    m_hexTextField->setStringValue(hexTextForColor(component(kEditorRed), component(kEditorGreen), component(kEditorBlue)));
}

void TLColorEditorController::updateFromHexField()
{
    if (!m_editedColor) return;
    const std::uint32_t n = hexValueFromText(m_hexTextField->text());
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7. Higher bits are masked off, so
    // of eight digits the first two are ignored: "ff112233" sets 11, 22, 33.
    setComponent(kEditorRed, ((n >> 16) & 255) / 255.0);
    setComponent(kEditorGreen, ((n >> 8) & 255) / 255.0);
    setComponent(kEditorBlue, (n & 255) / 255.0);
    // The text field itself is not rewritten here, as the user may still be typing in it.
    updateSlidersBackgrounds();
    updateSlidersValues();
}

void TLColorEditorController::controlTextDidChange()
{
    // The writes below raise change notifications, whose handler would otherwise put the full six
    // digits back into the field. After typing "f8" the user would find "0000f8" under the cursor.
    m_hexTextEditing = true;
    updateFromHexField();
    m_hexTextEditing = false;
}

// Once typing is over, the text is brought to the full form of the colour it produced, so "f80"
// turns into "ff8800".
void TLColorEditorController::controlTextDidEndEditing() { updateHexField(); }

void TLColorEditorController::updateRGBInfo()
{
    if (m_editedColor) m_rgbInfoLabel->setStringValue(rgbInfoText(component(kEditorRed), component(kEditorGreen), component(kEditorBlue)));
    // Runs even without an edited colour, so the selection in the swatches is still brought up to
    // date.
    if (const auto colors = colorsContainer()) colors->updateSelection();
}

// ---- Changes of colours ----------------------------------------------------------------------------

void TLColorEditorController::presetItemChanged(const TavNotification& notification)
{
    const QVariantMap change = notification.objectDictionary();
    const auto item = change.value(QStringLiteral("presetItem")).value<std::shared_ptr<TavPresetItem>>();
    // The edited colour is recognised by identity, not by value: another item with equal
    // components does not count.
    if (m_editedColor && change.value(QStringLiteral("change")).toInt() == 0 && item.get() == m_editedColor.get()) {
        if (standalone() && m_updateEditedColorInTools) {
            // Cleared before the call, so a change notified from inside it cannot start a second
            // sharing. setEditedColor() arms it again.
            m_updateEditedColorInTools = false;
            const auto colors = colorsContainer();
            const auto shared = colors ? colors->updateColorInOtherToolsIfNecessary(m_editedColor) : nullptr;
            // The tools now hold a copy: the preview and the bound fields follow it, or they
            // would show the colour the tools no longer paint with.
            if (shared && shared != m_editedColor) {
                m_editedColor = shared;
                m_previewView->setEditedColor(m_editedColor);
                bindContainer();
            }
        }
        // Told after the possible replacement above, so the listener receives the object the tools
        // now hold.
        if (TLColorEditorDelegate* listener = delegate()) listener->colorPropertyChanged(m_editedColor);
        // Changes that come from the bound fields, the hex field or code elsewhere move the
        // sliders; those from a drag do not.
        if (!m_draggingSquareSlider && !m_draggingRectSlider) {
            updateSlidersBackgrounds();
            updateSlidersValues();
        }
        if (!m_hexTextEditing) updateHexField();
        updateRGBInfo();
    }
    // Runs for changes of other items too, since the previously used colour shown beside the new
    // one may be among them.
    updateColorPreview();
}

void TLColorEditorController::updateOldColor()
{
    const auto colors = colorsContainer();
    if (m_oldPreviewView && colors) m_oldPreviewView->setEditedColor(colors->previouslyUsedColor());
}

void TLColorEditorController::updateColorPreview()
{
    if (!m_loaded) return;
    m_previewView->updatePreviewView();
    updateOldColor();
}

void TLColorEditorController::colorPreviewTapped(TLColorPreviewView& view)
{
    if (&view == m_oldPreviewView || &view == m_previewView) setRecentColor();
}

void TLColorEditorController::setRecentColor()
{
    const auto colors = colorsContainer();
    if (!colors) return;
    // Taken before the history moves on, because updatePreviousColor() may change what
    // previouslyUsedColor() returns. Its components are then written into the edited colour, so a
    // tap brings the earlier colour back. If there is none, the tap only records the present
    // colour.
    const std::shared_ptr<TavColorPresetItem> previous = colors->previouslyUsedColor();
    colors->updatePreviousColor();
    colors->addRecentColorToList();
    if (previous) setPresetItemColor(previous->color());
    updateColorPreview();
}

void TLColorEditorController::setPresetItemColor(const TavColor& color)
{
    if (m_editedColor) {
        // One at a time through the edited colour: the first change may share a copy of it with
        // the tools, and the rest belong on that copy.
        setComponent(kEditorRed, color.r);
        setComponent(kEditorGreen, color.g);
        setComponent(kEditorBlue, color.b);
        return;
    }
    const auto colors = colorsContainer();
    // Without an edited colour, the container's current colour takes the components instead; if
    // that is missing as well, nothing happens.
    const std::shared_ptr<TavColorPresetItem> current = colors ? colors->currentColor() : nullptr;
    if (!current) return;
    TavProperties& set = *current->properties();
    // Here the writes can go to one fixed set, as "current" holds the item alive and
    // presetItemChanged() replaces only the edited colour.
    set.setFloatForKey(float(color.r), kEditorRed);
    set.setFloatForKey(float(color.g), kEditorGreen);
    set.setFloatForKey(float(color.b), kEditorBlue);
}

void TLColorEditorController::didTapPresetItem(const std::shared_ptr<TavPresetItem>& item)
{
    const auto tapped = std::dynamic_pointer_cast<TavColorPresetItem>(item);
    const auto colors = colorsContainer();
    if (!tapped || !colors) return;
    // The modal editor works on a copy, so neither the swatch nor the current tool changes during
    // the run. The standalone editor gives the colour to the current tool and goes on editing the
    // tool's own item.
    if (QApplication::activeModalWidget() == window()) {
        auto copy = std::static_pointer_cast<TavColorPresetItem>(tapped->copy());
        // The identifier is carried over by hand in both branches, so the edited colour keeps the
        // same stored identifier as the swatch it came from.
        copy->setStoredIdentifier(tapped->storedIdentifier());
        setEditedColor(copy);
    } else if (auto toolColor = colors->setColorInCurrentTool(tapped)) {
        toolColor->setStoredIdentifier(tapped->storedIdentifier());
        setEditedColor(toolColor);
    }
    // Reached even when the current tool returned no colour: the swatch is selected all the same,
    // and the listener hears of the edited colour as it was.
    if (const auto group = colors->currentGroup()) group->selectItem(tapped);
    if (TLColorEditorDelegate* listener = delegate()) listener->colorObjectChanged(m_editedColor);
}

// ---- View modes ------------------------------------------------------------------------------------

void TLColorEditorController::optionsEditorAction()
{
    const QRect swatches = m_swatchesMasterView->geometry();
    const QRect container = m_containerView->geometry();
    const int top = container.y() + container.height() + 1;
    // The top edge moves while the bottom edge stays, so repeating the action changes nothing.
    // Coming from swatches only, with y 65 and height 483, top is 65 + 322 + 1 = 388 and the
    // height 65 + 483 - 388 = 160.
    m_swatchesMasterView->setGeometry(swatches.x(), top, swatches.width(), swatches.y() + swatches.height() - top);
    m_containerView->show();
    m_viewMode = Editor;
    TLSettings::setIntegerForKey(Editor, TLSettingColorEditorViewKey);
}

void TLColorEditorController::optionsThumbnailsOnlyAction()
{
    const QRect swatches = m_swatchesMasterView->geometry();
    const QRect previews = m_previewMasterView->geometry();
    const int top = previews.y() + previews.height() + 1;
    // The swatches grow up to the previews: top is 20 + 44 + 1 = 65 and the height 388 + 160 - 65
    // = 483. The hidden container keeps its frame, from which optionsEditorAction() finds the way
    // back.
    m_swatchesMasterView->setGeometry(swatches.x(), top, swatches.width(), swatches.y() + swatches.height() - top);
    m_containerView->hide();
    m_viewMode = SwatchesOnly;
    TLSettings::setIntegerForKey(SwatchesOnly, TLSettingColorEditorViewKey);
}

void TLColorEditorController::segmentClicked(int segment)
{
    if (segment == 0)
        optionsThumbnailsOnlyAction();
    else
        optionsEditorAction();
}

void TLColorEditorController::setDefaultViewMode()
{
    // Any stored number other than Editor opens the swatches alone. The action chosen writes the
    // setting again, so afterwards it holds a valid mode.
    if (TLSettings::integerForKey(TLSettingColorEditorViewKey) == Editor)
        optionsEditorAction();
    else
        optionsThumbnailsOnlyAction();
}

void TLColorEditorController::setDefaultSlidersMode()
{
    // The raw number may lie outside the table, so it must not be used as an index until
    // changeSlidersModeTo() has checked it on the next line.
    m_slidersMode = int(TLSettings::integerForKey(TLSettingColorEditorSlidersKey));
    changeSlidersModeTo(m_slidersMode);
}

// ---- Adding colours and closing --------------------------------------------------------------------

std::unique_ptr<QMenu> TLColorEditorController::colorAddMenu()
{
    std::unique_ptr<QMenu> menu = addMenu();
    const QString itemName = droppablePresetContainer()->itemName();
    auto* fromPhoto = new QAction(QStringLiteral("Add New %1 From Photo").arg(itemName), menu.get());
    QObject::connect(fromPhoto, &QAction::triggered, menu.get(), [this] { optionsAddNewFromPhotoAction(); });
    const QList<QAction*> items = menu->actions();
    // Goes in as the second entry of the base's menu. With fewer than two entries the null
    // position makes insertAction() append it.
    menu->insertAction(items.size() > 1 ? items[1] : nullptr, fromPhoto);
    return menu;
}

void TLColorEditorController::addAction(QWidget* sender)
{
    // popup() returns at once, so the menu has to outlive this call in a member; the next click
    // replaces it. It opens at the sender's lower left corner, or at the pointer when there is no
    // sender.
    m_poppedUpColorAddMenu = colorAddMenu();
    m_poppedUpColorAddMenu->popup(sender ? sender->mapToGlobal(QPoint(0, sender->height())) : QCursor::pos());
}

void TLColorEditorController::optionsAddNewFromPhotoAction()
{
    if (const auto app = TavImageAppController::shared()) app->startFeatureAsSheetModal(QStringLiteral("TavPaletteFeature"), true, true);
}

void TLColorEditorController::closeAction() { window()->close(); }

// Closing the window ends a modal run with code 0.
void TLColorEditorController::windowWillClose() { closeModalWithCode(0); }

// ---- The base's hooks ------------------------------------------------------------------------------

std::shared_ptr<TavPresetItem> TLColorEditorController::editedPresetItem() { return m_editedColor; }

QWidget* TLColorEditorController::mainView() { return m_masterView; }

// The preview of the new colour can be dragged as well, which is how an edited colour gets into
// the swatches; drops are accepted by the swatches alone.
QList<QWidget*> TLColorEditorController::draggableViewsArray() { return {m_presetViewerCollectionView, m_previewView}; }

QList<QWidget*> TLColorEditorController::droppableViewsArray() { return {m_presetViewerCollectionView}; }

std::shared_ptr<TavPresetContainer> TLColorEditorController::droppablePresetContainer() { return colorsContainer(); }

QAbstractScrollArea* TLColorEditorController::droppablePresetScrollView() { return m_swatchesMasterView; }

void TLColorEditorController::scrollToVisibleItem()
{
    if (m_presetViewerCollectionView) m_presetViewerCollectionView->scrollToSelectedItem();
}

// Asks the saved setting, not m_viewMode; the two agree because both view mode actions write them
// together.
bool TLColorEditorController::canShowInfo() { return TLSettings::integerForKey(TLSettingColorEditorViewKey) == Editor; }

void TLColorEditorController::modalCleanup()
{
    // The grid is cleaned up first, before the base's own cleanup runs.
    m_presetViewerCollectionView->cleanup();
    TLDragAndDropController::modalCleanup();
}
