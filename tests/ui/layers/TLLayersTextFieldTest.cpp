/*
 * Types into a shown, focused field and checks that the text reaches the delegate exactly once,
 * whether Return or the loss of focus ends the rename. Both tests unlock the field before focusing
 * it and typing, then compare the recorder's whole list of names.
 */
#include "ui/layers/TLLayersTextField.h"
#include "ui/layers/TLLayersTextFieldDelegate.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Appends each report, so a commit told twice would show up as a second name.
struct RenameRecorder : TLLayersTextFieldDelegate {
    void textDidEndEditing(TLLayersTextField* textField) override { names.append(textField->text()); }
    QStringList names;
};

TEST(LayersTextFieldTest, EndingTheRenameTellsTheDelegateOnceAndLocksTheField)
{
    RenameRecorder recorder;
    TLLayersTextField field;
    field.setTextDelegate(&recorder);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QApplication::setActiveWindow(&field);
    // The list starts a rename so.
    field.setReadOnly(false);
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("Sky"));
    QTest::keyClick(&field, Qt::Key_Return);
    // Losing the focus afterwards ends nothing more.
    field.clearFocus();
    EXPECT_EQ(recorder.names, QStringList{QStringLiteral("Sky")});
    EXPECT_TRUE(field.isReadOnly());
}

TEST(LayersTextFieldTest, TheListEndingTheRenameByTakingTheFocusStillCommitsIt)
{
    RenameRecorder recorder;
    TLLayersTextField field;
    field.setTextDelegate(&recorder);
    field.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&field));
    QApplication::setActiveWindow(&field);
    field.setReadOnly(false);
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("Sea"));
    // The field is locked while the typed text is still uncommitted; the focus loss that follows
    // must report it all the same.
    field.setReadOnly(true);
    field.clearFocus();
    EXPECT_EQ(recorder.names, QStringList{QStringLiteral("Sea")});
}

}  // namespace
