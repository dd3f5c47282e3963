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
    TextToolTest()
    {
        view.show();
        view.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&view));
        activate(tool);
        bar = std::dynamic_pointer_cast<TLTextToolController>(TLToolOptionsRegistry::createWithClassName(tool->controllerName()));
        EXPECT_TRUE(bar);
        bar->setTool(tool);
        bar->view();
        for (const QString& name : {TavTextTool::TavTextToolBeginEditingRequest, TavTextTool::TavTextToolContinueEditingRequest,
                                    TavTextTool::TavTextToolStringChanged, TavTextTool::TavTextToolTextWidthChanged,
                                    TavTextTool::TavTextToolTextOriginChanged}) {
            TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
                TavObjectRef(token), [this](const TavNotification& n) { posted.append({n.name(), n.objectDictionary()}); }, name);
        }
        documentSteps = image->undoManager()->undoStepCount();
    }
    ~TextToolTest() override
    {
        TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token));
        bar->cleanup();
    }

    std::shared_ptr<TavTextLayer> activeText() const { return std::dynamic_pointer_cast<TavTextLayer>(image->layers().textTypeActiveLayer()); }
    TLTextView* editor() const { return bar->textView(); }
    TavUndoManager& temporary() const { return *document->temporary; }
    QStringList postedNames() const
    {
        QStringList names;
        for (const auto& [name, object] : posted) names << name;
        return names;
    }
    // The widget point of a view-space point of the canvas view.
    static QPointF widgetPoint(TavPoint inView) { return QPointF(inView.x, kViewHeight - inView.y); }
    const TavRect& frame() const { return tool->textViewFrameInScreenSpace(); }
    void typeKeys(const QString& keys)
    {
        for (const QChar key : keys) {
            QTest::keyClicks(editor(), QString(key));
            endTurn();
        }
    }
    QString cursorLabelAt(QPointF at)
    {
        QEnterEvent enter(at, at, view.mapToGlobal(at));
        QCoreApplication::sendEvent(&view, &enter);
        QMouseEvent hover(QEvent::MouseMove, at, view.mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &hover);
        return tool->toolCursorLabel();
    }

    std::shared_ptr<TavTextTool> tool = TavPresetItem::create<TavTextTool>();
    std::shared_ptr<TLTextToolController> bar;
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
    tool->setColorItem(TavColorPresetItem::redColor());
    click({50, 60});
    const auto text = activeText();
    ASSERT_TRUE(text);
    EXPECT_EQ(text->name(), "Text");
    EXPECT_EQ(text->string(), "Text");
    // In the tool's colour: the text colour is the tool's.
    EXPECT_EQ(text->attributedString()->attributeAtIndex(TavAttributedString::foregroundColorAttributeName, 0).value<TavTextColor>().components,
              TavColor(1, 0, 0, 1));
    EXPECT_EQ(image->undoManager()->undoStepCount(), documentSteps + 1);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Add Text Layer");
    EXPECT_TRUE(image->isTyping());
    EXPECT_TRUE(tool->layerAdded());
    ASSERT_TRUE(posted.size() >= 1);
    EXPECT_EQ(posted[0].first, TavTextTool::TavTextToolBeginEditingRequest);
    EXPECT_EQ(posted[0].second.value("location").value<TavPoint>(), TavPoint(50, 60));
    EXPECT_TRUE(posted[0].second.value("justAdded").toBool());
    // The editor shows the whole text selected, over the box the handles sit on.
    ASSERT_TRUE(editor());
    EXPECT_TRUE(editor()->hasFocus());
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(0, 4));
    EXPECT_EQ(editor()->attributedString().string(), "Text");
    EXPECT_FALSE(frame().isEmpty());
    EXPECT_EQ(tool->widthHelper()->locationInViewSpace(), TavPoint(frame().maxX(), frame().midY()));
    EXPECT_EQ(tool->moveHelper()->locationInViewSpace(), TavPoint(frame().midX(), frame().maxY()));
    EXPECT_TRUE(document->temporary);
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
}

TEST_F(TextToolTest, DoneWithoutTypingKeepsTheNewLayer)
{
    click({50, 60});
    const auto text = activeText();
    bar->doneButton()->click();
    EXPECT_FALSE(image->isTyping());
    EXPECT_EQ(image->layers().textTypeActiveLayer(), text);
    EXPECT_EQ(text->string(), "Text");
    EXPECT_FALSE(document->temporary);
}

TEST_F(TextToolTest, ClicksInsideTheFrameContinueAndOutsideCommitOneEditTextStep)
{
    click({50, 60});
    const auto text = activeText();
    typeKeys(QStringLiteral("Hi"));
    EXPECT_EQ(text->typingString()->string(), "Hi");
    const int added = image->undoManager()->undoStepCount();

    posted.clear();
    click(widgetPoint({frame().minX() + 3, frame().minY() + 2}));
    ASSERT_EQ(postedNames(), QStringList({TavTextTool::TavTextToolContinueEditingRequest}));
    const TavPoint inFrame = posted[0].second.value("location").value<TavPoint>();
    EXPECT_NEAR(inFrame.x, 3, 1e-9);
    EXPECT_NEAR(inFrame.y, 2, 1e-9);
    EXPECT_TRUE(image->isTyping());

    const int layers = int(image->layers().allLayers().size());
    posted.clear();
    click({190, 140});
    EXPECT_FALSE(image->isTyping());
    EXPECT_TRUE(posted.isEmpty());
    EXPECT_EQ(int(image->layers().allLayers().size()), layers);
    EXPECT_EQ(text->string(), "Hi");
    EXPECT_EQ(text->name(), "Hi");
    // The edit's temporary steps are gone; one document step holds the text.
    EXPECT_FALSE(document->temporary);
    EXPECT_EQ(image->undoManager()->undoStepCount(), added + 1);
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Edit Text");
    EXPECT_FALSE(editor());

    // A click on the text edits it again, the caret at the glyph under the click.
    click(widgetPoint({frame().minX() + 1, frame().midY()}));
    EXPECT_TRUE(image->isTyping());
    EXPECT_FALSE(tool->layerAdded());
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(0, 0));
}

TEST_F(TextToolTest, CursorLabelsTellWhatAPressWouldDo)
{
    EXPECT_EQ(cursorLabelAt({50, 60}), "");
    click({50, 60});
    tool->done();
    const QPointF overText = widgetPoint({frame().minX() + 4, frame().midY()});
    EXPECT_EQ(cursorLabelAt(overText), "Edit Text");
    click(overText);
    EXPECT_EQ(cursorLabelAt({190, 140}), "Done");
    const TavPoint move = tool->moveHelper()->locationInViewSpace();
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
    EXPECT_EQ(temporary().undoStepCount(), 1);
    EXPECT_EQ(temporary().undoActionName(), TavTextTool::kTypingStepName);

    // A caret move followed by typing within the settling time does not break the run.
    QTest::keyClick(editor(), Qt::Key_Left);
    typeKeys(QStringLiteral("d"));
    EXPECT_EQ(temporary().undoStepCount(), 1);
    EXPECT_EQ(editor()->attributedString().string(), "abdc");

    // A caret move that settles does; the next step restores that selection.
    QTest::keyClick(editor(), Qt::Key_Right);
    clock->advance(TavTextTool::kTypingRangeSettleInterval + 0.01);
    EXPECT_EQ(tool->undoRange(), TavTextRange(4, 0));
    typeKeys(QStringLiteral("e"));
    EXPECT_EQ(temporary().undoStepCount(), 2);

    posted.clear();
    temporary().undo();
    EXPECT_EQ(editor()->attributedString().string(), "abdc");
    EXPECT_EQ(activeText()->typingString()->string(), "abdc");
    EXPECT_EQ(editor()->selectedRange(), TavTextRange(4, 0));
    ASSERT_EQ(postedNames(), QStringList({TavTextTool::TavTextToolStringChanged}));
    EXPECT_EQ(posted[0].second.value("range").value<TavTextRange>(), TavTextRange(4, 0));
    // The first run goes back to the new layer's text, all of it selected as it was.
    temporary().undo();
    EXPECT_EQ(editor()->attributedString().string(), "Text");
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
    tool->properties()->setFloatForKey(20, size);
    click({50, 60});
    EXPECT_EQ(tool->properties()->floatForKey(size), 20);
    QTest::keyClick(editor(), Qt::Key_Right);
    editor()->updateValueForTypingAttribute(QVariant::fromValue(TavFont{"DejaVuSans", 50}), TavAttributedString::fontAttributeName);
    typeKeys(QStringLiteral("ab"));
    EXPECT_EQ(tool->properties()->floatForKey(size), 50) << "the typing attributes";
    QTest::keyClick(editor(), Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(tool->properties()->floatForKey(size), 50) << "a selection in one run";
    editor()->selectAll();
    EXPECT_EQ(tool->properties()->floatForKey(size), 0) << "runs of two sizes";
    // A caret after the first text takes its style before the bar hears of it.
    editor()->setSelectedRange({0, 0});
    QTest::keyClick(editor(), Qt::Key_Right);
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
        const QPointF at = widgetPoint(tool->moveHelper()->locationInViewSpace()) + QPointF(0, -2);
        drag(at, {at + by / 2, at + by});
    };
    dragMoveHandle({10, 5});
    EXPECT_EQ(text->typingTextOffset(), TavPoint(10, 5));
    dragMoveHandle({5, 5});
    EXPECT_EQ(text->typingTextOffset(), TavPoint(15, 10));
    EXPECT_EQ(temporary().undoStepCount(), 1);
    EXPECT_EQ(temporary().undoActionName(), TavTextTool::kMoveStepName);
    // The editor follows the box.
    const QPointF corner = widgetPoint({frame().minX(), frame().maxY()});
    EXPECT_NEAR(editor()->geometry().left(), corner.x(), 1);
    EXPECT_NEAR(editor()->geometry().top(), corner.y(), 1);

    posted.clear();
    temporary().undo();
    EXPECT_EQ(text->typingTextOffset(), TavPoint(0, 0));
    EXPECT_EQ(postedNames(), QStringList({TavTextTool::TavTextToolTextOriginChanged}));
    temporary().redo();
    EXPECT_EQ(text->typingTextOffset(), TavPoint(15, 10));

    // A width drag leaves the move step; dragged left of the box it gives width 0.
    const QPointF widthAt = widgetPoint(tool->widthHelper()->locationInViewSpace()) + QPointF(2, 0);
    drag(widthAt, {widthAt + QPointF(-20, 0)});
    const float narrowed = text->typingTextWidth();
    EXPECT_NEAR(narrowed, frame().width(), 1.0);
    const QPointF widthNow = widgetPoint(tool->widthHelper()->locationInViewSpace()) + QPointF(2, 0);
    drag(widthNow, {widthNow + QPointF(-frame().width() - 30, 0)});
    EXPECT_EQ(text->typingTextWidth(), 0);
    EXPECT_EQ(temporary().undoStepCount(), 2);
    posted.clear();
    temporary().undo();
    EXPECT_EQ(text->typingTextWidth(), 0);  // the width from before the first width drag: automatic
    EXPECT_EQ(postedNames(), QStringList({TavTextTool::TavTextToolTextWidthChanged}));
    EXPECT_EQ(temporary().undoActionName(), TavTextTool::kMoveStepName);

    // Ending the edit folds the offset into the layer and leaves one document step.
    const int steps = image->undoManager()->undoStepCount();
    tool->done();
    EXPECT_EQ(text->transform().dx(), 65);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps + 1);
}

TEST_F(TextToolTest, AnotherToolCommitsRemovesTheHandlesAndCancelsTheTimer)
{
    click({50, 60});
    const auto text = activeText();
    typeKeys(QStringLiteral("x"));
    QTest::keyClick(editor(), Qt::Key_Left);
    const TavTextRange before = tool->undoRange();
    container()->setActiveTool(pan);
    EXPECT_FALSE(image->isTyping());
    EXPECT_EQ(text->string(), "x");
    EXPECT_EQ(details::undoTitle(*image->undoManager()), "Edit Text");
    EXPECT_FALSE(tool->moveHelper());
    EXPECT_FALSE(tool->widthHelper());
    EXPECT_TRUE(tool->helpersArr().isEmpty());
    EXPECT_FALSE(controller->navigation().allowSmallZoom());
    EXPECT_FALSE(editor());
    clock->advance(1);
    EXPECT_EQ(tool->undoRange(), before);
}

TEST_F(TextToolTest, CancelLeavesTheEditedLayerAsItWas)
{
    click({50, 60});
    tool->done();
    const auto text = activeText();
    const QTransform placed = text->transform();
    const int steps = image->undoManager()->undoStepCount();
    click(widgetPoint({frame().minX() + 1, frame().midY()}));
    ASSERT_TRUE(image->isTyping());
    typeKeys(QStringLiteral("x"));
    const QPointF at = widgetPoint(tool->moveHelper()->locationInViewSpace()) + QPointF(0, -2);
    drag(at, {at + QPointF(10, 10)});
    EXPECT_TRUE(editor()->hasFocus());

    QTest::keyClick(editor(), Qt::Key_Escape);
    EXPECT_FALSE(image->isTyping());
    EXPECT_EQ(text->string(), "Text");
    // Neither the text nor the box's place changed, and no step was recorded.
    EXPECT_EQ(text->transform(), placed);
    EXPECT_EQ(image->undoManager()->undoStepCount(), steps);
    EXPECT_EQ(image->layers().textTypeActiveLayer(), text);
}
