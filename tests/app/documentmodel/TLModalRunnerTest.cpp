#include "app/documentmodel/TLModalRunner.h"

#include <QMessageBox>
#include <QPushButton>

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

}  // namespace
