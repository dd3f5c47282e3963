/*
 * Runs typing sessions on a text layer and checks what they leave in the layer, the undo stack and
 * the notification center. A session starts by typing on an existing layer or by adding a new one;
 * the typed string or offset is then set on the layer, and a commit, an explicit end or a change
 * of tool closes it. The fixture listens for the end-editing request throughout, and its handler
 * records the state of the image at the moment of posting. The naming rule for layers is tested by
 * itself first and then seen again in the rename that a commit makes.
 */
#include "tests/engine/sessions/SessionFixture.h"

#include "engine/image/TavUndoManagerDetails.h"
#include "engine/storage/TavStorage2.h"

class TypingSessionTest : public SessionTest {
protected:
    TypingSessionTest()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(m_token),
            [this](const TavNotification& n) {
                ++endEditingRequests;
                endEditingRequestObjects << n.objectDictionary();
                // Has to be read inside the handler: the flag is false again by the time endTyping
                // returns, so a later check could not see it.
                endingWhilePosted = image->isTypingEnding();
            },
            TavImage3::TavTextToolEndEditingRequest);
    }
    // The closure writes to this fixture, so it must be unregistered before the fixture is gone.
    ~TypingSessionTest() override { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(m_token)); }

    // Whether the layer's tiles show any of its text.
    static bool showsText(const TavTextLayer& layer)
    {
        const auto tiles = layer.levelOneTiles();
        if (!tiles) return false;
        // One tile that is not a single plain colour is enough, since drawn glyphs break up the
        // colour. A layer without tiles shows nothing.
        for (const auto& tile : tiles->allStorages())
            if (!tile->plainColor()) return true;
        return false;
    }

    int endEditingRequests = 0;
    QList<QVariantMap> endEditingRequestObjects;
    bool endingWhilePosted = false;

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

TEST(LayerNameFromStringTest, JoinsLinesAndKeepsTwentyUnitsWithoutSplittingACharacter)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two UTF-16 units
    struct Case {
        QString text;
        QString name;
    };
    // Only the line feed turns into a space. Carriage returns, tabs and outer spaces stay, and a
    // text of exactly 20 units is not cut.
    const Case cases[] = {
        {"ab\ncd", "ab cd"},
        {"abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        {"", ""},
        {" a\r\tb ", " a\r\tb "},
        // The emoji takes units 20 and 21: the name stops before it.
        {"abcdefghijklmnopqrs" + emoji + "z", "abcdefghijklmnopqrs"},
        // Units 19 and 20: kept whole.
        {"abcdefghijklmnopqr" + emoji + "z", "abcdefghijklmnopqr" + emoji},
    };
    for (const Case& c : cases) {
        const QString name = TavImage3::layerNameFromString(c.text);
        EXPECT_EQ(name, c.name) << c.text.toStdString();
        // A name that ends in a high surrogate would hold half a character.
        EXPECT_FALSE(!name.isEmpty() && name.back().isHighSurrogate()) << c.text.toStdString();
    }
}

TEST_F(TypingSessionTest, CommitIsOneStepUnderTheGivenTitleWithTheRename)
{
    const auto text = textLayer(QStringLiteral("old"));
    // Ends the turn before the steps are counted, so that adding the layer is not mistaken for
    // part of the commit.
    endTurn();
    const int before = undoSteps();
    ASSERT_TRUE(showsText(*text));
    image->startTypingAtLocation({5, 5});
    EXPECT_TRUE(image->isTyping());
    // While typing the editor shows the text, not the layer.
    EXPECT_FALSE(showsText(*text));
    text->setTypingString(styled(QStringLiteral("first line\nsecond line is long")));

    EXPECT_FALSE(image->isTypingEnding());
    image->applyTypingWithUndoTitle(QStringLiteral("Edit Text"));
    EXPECT_FALSE(image->isTypingEnding());
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), "Edit Text");
    // The line feed becomes a space and the name stops after 20 units: "first line " is 11,
    // "second li" the other 9.
    EXPECT_EQ(text->name(), "first line second li");

    EXPECT_EQ(text->string(), "first line\nsecond line is long");
    // One undo must restore both text and name, which holds only if the rename is in the same step
    // as the edit.
    undo().undo();
    EXPECT_EQ(text->string(), "old");
    EXPECT_EQ(text->name(), "old");
}

TEST_F(TypingSessionTest, CommitOfNothingRecordsNoStepAndRenamesNothing)
{
    const auto text = textLayer(QStringLiteral("same"));
    endTurn();
    const int before = undoSteps();
    const QString titleBefore = undoTitle();
    image->startTyping();
    // Text of nothing but white space counts as nothing: no step is recorded, the title on the
    // undo stack stays, and the layer keeps its name.
    text->setTypingString(styled(QStringLiteral("  \n ")));
    image->applyTypingWithUndoTitle(QStringLiteral("Edit Text"));
    endTurn();
    EXPECT_EQ(undoSteps(), before);
    EXPECT_EQ(undoTitle(), titleBefore);
    EXPECT_EQ(text->name(), "same");
}

TEST_F(TypingSessionTest, EndTypingFoldsTheOffsetAndPostsOneRequestWithoutObject)
{
    const auto text = textLayer(QStringLiteral("t"));
    image->startTyping();
    text->setTypingTextOffset({3, -2});
    image->endTyping();
    EXPECT_FALSE(image->isTyping());
    EXPECT_FALSE(image->isTypingEnding());
    EXPECT_TRUE(endingWhilePosted);
    // The typing offset is added to the layer's own position: (4, 4) plus (3, -2) gives (7, 2).
    // The offset then returns to zero, or it would count twice.
    EXPECT_EQ(text->transform(), QTransform::fromTranslate(7, 2));
    EXPECT_EQ(text->typingTextOffset(), TavPoint());
    EXPECT_TRUE(showsText(*text));
    EXPECT_EQ(endEditingRequests, 1);
    // value(0) also gives an empty map when the list is empty, so this check needs the count above
    // it.
    EXPECT_TRUE(endEditingRequestObjects.value(0).isEmpty());
}

TEST_F(TypingSessionTest, AnotherToolCommitsTheTypedTextAsEditText)
{
    const auto text = textLayer(QStringLiteral("before"));
    // The text tool has to be active first, so that choosing the paint tool is a real change of
    // tool.
    container()->setActiveTool(textTool);
    image->startTyping();
    text->setTypingString(styled(QStringLiteral("after")));
    endTurn();
    const int before = undoSteps();

    // No commit is called here: leaving the text tool must apply the typed text itself, as one
    // step, and send one request.
    container()->setActiveTool(paintTool);
    EXPECT_FALSE(image->isTyping());
    EXPECT_EQ(text->string(), "after");
    EXPECT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(undoTitle(), "Edit Text");
    EXPECT_EQ(endEditingRequests, 1);
    EXPECT_EQ(activeTool(), paintTool);
}

TEST_F(TypingSessionTest, NewTextLayerIsAddedAsItsOwnStepBeforeTypingStarts)
{
    const auto added = image->addTextLayerAndStartTypingWithStringOrigin(QStringLiteral("Hello"), {3.4, 4.5});
    ASSERT_TRUE(added);
    const auto text = std::dynamic_pointer_cast<TavTextLayer>(added);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->string(), "Hello");
    // The origin is rounded to whole pixels: 3.4 becomes 3 and 4.5 becomes 5.
    EXPECT_EQ(text->transform(), QTransform::fromTranslate(3, 5));
    EXPECT_EQ(added->name(), "Hello");
    EXPECT_EQ(image->activeLayer(), added);
    EXPECT_TRUE(image->isTyping());
    // The step is already there while typing is still open, so adding the layer can be undone
    // apart from later edits to its text.
    EXPECT_EQ(undoSteps(), stepsBefore + 1);
    EXPECT_EQ(undoTitle(), "Add Text Layer");

    // Adding is refused while typing.
    EXPECT_FALSE(image->addTextLayerWithStringOrigin(QStringLiteral("Other"), {0, 0}));
    image->endTyping();
}
