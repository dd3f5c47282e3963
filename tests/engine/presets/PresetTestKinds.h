#pragma once
// Preset kinds made for the tests: a brush-like kind that stores identifiers, a colour-like kind
// that renders a thumbnail, tips chosen by their "type" name, tools, and a recorder of what the
// groups ask of the storage manager.

#include "engine/presets/TavPresetItem.h"
#include "engine/presets/TavPresetStorageBookkeeping.h"
#include "engine/presets/TavPresetTool.h"

#include <QString>

#include <cstdint>
#include <vector>

// Stores identifiers; saved parameters "size" (2 decimals), "fine" (7 decimals) and "large" (1 decimal).
class TestBrush : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

protected:
    TestBrush() = default;
    void buildProperties() override;
};

// A colour-like kind: one saved parameter "red"; renders a thumbnail of the asked size.
class TestColor : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    int renders = 0;
    TavBitmapImage thumbnailWithSize(TavSize size) override;

protected:
    TestColor() = default;
    void buildProperties() override;
};

// Tips: "circle" is type 1 and the only type that names a class.
class TestTip : public TavPresetItem {
    TAV_PRESET_ITEM_CLASS()

public:
    static const TavPresetItemClass* classFromType(qint64 type);
    static qint64 typeFromName(const QString& name);

protected:
    TestTip() = default;
};

class TestCircleTip : public TestTip {
    TAV_PRESET_ITEM_CLASS()

public:
    qint64 type() const override { return 1; }
    QString typeName() const override { return QStringLiteral("circle"); }

protected:
    TestCircleTip() = default;
};

class TestTool : public TavPresetTool {
    TAV_PRESET_ITEM_CLASS()

public:
    static std::shared_ptr<TestTool> createWithTypeNeedsBrush(qint64 type, bool needsBrush);
    qint64 type() const override { return m_type; }
    QString typeName() const override { return QStringLiteral("tool%1").arg(m_type); }
    bool needsBrush() const override { return m_needsBrush; }
    std::shared_ptr<TavPresetItem> brushItem() const override { return brush; }

    std::shared_ptr<TavPresetItem> brush;

protected:
    TestTool() = default;

private:
    qint64 m_type = 0;
    bool m_needsBrush = false;
};

// Records the storage-manager calls of the groups while it is installed.
class StorageSpy : public TavPresetStorageBookkeeping {
public:
    std::vector<uint64_t> freed;
    int loadStarts = 0, loadEnds = 0, saveStarts = 0, saveEnds = 0;

    void freeMemory(uint64_t bytes) override { freed.push_back(bytes); }
    void startLoading() override { ++loadStarts; }
    void endLoading() override { ++loadEnds; }
    void startSaving() override { ++saveStarts; }
    void endSaving() override { ++saveEnds; }
};
