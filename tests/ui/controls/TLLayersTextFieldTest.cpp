/*
 * Checks that a rename typed into the field reaches the delegate once, whether Return or a loss of
 * focus ends it, and that Return leaves the field locked.
 */
#include "ui/controls/TLLayersTextField.h"
#include "ui/controls/TLLayersTextFieldDelegate.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct RenameRecorder : TLLayersTextFieldDelegate {
    void textDidEndEditing(TLLayersTextField* textField) override { names.append(textField->text()); }
    QStringList names;
};

// A shown, active field being renamed, as the list starts a rename.
struct RenamingField {
    RenamingField()
    {
        field.setTextDelegate(&recorder);
        field.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&field));
        QApplication::setActiveWindow(&field);
        field.setReadOnly(false);
        field.setFocus();
    }
    // Declared before the field, so it is destroyed after it and the field's delegate pointer
    // never outlives its target.
    RenameRecorder recorder;
    TLLayersTextField field;
};

TEST(LayersTextFieldTest, EndingTheRenameTellsTheDelegateOnceAndLocksTheField)
{
    RenamingField renaming;
    QTest::keyClicks(&renaming.field, QStringLiteral("Sky"));
    QTest::keyClick(&renaming.field, Qt::Key_Return);
    // Losing the focus afterwards ends nothing more.
    renaming.field.clearFocus();
    EXPECT_EQ(renaming.recorder.names, QStringList{QStringLiteral("Sky")});
    EXPECT_TRUE(renaming.field.isReadOnly());
}

TEST(LayersTextFieldTest, TheListEndingTheRenameByTakingTheFocusStillCommitsIt)
{
    RenamingField renaming;
    QTest::keyClicks(&renaming.field, QStringLiteral("Sea"));
    // Locking comes first, so the commit on losing focus can't depend on the field still being
    // editable.
    renaming.field.setReadOnly(true);
    renaming.field.clearFocus();
    EXPECT_EQ(renaming.recorder.names, QStringList{QStringLiteral("Sea")});
}

}  // namespace
