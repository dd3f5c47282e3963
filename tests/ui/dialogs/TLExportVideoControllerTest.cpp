// The time-lapse export dialog: its layout, the options and the length it shows for them, and
// Return and Escape.

#include "tests/model/documents/MovieFixtures.h"
#include "tests/support/TemporarySettings.h"

#include "engine/image/TavImage3.h"
#include "model/documentmodel/TLDocument.h"
#include "model/documentmodel/TLDocumentController.h"
#include "model/documents/TLVideoDirectory.h"
#include "ui/controls/TLButton.h"
#include "ui/controls/TLCheckBox.h"
#include "ui/controls/TLLabel.h"
#include "ui/controls/TLLightMoreGrayView.h"
#include "ui/dialogs/TLExportVideoController.h"

#include <QDialog>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a new 8 by 8 document, made the active one, and writes its recording with
// record() before it creates a controller. The dialog works out the length it shows from that
// recording, the chosen option and the end credits.
class TLExportVideoControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        document = TLDocument::create(TLDocumentStorage::createPackageStorage());
        document->setImage(TavImage3::createWithSize(TavSize(8, 8)));
        TLDocumentController::sharedDocumentController()->addDocument(document);
        TLDocumentController::sharedDocumentController()->setActiveDocument(document);
    }
    void TearDown() override
    {
        // The document controller is shared between tests, so both the document and its active
        // state are undone here.
        TLDocumentController::sharedDocumentController()->removeDocument(document);
        TLDocumentController::sharedDocumentController()->setActiveDocument(nullptr);
    }
    // The document's saved recording: one still of that many seconds.
    void record(double seconds)
    {
        const QString saved = TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(document->runtimeIdentifier());
        // Clears out any earlier recording, so the length comes from the one movie written next.
        QDir(saved).removeRecursively();
        moviefixtures::writeStill(TLVideoDirectory::oldVideosTemporaryDirectoryWithDocId(document->runtimeIdentifier()) + QStringLiteral("/video.mov"),
                                  QSize(160, 160), seconds, Qt::red);
    }
    TLButton* option(TLExportVideoController& controller, int tag)
    {
        for (TLButton* button : controller.optionButtons())
            if (button->property("tag").toInt() == tag) return button;
        // Null when no button has the tag. The tests click the result directly, so they may only
        // pass tags that the dialog has.
        return nullptr;
    }

    TemporarySettings settings;
    std::shared_ptr<TLDocument> document;
};

TEST_F(TLExportVideoControllerTest, TheStripAndTheTimeStandWhereTheyShould)
{
    record(20);
    TLExportVideoController controller;
    QDialog* dialog = controller.dialog();
    // Laid out as the user sees it.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    const int width = dialog->width(), height = dialog->height();
    // Frames from the bottom left: (x, y, w, h) becomes a rectangle from the top.
    const auto fromBottom = [height](int x, int y, int w, int h) { return QRect(x, height - y - h, w, h); };
    // Controls can sit inside other views, so their positions are mapped to the dialog before they
    // are compared.
    const auto inWindow = [dialog](const QWidget* widget) { return QRect(widget->mapTo(dialog, QPoint(0, 0)), widget->size()); };
    // The caption stands at (30, 40, 35, 17) and the time at (65, 40, 52, 17), the caption wider
    // and the time after it only where the font needs more room.
    const QRect title = inWindow(controller.timeTitleLabel()), time = inWindow(controller.timeLabel());
    EXPECT_EQ(title.topLeft(), fromBottom(30, 40, 35, 17).topLeft());
    EXPECT_EQ(title.height(), 17);
    EXPECT_EQ(title.width(), std::max(35, controller.timeTitleLabel()->sizeHint().width()));
    // QRect::right() is the last column inside the rectangle, hence the + 1. A caption of 35 from
    // x 30 ends at 64 and puts the time at 65; one of 40 puts it at 70.
    EXPECT_EQ(time, fromBottom(std::max(65, title.right() + 1), 40, 52, 17));
    EXPECT_EQ(inWindow(controller.optionsView()), fromBottom(0, 0, width, 36));
    // Both buttons are 80 wide, and their left edges are 188 and 98 from the right side, which
    // leaves 10 between them and 18 after the second.
    EXPECT_EQ(inWindow(controller.cancelButton()), fromBottom(width - 188, 10, 80, 16));
    EXPECT_EQ(inWindow(controller.doneButton()), fromBottom(width - 98, 10, 80, 16));
    EXPECT_EQ(controller.timeTitleLabel()->stringValue(), QStringLiteral("Time: "));
    EXPECT_EQ(controller.cancelButton()->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(controller.doneButton()->text(), QStringLiteral("Next"));
    EXPECT_TRUE(controller.doneButton()->isImportant());
    QList<int> tags;
    for (const TLButton* button : controller.optionButtons()) tags.append(button->property("tag").toInt());
    EXPECT_EQ(tags, (QList<int>{101, 102, 103, 104, 105, 106, 107}));
    EXPECT_EQ(controller.selectedButton(), controller.normalButton());
    EXPECT_TRUE(controller.normalButton()->isSelected());
    // Ends the dialog this test has shown before the controller goes out of scope.
    controller.cancelClicked();
}

TEST_F(TLExportVideoControllerTest, TheTimeFollowsTheOptionAndTheCreditsAndTheHighlightFollowsTheClick)
{
    record(200);
    TLExportVideoController controller;
    controller.dialog();
    // 2x: 100 s sped up and the 5 s of stills.
    EXPECT_EQ(controller.timeLabel()->stringValue(), QStringLiteral("1:45"));
    TLButton* fitThirty = option(controller, 105);
    fitThirty->click();
    EXPECT_EQ(controller.type(), 105);
    EXPECT_TRUE(fitThirty->isSelected());
    EXPECT_FALSE(controller.normalButton()->isSelected());
    EXPECT_EQ(controller.selectedButton(), fitThirty);
    // The 30 s include 5 s of stills, which leaves 25 s for the recording: 200 / 25 = 8.
    EXPECT_FLOAT_EQ(controller.speed(), 8.0f);
    EXPECT_EQ(controller.timeLabel()->stringValue(), QStringLiteral("30 s"));
    controller.endCreditsCheckbox()->click();
    EXPECT_TRUE(controller.endCreditsCheckbox()->isChecked());
    // This option fits the film to a length, so the credits take their time from the recording's
    // share and the total stays at 30 s.
    EXPECT_EQ(controller.timeLabel()->stringValue(), QStringLiteral("30 s"));
    option(controller, 103)->click();
    // Here the speed is fixed, so the credits do lengthen the film: 25 s at eight times the speed,
    // 5 s of stills and 1 s of credits.
    EXPECT_EQ(controller.timeLabel()->stringValue(), QStringLiteral("31 s"));

    struct Fit {
        int type;
        bool credits;
        double recorded;
        float speed;
    };
    // Fitting never slows a recording down: 20 s already fits option 105, so its speed stays 1.
    // Option 104 with credits plays 90 s in 9 s, a speed of 10. Option 102 keeps its 4 even for
    // one second, and 100, which is no button's tag, gives 1.
    for (const Fit& row : {Fit{105, false, 200, 8}, Fit{105, false, 20, 1}, Fit{104, true, 90, 10}, Fit{107, false, 100, 1}, Fit{102, true, 1, 4}, Fit{100, false, 50, 1}})
        EXPECT_FLOAT_EQ(TLExportVideoController::speedForTypeEndCreditsRecordedSeconds(row.type, row.credits, row.recorded), row.speed) << row.type;
}

TEST_F(TLExportVideoControllerTest, NextIsDisabledWhileTheSpedUpRecordingHasNoSecond)
{
    // At the initial double speed, 0.3 s shrink to 0.15 s, too little for a time to be shown.
    record(0.3);
    TLExportVideoController controller;
    controller.dialog();
    EXPECT_EQ(controller.timeLabel()->stringValue(), QStringLiteral("--"));
    EXPECT_FALSE(controller.doneButton()->isEnabled());
    // The fitting option does not speed up so short a recording: 0.3 s and the 5 s of stills are
    // shown as 5 s. The same recording can now be exported.
    option(controller, 104)->click();
    EXPECT_EQ(controller.timeLabel()->stringValue(), QStringLiteral("5 s"));
    EXPECT_TRUE(controller.doneButton()->isEnabled());
}

TEST_F(TLExportVideoControllerTest, ReturnStartsTheExportWithTheChoicesAndEscapeOnlyCloses)
{
    record(20);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        // A new controller for each key, so the choices and the result of the first run do not
        // carry over.
        TLExportVideoController controller;
        QList<std::pair<float, bool>> exports;
        controller.setExportAction([&](float speed, bool credits) { exports.append({speed, credits}); });
        QDialog* dialog = controller.dialog();
        // Both choices differ from the initial ones, so the expected pair of 4 and true shows that
        // the action receives what was picked.
        option(controller, 102)->click();
        controller.endCreditsCheckbox()->click();
        dialog->show();
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        // A key's button clicks with a short press animation.
        QTest::keyClick(dialog, key);
        // The dialog closes only after the press animation, so the test waits up to two seconds
        // instead of checking at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 2000)) << key;
        // The result is 0 for both keys, so only the recorded exports tell Return from Escape:
        // exactly one call, or none.
        EXPECT_EQ(dialog->result(), 0);
        if (key == Qt::Key_Return)
            EXPECT_EQ(exports, (QList<std::pair<float, bool>>{{4.0f, true}}));
        else
            EXPECT_TRUE(exports.isEmpty());
    }
}

}  // namespace
