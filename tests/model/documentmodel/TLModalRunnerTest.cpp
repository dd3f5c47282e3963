#include "model/documentmodel/TLModalRunner.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

namespace {

TEST(ModalRunner, ScriptedAnswersActOnTheDialogAndEveryDialogIsRecorded)
{
    auto& runner = TLModalRunner::shared();
    ASSERT_TRUE(runner.isRecording());
    runner.takePresentations();

    QMessageBox question(QMessageBox::Warning, QString(), QStringLiteral("Save changes?"), QMessageBox::Save | QMessageBox::Cancel);
    question.setInformativeText(QStringLiteral("Your changes will be lost."));
    runner.scriptAnswer([](QDialog& dialog) { static_cast<QMessageBox&>(dialog).button(QMessageBox::Save)->click(); });
    EXPECT_EQ(runner.runModal(question), QMessageBox::Save);
    // Without an answer the dialog is cancelled, not waited for.
    EXPECT_EQ(runner.runModal(question), QDialog::Rejected);
    runner.runInformationAlert(nullptr, QStringLiteral("Import Error"), QStringLiteral("Too large"));

    const auto shown = runner.takePresentations();
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].className, QStringLiteral("QMessageBox"));
    EXPECT_EQ(shown[0].text, QStringLiteral("Save changes?"));
    EXPECT_EQ(shown[0].informativeText, QStringLiteral("Your changes will be lost."));
    EXPECT_EQ(shown[0].buttons.size(), 2);
    EXPECT_EQ(shown[2].windowTitle, QStringLiteral("Tavlora"));
    EXPECT_EQ(shown[2].text, QStringLiteral("Import Error"));
    EXPECT_EQ(shown[2].informativeText, QStringLiteral("Too large"));
    EXPECT_EQ(shown[2].buttons, QStringList{QStringLiteral("OK")});
}

// A dialog run past the runner would wait for a user: the test fails, and the dialog is closed so
// that the run goes on.
TEST(ModalRunner, ADirectModalRunFailsTheTestInsteadOfHanging)
{
    QMessageBox direct(QMessageBox::Information, QString(), QStringLiteral("Direct"), QMessageBox::Ok);
    EXPECT_NONFATAL_FAILURE(direct.exec(), "outside the modal runner");
    EXPECT_FALSE(direct.isVisible());
}

// Qt asks for the keyboard for a modal window once the server has mapped it. A sheet closed in the
// turn it opened in (a progress sheet around a save that went to the background at once) gives up
// its native window with that request, which would otherwise take the keys from the next dialog;
// a sheet the user saw keeps its window.
TEST(ModalRunner, ASheetClosedBeforeItWasShownLeavesNoKeyboardRequestBehind)
{
    QWidget origin;
    origin.resize(200, 200);
    origin.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&origin));

    QDialog unseen(&origin);
    TLModalRunner::shared().openSheet(unseen);
    ASSERT_TRUE(unseen.windowHandle());
    EXPECT_TRUE(unseen.windowHandle()->handle()) << "mapped";
    unseen.hide();
    EXPECT_FALSE(unseen.windowHandle() && unseen.windowHandle()->handle());

    QDialog seen(&origin);
    TLModalRunner::shared().openSheet(seen);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&seen));
    seen.hide();
    ASSERT_TRUE(seen.windowHandle());
    EXPECT_TRUE(seen.windowHandle()->handle());
}

}  // namespace
