#pragma once
// Containers made for the tests: a brush-like library (type 2, the brushes' folder and extension,
// a recent group, a foreign format whose reader adds a set number of items), an option list
// without built-in groups (type 0) and a colour-profile-like list (type 1).

#include "engine/presets/TavPresetContainer.h"
#include "tests/engine/presets/PresetTestKinds.h"

class TestLibrary : public TavPresetContainer {
public:
    static std::shared_ptr<TestLibrary> create() { return std::shared_ptr<TestLibrary>(new TestLibrary()); }

    QString name() const override { return QStringLiteral("Brushes"); }
    QString folderName() const override { return QStringLiteral("Brushes"); }
    QString fileExtension() const override { return QStringLiteral("tavlora_brushes"); }
    int type() const override { return Library; }
    bool supportsRecentGroup() const override { return true; }
    bool canCacheAllGroups() const override { return cachesAllGroups; }
    const TavPresetItemClass& itemClass() const override { return TestBrush::presetItemClass(); }
    QStringList importDocumentFileExtensions() const override
    {
        return {QStringLiteral("tavlora_brushes"), QStringLiteral("abr"), QStringLiteral("tpl")};
    }
    // The own format goes to the container; a foreign file "reads" foreignItemCount brushes.
    void importWithURLAppendCompletion(const QString& url, bool append, ErrorCompletion completion) override;

    int foreignItemCount = 2;
    bool cachesAllGroups = false;

private:
    TestLibrary() = default;
};

class TestOptionList : public TavPresetContainer {
public:
    static std::shared_ptr<TestOptionList> create() { return std::shared_ptr<TestOptionList>(new TestOptionList()); }

    QString name() const override { return QStringLiteral("Test Options"); }
    QString folderName() const override { return QStringLiteral("Test Options"); }
    int type() const override { return OptionList; }
    const TavPresetItemClass& itemClass() const override { return TestColor::presetItemClass(); }
    // Two colours, "First" and "Second".
    void createDefaultGroupAtURL(const QString& url) override;

private:
    TestOptionList() = default;
};

class TestProfileList : public TavPresetContainer {
public:
    static std::shared_ptr<TestProfileList> create() { return std::shared_ptr<TestProfileList>(new TestProfileList()); }

    QString name() const override { return QStringLiteral("Test Profiles"); }
    QString folderName() const override { return QStringLiteral("Test Profiles"); }
    int type() const override { return ColorProfileList; }
    const TavPresetItemClass& itemClass() const override { return TestBrush::presetItemClass(); }

private:
    TestProfileList() = default;
};
