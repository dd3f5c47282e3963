// The in-canvas text editor: its key hook ahead of the menus, typing and input methods with the
// typing attributes, the clipboard in both forms, and placement at a unit scale.

#include "engine/text/TavTextLayout.h"
#include "engine/text/TavLayoutManagerDelegate.h"
#include "platform/TavInputMapping.h"
#include "ui/controls/TLTextView.h"
#include "ui/controls/TLTextViewDelegate.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QVariantMap fontOf(const char* name, double size)
{
    // The keys and values match what attributesAtIndex returns, so the same map serves as typing
    // attributes and as the expected value in comparisons.
    return {{TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{QString::fromLatin1(name), size})}};
}

class RecordingDelegate : public TLTextViewDelegate {
public:
    // Each entry is the whole text after an edit, not the inserted part: typing "ab" leaves "a"
    // and then "ab".
    void textDidChange(const TavAttributedString& string) override { changes.append(string.string()); }
    void textSelectionDidChange(TavTextRange range) override { selections.append(range); }
    void textEditCancel() override { ++cancels; }

    QStringList changes;
    QList<TavTextRange> selections;
    int cancels = 0;
};

// An active window with the editor focused in it, its delegate recording.
class TextViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        editor->setGeometry(10, 10, 300, 100);
        editor->setTypingAttributes(fontOf("DejaVuSans", 20));
        editor->setTextDelegate(delegate);
        // The order matters: a widget gains focus only once its window is active, so the window is
        // shown and activated before the editor asks for focus. A failed assertion here also skips
        // the test body, whose key events would prove nothing without focus.
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        editor->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(editor->hasFocus());
    }
    // A window action on the shortcut, counting its triggers: a picture command of the menus.
    int* menuCommand(QKeyCombination keys)
    {
        auto* action = new QAction(&window);
        action->setShortcut(QKeySequence(keys));
        int* count = &counts.emplace_back(0);
        QObject::connect(action, &QAction::triggered, [count] { ++*count; });
        // A shortcut works only while its action belongs to a widget. The default context is the
        // whole window, so it can fire while the focus is in the editor.
        window.addAction(action);
        return count;
    }

    QWidget window;
    // The window owns the editor as its child, so the fixture never deletes it. The window has to
    // be declared first because this initialiser passes its address.
    TLTextView* editor = new TLTextView(&window);
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // A list keeps its elements in place as it grows, so the pointers handed out by menuCommand,
    // and captured in the actions, stay valid when another command is added.
    std::list<int> counts;
};

}  // namespace

// Calls the hook directly on an editor that is never shown, so only its answer counts: true keeps
// the key in the editor, false leaves it to others. The rows set near misses beside the accepted
// keys, such as Ctrl-V and Ctrl-Shift-Alt-V against Ctrl-Shift-V.
TEST(TextViewKeyHook, ConsumesTheEditingCommandsAndEscapeOnly)
{
    TLTextView editor;
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool consumed;
    };
    // Qt reports the Command key as ControlModifier on macOS, so one constant covers the
    // platforms.
    const Qt::KeyboardModifiers command = Qt::ControlModifier;
    const Case cases[] = {
        {Qt::Key_A, command, true},
        {Qt::Key_X, command, true},
        {Qt::Key_C, command, true},
        {Qt::Key_V, command, true},
        {Qt::Key_V, command | Qt::ShiftModifier | Qt::AltModifier, true},
        {Qt::Key_V, command | Qt::ShiftModifier, false},
        {Qt::Key_A, command | Qt::ShiftModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},
        {Qt::Key_Z, command, false},
        {Qt::Key_Escape, Qt::NoModifier, true},
        {Qt::Key_Escape, Qt::ShiftModifier | command, true},
        {Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        QKeyEvent event(QEvent::KeyPress, c.key, c.modifiers);
        EXPECT_EQ(editor.keyDownWithEvent(&event), c.consumed) << TavInputMapping::keyCodeForKey(c.key) << " " << int(c.modifiers);
    }
}

TEST_F(TextViewTest, CommandKeysActOnTheEditorsTextAheadOfTheMenus)
{
    // These actions claim the same shortcuts as the editor, so a counter that rises means the key
    // reached the menus first.
    int* selectAllCommand = menuCommand(Qt::CTRL | Qt::Key_A);
    int* copyCommand = menuCommand(Qt::CTRL | Qt::Key_C);
    int* pasteCommand = menuCommand(Qt::CTRL | Qt::Key_V);
    int* shiftPasteCommand = menuCommand(Qt::CTRL | Qt::SHIFT | Qt::Key_V);
    TavAttributedString text("hello", fontOf("DejaVuSans", 20));
    // Bold on "he" alone gives the text two runs, so a paste that lost the styling would fail the
    // comparison below even with the right letters.
    text.addAttributeValueRange(TavAttributedString::fontAttributeName, QVariant::fromValue(TavFont{"DejaVuSans-Bold", 20}), {0, 2});
    editor->setAttributedString(text);

    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(editor->selectedRange(), TavTextRange(0, 5));
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "hello");
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(TLTextView::kAttributedStringMimeType));
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(editor->attributedString().string(), "");
    // Pasting brings the styled text back, runs and all.
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->attributedString(), text);
    EXPECT_EQ(*selectAllCommand + *copyCommand + *pasteCommand, 0);

    // Paste as plain text takes the typing attributes; Ctrl-Shift-V stays the menus'.
    editor->setTypingAttributes(fontOf("DejaVuSerif", 12));
    // Replaces the whole clipboard, so the styled form from the cut is gone and "!" is all there
    // is to paste. The caret stands after "hello", which puts it at index 5.
    QApplication::clipboard()->setText(QStringLiteral("!"));
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_EQ(editor->attributedString().string(), "hello!");
    EXPECT_EQ(editor->attributedString().attributesAtIndex(5), fontOf("DejaVuSerif", 12));
    // The clipboard still holds "!", so a paste by the editor would show as "hello!!".
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(*shiftPasteCommand, 1);
    EXPECT_EQ(editor->attributedString().string(), "hello!");
    // Three edits, three entries: the cut, the styled paste and the plain one. Setting the text,
    // selecting and copying report no change.
    EXPECT_EQ(delegate->changes, QStringList({"", "hello", "hello!"}));
}

TEST_F(TextViewTest, EscapeReachesTheHostsCancelAlsoWithAnEmptyText)
{
    // With an action on Escape in the window, a cancel count of 1 shows that the editor got the
    // key ahead of it.
    menuCommand(QKeyCombination(Qt::Key_Escape));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_TRUE(delegate->changes.isEmpty());
}

TEST_F(TextViewTest, TypingAndInputMethodsInsertWithTheTypingAttributes)
{
    QTest::keyClicks(editor, QStringLiteral("ab"));
    EXPECT_EQ(editor->attributedString(), TavAttributedString("ab", fontOf("DejaVuSans", 20)));
    EXPECT_EQ(delegate->changes, QStringList({"a", "ab"}));
    // Every keystroke also reports an empty range just behind the new character.
    EXPECT_EQ(delegate->selections, QList<TavTextRange>({{1, 0}, {2, 0}}));

    // A composition shows without changing the text; its commit replaces the selection.
    editor->setSelectedRange({0, 1});
    QInputMethodEvent composing(QStringLiteral("e"), {});
    QCoreApplication::sendEvent(editor, &composing);
    EXPECT_EQ(editor->attributedString().string(), "ab");
    QInputMethodEvent commit;
    // The two UTF-8 bytes make one character, so the caret ends at 1 and not 2.
    commit.setCommitString(QString::fromUtf8("\xC3\xA9"));
    QCoreApplication::sendEvent(editor, &commit);
    // The literal is split because "b" is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(editor->attributedString().string(), QString::fromUtf8("\xC3\xA9" "b"));
    EXPECT_EQ(editor->selectedRange(), TavTextRange(1, 0));
    EXPECT_TRUE(editor->inputMethodQuery(Qt::ImEnabled).toBool());

    // Editing keys: a word back, a character forward, a line break, the caret by line.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("cd"));
    // The text is now two characters, a line break and "cd", with the caret at 5. Up lands at 2,
    // just before the break, so the word deletion that follows leaves "\ncd" with the caret at 0.
    QTest::keyClick(editor, Qt::Key_Up);
    EXPECT_EQ(editor->selectedRange().location, 2);
    QTest::keyClick(editor, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(editor->attributedString().string(), "\ncd");
    // From 0 the selection grows to the start of the second line, index 1, and so covers just the
    // line break.
    QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(editor->selectedRange(), TavTextRange(0, 1));
    // Down on the last line goes to the end.
    QTest::keyClick(editor, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(editor->selectedRange(), TavTextRange(0, 3));
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->attributedString().string(), "");
}

TEST_F(TextViewTest, PlacementAppliesOnlyWhatChangedAndScalesPointsToTheView)
{
    editor->setAttributedString(TavAttributedString("Wide", fontOf("DejaVuSans", 20)));
    const QRect frame(20, 30, 200, 80);
    editor->updateFrameAndUnitScale(frame, TavSize(1, 1));
    // Asking for the size makes any pending layout happen before the counter is read. The same
    // call precedes each later reading, so the counts are comparable.
    editor->usedSizeInPoints();
    const int layouts = editor->layoutCount();
    editor->updateFrameAndUnitScale(frame, TavSize(1, 1));
    editor->usedSizeInPoints();
    EXPECT_EQ(editor->layoutCount(), layouts);
    EXPECT_EQ(editor->geometry(), frame);

    const QImage atOne = editor->grab().toImage();
    editor->updateFrameAndUnitScale(frame, TavSize(2, 2));
    EXPECT_EQ(editor->unitScale(), TavSize(2, 2));
    editor->usedSizeInPoints();
    // A new scale costs exactly one layout, even with the frame unchanged.
    EXPECT_EQ(editor->layoutCount(), layouts + 1);
    const QImage atTwo = editor->grab().toImage();

    // The ink is twice as wide at unit scale 2.
    const auto inkWidth = [](const QImage& image) {
        // Both bounds start outside the image so that the first inked pixel sets them. A blank
        // image gives a negative width, and two blank ones a ratio of 1, which fails the check for
        // 2.
        int first = image.width();
        int last = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Only pixels more than half opaque count, which keeps faint smoothed edges from
                // widening the ink.
                if (qAlpha(image.pixel(x, y)) <= 128) continue;
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
        return last - first + 1;
    };
    // The tolerance leaves room for edges that round to whole pixels differently at the two
    // scales.
    EXPECT_NEAR(double(inkWidth(atTwo)) / inkWidth(atOne), 2.0, 0.1);

    // Caret hits invert the scale: a view point lands on the glyph under the point it shows.
    const TavTextLayout layout(editor->attributedString(), 0, &TavLayoutManagerDelegate::sharedInstance());
    for (double x : {5.0, 21.0, 30.0, 47.0})
        EXPECT_EQ(editor->characterIndexForViewPoint(QPointF(2 * x, 2 * 10)), layout.characterIndexForPoint({x, 10})) << x;
}
