// The preference rows: what the whole-number and decimal rows make of typed text and store, what
// the check-box and pop-up rows store, what the rows apply at once to the open documents, and the
// rows' geometry.

#include "tests/model/documentmodel/DocumentTestSupport.h"

#include "engine/image/layers/TavImageLayers.h"
#include "engine/layers/TavMerger.h"
#include "engine/presets/TavPresetManager.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/tools/TavTool.h"
#include "platform/TavException.h"
#include "platform/TavUndoManager.h"
#include "platform/TavVirtualTimerService.h"
#include "tests/support/CommaDecimalLocale.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLPopUpButton2.h"
#include "ui/controls/TLSimpleTextField.h"
#include "ui/dialogs/TLPreferenceRows.h"

// A tool without a brush whose cursor is the tool's icon, counting its cursor renewals.
class PrefRowsCursorTool : public TavTool {
    TAV_PRESET_ITEM_CLASS()

public:
    int cursorUpdates = 0;

    qint64 type() const override { return kPaintType; }
    QString iconName() const override { return QStringLiteral("ToolPaint"); }
    qint64 toolpack() const override { return 1; }
    int drawableMode() const override { return 1; }
    QString drawableClass() const override { return {}; }
    int requiredLayerMode() const override { return kAnyLayer; }
    bool needsBrush() const override { return false; }
    bool needsColor() const override { return false; }
    // Counts the call and then hands it to the base class, so the usual cursor renewal still runs
    // while the tests watch the count.
    void updateCursor() override
    {
        ++cursorUpdates;
        TavTool::updateCursor();
    }

protected:
    PrefRowsCursorTool() = default;
};

TAV_REGISTER_PRESET_ITEM_CLASS(PrefRowsCursorTool, false)

namespace doctest {
namespace {

const QRect kRowFrame(0, 0, 480, 30);
// A key with no side effect tied to it in these tests, used where plain reading and storing is
// checked.
const QString kRowKey = QStringLiteral("TestPreferenceRowKey");

class TLPreferenceRowsTest : public DocumentFixture {
protected:
    // Types the text into the row's field and ends the editing as the field does.
    static void type(TLPrefTextFieldBox& row, const QString& text)
    {
        // Setting the text from code does not end an edit, so the signal that makes the row read
        // its field is emitted by hand. No focus change or key press is needed.
        row.textField()->setText(text);
        Q_EMIT row.textField()->editingFinished();
    }
};

// The row first gathers the digits and then clamps to 1..100. "1a2" loses its letter and becomes
// 12, "-5 min" loses its minus sign and becomes 5 instead of being raised to 1, and "abc" has no
// digits and ends at the minimum. The clamped number goes back into the field and into the
// settings, so the two agree after each edit.
TEST_F(TLPreferenceRowsTest, WholeNumberRowKeepsTheDigitsClampsAndStoresWhatItShows)
{
    TLPrefGenericTextFieldBox row(kRowFrame);
    row.setMinValue(1);
    row.setMaxValue(100);
    row.setSettingsName(kRowKey);
    const struct {
        QString typed;
        QString shown;
    } cases[] = {
        {QStringLiteral("250"), QStringLiteral("100")}, {QStringLiteral("0"), QStringLiteral("1")},
        {QStringLiteral("abc"), QStringLiteral("1")},   {QStringLiteral("1a2"), QStringLiteral("12")},
        {QStringLiteral("-5 min"), QStringLiteral("5")}, {QString(20, QLatin1Char('9')), QStringLiteral("100")},
    };
    for (const auto& c : cases) {
        type(row, c.typed);
        EXPECT_EQ(row.textField()->text(), c.shown) << c.typed.toStdString();
        EXPECT_EQ(TLSettings::integerForKey(kRowKey), c.shown.toInt()) << c.typed.toStdString();
    }
    // Twenty nines are about 10^20, beyond the qint64 limit of about 9.2 * 10^18. The extraction
    // stops at that limit and does not wrap, which is why the same text gave the maximum of 100
    // above and not a stray number.
    EXPECT_EQ(TLPrefGenericTextFieldBox::extractNumberFromText(QString(20, QLatin1Char('9'))), std::numeric_limits<qint64>::max());
}

TEST_F(TLPreferenceRowsTest, UndoStepsRowSetsEveryOpenImagesUndoLevels)
{
    const auto first = addDocument();
    const auto second = addDocument();
    TLPrefGenericTextFieldBox row(kRowFrame);
    row.setMinValue(1);
    row.setMaxValue(1000);
    // The class is the same one used for plain numbers; this key makes an edit reach the undo
    // managers of the open documents. Two documents are open so that a row serving a single one
    // would be noticed.
    row.setSettingsName(TLSettingUndoStepsKey);
    type(row, QStringLiteral("42"));
    EXPECT_EQ(first->image()->undoManager()->levelsOfUndo(), 42);
    EXPECT_EQ(second->image()->undoManager()->levelsOfUndo(), 42);
}

// On a virtual clock, which outlives the documents' timers.
class TLPreferenceRowsClockTest : public TLPreferenceRowsTest {
protected:
    // The base fixture is set up first, and the clock is installed before a test adds its
    // documents, so their autosave timers run on virtual time.
    void SetUp() override
    {
        TLPreferenceRowsTest::SetUp();
        TavTimerService::install(clock);
    }
    // The documents go first, while the clock their timers were armed on is still installed.
    // Swapping the two steps would take the clock away under live timers.
    void TearDown() override
    {
        TLPreferenceRowsTest::TearDown();
        TavTimerService::install(nullptr);
    }
    std::shared_ptr<TavVirtualTimerService> clock = TavVirtualTimerService::create();
};

TEST_F(TLPreferenceRowsClockTest, AutosavePeriodRowRearmsEveryOpenDocument)
{
    TLSettings::setIntegerForKey(5, TLSettingDocumentAutosavingPeriod);
    const auto first = addDocument();
    const auto second = addDocument();
    first->markForAutosaving();
    second->markForAutosaving();
    // The clock counts seconds. Marked at 0 with five minutes, the documents would fall due at
    // 300. The row's edit at 100 moves that to 160, and the checks below stand on either side of
    // it, at 159 and 161. Counting the new minute from the moment of marking would have given 60,
    // which is already past.
    clock->advance(100);
    {
        // The row lives in its own scope and is gone before the clock moves on, so the new period
        // has to be held by the documents and not by the row.
        TLPrefGenericTextFieldBox row(kRowFrame);
        row.setMinValue(1);
        row.setMaxValue(120);
        row.setSettingsName(TLSettingDocumentAutosavingPeriod);
        type(row, QStringLiteral("1"));
    }
    // Re-armed from now with one minute; the old five-minute period would still be waiting.
    clock->advance(59);
    EXPECT_TRUE(first->documentAutosaver().isPeriodArmed());
    clock->advance(2);
    EXPECT_FALSE(first->documentAutosaver().isPeriodArmed());
    EXPECT_FALSE(second->documentAutosaver().isPeriodArmed());
}

TEST_F(TLPreferenceRowsTest, DecimalRowReadsACommaClampsToTwoSecondsAndStoresWhatItShows)
{
    // The user's locale must not change what the row reads.
    const CommaDecimalLocale commaLocale;
    // Stored before the row gets its key, because the row fills its field from the settings when
    // the key is set.
    TLSettings::setFloatForKey(0.4f, kRowKey);
    TLPrefEyeDropperTextFieldBox row(kRowFrame);
    row.setSettingsName(kRowKey);
    EXPECT_EQ(row.textField()->text(), QStringLiteral("0.4"));
    // Unlike the whole-number row, this one keeps the minus sign, so "-1" is clamped up to 0.0.
    // Text after the number is dropped, and the result is rounded to the one decimal shown: "1.26
    // s" becomes 1.3, and 1.3 is also what gets stored, not 1.26. The output uses a point even
    // when the input used a comma.
    const struct {
        QString typed;
        QString shown;
        float stored;
    } cases[] = {
        {QStringLiteral("0,5"), QStringLiteral("0.5"), 0.5f}, {QStringLiteral("7"), QStringLiteral("2.0"), 2.0f},
        {QStringLiteral("-1"), QStringLiteral("0.0"), 0.0f},  {QStringLiteral("1.26 s"), QStringLiteral("1.3"), 1.3f},
        {QStringLiteral("abc"), QStringLiteral("0.0"), 0.0f},
    };
    for (const auto& c : cases) {
        type(row, c.typed);
        EXPECT_EQ(row.textField()->text(), c.shown) << c.typed.toStdString();
        EXPECT_FLOAT_EQ(TLSettings::floatForKey(kRowKey), c.stored) << c.typed.toStdString();
    }
}

TEST_F(TLPreferenceRowsTest, BareTextFieldRowThrowsUnimplemented)
{
    try {
        // Construction itself must throw. Reaching the next line is a failure, and an exception of
        // another type passes the handler below and fails the test too.
        TLPrefTextFieldBox row(kRowFrame);
        FAIL() << "a bare text-field row was made";
    } catch (const TavException& exception) {
        EXPECT_EQ(exception.name(), "Unimplemented method");
        EXPECT_STREQ(exception.reason(), "valueChanged: in TLPrefTextFieldBox");
    }
}

TEST_F(TLPreferenceRowsTest, CheckBoxRowShowsAndStoresItsKeyAndLayerThumbnailRowRenewsEveryDocument)
{
    const auto first = addDocument();
    const auto second = addDocument();
    for (const auto& document : {first, second}) {
        document->image()->layers().addLayerWithColor(TavColor());
        // New layers may start with invalid thumbnails, so the flags are cleared here. An invalid
        // thumbnail after the click is then the row's doing.
        for (const auto& layer : document->image()->layers().allLayers()) layer->setThumbnailIsInvalid(false);
    }
    TLSettings::setBoolForKey(false, TLSettingSquareLayerThumbnailsKey);
    TLPrefLayerThumbnailsBox row(kRowFrame);
    row.setSettingsName(TLSettingSquareLayerThumbnailsKey);
    EXPECT_FALSE(row.checkbox()->isChecked());
    row.checkbox()->click();
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingSquareLayerThumbnailsKey));
    for (const auto& document : {first, second}) {
        // An empty layer list would let the loop below pass without checking anything.
        ASSERT_FALSE(document->image()->layers().allLayers().isEmpty());
        for (const auto& layer : document->image()->layers().allLayers()) EXPECT_TRUE(layer->thumbnailIsInvalid());
    }
    // The second click shows that the row stores the unchecked state as well.
    row.checkbox()->click();
    EXPECT_FALSE(TLSettings::boolForKey(TLSettingSquareLayerThumbnailsKey));
}

// The cursor changes when the box is clicked, not at the next pointer move.
TEST_F(TLPreferenceRowsTest, ToolIconRowRenewsTheActiveToolsCursorAtOnce)
{
    const auto container = TavPresetManager::sharedInstance().toolsContainer();
    ASSERT_TRUE(container);
    const auto tool = TavPresetItem::create<PrefRowsCursorTool>();
    container->setActiveToolQuiet(tool);
    TLSettings::setBoolForKey(false, TLSettingToolIconInCursorKey);
    TLPrefCheckBoxBox row(kRowFrame);
    row.setSettingsName(TLSettingToolIconInCursorKey);
    // The count is read after the tool is made active and the row has its key, so renewals during
    // the setup do not matter and the click must add exactly one.
    const int before = tool->cursorUpdates;
    row.checkbox()->click();
    EXPECT_TRUE(TLSettings::boolForKey(TLSettingToolIconInCursorKey));
    EXPECT_EQ(tool->cursorUpdates, before + 1);

    // Any other key leaves the cursor alone.
    TLPrefCheckBoxBox other(kRowFrame);
    other.setSettingsName(kRowKey);
    other.checkbox()->click();
    EXPECT_EQ(tool->cursorUpdates, before + 1);
    // The container is shared by the whole program, so the test's tool is taken out again before
    // later tests use it.
    container->setActiveToolQuiet(nullptr);
}

TEST_F(TLPreferenceRowsTest, ControlOptionRowShowsTheStoredChoiceAndStoresTheChosenTag)
{
    TLSettings::setIntegerForKey(1, TLSettingControlOptionFingerMoveKey);
    // This row brings its own settings key, so none is set here. Tag 1 selects "Adjust Brush
    // Size", and choosing "Adjust Brush Size/Opacity" below stores tag 0, so the stored number is
    // the item's tag.
    TLPrefControlOptionDragPopupBox row(kRowFrame);
    EXPECT_EQ(row.popup()->titleOfSelectedItem(), QStringLiteral("Adjust Brush Size"));
    row.popup()->itemWithTitle(QStringLiteral("Adjust Brush Size/Opacity"))->trigger();
    EXPECT_EQ(TLSettings::integerForKey(TLSettingControlOptionFingerMoveKey), 0);

    TLPrefSmoothingModePopupBox smoothing(kRowFrame);
    EXPECT_EQ(smoothing.items(), (QStringList{QStringLiteral("Live Spring"), QStringLiteral("Spring"), QStringLiteral("Rope")}));
    EXPECT_EQ(smoothing.popup()->titleOfSelectedItem(), QStringLiteral("Live Spring"));
}

// Frames are in the row's own coordinates, for a row of 480 by 30. In the number row the title
// ends at 20 + 150 = 170, the field runs from 178 to 278, and the trailing label follows after a
// gap of 8 at 286. A change to the geometry table has to be repeated in these numbers.
TEST_F(TLPreferenceRowsTest, RowsAreLaidOutByTheGeometryTable)
{
    TLPrefCheckBoxBox check(kRowFrame);
    EXPECT_EQ(check.labels().group()->geometry(), QRect(20, 7, 150, 16));
    EXPECT_EQ(check.checkbox()->geometry(), QRect(175, 6, 30, 18));
    EXPECT_EQ(check.labels().label()->geometry(), QRect(197, 6, 244, 18));

    TLPrefGenericTextFieldBox field(kRowFrame);
    EXPECT_EQ(field.labels().group()->geometry(), QRect(20, 7, 150, 16));
    EXPECT_EQ(field.textField()->geometry(), QRect(178, 6, 100, 18));
    EXPECT_EQ(field.labels().label()->geometry(), QRect(286, 7, 144, 16));

    TLPrefSmoothingModePopupBox popup(kRowFrame);
    popup.setLabelWidth(13.6f);
    popup.setButtonWidth(190);
    EXPECT_EQ(popup.popup()->geometry(), QRect(176, 6, 190, 18));
    EXPECT_EQ(popup.labels().label()->geometry().x(), 175);
    EXPECT_EQ(TLPrefTextFieldBox::boxHeight(), 30);
    EXPECT_EQ(TLPrefTextFieldBox::maxTextfieldSize(), 200);
}

}  // namespace
}  // namespace doctest
