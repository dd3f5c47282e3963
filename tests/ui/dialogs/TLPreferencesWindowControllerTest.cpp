// The preferences window: the remembered pane, the animated switch and its timing, what stays in
// place while the window resizes, closing, and the reset of every preference.

#include "tests/support/TemporarySettings.h"

#include "model/documentmodel/TLModalRunner.h"
#include "platform/TLSettings.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLSimpleTextField.h"
#include "ui/dialogs/TLPreferenceRows.h"
#include "ui/dialogs/TLPreferencesPanes.h"
#include "ui/controls/TLLabel.h"
#include "ui/dialogs/TLPreferencesWindowController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QPropertyAnimation>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A pane of a chosen size.
class SizedPane : public TLPreferencesWindowControllerProtocol {
public:
    // The view gets its size at once, because the window takes its own size from the pane it
    // shows. The identifier also serves as the tool-bar label and so ends up as the window title.
    SizedPane(QString identifier, QSize size) : m_identifier(std::move(identifier)) { m_view.resize(size); }
    QWidget& view() override { return m_view; }
    QString identifier() const override { return m_identifier; }
    QString toolbarItemLabel() const override { return m_identifier; }
    QImage toolbarItemImage() const override { return {}; }

private:
    QString m_identifier;
    QWidget m_view;
};

class TLPreferencesWindowControllerTest : public ::testing::Test {
protected:
    // The modal runner is shared and keeps a record of the dialogs it presented. Taking the record
    // empties it, so that the next test does not count dialogs from this one.
    void TearDown() override { TLModalRunner::shared().takePresentations(); }

    // Sends a real mouse click to the tool-bar item, so the window goes through the same path as
    // for a user. A failed assertion here leaves this helper but not the calling test, which then
    // goes on without the click.
    static void clickItem(TLPreferencesWindowController& window, const QString& identifier)
    {
        TLPreferencesToolbarViewItem* item = window.toolbarViewItemForIdentifier(identifier);
        ASSERT_NE(item, nullptr) << identifier.toStdString();
        QTest::mouseClick(item, Qt::LeftButton);
    }
    // Lets the animation and the delayed adding of the pane run out.
    static void settle(int milliseconds = 400) { QTest::qWait(milliseconds); }
    // The rows carry no meta-object of their own: found by their C++ type.
    template<class Row>
    static QList<Row*> rowsOf(TLPreferencesWindowControllerProtocol& pane)
    {
        QList<Row*> rows;
        // The search goes through the whole tree below the pane's view, since rows may sit inside
        // other containers.
        for (QWidget* child : pane.view().findChildren<QWidget*>())
            if (auto* row = dynamic_cast<Row*>(child)) rows.append(row);
        return rows;
    }
    static QList<QWidget*> paneViewsIn(const TLPreferencesWindowController& window)
    {
        // Direct children are the pane views themselves. A recursive search would also return the
        // controls inside a pane and spoil the comparisons with a single view.
        return window.container()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    }

    TemporarySettings settings;
};

TEST_F(TLPreferencesWindowControllerTest, OpensOnTheLastChosenPane)
{
    {
        // The first window is destroyed at the end of this scope, so the second one can learn the
        // chosen pane from the settings alone.
        TLPreferencesWindowController window;
        window.show();
        EXPECT_EQ(window.selectedViewController()->identifier(), QStringLiteral("TLGeneralPreferencesViewController"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("General"));
        EXPECT_EQ(window.toolbarItemIdentifiers(),
                  (QStringList{QStringLiteral("TLGeneralPreferencesViewController"), QStringLiteral("TLInterfacePreferencesViewController")}));
        clickItem(window, QStringLiteral("TLInterfacePreferencesViewController"));
        settle();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Interface"));
        window.close();
    }
    {
        TLPreferencesWindowController window;
        window.show();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Interface"));
        EXPECT_TRUE(window.toolbarViewItemForIdentifier(QStringLiteral("TLInterfacePreferencesViewController"))->isSelected());
        EXPECT_FALSE(window.toolbarViewItemForIdentifier(QStringLiteral("TLGeneralPreferencesViewController"))->isSelected());
    }
    // An identifier that matches no pane falls back to the first one, even though Interface was
    // the last valid choice.
    TLSettings::setObjectForKey(QStringLiteral("NoSuchPane"), TLSettingPreferencesSelectedItemKey);
    TLPreferencesWindowController window;
    EXPECT_EQ(window.selectedIndex(), 0);
}

// Each tool-bar title fits its label in the font the label draws with, below the item's image, and
// the items do not overlap.
TEST_F(TLPreferencesWindowControllerTest, ToolbarTitlesAreShownWhole)
{
    TLPreferencesWindowController window;
    window.show();
    // Lets the first item pass when it starts at the window's left edge, at 0.
    int previousRight = -1;
    for (const QString& identifier : window.toolbarItemIdentifiers()) {
        const TLPreferencesToolbarViewItem* item = window.toolbarViewItemForIdentifier(identifier);
        ASSERT_TRUE(item && item->label());
        const TLLabel& label = *item->label();
        // The metrics come from the font of the attributed title, since the widget's own font may
        // differ from the one used for drawing.
        const QFontMetricsF metrics(label.attributedTitleWithColor({}).font);
        EXPECT_GE(label.width(), metrics.horizontalAdvance(label.stringValue())) << identifier.toStdString();
        EXPECT_GE(label.height(), metrics.height()) << identifier.toStdString();
        EXPECT_TRUE(item->rect().contains(label.geometry())) << identifier.toStdString();
        EXPECT_LE(item->imageFrame().bottom(), label.geometry().top()) << "the image stands above the title";
        // Positions are mapped to the window so that items can be compared whatever their parents
        // are. QRect::right() is the last column inside the rectangle, so an item starting in the
        // very next column still counts as not overlapping.
        const QRect inRow(item->mapTo(window.window(), QPoint(0, 0)), item->size());
        EXPECT_GT(inRow.left(), previousRight) << identifier.toStdString();
        previousRight = inRow.right();
    }
}

TEST_F(TLPreferencesWindowControllerTest, SwitchTakesFiveHundredthsPerHundredPointsAndAtLeastATenth)
{
    // The larger of the two size differences decides, not their sum: from 800x200 to 400x300 the
    // width changes by 400 and the height by 100, giving 4 * 0.05 = 0.2 and not 0.25. From 400x200
    // to 450x250 the formula would give 0.025, so the lower limit of 0.1 applies.
    const struct {
        QSize from, to;
        double seconds;
    } cases[] = {
        {{400, 200}, {400, 200}, 0.1}, {{400, 200}, {400, 600}, 0.2}, {{800, 200}, {400, 300}, 0.2}, {{400, 200}, {450, 250}, 0.1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TLPreferencesWindowController::switchDurationForSizes(c.from, c.to), c.seconds);

    const auto small = std::make_shared<SizedPane>(QStringLiteral("Small"), QSize(400, 100));
    const auto tall = std::make_shared<SizedPane>(QStringLiteral("Tall"), QSize(400, 500));
    TLPreferencesWindowController window({small, tall}, nullptr);
    window.show();
    clickItem(window, QStringLiteral("Tall"));
    ASSERT_NE(window.resizeAnimation(), nullptr);
    // The animation counts in milliseconds. The heights differ by 400 points, which makes 0.2
    // seconds.
    EXPECT_EQ(window.resizeAnimation()->duration(), 200);
}

TEST_F(TLPreferencesWindowControllerTest, ResizeKeepsTopEdgeAndCentreAndOnlyTheLastChosenPaneComesIn)
{
    const auto narrow = std::make_shared<SizedPane>(QStringLiteral("Narrow"), QSize(300, 100));
    const auto wide = std::make_shared<SizedPane>(QStringLiteral("Wide"), QSize(700, 400));
    TLPreferencesWindowController window({narrow, wide}, nullptr);
    window.show();
    const QRect before = window.geometry();
    clickItem(window, QStringLiteral("Wide"));
    // Checked before the wait: the old pane leaves when the switch begins, and the new one is
    // added after the resize.
    EXPECT_TRUE(paneViewsIn(window).isEmpty()) << "the container holds no pane while switching";
    settle();
    EXPECT_EQ(paneViewsIn(window), QList<QWidget*>{&wide->view()});
    const QRect after = window.geometry();
    EXPECT_EQ(after.top(), before.top());
    // The width grows from 300 to 700, so the left edge moves by about 200 to hold the centre.
    // Whole-pixel rounding may shift the centre by one.
    EXPECT_NEAR(after.center().x(), before.center().x(), 1);
    // The difference equals that of the pane heights, 400 - 100, because the part of the window
    // above the pane keeps its height.
    EXPECT_EQ(after.height() - before.height(), 300);
    EXPECT_EQ(after.width(), 700);

    // Back to the narrow pane and, within the animation, to the wide one again.
    clickItem(window, QStringLiteral("Narrow"));
    // The second click arrives while the switch to the narrow pane is still running. The pending
    // adding of the narrow pane must not take effect later, or the container would end up with the
    // wrong pane or with both.
    clickItem(window, QStringLiteral("Wide"));
    settle(600);
    EXPECT_EQ(paneViewsIn(window), QList<QWidget*>{&wide->view()});
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Wide"));
}

TEST_F(TLPreferencesWindowControllerTest, ClickOnTheSelectedItemDoesNothing)
{
    const auto first = std::make_shared<SizedPane>(QStringLiteral("First"), QSize(300, 100));
    const auto second = std::make_shared<SizedPane>(QStringLiteral("Second"), QSize(300, 300));
    TLPreferencesWindowController window({first, second}, nullptr);
    window.show();
    clickItem(window, QStringLiteral("First"));
    // No animation is created until a switch really takes place, so a null pointer shows that the
    // click started nothing.
    EXPECT_EQ(window.resizeAnimation(), nullptr);
    EXPECT_EQ(paneViewsIn(window), QList<QWidget*>{&first->view()});
}

TEST_F(TLPreferencesWindowControllerTest, EscapeClosesStoresTheTypedValueAndEndsTheModalRunOnce)
{
    TLSettings::setIntegerForKey(100, TLSettingUndoStepsKey);
    TLPreferencesWindowController window;
    QSignalSpy finished(&window, &QDialog::finished);
    window.show();
    // The field can take the keyboard focus only in an active window, and the focus matters for
    // ending the edit on close.
    QApplication::setActiveWindow(&window);
    const auto fields = rowsOf<TLPrefGenericTextFieldBox>(*window.selectedViewController());
    ASSERT_FALSE(fields.isEmpty());
    // Relies on the undo steps row being the first whole-number row found in the General pane.
    // Putting another such row before it would make this test type into the wrong field.
    TLPrefGenericTextFieldBox* undoSteps = fields.first();
    undoSteps->textField()->setFocus();
    // The text is set without ending the edit, so 30 reaches the settings only if closing the
    // window commits the field that is being edited.
    undoSteps->textField()->setText(QStringLiteral("30"));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.isModalClosed());
    EXPECT_EQ(TLSettings::integerForKey(TLSettingUndoStepsKey), 30);
    // The window is already closed, and a second close must not signal the end of the modal run
    // again.
    window.close();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().first().toInt(), 1);
}

TEST_F(TLPreferencesWindowControllerTest, ResetAsksWritesEveryDefaultAndRebuildsThePanesOnTheSamePane)
{
    // Starting on the second pane tells a restored selection apart from a plain fall back to the
    // first.
    TLSettings::setObjectForKey(QStringLiteral("TLInterfacePreferencesViewController"), TLSettingPreferencesSelectedItemKey);
    TLSettings::setFloatForKey(1.5f, TLSettingEyedropperDelayKey);
    TLSettings::setIntegerForKey(7, TLSettingUndoStepsKey);
    TLPreferencesWindowController window;
    window.show();
    // Builds a scripted answer that clicks the button with the given text. The text is captured by
    // value, because the answer runs later, inside the reset request. The cast is unchecked, so
    // the answer fits message boxes alone.
    const auto answer = [](const QString& button) {
        return [button](QDialog& dialog) {
            for (QAbstractButton* candidate : static_cast<QMessageBox&>(dialog).buttons())
                if (candidate->text() == button) candidate->click();
        };
    };

    // The answer has to be queued before the request, since the request asks and acts on the reply
    // before it returns.
    TLModalRunner::shared().scriptAnswer(answer(QStringLiteral("Cancel")));
    window.requestPreferencesReset();
    const auto shown = TLModalRunner::shared().takePresentations();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().windowTitle, QStringLiteral("Tavlora"));
    EXPECT_EQ(shown.first().text, QStringLiteral("Reset Rreferences"));
    EXPECT_EQ(shown.first().informativeText, QStringLiteral("Are you sure you want to reset all preferences to default values?"));
    EXPECT_EQ(shown.first().buttons, (QStringList{QStringLiteral("Reset"), QStringLiteral("Cancel")}));
    // Cancelling leaves the changed value in place.
    EXPECT_FLOAT_EQ(TLSettings::floatForKey(TLSettingEyedropperDelayKey), 1.5f);
    const auto panesBefore = window.viewControllers();

    TLModalRunner::shared().scriptAnswer(answer(QStringLiteral("Reset")));
    window.requestPreferencesReset();
    // Compares as strings, so a number or flag that comes back from the settings as another
    // variant type still matches its default.
    for (const QVariantMap& table : {TLSettings::commonSettings(), TLSettings::platformSettings()})
        for (auto entry = table.cbegin(); entry != table.cend(); ++entry)
            EXPECT_EQ(TLSettings::objectForKey(entry.key()).toString(), entry.value().toString()) << entry.key().toStdString();
    // The panes are built anew so that their rows read the restored values. The check of the
    // eyedropper field below shows this from the user's side.
    EXPECT_NE(window.viewControllers().first(), panesBefore.first());
    EXPECT_EQ(window.selectedViewController()->identifier(), QStringLiteral("TLInterfacePreferencesViewController"));
    settle();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Interface"));
    const auto fields = rowsOf<TLPrefEyeDropperTextFieldBox>(*window.selectedViewController());
    ASSERT_FALSE(fields.isEmpty());
    EXPECT_EQ(fields.first()->textField()->text(), QStringLiteral("0.4"));
    EXPECT_EQ(paneViewsIn(window), QList<QWidget*>{&window.selectedViewController()->view()});
}

}  // namespace
