// The progress window and the rename window.

#include "tests/support/TemporarySettings.h"

#include "engine/gpu/TavGLFunctions.h"
#include "engine/gpu/TavGPUContext.h"
#include "platform/TavNotificationCenter.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLDragLabel.h"
#include "ui/controls/TLFlippedGeometry.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/controls/TLSimpleTextField.h"
#include "ui/dialogs/TLProgressController.h"
#include "ui/dialogs/TLRenameWindowController.h"
#include "ui/dialogs/TLSpinningProgressIndicator.h"
#include "util/TavRequests.h"

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Progress reaches the window through the notification centre and not by a direct call. The tests
// read the window's state right after posting, so they depend on delivery before this returns.
void postProgress(double fraction)
{
    TavNotificationCenter::defaultCenter()->postNotification(TavNotification(TLProgressUpdate, QVariant(fraction)));
}

// Counts the finishes since the last reset of the call counts, so a test has to reset them before
// its first update.
int finishes()
{
    return TavGPUContext::sharedGL().callCount("glFinish");
}

// The GL finishes are counted for the whole program, and the filter window tests of this program
// leave progress sheets open on their main window: those stop following the updates, so that only
// the window under test finishes GL work.
void quietOtherProgressWindows(const TLProgressController& underTest)
{
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* other = dynamic_cast<TLProgressController*>(widget); other && other != &underTest)
            TavNotificationCenter::defaultCenter()->removeObserverNameObject(TavObjectRef(other), TLProgressUpdate, {});
}

TEST(ProgressWindow, WithoutACancelCallbackItIsLowerAndHasNoCancelButton)
{
    TLProgressController withCancel;
    int cancels = 0;
    withCancel.setCancelBlock([&] { ++cancels; });
    TLProgressController without;
    // Setting a cancel callback makes room for the button, which adds 26 points to the height and
    // leaves the width alone.
    EXPECT_EQ(without.height(), withCancel.height() - 26);
    EXPECT_EQ(without.width(), withCancel.width());
    EXPECT_TRUE(without.cancelButton()->isHidden());
    EXPECT_FALSE(withCancel.cancelButton()->isHidden());

    withCancel.cancelButton()->click();
    EXPECT_EQ(cancels, 1);

    // An empty title is replaced by a default one, while an empty description, further down, is
    // ignored and the earlier text stays.
    without.setProgressTitle(QString());
    EXPECT_EQ(without.windowTitle(), QStringLiteral("Tavlora"));
    without.setProgressTitle(QStringLiteral("Merging"));
    EXPECT_EQ(without.windowTitle(), QStringLiteral("Merging"));
    without.setProgressDescription(QStringLiteral("Half"));
    without.setProgressDescription(QString());
    EXPECT_EQ(without.progressDescription(), QStringLiteral("Half"));
}

TEST(ProgressWindow, PendingGLWorkIsFinishedAtEachNewTenth)
{
    TLProgressController progress;
    progress.startAnimating();
    quietOtherProgressWindows(progress);
    // Reset after the animation has started and the other windows are quiet, so that the counts
    // below belong to the posted updates.
    TavGPUContext::sharedGL().resetCallCounts();
    struct Step {
        double fraction;
        int finishes;
    };
    // The second number is a running total. 0.05 and 0.09 lie in the tenth where the progress
    // starts, 0.10 enters the next and causes one finish, 0.19 stays there, and 0.25 enters
    // another and brings the total to 2. The fraction itself follows every update.
    for (const Step& step : {Step{0.05, 0}, Step{0.09, 0}, Step{0.10, 1}, Step{0.19, 1}, Step{0.25, 2}}) {
        postProgress(step.fraction);
        EXPECT_EQ(finishes(), step.finishes) << step.fraction;
        EXPECT_DOUBLE_EQ(progress.fraction(), step.fraction);
    }
}

TEST(ProgressWindow, TheIndeterminateIndicatorIgnoresUpdates)
{
    TLProgressController progress;
    progress.useIndeterminateIndicator();
    progress.startAnimating();
    EXPECT_TRUE(progress.indicator()->isHidden());
    EXPECT_FALSE(progress.indeterminateIndicator()->isHidden());
    EXPECT_TRUE(progress.indeterminateIndicator()->isAnimating());
    quietOtherProgressWindows(progress);
    TavGPUContext::sharedGL().resetCallCounts();
    postProgress(0.5);
    // The bar stays at zero and no GL work is finished, although the same update would move a
    // determinate window.
    EXPECT_EQ(progress.indicator()->value(), 0);
    EXPECT_EQ(finishes(), 0);
}

class RenameWindowTest : public ::testing::Test {
protected:
    // The name is set before the window is shown. Key presses and focus need an active window, so
    // the test body does not run if activation fails.
    void SetUp() override
    {
        rename.setName(QStringLiteral("Basic"));
        rename.dialog()->show();
        rename.dialog()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(rename.dialog()));
        rename.nameTextField()->setFocus();
    }
    // Typed or pasted over the whole name.
    void retype(const QString& text)
    {
        // Inserting over a full selection replaces the name as an edit would, and inserting an
        // empty text clears it.
        rename.nameTextField()->selectAll();
        rename.nameTextField()->insert(text);
    }
    // A key's button clicks with a short press animation.
    bool pressAndWaitForTheEnd(Qt::Key key)
    {
        QTest::keyClick(rename.dialog(), key);
        // Returns false if the window is still visible after two seconds, so the callers assert
        // the result before they look at the outcome.
        return QTest::qWaitFor([&] { return !rename.dialog()->isVisible(); }, 2000);
    }

    TemporarySettings settings;
    // Declared after the temporary settings, so it is built after them and destroyed before them.
    TLRenameWindowController rename;
};

TEST_F(RenameWindowTest, NamesThatCannotBeFileNamesDisableRename)
{
    EXPECT_EQ(rename.renameButton()->text(), QStringLiteral("Rename"));
    EXPECT_EQ(rename.cancelButton()->text(), QStringLiteral("Cancel"));
    // One name for each rule: a slash inside, a dot at the start and a control character.
    for (const QString& forbidden : {QStringLiteral("a/b"), QStringLiteral(".hidden"), QStringLiteral("a\tb")}) {
        retype(forbidden);
        EXPECT_FALSE(rename.renameButton()->isEnabled()) << forbidden.toStdString();
        QTest::keyClick(rename.dialog(), Qt::Key_Return);
        // Long enough for a button's press animation to end; checking at once could miss a window
        // that was about to close.
        QTest::qWait(200);
        EXPECT_TRUE(rename.dialog()->isVisible()) << "Return cannot confirm a forbidden name";
        // Taking out the offending character gives "ab" or "hidden", which must enable the button
        // again.
        retype(QString(forbidden).remove(QRegularExpression(QStringLiteral("[/.\\t]"))));
        EXPECT_TRUE(rename.renameButton()->isEnabled()) << forbidden.toStdString();
    }
    retype(QString());
    EXPECT_TRUE(rename.renameButton()->isEnabled()) << "an empty name is allowed";
}

TEST_F(RenameWindowTest, TheButtonStripRunsAlongTheBottomEdge)
{
    // Measured from the window's bottom edge.
    QDialog& window = *rename.dialog();
    // Widget geometry is measured from the top, so it is flipped within the window's height: a
    // strip 36 high that ends at the bottom edge gets y = 0.
    const auto fromBottom = [&window](const QWidget* view) {
        return flipped::rectInHeight(TavRect::fromQRectF(QRectF(view->geometry())), window.height());
    };
    const double width = window.width();
    // The view classes have no meta-objects of their own, so the strip is told apart by its type.
    QList<const QWidget*> strips;
    for (const QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (dynamic_cast<const TLLightMoreGrayView*>(child)) strips.append(child);
    }
    ASSERT_EQ(strips.size(), 1);
    EXPECT_EQ(fromBottom(strips.first()), TavRect(0, 0, width, 36));
    // Cancel ends at width - 108, which leaves 10 points before Rename at width - 98, and Rename
    // ends 18 points from the right edge. With a height of 16 at y = 10 both stand centred in the
    // strip of 36.
    EXPECT_EQ(fromBottom(rename.cancelButton()), TavRect(width - 188, 10, 80, 16));
    EXPECT_EQ(fromBottom(rename.renameButton()), TavRect(width - 98, 10, 80, 16));
}

TEST_F(RenameWindowTest, ReturnConfirmsOnce)
{
    retype(QStringLiteral("Mine"));
    ASSERT_TRUE(pressAndWaitForTheEnd(Qt::Key_Return));
    EXPECT_EQ(rename.dialog()->result(), 1);
    EXPECT_EQ(rename.name(), QStringLiteral("Mine"));
    // A later close with another code must not overwrite the result of the run that has already
    // ended.
    rename.closeModalWithCode(0);
    EXPECT_EQ(rename.dialog()->result(), 1) << "the run ends once";
}

TEST_F(RenameWindowTest, EscapeAndTheCloseBoxCancel)
{
    // A new dialog's result is already 0, the same as for cancelling. Setting 5 first proves that
    // Escape really writes the code.
    rename.dialog()->setResult(5);
    ASSERT_TRUE(pressAndWaitForTheEnd(Qt::Key_Escape));
    EXPECT_EQ(rename.dialog()->result(), 0);

    // A second window is needed because the run of the first has ended. No keys are sent to it, so
    // being exposed is enough and it need not be active.
    TLRenameWindowController closed;
    closed.dialog()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(closed.dialog()));
    closed.dialog()->setResult(5);
    closed.dialog()->close();
    EXPECT_EQ(closed.dialog()->result(), 0);
}

}  // namespace
