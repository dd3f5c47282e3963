// The undo-step protocol: prepare/finalize nesting, the action-name JSON, its readers
// and the removing flag.

#include "engine/gpu/TavDocumentControllerInterface.h"
#include "engine/image/TavImage3.h"
#include "engine/image/TavUndoManagerDetails.h"
#include "engine/properties/TavProperties.h"
#include "platform/TavUndoManager.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The undoable state is a single integer, so after each undo or redo a test can read off which
// command's old value was put back last.
struct Value : std::enable_shared_from_this<Value> {
    int v = 0;
};

// A command that follows the calling pattern: prepare, register, change, finalize.
void command(TavUndoManager& undo, const std::shared_ptr<TavImage3>& image, const std::shared_ptr<Value>& target, int v, const QString& title,
             const std::function<void()>& nested = {})
{
    // Everything up to the finalize below belongs to this step. A nested command makes the same
    // pair of calls in between, and its title gives way to the outermost one.
    details::prepareToUndo(undo);
    // The old value has to be read before the change, as the closure keeps it by value. Changing 0
    // to 1 stores 0 for undo; when the inverse runs, this line reads 1 and so stores the value for
    // redo.
    const int old = target->v;
    // The closure holds the image weakly: the image owns the undo manager that owns the closure.
    undo.registerUndoWithTargetHandler(target, [&undo, weakImage = std::weak_ptr<TavImage3>(image), old, title](const std::shared_ptr<Value>& t) {
        // The inverse is the command itself, so running it during undo registers the opposite
        // change for redo. It passes no nested callback, because the nested commands registered
        // inverses of their own. The image is null here if it has already been destroyed.
        command(undo, weakImage.lock(), t, old, title);
    });
    target->v = v;
    if (nested) nested();
    details::finalizeUndoWithTitleImageAuxData(undo, title, image, std::nullopt);
}

// Comparing as JSON ignores differences of variant type: a string list that has been through JSON
// text comes back as a list of variants.
QJsonObject asJson(const QVariantMap& map)
{
    return QJsonObject::fromVariantMap(map);
}

}  // namespace

TEST(TavUndoManagerDetails, NestedCommandsAreOneStepNamedByTheOuterCommand)
{
    auto image = TavImage3::createWithSize({10, 10});
    TavUndoManager& undo = *image->undoManager();
    auto a = std::make_shared<Value>();
    auto b = std::make_shared<Value>();
    undo.beginUndoGrouping();
    command(undo, image, a, 1, "Outer", [&] {
        command(undo, image, b, 2, "Inner 1");
        command(undo, image, b, 3, "Inner 2");
        command(undo, image, b, 4, "Inner 3");
    });
    undo.endUndoGrouping();
    EXPECT_FALSE(details::isPreparedToUndo(undo));
    EXPECT_EQ(undo.undoStepCount(), 1);
    EXPECT_EQ(details::undoTitle(undo), "Outer");
    // The value b went through 0, 2, 3 and 4, and its inverses hold 0, 2 and 3. Only running them
    // last first (3, 2, 0) ends at 0; the order of registration would leave 3.
    undo.undo();
    EXPECT_EQ(a->v, 0);
    EXPECT_EQ(b->v, 0);
    EXPECT_EQ(details::redoTitle(undo), "Outer");
    // The undo registered inverses holding 4, 3 and 2 for b, then 1 for a. Redo runs them last
    // first too: a becomes 1, then b becomes 2, 3 and 4.
    undo.redo();
    EXPECT_EQ(a->v, 1);
    EXPECT_EQ(b->v, 4);
    EXPECT_EQ(details::undoTitle(undo), "Outer") << "the step keeps its title through undo and redo";
}

TEST(TavUndoManagerDetails, ActionNameJSON)
{
    auto image = TavImage3::createWithSize({10, 10});
    TavUndoManager& undo = *image->undoManager();
    auto a = std::make_shared<Value>();
    details::prepareToUndo(undo);
    undo.registerUndoWithTargetHandler(a, [](const std::shared_ptr<Value>&) {});
    details::finalizeUndoWithTitleImageAuxData(undo, "Move Layer", image, QVariantMap{{"undoOriginDetails", "x"}});
    const QString name = undo.undoActionName();
    // The title has a space of its own, so a space alone proves nothing; a colon followed by a
    // space would show indented output.
    EXPECT_FALSE(name.contains(' ') && name.contains(": ")) << "compact JSON";
    const auto dict = details::dictFromJSONString(name);
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(dict->value("title").toString(), "Move Layer");
    // Nothing between prepare and finalize touches selection or expansion, so the state before and
    // the state after both equal the image's present details.
    EXPECT_EQ(asJson(dict->value("undoDetails").toMap()), asJson(image->undoDetails()));
    EXPECT_EQ(asJson(dict->value("redoDetails").toMap()), asJson(image->undoDetails()));
    EXPECT_TRUE(dict->value("undoDetails").toMap().contains("selected"));
    EXPECT_TRUE(dict->value("undoDetails").toMap().contains("expanded"));
    ASSERT_TRUE(details::undoAuxData(undo).has_value());
    EXPECT_EQ(details::undoAuxData(undo)->value("undoOriginDetails").toString(), "x");

    // Without aux data the key is absent.
    const QString plain = details::JSONWithTitleImageAuxData(undo, "T", image, std::nullopt);
    EXPECT_FALSE(details::dictFromJSONString(plain)->contains("auxData"));
}

TEST(TavUndoManagerDetails, PlainActionNames)
{
    auto undo = TavUndoManager::create();
    auto a = std::make_shared<Value>();
    undo->registerUndoWithTargetHandler(a, [](const std::shared_ptr<Value>&) {});
    undo->setActionName("Plain text");
    // A name that is not JSON serves as the title unchanged, so steps named directly through the
    // manager still read properly.
    EXPECT_EQ(details::undoTitle(*undo), "Plain text");
    EXPECT_FALSE(details::undoAuxData(*undo).has_value());
    // Valid JSON is not enough: the top level must be an object. An array, broken text and an
    // empty string all give no value.
    EXPECT_FALSE(details::dictFromJSONString("[1,2]").has_value());
    EXPECT_FALSE(details::dictFromJSONString("{broken").has_value());
    EXPECT_FALSE(details::dictFromJSONString(QString()).has_value());
    // This name parses and has the key, but the value is a string. The reader reports no aux data
    // instead of an empty map.
    undo->setActionName(R"({"title":"T","auxData":"not a map"})");
    EXPECT_FALSE(details::undoAuxData(*undo).has_value());
    QCoreApplication::processEvents();
}

TEST(TavUndoManagerDetails, DisabledRegistrationMakesBothCallsNoOps)
{
    auto image = TavImage3::createWithSize({10, 10});
    TavUndoManager& undo = *image->undoManager();
    undo.disableUndoRegistration();
    details::prepareToUndo(undo);
    EXPECT_FALSE(details::isPreparedToUndo(undo));
    // The prepare above opened nothing, so this call must not try to close or name a step.
    details::finalizeUndoWithTitleImageAuxData(undo, "T", image, std::nullopt);
    undo.enableUndoRegistration();
    EXPECT_FALSE(details::isPreparedToUndo(undo));
    EXPECT_FALSE(undo.canUndo());
}

TEST(TavUndoManagerDetails, DetailsAreCapturedFromTheActiveImageAtPrepareTime)
{
    struct Documents : TavDocumentControllerInterface {
        std::shared_ptr<TavImage3> image;
        std::shared_ptr<TavImage3> activeImage() const override { return image; }
        std::shared_ptr<TavNotificationCenter> activeCenter() const override { return nullptr; }
    };
    auto documents = std::make_shared<Documents>();
    documents->image = TavImage3::createWithSize({10, 10});
    TavDocumentControllerInterface::setSharedDocumentController(documents);
    TavUndoManager& undo = *documents->image->undoManager();
    auto a = std::make_shared<Value>();
    // No image is passed, only the manager. Its owner is also the active image here, so the
    // recorded details must be that image's.
    details::prepareToUndo(undo);
    EXPECT_TRUE(details::isPreparedToUndo(undo));
    undo.registerUndoWithTargetHandler(a, [](const std::shared_ptr<Value>&) {});
    details::finalizeUndoWithTitleImageAuxData(undo, "T", documents->image, std::nullopt);
    const auto dict = details::dictFromJSONString(undo.undoActionName());
    ASSERT_TRUE(dict.has_value());
    EXPECT_EQ(asJson(dict->value("undoDetails").toMap()), asJson(documents->image->undoDetails()));
    // The controller is shared by the whole process, so it is cleared to keep later tests from
    // finding this image as the active one.
    TavDocumentControllerInterface::setSharedDocumentController(nullptr);
    QCoreApplication::processEvents();
}

TEST(TavUndoManagerDetails, RemovingFlagIsProcessWide)
{
    auto u1 = TavUndoManager::create();
    auto u2 = TavUndoManager::create();
    EXPECT_FALSE(details::isRemovingUndo(*u1));
    // The flag is set through one manager and cleared through the other, which shows that the
    // argument does not select a flag of its own.
    details::startRemovingUndo(*u1);
    EXPECT_TRUE(details::isRemovingUndo(*u2));
    EXPECT_TRUE(details::isRemovingUndo());
    details::finishRemovingUndo(*u2);
    EXPECT_FALSE(details::isRemovingUndo(*u1));
}

TEST(TavImage3, LeastDocumentImage)
{
    auto image = TavImage3::createWithSize({1024, 768});
    ASSERT_NE(image->undoManager(), nullptr);
    EXPECT_EQ(image->undoManager()->levelsOfUndo(), TavUndoManager::undoStepsSetting());
    ASSERT_NE(image->properties(), nullptr);
    EXPECT_EQ(image->properties()->image(), image);
    EXPECT_FALSE(image->preview());
    EXPECT_EQ(image->size(), TavSize(1024, 768));
    auto preview = TavImage3::createForBrushPreviewWithSize({64, 64});
    EXPECT_TRUE(preview->preview());
    // Preview images have no undo manager, so code that takes any image must check the pointer
    // before using it.
    EXPECT_EQ(preview->undoManager(), nullptr);
}
