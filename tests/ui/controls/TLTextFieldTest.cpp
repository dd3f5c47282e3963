// The themed text fields: committing typed numbers and units, the keys the field takes ahead of
// the menus, the arrows, "Reset", ending editing on document and tool changes, Tab navigation
// between boxes, and the string field's slot binding.

#include "tests/engine/properties/TavPropertiesTestSupport.h"
#include "tests/support/CommaDecimalLocale.h"

#include "model/documentmodel/TLDocumentController.h"
#include "engine/presets/TavToolsPresetContainer.h"
#include "engine/properties/TavStringObject.h"
#include "engine/properties/TavUnitProcessor.h"
#include "ui/controls/TLEventMonitor.h"
#include "ui/controls/TLSlider.h"
#include "ui/controls/TLSliderTextFieldWideBox.h"
#include "ui/controls/TLStringTextField.h"
#include "ui/controls/TLTextField.h"
#include "ui/controls/TLTextFieldBox.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

using namespace proptest;

namespace {

// An active window holding a numeric field bound to "size" (-10..100, factor 1, step 1, two
// decimals) and the
// set's other properties by name.
class TextFieldTest : public ::testing::Test {
protected:
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<TavProperties> set = owner->makeSet();
    std::shared_ptr<TavProperty> size = level(QStringLiteral("Size"));
    QWidget window;
    TLTextField* field = new TLTextField(&window);

    // The field is named here but not bound: type() runs configureView, so a test can still change
    // the property or the field's name first.
    void SetUp() override
    {
        size->setMinimumValue(-10);
        size->setIncrementStep(1);
        size->setPxUnitDecimalPlaces(2);
        set->addPropertyWithKey(size, QStringLiteral("size"));
        field->setPropertyName(QStringLiteral("size"));
        field->setGeometry(10, 10, 80, 22);
        window.resize(300, 200);
    }
    void showActive()
    {
        window.show();
        window.activateWindow();
        // Keyboard focus needs an active window. An ASSERT in a helper leaves just the helper, not
        // the test that called it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Binds, shows, focuses the field and replaces its text by typing.
    void type(const QString& text)
    {
        // Runs at each call, so that a name changed since the last one takes effect.
        set->configureView(&window);
        if (!window.isVisible()) showActive();
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(field->hasFocus());
        // Focusing may replace the shown text, as with the "Off" string, so the clearing comes
        // after setFocus.
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
    void commit(const QString& text)
    {
        type(text);
        QTest::keyClick(field, Qt::Key_Return);
    }
    std::shared_ptr<TavProperty> addLength()
    {
        auto resolution = level(QStringLiteral("Resolution"));
        resolution->setMaximumValue(10000);
        // At 72 pixels per inch, one inch is 72 pixels and 12 cm about 340, both within the
        // length's limit of 5000.
        resolution->setValue(72);
        set->addPropertyWithKey(resolution, QStringLiteral("resolution"));
        auto length = TavProperty::property();
        length->setUnitProcessor(TavUnitProcessor::createWithType(1));
        length->setConversionFactor(1);
        length->setMaximumValue(5000);
        length->setDefaultUnit(TavUnitPixels);
        length->setDisplayUnit(TavUnitPixels);
        set->addPropertyWithKey(length, QStringLiteral("length"));
        // Points the field at the length, so the next type() or configureView binds it there
        // instead of to size.
        field->setPropertyName(QStringLiteral("length"));
        return length;
    }
};

}  // namespace

TEST_F(TextFieldTest, TypedNumbersCommitThroughTheConversionFactor)
{
    struct Case {
        const char* text;
        float value;
    };
    // With a factor of 1 the stored number equals the typed one. A comma counts as decimal point,
    // a leading space and a trailing unit are skipped, and a missing zero before the point is
    // accepted.
    for (const Case c : {Case{"1,5", 1.5f}, Case{"-3", -3}, Case{"12.5 px", 12.5f}, Case{" 7", 7}, Case{"-.5", -0.5f}}) {
        commit(QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(size->value(), c.value) << c.text;
        EXPECT_FALSE(field->hasFocus()) << c.text;
    }
    // The space before the unit stays in the number part; the letters part takes letters and
    // leaves out the percent sign.
    EXPECT_EQ(TLTextField::extractNumberFromText(QStringLiteral("12.5 px")), QStringLiteral("12.5 "));
    EXPECT_EQ(TLTextField::extractLetterFromText(QStringLiteral("12.5 px")), QStringLiteral("px"));
    EXPECT_EQ(TLTextField::extractLetterFromText(QStringLiteral("50 %")), QString());

    // A 0-1 opacity shown as 0-100.
    set->addPropertyWithKey(opacity(), QStringLiteral("opacity"));
    field->setPropertyName(QStringLiteral("opacity"));
    commit(QStringLiteral("50 %"));
    EXPECT_FLOAT_EQ(set->floatForKey(QStringLiteral("opacity")), 0.5f);
}

TEST_F(TextFieldTest, ADecimalCommaReadsTheSameUnderACommaLocale)
{
    CommaDecimalLocale locale;
    if (!locale.active()) GTEST_SKIP() << "no comma-decimal locale";
    commit(QStringLiteral("1,5"));
    EXPECT_FLOAT_EQ(size->value(), 1.5f);
    commit(QStringLiteral("2.25"));
    EXPECT_FLOAT_EQ(size->value(), 2.25f);
}

TEST_F(TextFieldTest, ReturnKeypadEnterAndEscapeAllCommitAndEndEditing)
{
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier},
                                         std::pair{Qt::Key_Escape, Qt::NoModifier}}) {
        // Typing 4 above the current value makes each round a real change, so a key that failed to
        // commit would show. Escape is among them: it commits and does not restore the old text.
        const float before = size->value();
        type(QString::number(before + 4));
        QTest::keyClick(field, key, modifiers);
        EXPECT_FLOAT_EQ(size->value(), before + 4) << key;
        EXPECT_FALSE(field->hasFocus()) << key;
        EXPECT_EQ(TLEventMonitor::sharedInstance().textField(), nullptr);
    }
}

TEST_F(TextFieldTest, ALengthTypedInAnotherUnitIsStoredAndShownInTheDefaultUnit)
{
    const auto length = addLength();
    commit(QStringLiteral("1 in"));
    // 1 inch at 72 pixels per inch is 72 pixels. Inches serve to read the input; the display unit
    // stays pixels.
    EXPECT_FLOAT_EQ(length->value(), 72);
    EXPECT_EQ(length->displayUnit(), TavUnitPixels);
    EXPECT_EQ(field->text(), length->displayValue(72));
}

TEST_F(TextFieldTest, BadInputNeverStoresANonFiniteValue)
{
    struct Case {
        const char* text;
        float value;
    };
    // The range is -10..100: text without a number is 0, "1e999" keeps only its digits, and
    // numbers beyond the range are clamped.
    const QString huge = QStringLiteral("9").repeated(400);
    // Dropping the "e" turns "1e999" into 1999, clamped to 100, and "-1e999" into -1999, clamped
    // to -10. "nan" and "inf" have no digits and read as 0.
    for (const Case c : {Case{"abc", 0}, Case{"nan", 0}, Case{"--", 0}, Case{"1e999", 100}, Case{"-1e999", -10}, Case{"inf", 0}}) {
        // Starts each round from 5, so a result of 0 shows that the text was committed and not
        // ignored.
        commit(QStringLiteral("5"));
        commit(QString::fromLatin1(c.text));
        EXPECT_FLOAT_EQ(size->value(), c.value) << c.text;
    }
    // 400 nines exceed the largest double, about 1.8e308, and must still end at the limit instead
    // of storing infinity.
    commit(huge);
    EXPECT_FLOAT_EQ(size->value(), 100);
    commit(QLatin1Char('-') + huge);
    EXPECT_FLOAT_EQ(size->value(), -10);

    // A property without a conversion factor takes nothing.
    size->setConversionFactor(0);
    // Dividing 20 by a factor of 0 would give infinity; the commit is dropped and the value stays
    // at -10 from the one before.
    commit(QStringLiteral("20"));
    EXPECT_FLOAT_EQ(size->value(), -10);
    EXPECT_TRUE(std::isfinite(size->value()));
}

TEST_F(TextFieldTest, UnknownUnitLettersReadTheNumberInTheDisplayUnit)
{
    const auto length = addLength();
    length->setDisplayUnit(TavUnitCentimeters);
    // "zz" names no unit, so the number counts in the current display unit, centimetres: 12 / 2.54
    // * 72 is about 340.16. The commit then switches the display back to the default unit.
    commit(QStringLiteral("12 zz"));
    // 12 cm at 72 pixels per inch, shown in pixels again.
    EXPECT_NEAR(length->value(), 12 / 2.54 * 72, 0.5);
    EXPECT_EQ(length->displayUnit(), TavUnitPixels);
}

TEST_F(TextFieldTest, TheDisabledStringShowsAtTheMinimumAndTheNumberWhileEditing)
{
    size->setDisabledString(QStringLiteral("Off"));
    size->setMaxString(QStringLiteral("All"));
    size->setValue(-10);
    set->configureView(&window);
    EXPECT_EQ(field->text(), QStringLiteral("Off"));
    showActive();
    field->setFocus(Qt::TabFocusReason);
    // Editing starts from the number, since "Off" holds no digits and would be read as 0 on Return
    // instead of -10.
    EXPECT_EQ(field->text(), size->displayValue(-10));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(field->text(), QStringLiteral("Off"));
    EXPECT_FLOAT_EQ(size->value(), -10);

    set->setFloatForKey(100, QStringLiteral("size"));
    EXPECT_EQ(field->text(), QStringLiteral("All"));
    // Return at the maximum leaves it there.
    field->setFocus(Qt::TabFocusReason);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FLOAT_EQ(size->value(), 100);
    EXPECT_EQ(field->text(), QStringLiteral("All"));
}

TEST_F(TextFieldTest, AClickSelectsAllAndCommandKeysActInTheFieldAheadOfTheMenus)
{
    int selectAllShortcut = 0;
    int shiftShortcut = 0;
    auto* selectAllAction = new QAction(&window);
    selectAllAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    QObject::connect(selectAllAction, &QAction::triggered, [&] { ++selectAllShortcut; });
    auto* shiftAction = new QAction(&window);
    shiftAction->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    QObject::connect(shiftAction, &QAction::triggered, [&] { ++shiftShortcut; });
    // Added to the window, both actions compete with the field for their keys while the window is
    // active.
    window.addActions({selectAllAction, shiftAction});
    size->setValue(42);
    set->configureView(&window);
    showActive();

    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(40, 11));
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->selectedText(), field->text());

    // Clears the selection made by the click, so that the next check can succeed just through
    // Ctrl+A.
    field->deselect();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(field->selectedText(), field->text());
    EXPECT_EQ(selectAllShortcut, 0);
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), field->text());
    QTest::keyClick(field, Qt::Key_X, Qt::ControlModifier);
    EXPECT_TRUE(field->text().isEmpty());
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(field->text(), size->displayValue(42).repeated(2));

    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    // With Shift added the field doesn't claim the key: the action fires and editing goes on.
    EXPECT_EQ(shiftShortcut, 1);
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(TextFieldTest, ArrowsCommitTypedTextOnceThenStepWithTheTextSelected)
{
    type(QStringLiteral("20"));
    QTest::keyClick(field, Qt::Key_Up);
    // Up commits the typed 20 and then steps by 1, giving 21. Later presses find nothing new typed
    // and just step: 22, then three down to 19.
    EXPECT_FLOAT_EQ(size->value(), 21);
    EXPECT_EQ(field->selectedText(), field->text());
    QTest::keyClick(field, Qt::Key_Up);
    EXPECT_FLOAT_EQ(size->value(), 22);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    EXPECT_FLOAT_EQ(size->value(), 19);
    EXPECT_EQ(field->selectedText(), size->displayValue(19));
    EXPECT_TRUE(field->hasFocus());
}

TEST_F(TextFieldTest, SwitchingDocumentOrToolCommitsAndEndsEditing)
{
    for (const QString& name : {TavActiveToolDidChange, TLDocumentController::TLDocumentDidBecomeActiveNotification,
                                TLDocumentController::TLDocumentWillResignActiveNotification}) {
        // Each round types a number 3 above the last, so a notification that didn't commit would
        // leave the old value.
        const float typed = size->value() + 3;
        type(QString::number(typed));
        TavNotificationCenter::defaultCenter()->postNotificationName(name);
        EXPECT_FLOAT_EQ(size->value(), typed) << name.toStdString();
        EXPECT_FALSE(field->hasFocus()) << name.toStdString();
    }
}

TEST_F(TextFieldTest, TheSameTextKeepsTheCaretAndResetIsTheFirstMenuItem)
{
    size->setDefaultValue(30);
    type(QStringLiteral("123"));
    field->setCursorPosition(1);
    // QLineEdit::setText moves the caret to the end, so an equal text must not reach it, or an
    // update during typing would move the caret away.
    field->setStringValue(QStringLiteral("123"));
    EXPECT_EQ(field->cursorPosition(), 1);

    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &request);
    // sendEvent returns with the menu still open, so it can be fetched as the active popup.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Reset"));
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_FALSE(items[2]->isSeparator());
    // "edit-undo" is the object name Qt gives the undo entry of a line edit's standard menu; the
    // field's menu must not carry it.
    for (const QAction* item : items) EXPECT_NE(item->objectName(), QStringLiteral("edit-undo"));
    items[0]->trigger();
    menu->close();
    // The typed 123 would have been clamped to 100; Reset ends at the default 30 instead.
    EXPECT_FLOAT_EQ(size->value(), 30);
}

TEST_F(TextFieldTest, ResetWritesTheDefaultInTheDefaultUnit)
{
    const auto length = addLength();
    length->setDefaultValue(144);
    set->configureView(&window);
    field->changeUnit(TavUnitInches);
    EXPECT_EQ(length->displayUnit(), TavUnitInches);
    EXPECT_EQ(field->text(), length->displayValue(length->value()));
    set->setFloatForKey(1, QStringLiteral("length"));
    showActive();
    field->setFocus();
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    menu->actions().first()->trigger();
    menu->close();
    EXPECT_EQ(length->displayUnit(), TavUnitPixels);
    // 144 is written as pixels, the default unit. Taken as inches, it would be 10368 pixels and
    // hit the limit of 5000.
    EXPECT_FLOAT_EQ(length->value(), 144);
}

namespace {

// Rows of a panel, each with a stand-in box holding a field: Tab searches the panel (three levels
// up from a field) and recognises fields by their property name.
class TabNavigationTest : public ::testing::Test {
protected:
    std::shared_ptr<TavProperties> set = TavProperties::properties();
    QWidget window;
    QWidget* panel = new QWidget(&window);

    TLTextField* addField(const QString& name)
    {
        // Fields of one name share a single property; adding it again under the same key is
        // avoided.
        if (!set->hasPropertyForKey(name)) set->addPropertyWithKey(level(name), name);
        auto* row = new QWidget(panel);
        // From the field up go box, row and panel: the three levels that the Tab search climbs.
        // Another depth would have it search the wrong widget.
        auto* box = new TLTextFieldBox(QRect(0, 0, 250, 30), row);
        box->setPropertyName(name);
        return box->textField();
    }
    void showActive()
    {
        set->configureView(&window);
        window.resize(200, 200);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
};

}  // namespace

TEST_F(TabNavigationTest, TabWrapsAroundAndShiftTabGoesBack)
{
    TLTextField* first = addField(QStringLiteral("a"));
    // An unbound plain field in a row of its own is a stop too.
    auto* plainRow = new QWidget(panel);
    auto* plain = new TLSimpleTextField(plainRow);
    TLTextField* last = addField(QStringLiteral("c"));
    auto* hidden = addField(QStringLiteral("d"));
    // Hides the box around "d" before the window is shown, so Tab has to pass from "c" to "a"
    // without stopping there.
    hidden->parentWidget()->hide();
    showActive();

    first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(first, Qt::Key_Tab);
    EXPECT_TRUE(plain->hasFocus());
    QTest::keyClick(plain, Qt::Key_Tab);
    EXPECT_TRUE(plain->hasFocus()) << "an unbound field starts no search of its own";
    last->setFocus(Qt::TabFocusReason);
    QTest::keyClick(last, Qt::Key_Tab);
    EXPECT_TRUE(first->hasFocus());
    // Backwards from the first field wraps to "c", again past the hidden one. Qt reports Shift+Tab
    // as Key_Backtab, hence that key.
    QTest::keyClick(first, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(last->hasFocus());
    QTest::keyClick(last, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(plain->hasFocus());
}

TEST_F(TabNavigationTest, OneBoundFieldKeepsTheFocusAndFieldsOfOneNameCountAsOne)
{
    TLTextField* only = addField(QStringLiteral("a"));
    TLTextField* twin = addField(QStringLiteral("a"));
    showActive();
    only->setFocus(Qt::TabFocusReason);
    QTest::keyClick(only, Qt::Key_Tab);
    EXPECT_TRUE(only->hasFocus());
    twin->setFocus(Qt::TabFocusReason);
    QTest::keyClick(twin, Qt::Key_Tab);
    // Tab from the second "a" lands on the first: fields are told apart by name, and the search
    // finds the first of that name.
    EXPECT_TRUE(only->hasFocus());
}

TEST(ControlBindingWalkTest, ReachesControlsInsideBoxesAndLeavesUnknownNamesUnbound)
{
    auto set = TavProperties::properties();
    auto size = level(QStringLiteral("Size"));
    set->addPropertyWithKey(size, QStringLiteral("size"));
    QWidget panel;
    // The box sits in a plain widget inside the panel, so configureView has to descend several
    // levels to reach the slider and field.
    auto* box = new TLSliderTextFieldWideBox(QRect(0, 0, 250, 30), new QWidget(&panel));
    box->setPropertyName(QStringLiteral("size"));
    TLSlider* slider = box->slider();
    TLTextField* field = box->textField();
    auto* stranger = new TLTextField(&panel);
    stranger->setPropertyName(QStringLiteral("missing"));
    stranger->setText(QStringLiteral("untouched"));
    set->configureView(&panel);
    EXPECT_EQ(slider->boundProperty(), size);
    EXPECT_EQ(field->boundProperty(), size);
    EXPECT_EQ(stranger->boundProperty(), nullptr);
    EXPECT_EQ(stranger->text(), QStringLiteral("untouched"));
}

namespace {

// A string field bound to the "brush" slot of an owner whose slot holds text.
class StringFieldTest : public ::testing::Test {
protected:
    std::shared_ptr<Owner> owner = std::make_shared<Owner>();
    std::shared_ptr<TavProperties> set = owner->makeSet();
    QWidget window;
    TLStringTextField* field = new TLStringTextField(&window);

    void SetUp() override
    {
        // The slot is filled before configureObjectView, so the field shows "Round" from the
        // start.
        owner->brush = TavStringObject::create(QStringLiteral("Round"));
        field->setPropertyName(QStringLiteral("brush"));
        set->configureObjectView(&window);
        window.resize(200, 60);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
        field->setFocus(Qt::TabFocusReason);
    }
    QString stored() const
    {
        const auto text = std::dynamic_pointer_cast<TavStringObject>(owner->brush);
        // A slot that is empty or holds another type gives an empty string here.
        return text ? text->string() : QString();
    }
    static void postChange(int change, const QString& key)
    {
        // Sent without an object, so the field can go just by the change number and the key.
        TavNotificationCenter::defaultCenter()->postNotification(
            TavNotification(TavPresetItemDidChange, QVariantMap{{QStringLiteral("change"), change}, {QStringLiteral("key"), key}}));
    }
};

}  // namespace

TEST_F(StringFieldTest, ReturnCommitsAndSelectsAllAndEndsEditingOnlyWhenAsked)
{
    EXPECT_EQ(field->text(), QStringLiteral("Round"));
    EXPECT_EQ(field->toolTip(), QStringLiteral("brush"));
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, QStringLiteral("Flat"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(stored(), QStringLiteral("Flat"));
    // The selection left by Return is what lets "Fan" replace "Flat" below without clearing the
    // field first.
    EXPECT_EQ(field->selectedText(), QStringLiteral("Flat"));
    EXPECT_TRUE(field->hasFocus());

    field->setEndEditingAfterEnterPressed(true);
    QTest::keyClicks(field, QStringLiteral("Fan"));
    QTest::keyClick(field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(stored(), QStringLiteral("Fan"));
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(StringFieldTest, FollowsObjectChangesOfItsOwnSlotOnly)
{
    field->clearFocus();
    // Assigned directly, with no notification, so the field goes on showing "Round" until a
    // matching one arrives.
    owner->brush = TavStringObject::create(QStringLiteral("Soft"));
    postChange(0, QStringLiteral("brush"));
    postChange(1, QStringLiteral("colorItem"));
    EXPECT_EQ(field->text(), QStringLiteral("Round"));
    // The first two posts each miss one condition: change 0 for the right key, change 1 for
    // another key. Change 1 with the key "brush" meets both, and the field reads the slot again.
    postChange(1, QStringLiteral("brush"));
    EXPECT_EQ(field->text(), QStringLiteral("Soft"));
}
