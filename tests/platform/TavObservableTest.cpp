// Key-value observation.

#include "platform/TavObservable.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The smallest observable object: one value under one key path, announced by hand.
struct Model : TavObservable {
    int level = 3;
    QVariant valueForKeyPath(const QString& keyPath) const override
    {
        // Any other key path answers an invalid QVariant.
        return keyPath == QLatin1String("level") ? QVariant(level) : QVariant();
    }
    void setLevel(int v)
    {
        const int old = level;
        // The announcement has to bracket the assignment. Observers with the prior option are
        // called from here, while level still holds the old value, and the rest from didChange,
        // once the new one is stored.
        willChangeValueForKeyPath("level", old);
        level = v;
        didChangeValueForKeyPath("level", old, v);
    }
};

// Keeps each change map and context in order of arrival. onChange runs after the recording, so a
// test can act in the middle of an announcement and still see the call that started it.
struct Recorder : TavKeyValueObserving {
    std::vector<QVariantMap> changes;
    std::vector<void*> contexts;
    std::function<void()> onChange;
    void observeValueForKeyPathOfObjectChangeContext(const QString&, TavObservable*, const QVariantMap& change, void* context) override
    {
        changes.push_back(change);
        contexts.push_back(context);
        if (onChange) onChange();
    }
};

}  // namespace

TEST(TavObservable, ChangeMapFollowsTheOptions)
{
    Model model;
    Recorder plain, full, prior;
    // Only its address matters: the context pointer has to come back exactly as it was given.
    int ctx = 0;
    model.addObserverForKeyPathOptionsContext(&plain, "level", 0, nullptr);
    model.addObserverForKeyPathOptionsContext(&full, "level", TavKeyValueObservingOptionNew | TavKeyValueObservingOptionOld, &ctx);
    model.addObserverForKeyPathOptionsContext(&prior, "level", TavKeyValueObservingOptionPrior | TavKeyValueObservingOptionOld, nullptr);
    model.setLevel(5);

    ASSERT_EQ(plain.changes.size(), 1u);
    // With no options the map holds the kind alone, without old or new value.
    EXPECT_EQ(plain.changes[0], (QVariantMap{{"kind", 1}}));
    ASSERT_EQ(full.changes.size(), 1u);
    EXPECT_EQ(full.changes[0].value("new").toInt(), 5);
    EXPECT_EQ(full.changes[0].value("old").toInt(), 3);
    EXPECT_EQ(full.contexts[0], &ctx);
    // The prior option gives two calls for one change, the first marked notificationIsPrior and
    // the second not.
    ASSERT_EQ(prior.changes.size(), 2u);
    EXPECT_TRUE(prior.changes[0].value("notificationIsPrior").toBool());
    EXPECT_EQ(prior.changes[0].value("old").toInt(), 3);
    EXPECT_FALSE(prior.changes[1].contains("notificationIsPrior"));

    // Announcing another key path doesn't reach observers of "level".
    model.didChangeValueForKeyPath("other", 1, 2);
    EXPECT_EQ(plain.changes.size(), 1u);
}

TEST(TavObservable, InitialOptionDeliversTheCurrentValueAtOnce)
{
    Model model;
    Recorder r;
    // No change is made in this test: the call comes during registration, with the current value 3
    // as "new".
    model.addObserverForKeyPathOptionsContext(&r, "level", TavKeyValueObservingOptionInitial | TavKeyValueObservingOptionNew, nullptr);
    ASSERT_EQ(r.changes.size(), 1u);
    EXPECT_EQ(r.changes[0].value("new").toInt(), 3);
}

TEST(TavObservable, RemovalDuringAnnouncementIsImmediate)
{
    Model model;
    Recorder first, second;
    // first registers before second and so is called before it; the removal must take effect
    // within the same announcement, not from the next one.
    first.onChange = [&] { model.removeObserverForKeyPath(&second, "level"); };
    model.addObserverForKeyPathOptionsContext(&first, "level", 0, nullptr);
    model.addObserverForKeyPathOptionsContext(&second, "level", 0, nullptr);
    model.setLevel(1);
    EXPECT_EQ(first.changes.size(), 1u);
    EXPECT_TRUE(second.changes.empty());
    EXPECT_EQ(model.observationCount(), 1);
}
