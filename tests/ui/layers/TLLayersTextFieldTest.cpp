#include "ui/layers/TLLayersTextField.h"
#include "ui/layers/TLLayersTextFieldDelegate.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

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
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("Sky"));
    QTest::keyClick(&field, Qt::Key_Return);
    // Losing the focus afterwards ends nothing more.
    field.clearFocus();
    EXPECT_EQ(recorder.names, QStringList{QStringLiteral("Sky")});
    EXPECT_TRUE(field.isReadOnly());
}

}  // namespace
