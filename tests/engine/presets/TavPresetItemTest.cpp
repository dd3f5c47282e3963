// Preset items: identities, the dictionary form, change reports, thumbnails, Adobe names, copying.

#include "engine/presets/TavPresetItem.h"
#include "engine/properties/TavProperties.h"
#include "engine/properties/TavProperty.h"
#include "platform/TavException.h"
#include "platform/TavNotificationCenter.h"
#include "tests/engine/presets/PresetTestKinds.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

const QString kSize = QStringLiteral("size");

// Collects "TavPresetItemDidChange" objects.
struct ChangeRecorder {
    std::shared_ptr<int> token = std::make_shared<int>(0);
    // Each entry is the object dictionary of one notification, kept in the order of posting, so
    // tests can check the number of posts, the kind of change and the key.
    std::vector<QVariantMap> posted;
    ChangeRecorder()
    {
        TavNotificationCenter::defaultCenter()->addObserverSelectorNameObject(
            TavObjectRef(token), [this](const TavNotification& n) { posted.push_back(n.objectDictionary()); }, TavPresetItemDidChange);
    }
    ~ChangeRecorder() { TavNotificationCenter::defaultCenter()->removeObserver(TavObjectRef(token)); }
};

TEST(TavPresetItem, IdentifiersCountFromAThousandAndCopiesTakeTheNext)
{
    // The counter is shared by the whole process; without the reset the numbers would depend on
    // how many items earlier tests made.
    TavPresetItem::resetIdentifierCounterForTesting();
    auto first = TavPresetItem::create<TestColor>();
    auto second = TavPresetItem::create<TestColor>();
    auto copy = first->copy();
    EXPECT_EQ(first->identifier(), 1000);
    EXPECT_EQ(second->identifier(), 1001);
    EXPECT_EQ(copy->identifier(), 1002);
}

TEST(TavPresetItem, StoredIdentifiersAreKeptReadAndWrittenOnlyByStoringKinds)
{
    const QVariantMap read{{"name", "Soft"}, {"identifier", "ABC"}, {"modified", true}, {"properties", QVariantMap{{"size", 0.5}}}};
    auto brush = TavPresetItem::createWithDictionary<TestBrush>(read);
    EXPECT_EQ(brush->storedIdentifier(), "ABC");
    EXPECT_TRUE(brush->modified());
    EXPECT_FLOAT_EQ(brush->properties()->floatForKey(kSize), 0.5f);
    EXPECT_EQ(brush->dictionaryValue().value("modified"), QVariant(true));

    auto fresh = TavPresetItem::create<TestBrush>();
    // A copy gets a fresh stored identifier instead of "ABC", which keeps it apart from its
    // source, and it starts as not modified.
    auto copy = brush->copy();
    EXPECT_FALSE(fresh->storedIdentifier().isEmpty());
    EXPECT_NE(copy->storedIdentifier(), "ABC");
    EXPECT_NE(copy->storedIdentifier(), fresh->storedIdentifier());
    EXPECT_FALSE(copy->modified());
    EXPECT_FALSE(copy->dictionaryValue().contains("modified")) << "false is never written";

    // The same dictionary read by a kind that does not store identifiers: "ABC" is ignored on
    // reading, and values set by hand afterwards are still left out when writing.
    auto color = TavPresetItem::createWithDictionary<TestColor>(read);
    EXPECT_TRUE(color->storedIdentifier().isEmpty());
    color->setStoredIdentifier("XYZ");
    color->setModified(true);
    const QVariantMap written = color->dictionaryValue();
    EXPECT_FALSE(written.contains("identifier"));
    EXPECT_FALSE(written.contains("modified"));
}

TEST(TavPresetItem, MissingKeysGiveDefaultsAndWritingNamesTheUntitled)
{
    auto item = TavPresetItem::createWithDictionary<TestColor>({});
    EXPECT_EQ(item->versionFromFile(), 1);
    // Reading leaves a missing name null; "Untitled" appears just in the written dictionary, and a
    // newly created item is called "Item" instead.
    EXPECT_TRUE(item->name().isNull());
    EXPECT_TRUE(item->enabled());
    const QVariantMap written = item->dictionaryValue();
    EXPECT_EQ(written.value("name"), "Untitled");
    EXPECT_EQ(written.value("version"), 1);
    EXPECT_FALSE(written.contains("type"));
    const QVariantMap properties = written.value("properties").toMap();
    EXPECT_TRUE(properties.contains("red"));
    EXPECT_FALSE(properties.contains("iosKeyboardUnit"));

    EXPECT_EQ(TavPresetItem::createWithDictionary<TestColor>({{"version", 7}})->versionFromFile(), 7);
    EXPECT_EQ(TavPresetItem::create<TestColor>()->name(), "Item");
    EXPECT_EQ(TavPresetItem::create<TestCircleTip>()->dictionaryValue().value("type"), "circle");
}

TEST(TavPresetItem, DictionaryHelpersFindPropertyNumbers)
{
    const QVariantMap dictionary{{"properties", QVariantMap{{"a", 2.5}, {"b", "text"}}}};
    EXPECT_TRUE(TavPresetItem::dictionaryContainsPropertyKey(dictionary, "b"));
    EXPECT_FALSE(TavPresetItem::dictionaryContainsPropertyKey(dictionary, "c"));
    EXPECT_EQ(TavPresetItem::dictionaryNumberForKey(dictionary, "a"), 2.5);
    // A key with a text value counts as present but yields no number, so callers must handle an
    // empty optional even after the key test succeeded.
    EXPECT_EQ(TavPresetItem::dictionaryNumberForKey(dictionary, "b"), std::nullopt);
}

TEST(TavPresetItem, ThumbnailSizesAreWholeAndAnEqualSizeKeepsTheCache)
{
    auto item = TavPresetItem::create<TestColor>();
    EXPECT_EQ(item->thumbnailSize(), TavSize(50, 50));
    EXPECT_EQ(item->bigThumbnailSize(), TavSize(250, 50));
    EXPECT_EQ(item->thumbnail().sizeInPixels(), QSize(50, 50));
    // Sizes are rounded to whole numbers before they are compared: 49.5 x 50.4 becomes 50 x 50,
    // equal to the present size, so the cached image stays and renders remains 1. 20.5 x 10
    // becomes 21 x 10 and drops it.
    item->setThumbnailSize(TavSize(49.5, 50.4));
    EXPECT_EQ(item->thumbnailSize(), TavSize(50, 50));
    EXPECT_TRUE(item->hasCachedThumbnail());
    item->thumbnail();
    EXPECT_EQ(item->renders, 1);
    item->setThumbnailSize(TavSize(20.5, 10));
    EXPECT_EQ(item->thumbnailSize(), TavSize(21, 10));
    EXPECT_FALSE(item->hasCachedThumbnail());
    EXPECT_EQ(item->thumbnail().sizeInPixels(), QSize(21, 10));
    EXPECT_TRUE(item->bigThumbnail().isNull()) << "the base renders no big thumbnail";
}

TEST(TavPresetItem, FixPhotoshopNameKeepsTheTextAfterTheLastEquals)
{
    // A null character at the end is cut off with or without the $$$ prefix. A name with the
    // prefix keeps what follows its last equals sign, or its last slash if it has no equals sign:
    // $$$/Brushes/Plain gives Plain. Without the prefix a=b stays whole.
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("$$$/Brushes/Soft=Soft Round") + QChar(0), "Soft Round"},
        {QStringLiteral("$$$/A/x=y=Hard"), "Hard"},
        {QStringLiteral("$$$/Brushes/Plain"), "Plain"},
        {QStringLiteral("a=b") + QChar(0), "a=b"},
        {QStringLiteral("Chalk"), "Chalk"},
    };
    for (const auto& c : cases) EXPECT_EQ(TavPresetItem::fixPhotoshopName(c.in), c.out) << c.in.toStdString();
}

TEST(TavPresetItem, TypeOfAKindWithoutOneThrowsUnimplemented)
{
    auto item = TavPresetItem::create<TestColor>();
    // Caught by hand rather than with EXPECT_THROW, because the name and text of the exception are
    // checked; the text joins the method and the class of the item.
    try {
        item->type();
        FAIL() << "no exception";
    } catch (const TavUnimplemented& e) {
        EXPECT_EQ(e.name(), "Unimplemented method");
        EXPECT_STREQ(e.what(), "type: in TestColor");
    }
    EXPECT_EQ(item->description(), "TestColor - Item");
}

TEST(TavPresetItem, NameAndParameterChangesAreReportedOnce)
{
    auto item = TavPresetItem::create<TestColor>();
    ChangeRecorder recorder;
    // The item is already called "Item", so setting the same name must neither post nor mark it.
    item->setName("Item");
    EXPECT_TRUE(recorder.posted.empty());
    EXPECT_FALSE(item->isObjectChanged());

    item->setName("Red");
    ASSERT_EQ(recorder.posted.size(), 1u);
    // The reference points into the recorder's vector and must not be used once another change has
    // been posted, since growing the vector may move its elements.
    const QVariantMap& object = recorder.posted[0];
    // Change 1 is a new name and change 0 a changed property value, as the second post below
    // shows; isObjectChanged() and isPropertyChanged() keep the same two apart.
    EXPECT_EQ(object.value("change"), 1);
    EXPECT_EQ(object.value("key"), "name");
    EXPECT_EQ(object.value("presetItem").value<std::shared_ptr<TavPresetItem>>(), item);
    EXPECT_EQ(object.value("properties").value<std::shared_ptr<TavProperties>>(), item->properties());
    EXPECT_TRUE(item->isObjectChanged());
    EXPECT_FALSE(item->isPropertyChanged());

    item->properties()->setFloatForKey(0.25f, "red");
    ASSERT_EQ(recorder.posted.size(), 2u);
    EXPECT_EQ(recorder.posted[1].value("change"), 0);
    EXPECT_EQ(recorder.posted[1].value("key"), "red");
    EXPECT_TRUE(item->changedAfterLastLoadOrSave());
    item->resetChangedAfterLastLoadOrSave();
    EXPECT_FALSE(item->changedAfterLastLoadOrSave());
}

TEST(TavPresetItem, BlockedNotificationsStillMarkTheItemButReadingDoesNothing)
{
    auto item = TavPresetItem::create<TestColor>();
    // Rendered first, so that the later check for a missing cache proves that the change dropped
    // it.
    item->thumbnail();
    ChangeRecorder recorder;
    item->properties()->disableNotifications();
    item->properties()->setFloatForKey(0.5f, "red");
    // Posts held back are not delivered afterwards: the recorder stays empty after notifications
    // are enabled again.
    item->properties()->enableNotifications();
    EXPECT_TRUE(item->isPropertyChanged());
    EXPECT_FALSE(item->hasCachedThumbnail());
    EXPECT_TRUE(recorder.posted.empty());

    auto read = TavPresetItem::createWithDictionary<TestColor>({{"properties", QVariantMap{{"red", 0.75}}}});
    EXPECT_FLOAT_EQ(read->properties()->floatForKey("red"), 0.75f);
    EXPECT_FALSE(read->changedAfterLastLoadOrSave());
    EXPECT_TRUE(recorder.posted.empty());
}

TEST(TavPresetItem, CopyTakesNameEnabledAndValuesOnly)
{
    auto item = TavPresetItem::create<TestBrush>();
    item->setNameQuiet("Ink");
    item->setEnabled(false);
    item->setModified(true);
    item->setSelected(true);
    // The modified flag, the selection and the id 4 are set so that a copy which took them over
    // would be seen; the copy must show false, false and 0.
    item->setUniqId(4);
    item->properties()->setFloatForKey(0.42f, kSize);
    auto copy = item->copy();
    ASSERT_TRUE(std::dynamic_pointer_cast<TestBrush>(copy));
    EXPECT_EQ(copy->name(), "Ink");
    EXPECT_FALSE(copy->enabled());
    EXPECT_FLOAT_EQ(copy->properties()->floatForKey(kSize), 0.42f);
    EXPECT_FALSE(copy->modified());
    EXPECT_FALSE(copy->selected());
    EXPECT_EQ(copy->uniqId(), 0);
    // The values reach the copy without counting as edits, so it starts out unchanged.
    EXPECT_FALSE(copy->changedAfterLastLoadOrSave());
}

}  // namespace
