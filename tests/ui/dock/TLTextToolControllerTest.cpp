// The text tool with its options bar, driven as a user drives them: clicks on the canvas start,
// continue and end typing; the bar shows the editor, keeps it on the text box and passes its
// changes to the tool, which records them as temporary undo steps of the edit.

#include "engine/canvas/TavDotTextMoveHelper.h"
#include "engine/canvas/TavDotTextWidthHelper.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/text/TavTextColor.h"
#include "engine/text/TavTextLayer.h"
#include "engine/values/TavColorPresetItem.h"
#include "engine/tools/TavTextTool.h"
#include "platform/TavUndoManager.h"
#include "tests/engine/tools/CanvasToolFixture.h"
#include "engine/image/sessions/TavImageSessions.h"
#include "engine/properties/TavProperties.h"
#include "engine/text/TavFontManager.h"
#include "ui/controls/TLColorButton.h"
#include "ui/controls/TLEditorOpeners.h"
#include "ui/controls/TLSegmentControl.h"
#include "ui/controls/TLTextView.h"
#include "ui/dock/TLTextToolController.h"
#include "ui/dock/TLToolOptionsRegistry.h"
#include "engine/image/layers/TavImageLayers.h"
#include "engine/image/geometry/TavImageGeometry.h"

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The canvas view shown, the text tool active with its bar, and the tool's notifications noted.
class TextToolTest : public CanvasToolTest {
protected:
    // The order matters: the window is shown and active, then the tool is active, then the bar
    // gets its tool before its view is asked for. The observers come after that, so setting up the
    // bar leaves nothing in the list of notifications.
    TextToolTest()
    {
        view.show();
        view.activateWindow();
        // Qt gives keyboard focus only inside an active window, and the tests check that the
        // editor has it.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        activate(tool);
        // The bar is made from the class name the tool gives, so the tool's name and the
        // registry's entry must agree for any test here to run.
        bar = std::dynamic_pointer_cast<TLTextToolController>(TLToolOptionsRegistry::createWithClassName(tool->controllerName()));
        EXPECT_TRUE(bar);
        bar->setTool(tool);
        bar->view();
        for (const QString& name : {TavTextTool::TavTextToolBeginEditingRequest, TavTextTool::TavTextToolContinueEditingRequest,
                                    TavTextTool::TavTextToolStringChanged, TavTextTool::TavTextToolTextWidthChanged,
                                    TavTextTool::TavTextToolTextOriginChanged}) {
            // Name and dictionary are kept in the order of posting. A test clears the list just
            // before the action it looks at, so that earlier notifications don't count.
            TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
                TavObjectRef(token), [this](const TavNotification& n) { posted.append({n.name(), n.objectDictionary()}); }, name);
        }
        // The baseline is taken last; tests compare against it and need not know how many steps
        // the setup has recorded.
        documentSteps = image->undoManager()->undoStepCount();
    }
    ~TextToolTest() override
    {
        // The observers capture this, so they are removed before the members they write to go
        // away. The bar is then cleaned up while the canvas of the base fixture still exists, and
        // cleanup must bear a second call, since one test has already made it.
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
        bar->cleanup();
    }

    // Null when no text layer is active, which the tests use to see that a cancelled layer is
    // gone.
    std::shared_ptr<TavTextLayer> activeText() const { return std::dynamic_pointer_cast<TavTextLayer>(image->layers().textTypeActiveLayer()); }
    // Null outside an edit. It is asked for anew each time, because the editor goes away when the
    // edit ends and a kept pointer would dangle.
    TLTextView* editor() const { return bar->textView(); }
    // The temporary undo manager exists only during an edit, so this must not be called after Done
    // or Cancel.
    TavUndoManager& temporary() const { return *document->temporary; }
    QStringList postedNames() const
    {
        QStringList names;
        for (const auto& [name, object] : posted) names << name;
        return names;
    }
    // The widget point of a view-space point of the canvas view.
    static QPointF widgetPoint(TavPoint inView) { return QPointF(inView.x, kViewHeight - inView.y); }
    // A reference to the tool's own frame, which later typing, dragging or zooming changes. A test
    // that needs the old frame has to copy it.
    const TavRect& frame() const { return tool->textViewFrameInScreenSpace(); }
    void typeKeys(const QString& keys)
    {
        // Ending the turn after each key lets work put off to the end of a turn run between keys,
        // as it does when a user types.
        for (const QChar key : keys) {
            QTest::keyClicks(editor(), QString(key));
            endTurn();
        }
    }
    QString cursorLabelAt(QPointF at)
    {
        // The pointer enters the view before it moves in it. sendEvent delivers at once, so the
        // label read afterwards is the one for this point.
        QEnterEvent enter(at, at, view.mapToGlobal(at));
        QCoreApplication::sendEvent(&view, &enter);
        QMouseEvent hover(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &hover);
        return tool->toolCursorLabel();
    }

    void typeReturn()
    {
        QTest::keyClick(editor(), Qt::Key_Return);
        endTurn();
    }
    // Takes the key first, while the property setter it calls takes the value first.
    void setStyle(const QString& key, float value) { tool->properties()->setFloatForKey(value, key); }
    // Per character of the editor's text: its font's size, its paragraph, its kerning.
    QList<double> sizes() const
    {
        // One entry for each character and not for each run, so the expected lists read like the
        // text itself.
        QList<double> list;
        const TavAttributedString& text = editor()->attributedString();
        for (qint64 i = 0; i < text.length(); ++i)
            list << text.attributeAtIndex(TavAttributedString::fontAttributeName, i).value<TavFont>().pointSize;
        return list;
    }
    TavParagraphStyle paragraphAt(qint64 index) const
    {
        return editor()->attributedString().attributeAtIndex(TavAttributedString::paragraphStyleAttributeName, index).value<TavParagraphStyle>();
    }
    float kerningAt(qint64 index) const
    {
        // A character without the attribute reads as 0, because toFloat() of an empty QVariant is
        // 0.
        return editor()->attributedString().attributeAtIndex(TavAttributedString::kernAttributeName, index).toFloat();
    }
    double typingSize() const
    {
        return editor()->typingAttributes().value(TavAttributedString::fontAttributeName).value<TavFont>().pointSize;
    }
    // The text box's corners in view space as the canvas shows it now.
    TavPoint viewPoint(TavPoint inDocument) const { return document->canvas->convertPointFromDocumentSpace(inDocument); }
    // Both transforms get the same matrix, so neither keeps the one of the view tested before.
    void setTransform(const QTransform& documentToView)
    {
        document->canvas->setCanvasTransformDOC(documentToView);
        document->canvas->setCanvasTransform(documentToView);
    }

    std::shared_ptr<TavTextTool> tool = TavPresetItem::create<TavTextTool>();
    std::shared_ptr<TLTextToolController> bar;
    // Only the identity of this object counts: it is what the observers are added and removed
    // under. The number in it is never read.
    std::shared_ptr<int> token = std::make_shared<int>(0);
    QList<std::pair<QString, QVariantMap>> posted;
    int documentSteps = 0;
};

}  // namespace

TEST_F(TextToolTest, AnswersItsKindsRow)
{
    EXPECT_EQ(tool->type(), 16);
    EXPECT_EQ(tool->toolpack(), 11);
    EXPECT_EQ(tool->iconName(), "ToolText");
    // The fixture looks the bar up in the registry by this very string.
    EXPECT_EQ(tool->controllerName(), "TLTextToolController");
    EXPECT_EQ(tool->shortcut(), "T");
    EXPECT_EQ(tool->requiredLayerMode(), TavTool::kAnyLayer);
    EXPECT_TRUE(tool->needsColor());
    EXPECT_FALSE(tool->needsBrush());
}

TEST_F(TextToolTest, AClickOnEmptyCanvasAddsTextFullySelectedThatCancelRemovesAgain)
{
    const int layers = int(image->layers().allLayers().size());
    EXPECT_FALSE(bar->cancelButton()->isEnabled());
    // The colour is set before the click because the new text takes it at the moment it is made.
    tool->setColorItem(TavColorPresetItem::redColor());
    click({50, 60});
    const auto text = activeText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->name(), "Text");
    EXPECT_EQ(text->string(), "Text");
    // In the tool's colour: the text colour is the tool's.
    EXPECT_EQ(text->attributedString()->attributeAtIndex(TavAttributedString::foregroundColorAttributeName, 0).value<TavTextColor>().components,
              TavColor(1, 0, 0, 1));
    // The added layer is a document step of its own right away, before anything is typed or
    // committed.
    EXPECT_EQ(image->undoManager()->undoStepCount(), documentSteps + 1);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Add Text Layer");
    EXPECT_TRUE(image->isTyping());
    // This marks a layer made by the current edit. Cancel removes such a layer, but keeps one that
    // was there before the edit.
    EXPECT_TRUE(tool->layerAdded());
    ASSERT_TRUE(posted.size() >= 1);
    EXPECT_EQ(posted[0].first, TavTextTool::TavTextToolBeginEditingRequest);
    EXPECT_EQ(posted[0].second.value("location").value<TavPoint>(), TavPoint(50, 60));
    EXPECT_TRUE(posted[0].second.value("justAdded").toBool());
    // The editor shows the whole text selected, over the box the handles sit on.
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->hasFocus());
    // A range is a start and a length, so (0, 4) is the four letters of "Text", and the first key
    // typed replaces them.
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(0, 4));
    EXPECT_EQ(editor()->attributedString().string(), "Text");
    EXPECT_FALSE(frame().isEmpty());
    // View space counts y upwards: the width handle sits at the middle of the right edge, the move
    // handle at the middle of the top edge.
    EXPECT_EQ(tool->widthHelper()->locationInViewSpace(), TavPoint(frame().maxX(), frame().midY()));
    EXPECT_EQ(tool->moveHelper()->locationInViewSpace(), TavPoint(frame().midX(), frame().maxY()));
    EXPECT_TRUE(document->temporary);
    // Small zoom is allowed only for the time of the edit; the same check after Cancel must give
    // false.
    EXPECT_TRUE(controller->navigation().allowSmallZoom());

    ASSERT_TRUE(bar->cancelButton()->isEnabled());
    bar->cancelButton()->click();
    EXPECT_FALSE(image->isTyping());
    EXPECT_EQ(int(image->layers().allLayers().size()), layers);
    EXPECT_FALSE(image->layers().textTypeActiveLayer());
    EXPECT_FALSE(editor());
    EXPECT_FALSE(document->temporary);
    EXPECT_FALSE(tool->moveHelper());
    EXPECT_FALSE(controller->navigation().allowSmallZoom());
    EXPECT_FALSE(bar->cancelButton()->isEnabled());
    // The add is taken back: no step to undo or redo is left, so nothing marks the document edited.
    EXPECT_EQ(image->undoManager()->undoStepCount(), documentSteps);
    // A plain undo would leave the added layer waiting as a redo step, so Cancel has to drop that
    // as well.
    EXPECT_FALSE(image->undoManager()->canRedo());
}

TEST_F(TextToolTest, DoneWithoutTypingKeepsTheNewLayer)
{
    click({50, 60});
    const auto text = activeText();
    bar->doneButton()->click();
    EXPECT_FALSE(image->isTyping());
    // Done differs from Cancel here: a new layer stays even though its text was never touched.
    EXPECT_EQ(image->layers().textTypeActiveLayer(), text);
    EXPECT_EQ(text->string(), "Text");
    EXPECT_FALSE(document->temporary);
}

TEST_F(TextToolTest, ClicksInsideTheFrameContinueAndOutsideCommitOneEditTextStep)
{
    click({50, 60});
    const auto text = activeText();
    typeKeys(QStringLiteral("Hi"));
    // The selected "Text" is replaced, not added to. During the edit the new text is in
    // typingString(); string() has it after the commit.
    EXPECT_EQ(text->typingString()->string(), "Hi");
    const int added = image->undoManager()->undoStepCount();

    posted.clear();
    click(widgetPoint({frame().minX() + 3, frame().minY() + 2}));
    ASSERT_EQ(postedNames(), QStringList({TavTextTool::TavTextToolContinueEditingRequest}));
    const TavPoint inFrame = posted[0].second.value("location").value<TavPoint>();
    // The location is counted from the frame's lower left corner, so a click 3 to the right and 2
    // up arrives as (3, 2) wherever the box is.
    EXPECT_NEAR(inFrame.x, 3, 1e-9);
    EXPECT_NEAR(inFrame.y, 2, 1e-9);
    EXPECT_TRUE(image->isTyping());

    const int layers = int(image->layers().allLayers().size());
    posted.clear();
    click({190, 140});
    EXPECT_FALSE(image->isTyping());
    // The click that ends an edit does nothing else: it starts no new text, so no request is
    // posted and the number of layers stays the same.
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(int(image->layers().allLayers().size()), layers);
    EXPECT_EQ(text->string(), "Hi");
    // The layer's name follows its text, from "Text" to "Hi".
    EXPECT_EQ(text->name(), "Hi");
    // The edit's temporary steps are gone; one document step holds the text.
    EXPECT_FALSE(document->temporary);
    EXPECT_EQ(image->undoManager()->undoStepCount(), added + 1);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Edit Text");
    EXPECT_FALSE(editor());

    // A click on the text edits it again, the caret at the glyph under the click.
    click(widgetPoint({frame().minX() + 1, frame().midY()}));
    EXPECT_TRUE(image->isTyping());
    // The layer existed before this edit, so a Cancel now would restore it and not remove it.
    EXPECT_FALSE(tool->layerAdded());
    ASSERT_TRUE(editor());
    // The click is 1 point from the left edge, before the first glyph, so the caret is at 0 with
    // nothing selected. A new layer would have had its whole text selected.
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(0, 0));
}

TEST_F(TextToolTest, CursorLabelsTellWhatAPressWouldDo)
{
    EXPECT_EQ(cursorLabelAt({50, 60}), "");
    click({50, 60});
    tool->done();
    // The frame is still that of the text box after the edit has ended, so the point over the text
    // can be worked out from it.
    const QPointF overText = widgetPoint({frame().minX() + 4, frame().midY()});
    EXPECT_EQ(cursorLabelAt(overText), "Edit Text");
    click(overText);
    EXPECT_EQ(cursorLabelAt({190, 140}), "Done");
    const TavPoint move = tool->moveHelper()->locationInViewSpace();
    // View space goes up, so y + 3 is just above the handle's middle, in the half outside the box.
    // The width handle's outer half is to the right, at x + 3.
    EXPECT_EQ(cursorLabelAt(widgetPoint({move.x, move.y + 3})), "Move Text");
    const TavPoint width = tool->widthHelper()->locationInViewSpace();
    EXPECT_EQ(cursorLabelAt(widgetPoint({width.x + 3, width.y})), "Change Text Width");
    // The inner half of a handle is the text's.
    EXPECT_EQ(cursorLabelAt(widgetPoint({width.x - 3, width.y})), "Done");
}

TEST_F(TextToolTest, TypingRunsAreOneStepUntilASelectionSettles)
{
    click({50, 60});
    // The user takes longer than the settling time to type the first key.
    clock->advance(TavTextTool::kTypingRangeSettleInterval + 0.01);
    typeKeys(QStringLiteral("abc"));
    // Three keys make one step, because no selection settled between them. The wait before the
    // first key must not split off a step either.
    EXPECT_EQ(temporary().undoStepCount(), 1);
    EXPECT_EQ(temporary().undoActionName(), TavTextTool::kTypingStepName);

    // A caret move followed by typing within the settling time does not break the run.
    QTest::keyClick(editor(), Qt::Key_Left);
    // Left put the caret between b and c, so the d makes "abdc". The clock has not moved since, so
    // that caret position has not settled and the run goes on.
    typeKeys(QStringLiteral("d"));
    EXPECT_EQ(temporary().undoStepCount(), 1);
    EXPECT_EQ(editor()->attributedString().string(), "abdc");

    // A caret move that settles does; the next step restores that selection.
    QTest::keyClick(editor(), Qt::Key_Right);
    clock->advance(TavTextTool::kTypingRangeSettleInterval + 0.01);
    // Once the time has passed, the caret after the fourth character becomes the range that the
    // next step will restore.
    EXPECT_EQ(tool->undoRange(), TavTextRange(4, 0));
    typeKeys(QStringLiteral("e"));
    EXPECT_EQ(temporary().undoStepCount(), 2);

    posted.clear();
    temporary().undo();
    EXPECT_EQ(editor()->attributedString().string(), "abdc");
    // Undo must put the text back in both places, the editor and the layer's typing string, or the
    // canvas and the editor would differ.
    EXPECT_EQ(activeText()->typingString()->string(), "abdc");
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(4, 0));
    ASSERT_EQ(postedNames(), QStringList({TavTextTool::TavTextToolStringChanged}));
    // The notification carries the range to select, which is how the editor gets its caret back
    // along with the text.
    EXPECT_EQ(posted[0].second.value("range").value<TavTextRange>(), TavTextRange(4, 0));
    // The first run goes back to the new layer's text, all of it selected as it was.
    temporary().undo();
    EXPECT_EQ(editor()->attributedString().string(), "Text");
    // The first step began with all of "Text" selected, and that selection comes back instead of a
    // caret.
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(0, 4));
    temporary().redo();
    EXPECT_EQ(editor()->attributedString().string(), "abdc");
    temporary().redo();
    EXPECT_EQ(editor()->attributedString().string(), "abdce");
    EXPECT_EQ(temporary().undoStepCount(), 2);
}

TEST_F(TextToolTest, TheStyleShownFollowsTheEditorsSelection)
{
    const QString size = TavTextTool::kFontSizeKey;
    // Set before the click, so the new text is made at 20; the rest of the test needs two known
    // sizes.
    tool->properties()->setFloatForKey(20, size);
    click({50, 60});
    EXPECT_EQ(tool->properties()->floatForKey(size), 20);
    QTest::keyClick(editor(), Qt::Key_Right);
    // Goes to the editor directly and not through the tool's slot, so the slot can only learn of
    // 50 from the editor.
    editor()->updateValueForTypingAttribute(QVariant::fromValue(TavFont{"DejaVuSans", 50}), TavAttributedString::fontAttributeName);
    typeKeys(QStringLiteral("ab"));
    EXPECT_EQ(tool->properties()->floatForKey(size), 50) << "the typing attributes";
    // Shift and Left select the last typed letter alone, which lies within the run of size 50.
    QTest::keyClick(editor(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(tool->properties()->floatForKey(size), 50) << "a selection in one run";
    editor()->selectAll();
    // 0 in the slot marks a selection with more than one size. It is never a size to apply to the
    // text.
    EXPECT_EQ(tool->properties()->floatForKey(size), 0) << "runs of two sizes";
    // A caret after the first text takes its style before the bar hears of it.
    editor()->setSelectedRange({0, 0});
    QTest::keyClick(editor(), Qt::Key_Right);
    // The caret stands after the first letter of "Text", so it takes that letter's 20 and not the
    // 50 of the typed letters.
    EXPECT_EQ(tool->properties()->floatForKey(size), 20) << "the caret's typing attributes";
    bar->doneButton()->click();
    // Ending the edit leaves no marker behind.
    EXPECT_NE(tool->properties()->floatForKey(size), 0);
}

TEST_F(TextToolTest, HandleDragsMergeIntoOneMoveAndOneWidthStep)
{
    click({50, 60});
    const auto text = activeText();
    const auto dragMoveHandle = [&](QPointF by) {
        // Widget y counts downwards, so -2 aims just above the handle's middle, at its outer half;
        // the inner half belongs to the text. The location is read for each drag because the
        // handle moves with the box.
        const QPointF at = widgetPoint(tool->moveHelper()->locationInViewSpace()) + QPointF(0, -2);
        drag(at, {at + by / 2, at + by});
    };
    dragMoveHandle({10, 5});
    EXPECT_EQ(text->typingTextOffset(), TavPoint(10, 5));
    dragMoveHandle({5, 5});
    // The offset adds up over the drags, (10, 5) and (5, 5) to (15, 10), while the step count
    // stays at one.
    EXPECT_EQ(text->typingTextOffset(), TavPoint(15, 10));
    EXPECT_EQ(temporary().undoStepCount(), 1);
    EXPECT_EQ(temporary().undoActionName(), TavTextTool::kMoveStepName);
    // The editor follows the box.
    const QPointF corner = widgetPoint({frame().minX(), frame().maxY()});
    // The editor sits on whole widget points, so the corner may be off by up to 1.
    EXPECT_NEAR(editor()->geometry().left(), corner.x(), 1);
    EXPECT_NEAR(editor()->geometry().top(), corner.y(), 1);

    posted.clear();
    temporary().undo();
    // One undo takes back both drags, to where the box was before the first.
    EXPECT_EQ(text->typingTextOffset(), TavPoint(0, 0));
    EXPECT_EQ(postedNames(), QStringList({TavTextTool::TavTextToolTextOriginChanged}));
    temporary().redo();
    EXPECT_EQ(text->typingTextOffset(), TavPoint(15, 10));

    // A width drag leaves the move step; dragged left of the box it gives width 0.
    const QPointF widthAt = widgetPoint(tool->widthHelper()->locationInViewSpace()) + QPointF(2, 0);
    drag(widthAt, {widthAt + QPointF(-20, 0)});
    const float narrowed = text->typingTextWidth();
    EXPECT_NEAR(narrowed, frame().width(), 1.0);
    // The first drag moved the handle along with the right edge, so its place must be read again.
    const QPointF widthNow = widgetPoint(tool->widthHelper()->locationInViewSpace()) + QPointF(2, 0);
    // This drags 30 points past the left edge, where the width would be negative; it ends at 0.
    drag(widthNow, {widthNow + QPointF(-frame().width() - 30, 0)});
    EXPECT_EQ(text->typingTextWidth(), 0);
    // One step for the two move drags and one for the two width drags: steps merge only with their
    // own kind.
    EXPECT_EQ(temporary().undoStepCount(), 2);
    posted.clear();
    temporary().undo();
    EXPECT_EQ(text->typingTextWidth(), 0);  // the width from before the first width drag: automatic
    // The width is 0 both before and after this undo, so the value alone proves nothing. The
    // notification and the name of the step now on top show that the width step was undone.
    EXPECT_EQ(postedNames(), QStringList({TavTextTool::TavTextToolTextWidthChanged}));
    EXPECT_EQ(temporary().undoActionName(), TavTextTool::kMoveStepName);

    // Ending the edit folds the offset into the layer and leaves one document step.
    const int steps = image->undoManager()->undoStepCount();
    tool->done();
    // The box was placed at x = 50 by the click and dragged 15 to the right in all, so the layer
    // ends at 65.
    EXPECT_EQ(text->transform().dx(), 65);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
}

TEST_F(TextToolTest, AnotherToolCommitsRemovesTheHandlesAndCancelsTheTimer)
{
    click({50, 60});
    const auto text = activeText();
    typeKeys(QStringLiteral("x"));
    // The caret move starts the settling time, and the tool is changed while that is still
    // running.
    QTest::keyClick(editor(), Qt::Key_Left);
    const TavTextRange before = tool->undoRange();
    container()->setActiveTool(pan);
    EXPECT_FALSE(image->isTyping());
    EXPECT_EQ(text->string(), "x");
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Edit Text");
    EXPECT_FALSE(tool->moveHelper());
    EXPECT_FALSE(tool->widthHelper());
    // No helper may stay behind, since the canvas now belongs to another tool.
    EXPECT_TRUE(tool->helpersArr().isEmpty());
    EXPECT_FALSE(controller->navigation().allowSmallZoom());
    EXPECT_FALSE(editor());
    clock->advance(1);
    // A timer left running would have fired by now and stored the moved caret as the undo range.
    EXPECT_EQ(tool->undoRange(), before);
}

TEST_F(TextToolTest, CancelLeavesTheEditedLayerAsItWas)
{
    click({50, 60});
    // The edit is ended once first, so the layer counts as existing and the next Cancel must keep
    // it. The transform and step count to compare with are read after that.
    tool->done();
    const auto text = activeText();
    const QTransform placed = text->transform();
    const int steps = image->undoManager()->undoStepCount();
    click(widgetPoint({frame().minX() + 1, frame().midY()}));
    ASSERT_TRUE(image->isTyping());
    typeKeys(QStringLiteral("x"));
    const QPointF at = widgetPoint(tool->moveHelper()->locationInViewSpace()) + QPointF(0, -2);
    drag(at, {at + QPointF(10, 10)});
    // Dragging a handle on the canvas must not take the focus from the editor, or the Escape below
    // would not reach it.
    EXPECT_TRUE(editor()->hasFocus());

    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(image->isTyping());
    EXPECT_EQ(text->string(), "Text");
    // Neither the text nor the box's place changed, and no step was recorded.
    EXPECT_EQ(text->transform(), placed);
    // The typed letter and the drag were temporary steps, so dropping them leaves the document's
    // own undo list as it was.
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps);
    EXPECT_EQ(image->layers().textTypeActiveLayer(), text);
}

TEST_F(TextToolTest, SizeAndFontGoToTheSelectionOrOnlyToTheNextTypedCharacters)
{
    click({50, 60});
    typeKeys(QStringLiteral("abcd"));
    const double size = tool->properties()->floatForKey(TavTextTool::kFontSizeKey);
    editor()->setSelectedRange({1, 2});
    setStyle(TavTextTool::kFontSizeKey, 40.6f);
    // The expected size is read back from the slot as a whole number, so the test follows the
    // property's own rule for 40.6.
    const double applied = tool->properties()->integerForKey(TavTextTool::kFontSizeKey);
    EXPECT_EQ(sizes(), QList<double>({size, applied, applied, size})) << "in whole points, the selection only";
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(1, 2));
    // The layer's live text must match the editor's, because the canvas draws from the layer.
    EXPECT_EQ(activeText()->typingString(), editor()->attributedString());

    // With only a caret the text stays; the next typed character takes the size.
    editor()->setSelectedRange({4, 0});
    const TavAttributedString before = editor()->attributedString();
    setStyle(TavTextTool::kFontSizeKey, 12);
    // The text from before is a copy, not a reference, so this really compares the old text with
    // the new. Only the typing attributes may have taken the 12.
    EXPECT_EQ(editor()->attributedString(), before);
    typeKeys(QStringLiteral("e"));
    EXPECT_EQ(sizes(), QList<double>({size, applied, applied, size, 12}));

    // A new family keeps every run's size.
    editor()->selectAll();
    tool->setFontFamily(QStringLiteral("DejaVu Serif"));
    // The selection holds three sizes. A new family must change each run's font in place and not
    // spread one font over all of them.
    EXPECT_EQ(sizes(), QList<double>({size, applied, applied, size, 12}));
    const TavAttributedString& text = editor()->attributedString();
    for (qint64 i = 0; i < text.length(); ++i)
        EXPECT_EQ(TavFontManager::sharedInstance().familyNameForFont(text.attributeAtIndex(TavAttributedString::fontAttributeName, i).value<TavFont>()),
                  "DejaVu Serif")
            << i;
}

TEST_F(TextToolTest, ColourAndSuperscriptGoToTheSelectionOrTheTypingAttributes)
{
    click({50, 60});
    typeKeys(QStringLiteral("ab"));
    editor()->setSelectedRange({0, 1});
    // This is the tool's own colour object. Changing one component in it is enough for the tool to
    // colour the selection.
    const auto color = std::dynamic_pointer_cast<TavColorPresetItem>(tool->colorItem());
    ASSERT_TRUE(color);
    color->properties()->setFloatForKey(1, QStringLiteral("red"));
    const auto colorAt = [&](qint64 i) {
        return editor()->attributedString().attributeAtIndex(TavAttributedString::foregroundColorAttributeName, i).value<TavTextColor>().components;
    };
    EXPECT_EQ(colorAt(0).red(), 1);
    // The second letter was not selected, so it keeps its colour, whose red is 0.
    EXPECT_EQ(colorAt(1).red(), 0);

    editor()->setSelectedRange({2, 0});
    const TavAttributedString before = editor()->attributedString();
    tool->properties()->setIntegerForKey(1, TavTextTool::kTextSuperscriptKey);
    EXPECT_EQ(editor()->attributedString(), before);
    // With only a caret the value waits in the typing attributes for the next character.
    EXPECT_EQ(editor()->typingAttributes().value(TavAttributedString::superscriptAttributeName).toInt(), 1);
}

TEST_F(TextToolTest, AlignmentLineHeightAndKerningCoverEveryLineTheSelectionTouches)
{
    click({50, 60});
    typeKeys(QStringLiteral("ab"));
    typeReturn();
    typeKeys(QStringLiteral("cd"));
    typeReturn();
    typeKeys(QStringLiteral("ef"));
    // The loops below rely on these places: a and b at 0 and 1, a line break at 2, c and d at 3
    // and 4, a break at 5, e and f at 6 and 7.
    ASSERT_EQ(editor()->attributedString().string(), "ab\ncd\nef");

    // A caret inside the second line: that whole line, and nothing else.
    editor()->setSelectedRange({4, 0});
    tool->properties()->setIntegerForKey(2, TavTextTool::kTextAlignmentKey);
    // The caret at 4 lies in the second line, which runs from 3 to 5 with its line break. The
    // break belongs to the line it ends and changes with it.
    for (qint64 i = 0; i < 8; ++i)
        EXPECT_EQ(paragraphAt(i).alignment == TavParagraphStyle::Center, i >= 3 && i <= 5) << i;
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(4, 0));

    // A selection from the first line into the second: both lines whole.
    editor()->setSelectedRange({1, 3});
    setStyle(TavTextTool::kTextKerningKey, 3);
    // The selection covers characters 1 to 3, and widening it to whole lines gives 0 to 5. The
    // last line keeps a kerning of 0.
    for (qint64 i = 0; i < 8; ++i) EXPECT_EQ(kerningAt(i), i <= 5 ? 3 : 0) << i;

    editor()->setSelectedRange({7, 0});
    setStyle(TavTextTool::kTextLineHeightKey, 1.5f);
    // The last line has no line break after it, so it is just characters 6 and 7.
    for (qint64 i = 0; i < 8; ++i) EXPECT_EQ(paragraphAt(i).lineHeightMultiple == 1.5f, i >= 6) << i;
    EXPECT_EQ(editor()->typingAttributes().value(TavAttributedString::paragraphStyleAttributeName).value<TavParagraphStyle>().lineHeightMultiple, 1.5f)
        << "the caret's next characters";
}

TEST_F(TextToolTest, MovingTheCaretShowsItsStyleWithoutRewritingTheText)
{
    click({50, 60});
    typeKeys(QStringLiteral("abcd"));
    editor()->setSelectedRange({0, 2});
    setStyle(TavTextTool::kFontSizeKey, 40);
    // Lets the selection settle before the text and the step count are noted, so that a late timer
    // can't change them.
    clock->advance(1);
    const TavAttributedString text = editor()->attributedString();
    const int steps = temporary().undoStepCount();

    QTest::keyClick(editor(), Qt::Key_End);
    // The caret is after the d, whose size is still the 30 the text began with.
    EXPECT_EQ(tool->properties()->floatForKey(TavTextTool::kFontSizeKey), 30);
    QTest::keyClick(editor(), Qt::Key_Home);
    // Nothing stands before this caret, so it takes the style of the first character.
    EXPECT_EQ(tool->properties()->floatForKey(TavTextTool::kFontSizeKey), 40);
    QTest::keyClick(editor(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(editor(), Qt::Key_Right, Qt::ShiftModifier);
    // Three characters are selected with sizes 40, 40 and 30.
    EXPECT_EQ(tool->properties()->floatForKey(TavTextTool::kFontSizeKey), 0) << "runs of two sizes";
    // Showing a style writes the same slots a user's change writes. If those writes were taken for
    // changes, merely moving the caret would restyle the text, here even with the 0 for mixed
    // sizes.
    EXPECT_EQ(editor()->attributedString(), text);
    EXPECT_EQ(activeText()->typingString(), text);
    EXPECT_EQ(temporary().undoStepCount(), steps);
}

TEST_F(TextToolTest, AStyleChangeIsATypingStepThatUndoTakesBack)
{
    click({50, 60});
    typeKeys(QStringLiteral("ab"));
    // The first wait ends the typing run; the one after selectAll() makes the whole text the range
    // that undo will restore.
    clock->advance(1);
    editor()->selectAll();
    clock->advance(1);
    const TavAttributedString typed = editor()->attributedString();
    setStyle(TavTextTool::kFontSizeKey, 50);
    endTurn();
    // One step for the typing and one for the size. The turn is ended first, so that the style
    // change has become a step when they are counted.
    EXPECT_EQ(temporary().undoStepCount(), 2);
    EXPECT_EQ(temporary().undoActionName(), TavTextTool::kTypingStepName);
    temporary().undo();
    EXPECT_EQ(editor()->attributedString(), typed);
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(0, 2));
}

TEST_F(TextToolTest, TheEditorFollowsZoomPanAndRotationAndGrowsFromItsTopLeftCorner)
{
    click({50, 60});
    const auto text = activeText();
    const TavRect box = text->textViewPreciseBoundsInDocumentSpaceForStringRendering(*text->attributedString(), false);
    // Pixels in one point of text at zoom 1, in view units. A resolution of 144 and a scale factor
    // of 2 would give 144 / 72 / 2 = 1.
    const double perPoint = text->resolution() / 72.0 / document->canvas->scaleFactor();
    const struct {
        const char* name;
        QTransform documentToView;
        double zoom;
        bool interpolation;
    } views[] = {
        {"zoom 1", QTransform(1, 0, 0, -1, 0, kViewHeight), 1, false},
        {"zoom 2, panned", QTransform(2, 0, 0, -2, -30, kViewHeight + 20), 2, true},
        {"zoom 3", QTransform(3, 0, 0, -3, 0, kViewHeight), 3, true},
        {"zoom 3.5", QTransform(3.5, 0, 0, -3.5, 0, kViewHeight), 3.5, false},
        {"zoom 0.5", QTransform(0.5, 0, 0, -0.5, 0, kViewHeight), 0.5, true},
        {"rotated", QTransform().translate(20, kViewHeight).rotate(-30).scale(1, -1), 1, false},
    };
    // Within this loop the name view is the row of the table and hides the fixture's canvas view.
    for (const auto& view : views) {
        setTransform(view.documentToView);
        // In the rotated row the zoom is 1 although the matrix's first entry is cos 30, about
        // 0.87. The scale has to come from the length of the axis, or this would fail by far more
        // than 1e-4.
        EXPECT_NEAR(editor()->unitScale().width, perPoint * view.zoom, 1e-4) << view.name;
        EXPECT_NEAR(editor()->unitScale().height, perPoint * view.zoom, 1e-4) << view.name;
        EXPECT_EQ(editor()->interpolation(), view.interpolation) << view.name;
        // Around the box's centre at the new scale, whole points outward.
        const TavPoint centre = viewPoint(TavPoint(box.midX(), box.midY()));
        EXPECT_NEAR(frame().midX(), centre.x, 1) << view.name;
        EXPECT_NEAR(frame().midY(), centre.y, 1) << view.name;
        // Rounding outwards can add up to a point on each side, hence the 2. The rotated row
        // expects the width of the unturned box too: only its centre moves with the rotation.
        EXPECT_NEAR(frame().width(), box.width() * view.zoom, 2) << view.name;
        EXPECT_NEAR(frame().height(), box.height() * view.zoom, 2) << view.name;
        const QPointF corner = widgetPoint({frame().minX(), frame().maxY()});
        // The frame's maxY is its top edge in view space, so (minX, maxY) becomes the widget's top
        // left corner.
        EXPECT_EQ(editor()->geometry().topLeft(), corner.toPoint()) << view.name;
    }

    // The corner after the last change is where the editor grows from.
    setTransform(QTransform(2, 0, 0, -2, -30, kViewHeight + 20));
    // A copy, because the frame itself changes with the typing below.
    const TavRect placed = frame();
    typeKeys(QStringLiteral("Longer text"));
    EXPECT_EQ(frame().minX(), placed.minX());
    // The top edge must stay exactly where it was: the box grows to the right and, after Return,
    // downwards, so that the text already typed does not jump.
    EXPECT_EQ(frame().maxY(), placed.maxY());
    EXPECT_GT(frame().width(), placed.width());
    typeReturn();
    EXPECT_EQ(frame().maxY(), placed.maxY());
    EXPECT_GT(frame().height(), placed.height());
}

TEST_F(TextToolTest, StyleChangesWhileTypingStartsOrEndsLeaveTheText)
{
    click({50, 60});
    const TavAttributedString before = editor()->attributedString();
    image->sessions().startTypingStartingOrEnding();
    // Between start and end the slots may be written without a user's wish, so the changes of size
    // and underline must stay in the slots.
    setStyle(TavTextTool::kFontSizeKey, 50);
    tool->properties()->setIntegerForKey(1, TavTextTool::kFontUnderlineKey);
    image->sessions().endTypingStartingOrEnding();
    // Ending this phase must not apply the held back changes late either.
    EXPECT_EQ(editor()->attributedString(), before);
}

TEST_F(TextToolTest, WithoutAnEditorAStyleChangeRewritesTheSelectedLayers)
{
    click({50, 60});
    bar->doneButton()->click();
    // Without an editor the change has no selection to go to, so it takes the other path, to the
    // selected layers.
    ASSERT_FALSE(editor());
    setStyle(TavTextTool::kFontSizeKey, 50);
    EXPECT_EQ(activeText()->attributedString()->font()->pointSize, 50);
    // No temporary undo manager exists now, so the change goes straight into the document's undo
    // list.
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Edit Text");
}

// The bar's colour button opens the shared colour editor on the tool's colour: an edit there
// colours the typed text at once; without an open editor it recolours the selected text layers,
// one step however many edits, and a colour picked in the editor does the same.
TEST_F(TextToolTest, TheColourButtonColoursTheTypedTextAndTheSelectedLayers)
{
    std::shared_ptr<TavColorPresetItem> edited;
    TLColorEditorDelegate* told = nullptr;
    // This takes the place of the shared editor: it opens nothing and just notes what the button
    // passes. It captures the locals by reference, so it is taken out again at the end of the
    // test, before they go away.
    TLColorEditors::installSharedEditor([&](TLColorEditorDelegate* delegate, const std::shared_ptr<TavColorPresetItem>& color) {
        told = delegate;
        edited = color;
    });
    click({50, 60});
    typeKeys(QStringLiteral("ab"));
    editor()->setSelectedRange({0, 2});
    TLColorButton* button = bar->fontColorButton();
    ASSERT_TRUE(button);
    button->click();
    ASSERT_TRUE(edited);
    // The same object, not an equal copy: an edit made in the colour editor is an edit of the
    // tool's own colour. The cast brings both pointers to one type for the comparison.
    EXPECT_EQ(static_cast<TavPresetItem*>(edited.get()), tool->colorItem().get());
    EXPECT_EQ(told, button);
    edited->properties()->setFloatForKey(1, QStringLiteral("red"));
    const auto colorAt = [&](const TavAttributedString& text, qint64 i) {
        return text.attributeAtIndex(TavAttributedString::foregroundColorAttributeName, i).value<TavTextColor>().components;
    };
    EXPECT_EQ(colorAt(editor()->attributedString(), 0).red(), 1);
    EXPECT_EQ(colorAt(editor()->attributedString(), 1).red(), 1);

    bar->doneButton()->click();
    ASSERT_FALSE(editor());
    const QString before = details::undoTitle(*image->undoManager());
    button->click();
    // Three writes in a row, as when a user drags a slider, each recolouring the layer at once.
    for (const float green : {0.2f, 0.5f, 0.8f}) edited->properties()->setFloatForKey(green, QStringLiteral("green"));
    EXPECT_FLOAT_EQ(colorAt(*activeText()->attributedString(), 0).green(), 0.8f);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Edit Text");
    image->undoManager()->undo();
    // Had each edit been a step, one undo would have gone back to 0.5 and not to 0.
    EXPECT_EQ(colorAt(*activeText()->attributedString(), 0).green(), 0) << "the three edits were one step";
    EXPECT_EQ(details::undoTitle(*image->undoManager()), before);

    // Picking a colour hands over a new object instead of changing the one being edited, so the
    // tool has to take it over and recolour the layer with it.
    button->colorObjectChanged(TavColorPresetItem::createWithRedGreenBlue(0, 0, 1));
    EXPECT_EQ(colorAt(*activeText()->attributedString(), 1).blue(), 1);
    // The red of 1 from the earlier edit must go: the picked colour replaces the old one whole and
    // is not mixed into it.
    EXPECT_EQ(colorAt(*activeText()->attributedString(), 1).red(), 0);
    TLColorEditors::installSharedEditor({});
}

TEST_F(TextToolTest, CleanupClosesTheEditorAndItsTemporaryUndoManager)
{
    click({50, 60});
    ASSERT_TRUE(editor());
    // The edit is still open here, with neither Done nor Cancel pressed, so cleanup has to end it
    // by itself.
    bar->cleanup();
    EXPECT_FALSE(editor());
    EXPECT_FALSE(document->temporary);
}

TEST_F(TextToolTest, TheMorePopoverEditsTheSecondaryOptionsOfTheText)
{
    click({50, 60});
    typeKeys(QStringLiteral("ab"));
    bar->moreClicked(bar->moreButton());
    TLPlatformPopover* popover = bar->textMorePopover();
    ASSERT_TRUE(popover);
    EXPECT_TRUE(popover->isShown());
    bar->moreClicked(bar->moreButton());
    // A second press while the popover is open must not make another one, so the pointer stays the
    // same.
    EXPECT_EQ(bar->textMorePopover(), popover) << "one at a time";

    // Its superscript toggle writes the tool's value, which the caret's next characters take.
    TLSegmentControl& toggles = *bar->textMoreController()->superscriptSegmentBox()->segment();
    // A quarter of the width is the middle of the first of the two segments, the superscript one.
    QTest::mouseClick(&toggles, Qt::LeftButton, Qt::NoModifier, QPoint(toggles.width() / 4, toggles.height() / 2));
    EXPECT_EQ(tool->properties()->integerForKey(TavTextTool::kTextSuperscriptKey), 1);
    // The popover's toggle writes only the slot; the value reaches the editor by the same path as
    // a change made in the bar.
    EXPECT_EQ(editor()->typingAttributes().value(TavAttributedString::superscriptAttributeName).toInt(), 1);

    popover->performClose();
    // Closing drops both the popover and its controller, so the toggles reference and the popover
    // pointer above must not be used from here on.
    EXPECT_FALSE(bar->textMorePopover());
    EXPECT_FALSE(bar->textMoreController());
}
