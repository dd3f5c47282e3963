/*
 * Fills the views of the preferences panes with setting rows. The base constructor makes a plain
 * widget sized for a given number of rows, and each derived constructor then stacks its rows in it
 * at the frames rowFrame() gives, so the count passed to the base has to match the rows built. The
 * rows are children of the view and are deleted with it. Loading and storing values is left to the
 * rows; the panes supply captions, limits and setting keys.
 */
#include "ui/dialogs/TLPreferencesPanes.h"

#include "platform/TLSettings.h"
#include "platform/TavModifierFlags.h"
#include "ui/dialogs/TLPreferenceRows.h"
#include "util/TavResources.h"

#include <QWidget>

namespace {

constexpr int kPaneWidth = 480;
constexpr int kPaneMargin = 16;
constexpr int kPanePopupButtonWidth = 190;
constexpr int kPanePopupLabelWidth = 13;

} // namespace

TLPreferencesPane::TLPreferencesPane(int rowCount) : m_view(std::make_unique<QWidget>())
{
    // The margin counts twice, above and below the rows: four rows of 30 give 2 * 16 + 120 = 152,
    // five give 182. The window takes its content size from this.
    m_view->resize(kPaneWidth, 2 * kPaneMargin + rowCount * TLPrefCheckBoxBox::kBoxHeight);
}

TLPreferencesPane::~TLPreferencesPane() = default;

QRect TLPreferencesPane::rowFrame(int row) const
{
    // Rows span the full pane width; the margin applies at the top only. Row 2 starts at 16 + 2 *
    // 30 = 76.
    return {0, kPaneMargin + row * TLPrefCheckBoxBox::kBoxHeight, kPaneWidth, TLPrefCheckBoxBox::kBoxHeight};
}

TLGeneralPreferencesViewController::TLGeneralPreferencesViewController() : TLPreferencesPane(4)
{
    // In the number rows the key comes last: setting it makes the row show its stored value, and
    // the limits, both 0 until set, belong in place before that.
    auto* undoSteps = new TLPrefGenericTextFieldBox(rowFrame(0), &view());
    undoSteps->setLabelGroupString(QStringLiteral("Undo steps:"));
    undoSteps->setLabelString(QStringLiteral("1 - 1000"));
    undoSteps->setMinValue(1);
    undoSteps->setMaxValue(1000);
    undoSteps->setSettingsName(TLSettingUndoStepsKey);

    auto* autosave = new TLPrefGenericTextFieldBox(rowFrame(1), &view());
    autosave->setLabelGroupString(QStringLiteral("Autosave every:"));
    autosave->setLabelString(QStringLiteral("minutes (1 - 120)"));
    autosave->setMinValue(1);
    autosave->setMaxValue(120);
    autosave->setSettingsName(TLSettingDocumentAutosavingPeriod);

    auto* square = new TLPrefLayerThumbnailsBox(rowFrame(2), &view());
    square->setLabelGroupString(QStringLiteral("Layer thumbnails:"));
    square->setLabelString(QStringLiteral("Square thumbnails"));
    square->setSettingsName(TLSettingSquareLayerThumbnailsKey);

    // Has no group caption, so it reads as a second option under the caption of the row above.
    auto* clip = new TLPrefLayerThumbnailsBox(rowFrame(3), &view());
    clip->setLabelString(QStringLiteral("Clip to document bounds"));
    clip->setSettingsName(TLSettingClipThumbnailsToDocBoundsKey);
}

QImage TLGeneralPreferencesViewController::toolbarItemImage() const { return TavResources::imageNamed(QStringLiteral("PrefGeneral")); }

TLInterfacePreferencesViewController::TLInterfacePreferencesViewController() : TLPreferencesPane(5)
{
    auto* toolIcon = new TLPrefCheckBoxBox(rowFrame(0), &view());
    toolIcon->setLabelGroupString(QStringLiteral("Cursor:"));
    toolIcon->setLabelString(QStringLiteral("Show tool icon in cursor"));
    toolIcon->setSettingsName(TLSettingToolIconInCursorKey);

    auto* controlOption = new TLPrefControlOptionDragPopupBox(rowFrame(1), &view());
    // Named by the keys that make that drag on this desktop.
    controlOption->setLabelGroupString(TavModifierFlags::displayText(QStringLiteral("⌃⌥ drag:")));
    controlOption->setLabelWidth(kPanePopupLabelWidth);
    controlOption->setButtonWidth(kPanePopupButtonWidth);

    // Gets no key, as this row neither reads nor stores a setting.
    auto* smoothing = new TLPrefSmoothingModePopupBox(rowFrame(2), &view());
    smoothing->setLabelGroupString(QStringLiteral("Smoothing mode:"));
    smoothing->setLabelWidth(kPanePopupLabelWidth);
    smoothing->setButtonWidth(kPanePopupButtonWidth);

    auto* eyedropper = new TLPrefEyeDropperTextFieldBox(rowFrame(3), &view());
    eyedropper->setLabelGroupString(QStringLiteral("Eyedropper delay:"));
    eyedropper->setLabelString(QStringLiteral("seconds (0.0 - 2.0)"));
    eyedropper->setSettingsName(TLSettingEyedropperDelayKey);

    auto* pencilEyedropper = new TLPrefEyeDropperTextFieldBox(rowFrame(4), &view());
    pencilEyedropper->setLabelGroupString(QStringLiteral("Pencil delay:"));
    pencilEyedropper->setLabelString(QStringLiteral("seconds (0.0 - 2.0)"));
    pencilEyedropper->setSettingsName(TLSettingEyedropperPencilDelayKey);
}

QImage TLInterfacePreferencesViewController::toolbarItemImage() const
{
    return TavResources::imageNamed(QStringLiteral("PrefInterface"));
}
